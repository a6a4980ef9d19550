#pragma once
#include <vector>

#include "GE2D/RealTimeCurveMovement.h"

class IMotionEvent;

// One entity's playback of a motion track; tells its listener when the track
// asks for another animation or raises an event.
class MotionInstance {
 public:
  explicit MotionInstance(IMotionEvent* listener);
  ~MotionInstance();
  MotionInstance(const MotionInstance&) = delete;
  MotionInstance& operator=(const MotionInstance&) = delete;

  // 1 when the track is loaded (now or before); with withLine the track's
  // debug line is made from the origin.
  int init(const char* name, int withLine);
  // The same for the name the track list gives the number.
  int init(int trackNumber, int withLine);

  void update(float dt);
  void render();
  // 1 while the track has not ended; 0 without a track (out untouched).
  int getPosValue(tVector2& out) const;
  void setStatus(float time, int playing, int flag);
  void getStatus(float& time, int& playing, int& flag) const;
  int* getMotionInfo();
  int getTrackDataSize(int& n) const;
  bool getTrackData(std::vector<tVector2>& out) const;

  void setOrigin(tVector2 origin) { mOrigin = origin; }
  tVector2 getOrigin() const { return mOrigin; }
  int getMotionID() const { return mMotionID; }
  const RealTimeCurveMovement* getCurve() const { return mCurve; }

 private:
  void release();

  int mMotionID = 0;
  float mTime = 0;
  const RealTimeCurveMovement* mCurve = nullptr;
  int mMotionInfo = 0;
  unsigned mLineBuffer = 0;
  int mLinePointCount = 0;
  int mLastEvent = 0;
  int mLastAnimation = 0;
  int mPlaying = 0;
  int mStatusFlag = 0;
  tVector2 mOrigin;
  IMotionEvent* mListener;
};
