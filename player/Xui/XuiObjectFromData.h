#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

struct XUIObjectData;
struct XUISubtimeline;
struct XUISubtimelineData;
struct XUITimeline;

// Live element trees built from scene data. The tree is a template: it can
// be built any number of times. In shared mode the timelines borrow the
// resolved named frames and run-time keyframes cached in the tree, which
// must then outlive every element built from it.

// Creates the object of node with its properties, children and timeline.
// Fails (out untouched) only when the object itself cannot be created; a
// failing timeline leaves the object without one, written to out, and its
// code is answered.
std::int32_t XuiCreateObjectFromData(XUIObjectData* node, _XUIOBJ** out, std::int32_t sendInit,
                                     std::int32_t playTimeline, std::int32_t share);
// Fills a constructed timeline of element from node's named frames and tracks.
std::int32_t XuiCreateTimelineFromData(_XUIOBJ* element, XUIObjectData* node, XUITimeline* timeline, std::int32_t share,
                                       XUIObjectData* source);
// Fills a constructed sub-timeline animating child from one track.
std::int32_t XuiCreateSubtimelineFromData(_XUIOBJ* child, XUISubtimelineData* track, XUISubtimeline* sub,
                                          std::int32_t share, XUIObjectData* source);
