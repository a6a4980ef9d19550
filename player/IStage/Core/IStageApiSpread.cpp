/*
 * Moves and queries element timelines, finds objects below a scene and builds the id of the open
 * page. A null element or root is first replaced by the spread scene, and timeline calls then
 * fetch that element's timeline. Timelines keep their time in milliseconds while named frames and
 * the Xui play and goto calls count frames, so the current time is converted before it is compared
 * or played from.
 */
#include "IStage/Core/IStageApiSpread.h"

#include <cstdio>

#include "Base/Math/float/FloatHack.h"
#include "IStage/Core/ISCore.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// 60 frames per second: 500 ms is frame 30.
constexpr float kFramesPerMs = 0.06f;

_XUIOBJ* orSpread(_XUIOBJ* e) { return e ? e : ISCore_GetSpread(); }

XUITimeline* timelineOf(_XUIOBJ* e) {
  XUITimeline* timeline = nullptr;
  if (!e || XuiElementGetTimeline(e, &timeline) < 0) return nullptr;
  return timeline;
}

int currentFrame(XUITimeline const* timeline) {
  return FloatHack::FloatToInt(static_cast<float>(timeline->mTime) * kFramesPerMs);
}

}  // namespace

int ISSpread_TimelineGetPosition(_XUIOBJ* e) {
  XUITimeline* timeline = timelineOf(orSpread(e));
  return timeline ? timeline->mTime : 0;
}

int ISSpread_TimelineGoTo(char const* frame, int play, _XUIOBJ* e) {
  e = orSpread(e);
  if (!frame || !timelineOf(e)) return 0;
  // The lookup's outcome is read from f alone: if no frame is stored, f stays -1 and the timeline
  // is not moved.
  std::int32_t f = -1;
  XuiElementFindNamedFrame(e, frame, &f);
  if (f < 0) return 0;
  if (play)
    XuiElementPlayTimeline(e, f, f, -1, 0, 1);
  else
    XuiElementGotoTimeline(e, f, 1);
  return 1;
}

int ISSpread_TimelineGotoNextStopNamedFrame(_XUIOBJ* e) {
  e = orSpread(e);
  // With no element, not even a spread scene, the answer is 1; an element without a timeline gives
  // 0.
  if (!e) return 1;
  XUITimeline* timeline = timelineOf(e);
  if (!timeline) return 0;
  const unsigned current = static_cast<unsigned>(currentFrame(timeline));
  for (std::int32_t i = 0; i < timeline->mNamedFrameCount; ++i) {
    XUINamedFrame const& frame = timeline->mNamedFrames[i];
    // Strictly later, so repeated calls advance: at frame 30 with stops at 30 and 45, it goes to
    // 45. The first match in array order wins, which is the nearest stop only if the array is
    // sorted by time.
    if (frame.mCommand == kXUINamedFrameStop && frame.mTime > current) {
      XuiElementGotoTimeline(e, static_cast<std::int32_t>(frame.mTime), 1);
      return 1;
    }
  }
  return 0;
}

int ISSpread_TimelinePlay(_XUIOBJ* e) {
  e = orSpread(e);
  XUITimeline* timeline = timelineOf(e);
  if (!timeline) return 0;
  const int f = currentFrame(timeline);
  return XuiElementPlayTimeline(e, f, f, -1, 0, 1) >= 0 ? 1 : 0;
}

int ISSpread_TimelineStop(_XUIOBJ* e) {
  e = orSpread(e);
  return e && XuiElementStopTimeline(e, 1) >= 0 ? 1 : 0;
}

int ISSpread_TimelineIsPaused(_XUIOBJ* e) {
  XUITimeline* timeline = timelineOf(orSpread(e));
  return !timeline || XUITimeline_IsPaused(timeline) ? 1 : 0;
}

int ISSpread_TimelineIsStopped(_XUIOBJ* e) {
  XUITimeline* timeline = timelineOf(orSpread(e));
  return !timeline || XUITimeline_IsStopped(timeline) ? 1 : 0;
}

_XUIOBJ* ISCore_GetTopmostScene() {
  _XUIOBJ* popup = nullptr;
  // The last child of the popup root counts as topmost. Without a root or a child, popup stays
  // null and the spread scene is returned.
  if (_XUIOBJ* root = ISCore_CurrentScene(IStage::eLayer_PopupPage)) XuiElementGetLastChild(root, &popup);
  return popup ? popup : ISCore_GetSpread();
}

_XUIOBJ* ISCore_FindObject(char const* id, _XUIOBJ* root, _XUICLASS* cls) {
  root = orSpread(root);
  return root ? Xui::XuiFindChild(root, id, cls) : nullptr;
}

_XUIOBJ* ISCore_FindFirstOfObject(char const* id, _XUIOBJ* root, _XUICLASS* cls) {
  root = orSpread(root);
  return root ? Xui::XuiFindChildAll(root, id, cls) : nullptr;
}

int ISCore_GetCurrentResourceId(char* out) {
  if (!out) return 0;
  char const* book = ISCore_GetBookName();
  // Book "cat", spread 3, page 12 gives "cat_3_12" and returns 8. snprintf reports the uncut
  // length, so an id of 300 characters is returned as 255, the number really written.
  const int n =
      std::snprintf(out, kISResourceIdSize, "%s_%d_%d", book ? book : "", ISCore_GetSpreadIndex(), ISCore_GetPageId());
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  return n < kISResourceIdSize ? n : kISResourceIdSize - 1;
}
