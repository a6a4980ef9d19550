/*
 * Gives a named frame its defaults: an interned name, frame 0, the play command and no jump
 * target.
 */
#include "Xui/Core/XUINamedFrame.h"

#include "Base/tStringID.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"

void XUINamedFrame_Construct(XUINamedFrame* frame) {
  XUIElementPropVal const* empty = XuiDefault_EmptyString();
  // The type is checked first because mString shares a union.
  frame->mName = tStringID<char, 1, 512>::AddString(empty->mType == kXUIPropValTypeString ? empty->mString : "");
  frame->mTime = 0;
  frame->mCommand = kXUINamedFramePlay;
  frame->mTarget = -1;
}

void XUINamedFrame_Destruct(XUINamedFrame*) {}
