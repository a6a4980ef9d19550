#pragma once
#include <cstdint>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiRenderDelegate.h"

typedef std::int32_t (*XuiMessageFilter)(_XUIOBJ* target, XUIMessage* message);

namespace Xui {
// Seen first by every delivery; null when none.
extern XuiMessageFilter s_pCurMessageFilter;
}  // namespace Xui

std::int32_t XuiSendMessage(_XUIOBJ* object, XUIMessage* message);
std::int32_t XuiBubbleMessage(_XUIOBJ* object, XUIMessage* message);
std::int32_t XuiBroadcastMessage(_XUIOBJ* object, XUIMessage* message);
std::int32_t XuiBroadcastInputMessage(_XUIOBJ* object, XUIMessage* message);
XuiMessageFilter XuiSetMessageFilter(XuiMessageFilter filter);
// Runs the object's render callbacks from its own level toward the root until
// one handles the message. Quads drawn by quads-only callbacks may wait; the
// flush set below draws them before any other callback runs, whenever control
// returns to one, and when the outermost call returns.
std::int32_t XuiInvokeRender(_XUIOBJ* object, XUIMessage* message);
namespace Xui {
// XuiInvokeRender for the outer level of an object whose level the caller
// holds live (an element's child, walked from its parent's list): the same
// callbacks without the handle's look-up, a cache line that a frame's walk of
// a busy scene seldom finds in the processor's caches.
std::int32_t XuiInvokeRenderOfLive(_XUIOBJ* level, XUIMessage* message);
}  // namespace Xui
// The drawing layer's way of drawing quads that wait; null draws nothing.
typedef void (*XuiQuadFlush)();
void XuiSetQuadFlush(XuiQuadFlush flush);
// True while the render callback running is quads-only.
bool XuiQuadsMayWait();
std::int32_t XuiGetRenderDelegate(_XUIOBJ* object, XuiRenderDelegate** out);
std::int32_t XuiSetRenderDelegate(_XUIOBJ* object, XuiRenderDelegate const* delegate);

namespace Xui {
// Delivers along one object's levels from the given one toward the root,
// without the filter; stops on a negative status or a handled message.
std::int32_t XuiSendToChain(_XUIOBJ* level, XUIMessage* message);
std::int32_t XuiBroadcastMessage_(_XUIOBJ* object, XUIMessage* message);
// Sends a message whose payload is one handle (data size 4, the device's).
std::int32_t XuiSendHandleMessage(_XUIOBJ* object, std::uint32_t message, _XUIOBJ* handle);
}  // namespace Xui
