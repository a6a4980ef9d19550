#pragma once
#include <cstdint>

#include "Base/Math/float/tVector.h"

struct _XUIOBJ;
struct XUIMessage;
struct XUIMessageInit;
struct XUIMessageMouse;
struct XUIMessageTimer;

// One item of a catch game: a plain object driven by the element of its
// frame (CatchObjectItemFrame), which passes the framework's messages on.
// The item keeps the judge point the scene tests against the catcher.
class CatchObjectItemBase {
 public:
  typedef tMath::tVector<float, 3> Vec3;

  virtual ~CatchObjectItemBase() = default;
  virtual int OnCreate() { return 0; }
  // Stops the item's frame timer.
  virtual int OnDestroy();
  virtual int OnTimer(XUIMessageTimer*, std::int32_t&) { return 0; }
  virtual int OnInit(XUIMessageInit*, std::int32_t&) { return 0; }
  virtual int OnInitResources(XUIMessage*) { return 0; }
  virtual int OnTimelineEnd(_XUIOBJ*, std::int32_t&) { return 0; }
  virtual int OnMouseDown(XUIMessageMouse*, std::int32_t&) { return 0; }
  // The judge box: its corner and its size (x and y). Both stay as given
  // when the element is no control with a visual.
  virtual int GetJudgeAAWH(Vec3& origin, Vec3& size) = 0;
  virtual int DoAction(int code) = 0;
  virtual int Pause(int paused) {
    mPause = paused;
    return 0;
  }

  // Binds the item to its element and starts the element's frame timer 0.
  int Create(_XUIOBJ* element);
  // Far outside every judge area and the play band: the scene's clean-up
  // removes the item.
  void MoveAway();
  // Moves an element by step from where it stands.
  static void ShiftElement(_XUIOBJ* element, Vec3 const& step);
  Vec3 const& GetHotPoint() const { return mHotPoint; }

  // 0 moving, 1 effect, 2 letter, 4 physical, 5 clickable; -1 until set.
  int mItemKind = -1;
  int mPause = 0;
  int mCatched = 0;
  Vec3 mHotPoint;
  _XUIOBJ* mObject = nullptr;

 protected:
  // Plays the range start..end of the element's visual; an element without
  // the frames plays nothing.
  void PlayRange(char const* start, char const* end, char const* initial = nullptr) const;
  void SetShown(bool shown) const;
  // Asks an element for its size and scales it by the element's scale.
  static Vec3 ScaledBounds(_XUIOBJ* element);
  // The element's visual when it is a control that has one, else null.
  _XUIOBJ* Visual() const;
};
