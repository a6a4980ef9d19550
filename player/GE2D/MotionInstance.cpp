/*
 * Plays one shared motion track for an entity: the manager owns the track and its curve, while an
 * instance holds a reference, its own clock and the values it last reported. A successful init
 * comes first, and setStatus has to set the playing flag before update moves the clock. update
 * tells the listener of changes, and getPosValue samples the curve at the same clock.
 */
#include "GE2D/MotionInstance.h"

#include <GLES/gl.h>

#include <algorithm>

#include "GE2D/IMotionEvent.h"
#include "GE2D/Motion2DData.h"
#include "GE2D/Motion2DDataManager.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLPort.h"

MotionInstance::MotionInstance(IMotionEvent* listener) : mListener(listener) {}

MotionInstance::~MotionInstance() { release(); }

void MotionInstance::release() {
  if (mMotionID) Motion2DDataManager::instance().del(mMotionID);
  mMotionID = 0;
  mCurve = nullptr;
  mLineBuffer = 0;
  mLinePointCount = 0;
}

int MotionInstance::init(const char* name, int withLine) {
  if (!name) return 0;
  Motion2DDataManager& manager = Motion2DDataManager::instance();
  // The new reference is taken before the old one goes, so a repeated init with the same name
  // keeps the track loaded, and a failed load leaves the current track in place.
  const int id = manager.add(name);
  if (!id) return 0;
  // A second init moves to the new track and lets go of the old one.
  release();
  mMotionID = id;
  Motion2DData* data = manager.getMotion(id);
  mCurve = &data->curve;
  mMotionInfo = data->moveMode;
  if (withLine) {
    data->createRenderData(mOrigin);
    mLineBuffer = data->lineBuffer;
    mLinePointCount = data->linePointCount;
  }
  return 1;
}

int MotionInstance::init(int trackNumber, int withLine) {
  const char* name = Motion2DDataManager::instance().getMotionNameByID(trackNumber);
  if (!name || !init(name, withLine)) return 0;
  // Forgets what was last reported, so an event or animation of the new track goes out even when
  // it equals the old track's last one.
  mLastEvent = -1;
  mLastAnimation = -1;
  return 1;
}

void MotionInstance::update(float dt) {
  if (!mCurve || !mPlaying) return;
  mTime += dt;
  const int animation = mCurve->get_animID_value(mTime, nullptr);
  if (animation != 0 && animation != mLastAnimation) {
    mLastAnimation = animation;
    // Id 0 asks for no change, so the stored ids count from 1: a 3 reaches the listener as 2.
    if (mListener) mListener->HandleMotionAnimation(animation - 1);
  }
  const int event = mCurve->get_event_value(mTime, nullptr);
  if (event != -1 && event != mLastEvent) {
    mLastEvent = event;
    if (mListener) mListener->HandleMotionEvent(static_cast<eMotionEvent>(event), nullptr);
  }
}

void MotionInstance::render() {
  if (!mCurve || !mLineBuffer || mLinePointCount <= 0) return;
  GLPort::tglEnableClientState_VertexArray();
  GLPort::tglDisableClientState_TextureCoordArray();
  GLPort::tglBindVertexBuffer(mLineBuffer);
  // With a buffer bound, the null pointer means offset 0 inside it, so the bind has to come first.
  glVertexPointer(2, GL_FLOAT, 0, nullptr);
  glDisable(GL_TEXTURE_2D);
  if (FrameRecord::DrawUnseen()) glDrawArrays(GL_LINE_STRIP, 0, mLinePointCount);
  glEnable(GL_TEXTURE_2D);
  GLPort::tglBindVertexBuffer(0);
  GLPort::tglDisableClientState_VertexArray();
}

int MotionInstance::getPosValue(tVector2& out) const {
  if (!mCurve) return 0;
  bool ended = false;
  // At the end of the track out still receives the end point, although the result is 0.
  out = mCurve->get_pos_value(mTime, &ended, nullptr);
  return ended ? 0 : 1;
}

void MotionInstance::setStatus(float time, int playing, int flag) {
  const float total = mCurve ? mCurve->getTotalTime() : 0.0f;
  // The inner max keeps the upper bound from falling below 0, which clamp does not allow. Without
  // a track the time becomes 0.
  mTime = std::clamp(time, 0.0f, std::max(0.0f, total));
  mPlaying = playing;
  mStatusFlag = flag;
}

void MotionInstance::getStatus(float& time, int& playing, int& flag) const {
  time = mTime;
  playing = mPlaying;
  flag = mStatusFlag;
}

// Without a track the word is the owner's own, zero until it writes one.
int* MotionInstance::getMotionInfo() { return &mMotionInfo; }

int MotionInstance::getTrackDataSize(int& n) const {
  if (!mCurve) return 0;
  n = static_cast<int>(mCurve->getPoints().size());
  return 1;
}

bool MotionInstance::getTrackData(std::vector<tVector2>& out) const {
  if (!mCurve) return false;
  out = mCurve->getPoints();
  return true;
}
