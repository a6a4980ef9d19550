#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"

struct XUIMessageFocus;

// One focus per user 0 to 3 and one for any user (255). In any-user mode,
// the start, the any-user focus is the focus; giving a user the focus
// leaves that mode, giving the any-user focus returns to it.
constexpr std::uint8_t kXuiAnyUser = 255;
constexpr std::uint8_t kXuiNoUser = 254;
constexpr std::uint32_t kXuiUserCount = 4;

namespace Xui {
extern std::int32_t g_bAnyUser;
extern _XUIOBJ* g_hCurrentAnyUserFocus;
extern _XUIOBJ* g_hCurrentUserFocus[kXuiUserCount];
extern _XUIOBJ* g_hCurrentAnyUserPressed;
extern _XUIOBJ* g_hCurrentUserPressed[kXuiUserCount];

// Clears every record naming h's outer handle, without messages: 1 when one
// was cleared.
std::int32_t XuiUnlinkFocusObj(_XUIOBJ* h);
std::int32_t XuiUnlinkPressedObj(_XUIOBJ* h);
// Hands a key to h's children that take keys without focus: groups, scenes,
// radio groups and controls with "UnfocusedInput", not the focused child.
void XuiHandOutInputKeyMessage(_XUIOBJ* h, void* input, bool down);
}  // namespace Xui

void XuiMessageKillFocus(XUIMessage* message, XUIMessageFocus* payload, _XUIOBJ* other, std::uint8_t user);

_XUIOBJ* XuiElementGetFocus();
_XUIOBJ* XuiElementGetUserFocus(std::uint8_t user);
std::uint8_t XuiElementGetFocusUser(_XUIOBJ* h);
std::int32_t XuiElementHasFocus(_XUIOBJ* h);
std::int32_t XuiElementSetFocus(_XUIOBJ* h);
std::int32_t XuiElementSetUserFocus(_XUIOBJ* h, std::uint8_t user);
// Focuses the first object of h's subtree that wants focus, depth first;
// 0x80300011 when none does.
std::int32_t XuiElementInitUserFocus(_XUIOBJ* h, std::uint8_t user, std::int32_t play);
std::int32_t XuiElementInitFocus(_XUIOBJ* h, std::int32_t play);
std::int32_t XuiElementTreeHasFocus(_XUIOBJ* h);
_XUIOBJ* XuiElementTreeGetFocus(_XUIOBJ* h);
std::int32_t XuiElementWantFocus(_XUIOBJ* h, std::int32_t* out);
std::int32_t XuiPlayingInitialFocus();
