#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

struct XUITimeline;
struct XUISubtimeline;

// Timeline control of elements. Handles of any level are accepted; 0x8030000a
// for a handle without element. With recurse the call reaches the subtree,
// depth first, stopping below elements whose "DisableTimelineRecursion" is set.
std::int32_t XuiElementPlayTimeline(_XUIOBJ* h, std::int32_t start, std::int32_t initial, std::int32_t end,
                                    std::int32_t loop, std::int32_t recurse);
std::int32_t XuiElementStopTimeline(_XUIOBJ* h, std::int32_t recurse);
std::int32_t XuiElementGotoTimeline(_XUIOBJ* h, std::int32_t frame, std::int32_t recurse);
// frame = -1, or the named frame's frame when the element has a timeline
// with that frame; 0 also when not found.
std::int32_t XuiElementFindNamedFrame(_XUIOBJ* h, char const* name, std::int32_t* frame);
std::int32_t XuiElementGetTimeline(_XUIOBJ* h, XUITimeline** out);
// Takes tl (may be null); the old timeline leaves the running list and is freed.
std::int32_t XuiElementSetTimeline(_XUIOBJ* h, XUITimeline* tl);
// Moves the record into slot index of the element's timeline: the slot takes
// over the record's keyframes when it owned them, and gets its own bindings.
std::int32_t XuiElementSetSubtimeline(_XUIOBJ* h, XUISubtimeline* record, std::int32_t index);
std::int32_t XuiElementDisallowRecursiveTimelineControl(_XUIOBJ* h, std::int32_t disallow);

namespace Xui {
class XuiElement;

// Plays from startName's frame to endName's (-1 when endName is not found);
// 0x80004005 without a timeline or a frame named startName.
std::int32_t XuiElementPlayTimelineB(_XUIOBJ* h, char const* startName, char const* endName, std::int32_t loop,
                                     std::int32_t recurse);

// The element class's timeline messages: the end brings the subtree to rest
// at the frame where the timeline stands; pause and resume reach the subtree.
std::int32_t XuiElementOnTimelineEnd(XuiElement* element);
std::int32_t XuiElementOnTimelinePause(XuiElement* element, std::uint32_t message);
}  // namespace Xui
