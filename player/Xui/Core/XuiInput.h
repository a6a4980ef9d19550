#pragma once
#include <cstdint>

#include "Base/Math/float/tVector.h"
#include "Xui/Core/XUIClass.h"

struct InputMessage;

namespace Xui {
// The user (0 to 3) whose focus pointer input drives; 0 at start.
extern std::uint8_t g_MouseUser;
}  // namespace Xui

// Turns one application input event into the framework's message: keys are
// sent to the root, pointer and orientation events broadcast from it. The
// pointer position is the event's packed point unless `position` is given.
// 0x80004005 for an event type without a message.
std::int32_t XuiProcessInputMessage(_XUIOBJ* root, InputMessage const& event, tMath::tVector<float, 2>* position);
// The framework's key or button code of a key or button mask; 0 for a mask
// of none or several.
std::uint32_t XuiInputCodeFromMask(std::uint32_t mask);
// Only the low byte is kept. Always 0.
std::int32_t XuiSetMouseUser(std::uint32_t user);
std::uint8_t XuiGetMouseUser();
// Seconds of the application clock.
float XuiGetTime();
// There is no native window: null, and capturing does nothing.
void* XuiGetHWND();
std::int32_t XuiSetCapture(void* window);
