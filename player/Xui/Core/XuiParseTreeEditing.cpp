/*
 * Finds nodes and timelines in a parse tree and edits a timeline's keyframes in place. A path list
 * is resolved first, by walking child ids down from the root, and the edit then works on the
 * timeline it names. Insertion shifts the later keyframes, appends the new ones and sorts the list
 * again, in that order. A keyframe's values are addressed by the index of their path, so one slot
 * number serves both lists.
 */
#include "Xui/Core/XuiParseTreeEditing.h"

#include <algorithm>
#include <cstring>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiNameTables.h"

namespace Xui {

namespace {

// A null row or a row without a name matches nothing; equal pointers spare the text comparison.
bool NameIs(XUIElementPropDef const* row, char const* name) {
  return row && row->mName && (row->mName == name || std::strcmp(row->mName, name) == 0);
}

// The last path of the timeline whose row has the name, or -1.
int LastPath(XUISubtimelineData const* timeline, char const* name) {
  // i stays one above the index it tests, so the unsigned counter ends at 0 without wrapping. With
  // the rows ImagePath, Position, ImagePath the name ImagePath gives 2.
  for (std::size_t i = timeline->mPaths.size(); i > 0; --i) {
    if (NameIs(timeline->mPaths[i - 1]->mDefinition, name)) return static_cast<int>(i - 1);
  }
  return -1;
}

// Moves every keyframe at or after time by shift; answers the first of them.
XUIKeyframeData* ShiftFrom(XUISubtimelineData* timeline, std::uint32_t time, std::uint64_t shift) {
  XUIKeyframeData* first = nullptr;
  for (XUIKeyframeData* keyframe : timeline->mKeyframes) {
    if (keyframe->mTime < time) continue;
    // First in list order, which is the earliest one only while the list is sorted by time. It
    // stays null when no keyframe is at or after time.
    if (!first) first = keyframe;
    keyframe->mTime = static_cast<std::uint32_t>(keyframe->mTime + shift);
  }
  return first;
}

// Equal times keep their list order, so with an interval of 0 the appended keyframes follow the
// ones already at that time.
void SortByTime(XUISubtimelineData* timeline) {
  std::stable_sort(timeline->mKeyframes.begin(), timeline->mKeyframes.end(),
                   [](XUIKeyframeData const* a, XUIKeyframeData const* b) { return a->mTime < b->mTime; });
}

// n new keyframes from time on, copying the template's ease bytes and values.
std::vector<XUIKeyframeData*> AddKeyframes(XUISubtimelineData* timeline, XUIKeyframeData const* model,
                                           std::uint32_t count, std::uint32_t interval, std::uint32_t time) {
  std::vector<XUIKeyframeData*> added;
  for (std::uint32_t i = 0; i < count; ++i) {
    XUIKeyframeData* keyframe = new XUIKeyframeData;
    if (!keyframe) break;
    keyframe->mTime = static_cast<std::uint32_t>(time + static_cast<std::uint64_t>(i) * interval);
    if (model) {
      keyframe->mEaseIn = model->mEaseIn;
      keyframe->mEaseOut = model->mEaseOut;
      keyframe->mEaseScale = model->mEaseScale;
      for (XUIElementPropVal const& value : model->mValues) keyframe->AddValue(value);
    }
    // Appended out of time order, so the caller has to sort afterwards. The list holds pointers,
    // so model stays valid while it grows.
    timeline->mKeyframes.push_back(keyframe);
    added.push_back(keyframe);
  }
  return added;
}

XUIObjectData* ChildWithId(XUIObjectData* node, std::string const& id) {
  auto found = std::find_if(node->mChildren.begin(), node->mChildren.end(), vector_NameFinder(id));
  return found == node->mChildren.end() ? nullptr : *found;
}

}  // namespace

XUIObjectData* XuiGetRootFObjData(XUIData* data) { return data ? data->mRoot : nullptr; }

std::size_t XuiGetFObjChildNum(XUIObjectData const* node) { return node ? node->mChildren.size() : 0; }

XUIObjectData* XuiGetChildFObj(XUIObjectData const* node, std::size_t index) {
  return node && index < node->mChildren.size() ? node->mChildren[index] : nullptr;
}

XUIObjectData* XuiFindFObj(XUIObjectData* node, std::list<std::string> const& ids) {
  for (std::string const& id : ids) {
    if (!node || node->mChildren.empty()) return nullptr;
    node = ChildWithId(node, id);
  }
  return node;
}

XUISubtimelineData* XuiFindFObjSubTimeLine(XUIData* data, std::list<std::string>& path) {
  XUIObjectData* root = XuiGetRootFObjData(data);
  // At least the root class name and a timeline id.
  if (!root || path.size() < 2 || path.front() != root->mClassName) return nullptr;
  // For the list Root, A, B, T the ids left are A and B, and T is looked up among B's timelines.
  // With only Root and T the id list is empty and the root's own timelines are searched. Both ends
  // stay removed even when the search fails.
  path.pop_front();
  std::string const id = path.back();
  path.pop_back();
  XUIObjectData* node = XuiFindFObj(root, path);
  if (!node) return nullptr;
  for (XUISubtimelineData* timeline : node->mTimelines) {
    if (timeline->mId == id) return timeline;
  }
  return nullptr;
}

XUISubtimelineData* XuiGetSubTimeLineData(XUITimelineData* timeline, char const* name) {
  if (!timeline || !name) return nullptr;
  for (XUISubtimelineData* entry : timeline->mEntries) {
    if (entry->mId == name) return entry;
  }
  return nullptr;
}

XUISubtimelineData* XuiGetSubTimeLineData_i(XUITimelineData* timeline, char const* name) {
  return XuiGetSubTimeLineData(timeline, name);
}

int XuiAddMuiltKeyFrame(XUIData* data, std::list<std::string> path, std::uint32_t count, std::uint32_t interval,
                        std::uint32_t time) {
  XUISubtimelineData* timeline = XuiFindFObjSubTimeLine(data, path);
  if (!timeline) return -1;
  // The shift comes before the insertion, or the new keyframes would move too. With keyframes at
  // 0, 20 and 30, a count of 3, an interval of 10 and time 20, the old ones go to 0, 50 and 60 and
  // the new ones fill 20, 30 and 40; the one now at 50 is the template.
  XUIKeyframeData* model = ShiftFrom(timeline, time, static_cast<std::uint64_t>(count) * interval);
  AddKeyframes(timeline, model, count, interval, time);
  SortByTime(timeline);
  return 1;
}

int XuiAddMuiltKeyFrameandImg(XUIData* data, std::list<std::string> path, std::uint32_t count, std::uint32_t interval,
                              std::uint32_t time, std::vector<std::string> const& images) {
  XUISubtimelineData* timeline = XuiFindFObjSubTimeLine(data, path);
  if (!timeline) return -1;
  XUIElementPropDef const* imageRow = XuiFindPropDefName("ImagePath");
  std::string fallback;
  if (XUIObjectData* target = timeline->mTarget) {
    XUIPropertie* image = target->GetPropertie("ImagePath");
    // A target without the property gets one showing the first image, which then also becomes the
    // fallback below.
    if (!image && imageRow) {
      image = new XUIPropertie;
      if (image) {
        image->mDefinition = imageRow;
        XUIElementPropVal_SetString(&image->mValue, images.empty() ? "" : images[0].c_str());
        target->mProperties.mList.push_back(image);
      }
    }
    // The fallback stays empty without a target or when the value is not a string.
    if (image && image->mValue.mType == kXUIPropValTypeString && image->mValue.mString) {
      fallback = image->mValue.mString;
    }
  }
  std::uint64_t const shift = static_cast<std::uint64_t>(count) * interval;
  int slot = LastPath(timeline, "ImagePath");
  XUIKeyframeData* model = ShiftFrom(timeline, time, shift);
  XUIElementPropVal value;
  XUIElementPropVal_Construct(&value);
  if (slot < 0) {
    // A new track for the image: every keyframe shows the fallback in it.
    XUISubtimelineProp* added = new XUISubtimelineProp;
    if (!added) return 1;
    added->mDefinition = imageRow;
    timeline->mPaths.push_back(added);
    // Positions count from 1 while slot counts from 0: the first path gets position 1 and slot 0.
    added->mPosition = static_cast<std::uint32_t>(timeline->mPaths.size());
    slot = static_cast<int>(timeline->mPaths.size() - 1);
    XUIElementPropVal_SetString(&value, fallback.c_str());
    // This runs before the new keyframes are made, so the template already holds the value and its
    // copies get one as well.
    for (XUIKeyframeData* keyframe : timeline->mKeyframes) keyframe->AddValue(value);
  }
  std::vector<XUIKeyframeData*> const added = AddKeyframes(timeline, model, count, interval, time);
  // Without a template the new keyframes have no values, so no image is written to them.
  for (std::size_t i = 0; model && i < added.size(); ++i) {
    // Images are not repeated: with 3 images and 5 keyframes the last two show the fallback.
    std::string const& image = i < images.size() ? images[i] : fallback;
    // The image goes into the ImagePath value, present as the keyframes
    // copied the template's values.
    if (static_cast<std::size_t>(slot) < added[i]->mValues.size()) {
      XUIElementPropVal_SetString(&added[i]->mValues[static_cast<std::size_t>(slot)], image.c_str());
    }
  }
  XUIElementPropVal_Destruct(&value);
  SortByTime(timeline);
  return 1;
}

int XuiMoveMuiltKeyFrame(XUIData* data, std::list<std::string> path, std::uint32_t time, std::uint32_t, float x,
                         float y, float z) {
  XUISubtimelineData* timeline = XuiFindFObjSubTimeLine(data, path);
  if (!timeline) return -1;
  int const position = LastPath(timeline, "Position");
  if (position < 0) return 0;
  std::vector<XUIElementPropVal*> values;
  for (XUIKeyframeData* keyframe : timeline->mKeyframes) {
    // A keyframe with too few values has none for this path and is left as it is.
    if (keyframe->mTime < time || static_cast<std::size_t>(position) >= keyframe->mValues.size()) continue;
    XUIElementPropVal* value = &keyframe->mValues[static_cast<std::size_t>(position)];
    if (value->mType == kXUIPropValTypeVector) values.push_back(value);
  }
  if (values.empty()) return 0;
  // The offset is taken before the loop, which changes values[0] too. One offset for all keeps the
  // distances: x values 10 and 30 with a target of 15 give dx = 5, so 15 and 35.
  float const dx = x - values[0]->mFloats[0];
  float const dy = y - values[0]->mFloats[1];
  float const dz = z - values[0]->mFloats[2];
  for (XUIElementPropVal* value : values) {
    value->mFloats[0] += dx;
    value->mFloats[1] += dy;
    value->mFloats[2] += dz;
  }
  return 1;
}

}  // namespace Xui

// Takes the list by value, so the caller's path stays whole.
Xui::XUISubtimelineData* XuiFindFObjSubTimeLine(Xui::XUIData* data, std::list<std::string> path) {
  return Xui::XuiFindFObjSubTimeLine(data, path);
}
