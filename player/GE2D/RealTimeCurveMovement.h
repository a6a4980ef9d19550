#pragma once
#include <vector>

#include "Base/Math/float/tVector.h"
#include "GE2D/IMotionEvent.h"

typedef tMath::tVector<float, 2> tVector2;

// One key frame as a track hands it over.
struct TrackNode {
  int animID = 0;
  float x = 0;
  float y = 0;
  float time = 0;
  eMotionEvent event = eMotionEvent_None;
};

// A path through key frames that can be asked for any time: straight lines,
// a uniform cubic B-spline or a uniform Catmull-Rom spline. Lengths and the
// time table are computed once by init; a query is one binary search and one
// segment evaluation.
class RealTimeCurveMovement {
 public:
  enum { kLine = 0, kBSpline = 1, kCatmullRom = 2 };
  // Speeds with a meaning of their own: the path is over at once, or follows
  // the nodes' own times.
  static constexpr float kSpeedNone = 0.0f;
  static constexpr float kSpeedNodeTimes = -1.0f;

  explicit RealTimeCurveMovement(unsigned kind = kLine);

  void add_node(TrackNode& node);
  // 0 for an unknown kind or too few nodes for it.
  int init(unsigned kind, float speed);
  bool valid(unsigned kind) const;
  void clear();

  tVector2 get_pos_value(float time, bool* ended, tVector2* tangent) const;
  int get_animID_value(float time, bool* unused) const;
  int get_event_value(float time, bool* unused) const;
  int get_local_animID_value(float& time, int first, int end) const;
  int get_local_event_value(float& time, int first, int end) const;

  float calu_length(unsigned kind, int steps);
  void calu_time_range(float speed);
  void reverse();
  int get_range(float time) const;
  void compute_aabb(tVector2* min, tVector2* max) const;

  unsigned getKind() const { return mKind; }
  float getSpeed() const { return mSpeed; }
  float getTotalLength() const { return mTotalLength; }
  float getTotalTime() const { return mTotalTime; }
  const std::vector<tVector2>& getPoints() const { return mPoints; }
  const std::vector<float>& getSegmentLengths() const { return mSegmentLengths; }
  const std::vector<float>& getTimeTable() const { return mSegmentStartTimes; }
  tVector2 getStartPoint() const { return mStartPoint; }
  tVector2 getEndPoint() const { return mEndPoint; }

  // Segment i of the given kind at u in [0, 1], and its derivative by u.
  tVector2 evaluate(unsigned kind, int segment, float u) const;
  tVector2 derivative(unsigned kind, int segment, float u) const;

 private:
  int segmentCount(unsigned kind) const;
  int findNodeSpan(float time, int first, int end) const;
  void computeEndTangents();

  std::vector<tVector2> mPoints;
  std::vector<float> mTimes;
  std::vector<float> mSegmentLengths;
  std::vector<float> mSegmentStartTimes;
  std::vector<int> mAnimIDs;
  std::vector<eMotionEvent> mEvents;
  unsigned mKind;
  float mSpeed = 1.0f;
  int mLastNode = 0;
  float mTotalLength = 0;
  float mTotalTime = 0;
  tVector2 mStartPoint;
  tVector2 mEndPoint;
  tVector2 mStartTangent;
  tVector2 mEndTangent;
};
