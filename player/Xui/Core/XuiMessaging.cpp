/*
 * Delivers messages along an object's class levels and through the element tree, and runs render
 * callbacks along the same levels. Send, bubble and broadcast ask the message filter first, and
 * XuiSendToChain then calls the handlers level by level. The tree callbacks supply the children or
 * parents to visit next. One message block is shared by all the objects visited, so bHandled is
 * cleared before it moves on to another object. Rendering bypasses the filter and keeps its own
 * state about quads that wait.
 */
#include "Xui/Core/XuiMessaging.h"

#include "Base/StillScene.h"
#include "Base/TraceCategoryGuard.h"
#include "Xui/Core/XuiClassInfo.h"
#include "Xui/Core/XuiGlobal.h"
#include "Xui/Core/XuiObject.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

using Xui::XuiNode;
using Xui::XuiObject;

namespace {

// These two are shared by nested render callbacks: how to draw the waiting quads, and whether the
// callback now running is quads-only.
XuiQuadFlush gQuadFlush = nullptr;
bool gQuadsMayWait = false;

// A message that only asks: its answer is all it changes.
bool Asks(std::uint32_t message) {
  // The default leans towards marking. A question missing from this list costs a needless mark,
  // while a listed message that did change the picture would go unmarked.
  switch (message) {
    case XM_HITTEST:
    case XM_GET_BOUNDS:
    case XM_GET_SHOW_STATE:
    case XM_GET_BASE_PATH:
    case XM_GET_BACK_SCENE:
    case XM_GET_VISUAL_PREFIX:
    case XM_GET_DISCARD_FLAGS:
    case XM_GET_CHECK_STATE:
    case XM_GET_ENABLE_STATE:
    case XM_GET_GROUP_ITEM:
    case XM_GET_SOURCE_DATA_TEXT:
    case XM_GET_SOURCE_DATA_IMAGE:
    case XM_GET_DISABLE_FOCUS_RECURSION:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace Xui {

XuiMessageFilter s_pCurMessageFilter = nullptr;

std::int32_t XuiSendToChain(_XUIOBJ* level, XUIMessage* message) {
  // What a handler does is its own: any message but a question may change the picture.
  if (!Asks(message->dwMessage)) StillScene::Mark();
  // This is also the answer when no level has a handler to call.
  std::int32_t status = XUI_S_OK;
  for (XuiObject* node = XuiNode(level); node; node = node->mBase) {
    // A dead level has nothing to hand the message to.
    if (!node->mInstance || !node->mClass->mObjectProc) continue;
    // The status returned is that of the last handler called; earlier levels' answers are
    // overwritten.
    status = node->mClass->mObjectProc(node, message, node->mInstance);
    if (status < 0 || message->bHandled) break;
  }
  return status;
}

// Visits the object first and then its children, depth first. Neither a failure nor a handled mark
// stops the spread: the first is only traced and the second is cleared, so the result is XUI_S_OK
// on every path.
std::int32_t XuiBroadcastMessage_(_XUIOBJ* object, XUIMessage* message) {
  if (!XuiHandleIsValid(object)) return XUI_S_OK;
  std::int32_t status = XuiSendToChain(XuiGetOuter(object), message);
  if (status < 0) {
    // An element that does not take a message (most often a look it has
    // not, XM_PLAY_VISUAL) is the scene's usual course: a diagnostic, shown
    // only when the diagnostics are asked for. A failed resource load is not.
    const bool resources = message->dwMessage == XM_INIT_RESOURCES;
    // The guard lives to the end of this block and so covers both traces below.
    TraceCategoryGuard guard(resources ? kTraceCategoryAll : kTraceCategoryDiagnostics);
    trace(nullptr, 0, false, false, false, "[XuiBroadcastMessage] message = %d\n", message->dwMessage);
    if (resources) trace(nullptr, 0, false, true, false, "[XuiMessaging] XM_INIT_RESOURCES failed");
  }
  message->bHandled = 0;
  XuiElementTree const& tree = XuiGetElementTree();
  if (!tree.mGetFirstChild || !tree.mGetNext) return XUI_S_OK;
  for (_XUIOBJ* child = tree.mGetFirstChild(object); child; child = tree.mGetNext(child)) {
    message->bHandled = 0;
    XuiBroadcastMessage_(XuiGetOuter(child), message);
  }
  return XUI_S_OK;
}

std::int32_t XuiSendHandleMessage(_XUIOBJ* object, std::uint32_t message, _XUIOBJ* handle) {
  XUIMessage block;
  XuiMessage(&block, message);
  // The payload is the address of the parameter itself, so a handler reads a _XUIOBJ* through
  // pvData, and only while this call lasts.
  block.pvData = &handle;
  block.cbData = 4;
  return XuiSendMessage(object, &block);
}

namespace {

// The filter's verdict: true when delivery must stop with *status.
bool Filtered(_XUIOBJ* object, XUIMessage* message, std::int32_t* status) {
  // Without a filter *status is left untouched, which is why callers set it to XUI_S_OK
  // beforehand.
  if (!s_pCurMessageFilter) return false;
  *status = s_pCurMessageFilter(object, message);
  return *status < 0 || message->bHandled;
}

}  // namespace

}  // namespace Xui

std::int32_t XuiSendMessage(_XUIOBJ* object, XUIMessage* message) {
  if (!message) return XUI_E_POINTER;
  std::int32_t status = XUI_S_OK;
  // The filter runs before the handle check, so it also sees messages aimed at handles that are
  // then refused.
  if (Xui::Filtered(object, message, &status)) return status;
  if (!XuiHandleIsValid(object)) return XUI_E_INVALID_HANDLE;
  return Xui::XuiSendToChain(object, message);
}

// Starts at the level given, while ancestors are entered at their outer level. An invalid starting
// handle counts as nothing to do and gives XUI_S_OK, where XuiSendMessage gives an error.
std::int32_t XuiBubbleMessage(_XUIOBJ* object, XUIMessage* message) {
  if (!message) return XUI_E_POINTER;
  std::int32_t status = XUI_S_OK;
  if (Xui::Filtered(object, message, &status)) return status;
  if (!XuiHandleIsValid(object)) return XUI_S_OK;
  status = Xui::XuiSendToChain(object, message);
  // Here only the handled mark ends delivery; a negative status from the first object still lets
  // the message climb, whereas one from an ancestor ends the climb below.
  if (message->bHandled) return status;
  auto getParent = Xui::XuiGetElementTree().mGetParent;
  if (!getParent) return status;
  // The climb ends at the first answer that is not a valid handle.
  for (_XUIOBJ* ancestor = getParent(object); XuiHandleIsValid(ancestor); ancestor = getParent(ancestor)) {
    message->bHandled = 0;
    status = Xui::XuiSendToChain(XuiGetOuter(ancestor), message);
    if (status < 0) {
      TraceCategoryGuard guard(kTraceCategoryAll);
      trace(nullptr, 0, false, false, false, "[XuiBubbleMessage] message = %d\n", message->dwMessage);
      return status;
    }
    if (message->bHandled) return status;
  }
  return status;
}

std::int32_t XuiBroadcastMessage(_XUIOBJ* object, XUIMessage* message) {
  if (!message) return XUI_E_POINTER;
  std::int32_t status = XUI_S_OK;
  // The filter is asked once, for the starting object; the recursion below it does not ask again.
  if (Xui::Filtered(object, message, &status)) return status;
  return Xui::XuiBroadcastMessage_(object, message);
}

// Offers the message to the object, then to its children from last to first, and stops at the
// first one that handles it or fails. Each object is reached through XuiSendMessage, so the filter
// is asked anew for every one of them.
std::int32_t XuiBroadcastInputMessage(_XUIOBJ* object, XUIMessage* message) {
  if (!message) return XUI_E_POINTER;
  std::int32_t status = XuiSendMessage(XuiGetOuter(object), message);
  if (status < 0 || message->bHandled) return status;
  Xui::XuiElementTree const& tree = Xui::XuiGetElementTree();
  if (!tree.mGetLastChild || !tree.mGetPrev) return status;
  for (_XUIOBJ* child = tree.mGetLastChild(object); child; child = tree.mGetPrev(child)) {
    message->bHandled = 0;
    status = XuiBroadcastInputMessage(child, message);
    if (status < 0 || message->bHandled) break;
  }
  return status;
}

XuiMessageFilter XuiSetMessageFilter(XuiMessageFilter filter) {
  XuiMessageFilter previous = Xui::s_pCurMessageFilter;
  Xui::s_pCurMessageFilter = filter;
  return previous;
}

namespace {

// Expects pvData to point to an XUIMessageRender. Levels without a delegate are skipped. Suppose
// an ordinary callback draws a child whose callback is quads-only: the flag turns true for the
// child, its quads wait, and they are flushed as control returns to the ordinary one. If both are
// quads-only, nothing is flushed between them.
std::int32_t InvokeRender(_XUIOBJ* object, XUIMessage* message) {
  auto* render = static_cast<XUIMessageRender*>(message->pvData);
  std::int32_t status = XUI_S_OK;
  for (XuiObject* node = XuiNode(object); node; node = node->mBase) {
    if (node->mRenderDelegate.IsEmpty()) continue;
    // Kept on the stack so that nested calls each restore the flag their caller was running under.
    bool const outer = gQuadsMayWait;
    bool const inner = node->mRenderDelegate.mQuadsOnly;
    // Quads already waiting were issued earlier, so they must be drawn before a callback that may
    // draw something else.
    if (!inner && gQuadFlush) gQuadFlush();
    gQuadsMayWait = inner;
    int handled = message->bHandled;
    {
      StillScene::Callback still(node->mRenderDelegate.mTracked);
      status = node->mRenderDelegate(render, handled);
    }
    gQuadsMayWait = outer;
    if (!outer && gQuadFlush) gQuadFlush();
    message->bHandled = handled;
    if (status < 0 || message->bHandled) break;
  }
  return status;
}

}  // namespace

std::int32_t XuiInvokeRender(_XUIOBJ* object, XUIMessage* message) {
  if (!message) return XUI_E_POINTER;
  if (!XuiHandleIsValid(object)) return XUI_E_INVALID_HANDLE;
  return InvokeRender(object, message);
}

std::int32_t Xui::XuiInvokeRenderOfLive(_XUIOBJ* level, XUIMessage* message) {
  if (!message) return XUI_E_POINTER;
  XuiObject* const outer = XuiNode(level)->mOuter;
  // A level whose object is being destroyed draws nothing, as the handle
  // check would refuse it.
  if (!outer->mInstance) return XUI_E_INVALID_HANDLE;
  return InvokeRender(outer, message);
}

void XuiSetQuadFlush(XuiQuadFlush flush) { gQuadFlush = flush; }

bool XuiQuadsMayWait() { return gQuadsMayWait; }

// Hands out the address of the delegate inside this very level's node, so the pointer is good only
// while that node lives. On a refused handle *out is null.
std::int32_t XuiGetRenderDelegate(_XUIOBJ* object, XuiRenderDelegate** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  if (!Xui::XuiIsLiveNode(object)) return XUI_E_INVALID_HANDLE;
  *out = &XuiNode(object)->mRenderDelegate;
  return XUI_S_OK;
}

std::int32_t XuiSetRenderDelegate(_XUIOBJ* object, XuiRenderDelegate const* delegate) {
  if (!Xui::XuiIsLiveNode(object)) return XUI_E_INVALID_HANDLE;
  // The delegate is copied into the node. Null stores an empty one, which makes InvokeRender pass
  // over this level.
  XuiNode(object)->mRenderDelegate = delegate ? *delegate : XuiRenderDelegate();
  return XUI_S_OK;
}
