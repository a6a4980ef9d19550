/*
 * Interpolates position, angle, scales and opacity between timed key frames. PlayAnime rewinds the
 * clock; each Update advances it and writes the blend of two neighbouring frames into
 * mCurrentFrame. Running out of time or stopping early leaves the last key frame's values there.
 */
#include "YGUI/YGUIAnimeSet.h"

#include <algorithm>
#include <cstdint>

#include "Base/WbAssert.h"
#include "YGUI/YGUIFixedPoint.h"

YGUIAnimeSet::YGUIAnimeSet(int capacity) : mCapacity(capacity) {}

YGUIAnimeSet::~YGUIAnimeSet() { Destroy(); }

void YGUIAnimeSet::Initialize() {
  WB_ASSERT(mCapacity > 0);
  Destroy();
  mKeyFrames.reserve(static_cast<std::size_t>(mCapacity));
}

void YGUIAnimeSet::Destroy() {
  for (YGUIAnimeFrame* frame : mKeyFrames) delete frame;
  mKeyFrames.clear();
  mCount = 0;
}

bool YGUIAnimeSet::AddKeyFrame(YGUIAnimeFrame* frame) {
  if (mCount >= mCapacity) return false;
  mKeyFrames.push_back(frame);
  ++mCount;
  return true;
}

void YGUIAnimeSet::PlayAnime() {
  if (mState == EAS_DoingAnime) return;
  mState = EAS_DoingAnime;
  mCurrentTime = 0;
  // The length is the largest time among the frames, not the time of the last one added.
  for (const YGUIAnimeFrame* frame : mKeyFrames) mTotalTime = std::max(mTotalTime, frame->mTime);
}

void YGUIAnimeSet::StopAnime() {
  if (mState != EAS_DoingAnime) return;
  mCurrentTime = 0;
  mState = EAS_Stopped;
  CopyLastKeyFrame();
}

void YGUIAnimeSet::Update(float dt) {
  if (mState == EAS_DoingAnime) CapculateSweepFrame(dt);
}

// A set without key frames keeps its current frame.
void YGUIAnimeSet::CopyLastKeyFrame() {
  if (!mKeyFrames.empty()) mCurrentFrame = *mKeyFrames.back();
}

void YGUIAnimeSet::CapculateSweepFrame(float dt) {
  // Summed in 64 bits, so the addition cannot overflow before Clamp sees it.
  mCurrentTime = YGUIFixedPoint::Clamp(int64_t(mCurrentTime) + YGUIFixedPoint::FromFloat(dt));
  if (mCurrentTime >= mTotalTime || mKeyFrames.empty()) {
    mCurrentTime = 0;
    mState = EAS_Stopped;
    CopyLastKeyFrame();
    return;
  }
  const YGUIAnimeFrame& first = *mKeyFrames.front();
  if (first.mTime <= mCurrentTime) {
    for (std::size_t i = 1; i < mKeyFrames.size(); ++i) {
      const YGUIAnimeFrame& b = *mKeyFrames[i];
      if (b.mTime <= mCurrentTime) continue;
      // Every frame before b lies at or before the current time, so b.mTime > a.mTime.
      const YGUIAnimeFrame& a = *mKeyFrames[i - 1];
      // t is the 20.12 fraction of the way from a to b. With frames at 4096 and 12288 and the
      // clock at 6144, t is 2048 * 4096 / 8192 = 1024, a quarter; x from 100 to 200 then gives
      // 125. The added 2048 is one half, for rounding to nearest.
      const int64_t t = (int64_t(mCurrentTime) - a.mTime) * 4096 / (int64_t(b.mTime) - a.mTime);
      auto step = [t](int from, int to) { return static_cast<int>(from + ((t * (int64_t(to) - from) + 2048) >> 12)); };
      mCurrentFrame.mX = step(a.mX, b.mX);
      mCurrentFrame.mY = step(a.mY, b.mY);
      mCurrentFrame.mAngle = step(a.mAngle, b.mAngle);
      mCurrentFrame.mScaleX = step(a.mScaleX, b.mScaleX);
      mCurrentFrame.mScaleY = step(a.mScaleY, b.mScaleY);
      mCurrentFrame.mOpacity = step(a.mOpacity, b.mOpacity);
      return;
    }
  }
  // Before the first key frame's time its values are held unblended. Width and height are left
  // alone here and in the blend; only CopyLastKeyFrame sets them.
  mCurrentFrame.mX = first.mX;
  mCurrentFrame.mY = first.mY;
  mCurrentFrame.mAngle = first.mAngle;
  mCurrentFrame.mScaleX = first.mScaleX;
  mCurrentFrame.mScaleY = first.mScaleY;
  mCurrentFrame.mOpacity = first.mOpacity;
}
