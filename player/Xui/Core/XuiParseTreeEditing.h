#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Xui/Core/XUIData.h"

// Queries and keyframe edits that authoring tools make on a parse tree
// between loading and saving a ".xui" file. A path list names a timeline:
// the root's class name, the ids of the nodes on the way down, the timeline id.
namespace Xui {

// A timeline's entries by their leading name (the track id).
struct XUITimelineData {
  std::vector<XUISubtimelineData*> mEntries;
};

XUIObjectData* XuiGetRootFObjData(XUIData* data);
std::size_t XuiGetFObjChildNum(XUIObjectData const* node);
// Null for an index past the children.
XUIObjectData* XuiGetChildFObj(XUIObjectData const* node, std::size_t index);

struct vector_NameFinder {
  std::string mId;
  explicit vector_NameFinder(std::string id) : mId(std::move(id)) {}
  bool operator()(XUIObjectData const* node) const { return mId == XuiGetFObjId(node); }
};

// Follows the ids one child level at a time (first match); the start node
// for an empty list, null when a level has no such child.
XUIObjectData* XuiFindFObj(XUIObjectData* node, std::list<std::string> const& ids);
// Takes the root class name and the timeline id off the caller's list (the
// list is left alone when its first entry is not the root's class name).
XUISubtimelineData* XuiFindFObjSubTimeLine(XUIData* data, std::list<std::string>& path);
XUISubtimelineData* XuiGetSubTimeLineData(XUITimelineData* timeline, char const* name);
XUISubtimelineData* XuiGetSubTimeLineData_i(XUITimelineData* timeline, char const* name);

// n keyframes at time, time + interval, ...; later keyframes move on by
// n x interval and the first of them is the template whose values the new
// ones copy. -1 when the timeline is not found, else 1.
int XuiAddMuiltKeyFrame(XUIData* data, std::list<std::string> path, std::uint32_t count, std::uint32_t interval,
                        std::uint32_t time);
// The same, the new keyframes showing the images in turn through the
// target's "ImagePath" track (added when the timeline has none).
int XuiAddMuiltKeyFrameandImg(XUIData* data, std::list<std::string> path, std::uint32_t count, std::uint32_t interval,
                              std::uint32_t time, std::vector<std::string> const& images);
// Shifts the position of every keyframe at or after time so that the first of
// them lands on (x, y, z): -1 when the timeline is not found, 0 when nothing
// moved, 1 otherwise.
int XuiMoveMuiltKeyFrame(XUIData* data, std::list<std::string> path, std::uint32_t time, std::uint32_t ignored, float x,
                         float y, float z);

}  // namespace Xui

Xui::XUISubtimelineData* XuiFindFObjSubTimeLine(Xui::XUIData* data, std::list<std::string> path);
