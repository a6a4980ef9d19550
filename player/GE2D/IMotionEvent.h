#pragma once

// What a motion track asks of its owner along the way. -1 in a track's first
// node means the track raises no events at all.
enum eMotionEvent : int {
  eMotionEvent_None = 0,
  ChangeDirection = 1,
};

// The owner of a motion playback, told when the track asks for another
// animation or raises an event.
class IMotionEvent {
 public:
  virtual ~IMotionEvent() = default;
  virtual void HandleMotionEvent(eMotionEvent event, const char* text) = 0;
  virtual void HandleMotionAnimation(int animation) = 0;
};
