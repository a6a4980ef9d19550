#pragma once
#include "GE2D/TAnimatedInterpolator.h"

class XEntity;

// The fly-away of a broken obstacle: from where it is drawn on the screen to
// the screen's top right corner, at a scale that its scale track gives.
class ObstacleFlight {
 public:
  typedef TAnimatedInterpolator<tMath::tVector<float, 2>, float, int, CaluTimeInterValue<float> > PositionTrack;
  typedef TAnimatedInterpolator<float, float, int, CaluTimeInterValue<float> > ScaleTrack;

  static const tMath::tVector<float, 2> kDestination;

  // Both tracks anew: appended keys of a second call would make the time
  // fall back, and the track would no longer find its segments.
  void addSample(XEntity& obstacle);
  // The obstacle at the track's point; true (and the obstacle invalid) once
  // the flight has lasted its duration.
  bool update(XEntity& obstacle, float dt);
  // Drawn in screen space at the scale of the moment.
  void render(XEntity& obstacle) const;

  const PositionTrack& getPositionTrack() const { return mPositionTrack; }
  float getFlyTime() const { return mFlyTime; }
  float getFlyDuration() const { return mFlyDuration; }

 private:
  PositionTrack mPositionTrack;
  ScaleTrack mScaleTrack;
  float mFlyTime = 0;
  float mFlyDuration = 2.0f;
};
