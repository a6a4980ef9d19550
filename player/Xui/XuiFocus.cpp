/*
 * Tracks which control has the input focus, either one shared by any user or one for each user,
 * and tells controls when they gain or lose it. The records are globals holding outer handles, so
 * handles are passed through XuiGetOuter before being compared or stored. Setting the shared focus
 * clears the per-user records, and setting a user's focus clears the shared one. A change normally
 * sends the kill message to the old holder, updates the record, then sends the set message to the
 * new one. Initial focus is found by asking elements, depth first, whether they want it.
 */
#include "Xui/XuiFocus.h"

#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementTimeline.h"

namespace Xui {

// Nonzero while the shared focus is in force; XuiElementGetFocus answers null when it is 0.
std::int32_t g_bAnyUser = 1;
_XUIOBJ* g_hCurrentAnyUserFocus = nullptr;
_XUIOBJ* g_hCurrentUserFocus[kXuiUserCount] = {};
_XUIOBJ* g_hCurrentAnyUserPressed = nullptr;
_XUIOBJ* g_hCurrentUserPressed[kXuiUserCount] = {};

namespace {

// The user byte of the 16-byte key payload.
constexpr std::size_t kInputUserOffset = 12;

bool Enabled(_XUIOBJ* h) { return XuiControlIsEnabled(h) != 0; }

std::int32_t SendFocus(_XUIOBJ* h, std::uint32_t id, _XUIOBJ* other, std::uint8_t user) {
  XUIMessage message;
  XUIMessageFocus payload;
  XuiMessageKillFocus(&message, &payload, other, user);
  // Gain and loss use the same payload, so the kill message is built first and only its id is
  // replaced.
  message.dwMessage = id;
  return XuiSendMessage(h, &message);
}

std::int32_t Unlink(_XUIOBJ* h, _XUIOBJ*& any, _XUIOBJ* (&users)[kXuiUserCount]) {
  _XUIOBJ* const outer = XuiGetOuter(h);
  // Without this check a null handle would match the empty records and be reported as cleared.
  if (!outer) return 0;
  std::int32_t cleared = 0;
  if (any == outer) any = nullptr, cleared = 1;
  // Goes through the whole array because several users may focus one control. No kill message is
  // sent; the records are simply dropped.
  for (_XUIOBJ*& record : users) {
    if (record == outer) record = nullptr, cleared = 1;
  }
  return cleared;
}

bool IsA(_XUIOBJ* h, char const* className) {
  _XUICLASS* cls = XuiFindClass(className);
  return cls && XuiIsInstanceOf(h, cls);
}

bool TreeHolds(XuiElement const* e, _XUIOBJ* focus) {
  // The focus passed in must not be null, or an element with no outer handle would match; both
  // callers check this first.
  if (XuiGetOuter(e->m_hObj) == focus) return true;
  for (XuiElement const* c = e->m_pFirstChild; c; c = c->m_pNext) {
    if (TreeHolds(c, focus)) return true;
  }
  return false;
}

}  // namespace

std::int32_t XuiUnlinkFocusObj(_XUIOBJ* h) { return Unlink(h, g_hCurrentAnyUserFocus, g_hCurrentUserFocus); }

std::int32_t XuiUnlinkPressedObj(_XUIOBJ* h) { return Unlink(h, g_hCurrentAnyUserPressed, g_hCurrentUserPressed); }

void XuiHandOutInputKeyMessage(_XUIOBJ* h, void* input, bool down) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e || !input) return;
  std::uint8_t user = static_cast<unsigned char const*>(input)[kInputUserOffset];
  // The index comes from input: anything but a user or any-user is user 0.
  if (user >= kXuiUserCount && user != kXuiAnyUser) user = 0;
  _XUIOBJ* const focus = XuiElementGetUserFocus(user);
  for (XuiElement* c = e->m_pLastChild; c; c = c->m_pPrev) {
    _XUIOBJ* const outer = XuiGetOuter(c->m_hObj);
    // Compares direct children only, so a group that holds the focused control deeper down still
    // gets the key.
    if (outer == focus) continue;
    XuiControl const* control = XuiControlFromHandle(outer);
    bool const takesKeys = IsA(outer, "XuiGroup") || IsA(outer, "XuiScene") || IsA(outer, "XuiRadioGroup") ||
                           (control && control->UnfocusedInput);
    if (!takesKeys) continue;
    XUIMessage message;
    XuiMessage(&message, down ? XM_KEY_DOWN : XM_KEY_UP);
    // The caller's payload is passed on by pointer, so the children see the same 16 bytes. The
    // send status is ignored, and one child handling the key does not keep it from the others.
    message.pvData = input;
    message.cbData = 16;
    XuiSendMessage(outer, &message);
  }
}

}  // namespace Xui

using namespace Xui;

void XuiMessageKillFocus(XUIMessage* message, XUIMessageFocus* payload, _XUIOBJ* other, std::uint8_t user) {
  XuiMessage(message, XM_KILL_FOCUS);
  _XuiMessageExtra(message, payload, 8);
  payload->hOther = other;
  payload->dwUser = user;
}

// Null in per-user mode, so XuiElementHasFocus, XuiElementTreeHasFocus and XuiElementTreeGetFocus
// then report no focus even if a user has one.
_XUIOBJ* XuiElementGetFocus() { return g_bAnyUser ? g_hCurrentAnyUserFocus : nullptr; }

_XUIOBJ* XuiElementGetUserFocus(std::uint8_t user) {
  if (user == kXuiAnyUser) return g_hCurrentAnyUserFocus;
  return user < kXuiUserCount ? g_hCurrentUserFocus[user] : nullptr;
}

std::uint8_t XuiElementGetFocusUser(_XUIOBJ* h) {
  _XUIOBJ* const outer = XuiGetOuter(h);
  if (!outer) return kXuiNoUser;
  // The shared focus is tried first, then the users in ascending order, so with several holders
  // the lowest index is returned.
  if (g_hCurrentAnyUserFocus && g_hCurrentAnyUserFocus == outer) return kXuiAnyUser;
  for (std::uint8_t u = 0; u < kXuiUserCount; ++u) {
    if (g_hCurrentUserFocus[u] == outer) return u;
  }
  return kXuiNoUser;
}

std::int32_t XuiElementHasFocus(_XUIOBJ* h) {
  _XUIOBJ* const focus = XuiElementGetFocus();
  return focus && focus == XuiGetOuter(h);
}

std::int32_t XuiElementSetFocus(_XUIOBJ* h) {
  if (h) {
    // A disabled target is refused before any record changes. A null h skips the test and clears
    // the focus.
    if (!Enabled(XuiGetOuter(h))) return XUI_E_FAIL;
    h = XuiGetOuter(h);
  }
  g_bAnyUser = 1;
  std::int32_t status = XUI_S_OK;
  for (_XUIOBJ*& holder : g_hCurrentUserFocus) {
    if (!holder) continue;
    // If h is itself a user's holder it gets no kill message, since it is about to hold the shared
    // focus. Disabled holders are dropped without being told.
    if (holder != h && Enabled(holder)) {
      status = SendFocus(holder, XM_KILL_FOCUS, h, kXuiAnyUser);
      // A failing kill message ends the change midway: this holder's record stays, while those
      // before it are already cleared.
      if (status < 0) return status;
    }
    holder = nullptr;
  }
  if (g_hCurrentAnyUserFocus == h) return status;
  if (g_hCurrentAnyUserFocus && Enabled(g_hCurrentAnyUserFocus)) {
    status = SendFocus(g_hCurrentAnyUserFocus, XM_KILL_FOCUS, h, kXuiAnyUser);
    if (status < 0) return status;
  }
  // Stored before the set message goes out, so a handler that asks for the focus already finds
  // itself.
  g_hCurrentAnyUserFocus = h;
  if (!h) return status;
  return SendFocus(h, XM_SET_FOCUS, h, kXuiAnyUser);
}

std::int32_t XuiElementSetUserFocus(_XUIOBJ* h, std::uint8_t user) {
  if (h && !Enabled(XuiGetOuter(h))) return XUI_E_FAIL;
  if (user == kXuiAnyUser) return XuiElementSetFocus(h);
  if (user >= kXuiUserCount) return XUI_E_INVALIDARG;
  h = XuiGetOuter(h);
  g_bAnyUser = 0;
  if (g_hCurrentAnyUserFocus && g_hCurrentAnyUserFocus != h && Enabled(g_hCurrentAnyUserFocus)) {
    std::int32_t const status = SendFocus(g_hCurrentAnyUserFocus, XM_KILL_FOCUS, h, user);
    if (status < 0) return status;
  }
  g_hCurrentAnyUserFocus = nullptr;
  _XUIOBJ* const old = g_hCurrentUserFocus[user];
  if (old == h) return XUI_S_OK;
  if (old) {
    // Say users 0 and 1 both focus A. When user 0 moves to B, holders is 2 and A hears nothing;
    // when user 1 leaves as well, holders is 1 and A gets the kill message.
    int holders = 0;
    for (_XUIOBJ* record : g_hCurrentUserFocus) holders += record == old;
    // A control another user still focuses keeps its focus look.
    if (holders == 1 && Enabled(old)) {
      std::int32_t const status = SendFocus(old, XM_KILL_FOCUS, h, user);
      if (status < 0) return status;
    }
  }
  g_hCurrentUserFocus[user] = h;
  if (!h) return XUI_S_OK;
  return SendFocus(h, XM_SET_FOCUS, h, user);
}

std::int32_t XuiElementInitUserFocus(_XUIOBJ* h, std::uint8_t user, std::int32_t play) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  XUIMessage message;
  XUIMessageEnableState wants;
  // The answer starts at 0, so an element that does not respond counts as not wanting focus.
  XuiMessageEnableState(&message, &wants, XM_WANT_FOCUS, 0);
  XuiSendMessage(XuiGetOuter(h), &message);
  if (wants.bEnabled) {
    std::int32_t status = XuiElementSetUserFocus(h, user);
    _XUIOBJ* visual = nullptr;
    if (play && XuiControlGetVisual(h, &visual) >= 0 && visual) {
      std::int32_t frame = -1;
      XuiElementFindNamedFrame(visual, XuiControlIsEnabled(XuiGetOuter(h)) ? "InitFocus" : "InitFocusDisable", &frame);
      // Recurse is 0, so just the visual's own timeline plays, looped from the found frame. The
      // status of this play replaces that of the focus change.
      if (frame != -1) status = XuiElementPlayTimeline(visual, frame, frame, -1, 1, 0);
    }
    // An element that wanted focus ends the search below itself even if setting it failed; the
    // caller's loop then tries the next sibling.
    return status;
  }
  std::int32_t status = XUI_E_NOT_ANSWERED;
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
    status = XuiElementInitUserFocus(c->m_hObj, user, play);
    if (status >= 0) break;
  }
  return status;
}

std::int32_t XuiElementInitFocus(_XUIOBJ* h, std::int32_t play) {
  return XuiElementInitUserFocus(h, kXuiAnyUser, play);
}

std::int32_t XuiElementTreeHasFocus(_XUIOBJ* h) {
  XuiElement* e = XuiElementFromHandle(h);
  _XUIOBJ* const focus = XuiElementGetFocus();
  return e && focus && TreeHolds(e, focus) ? 1 : 0;
}

_XUIOBJ* XuiElementTreeGetFocus(_XUIOBJ* h) {
  XuiElement* e = XuiElementFromHandle(h);
  _XUIOBJ* const focus = XuiElementGetFocus();
  if (!e || !focus) return nullptr;
  if (XuiGetOuter(h) == focus) return h;
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
    // Yields the direct child whose subtree holds the focus, not the focused element. If h
    // contains A and A contains the focused B, the answer is A, as its element-level handle and
    // not the outer one.
    if (TreeHolds(c, focus)) return c->m_hObj;
  }
  return nullptr;
}

std::int32_t XuiElementWantFocus(_XUIOBJ*, std::int32_t* out) {
  // Answers 1 whatever the handle, which is not looked at; a null out is accepted.
  if (out) *out = 1;
  return XUI_S_OK;
}

std::int32_t XuiPlayingInitialFocus() { return 1; }
