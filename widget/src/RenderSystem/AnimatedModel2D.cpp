/*
 * Plays a sprite's actions and answers box queries for the frame on show. The controller advances
 * the time; update() copies its output into mFrame, from which the boxes and the drawing are then
 * worked out, with mPosition and the mirroring applied. The boxes come in two kinds: plain ones,
 * and collision boxes that mAlignMask pins to the previous result or to the box held when the
 * action started. Load a sprite before starting, stopping or querying actions, as several methods
 * use the controller unchecked.
 */
#include "RenderSystem/AnimatedModel2D.h"

#include <cstdio>

#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/SpriteInstanceOps.h"

AnimatedModel2D::~AnimatedModel2D() { release(); }

AnimationSet* AnimatedModel2D::set() const { return mSpriteData != nullptr ? mSpriteData->GetAnimationSet() : nullptr; }

int AnimatedModel2D::load(const char* name, unsigned, unsigned) {
  return SpriteInstanceOps::LoadByName(name, mSpriteData, mController);
}

int AnimatedModel2D::loadFromID(unsigned id, unsigned, unsigned) {
  return SpriteInstanceOps::LoadByID(id, mSpriteData, mController);
}

void AnimatedModel2D::release() { SpriteInstanceOps::Release(mSpriteData, mController); }

// Gives -1 unless the controller is playing, so startAnimation() doesn't take an action that has
// ended for the current one.
int AnimatedModel2D::getCurrentAnimationID() const {
  return mController->mState == AnimationController::ePlaying ? mController->mTrack.mActionIndex : -1;
}

bool AnimatedModel2D::isPlaying() const { return mController != nullptr && mController->mState == 1; }

bool AnimatedModel2D::isAnimationExists(int action) const { return SpriteInstanceOps::HasAction(set(), action); }

float AnimatedModel2D::getActionTime(int action) const { return SpriteInstanceOps::ActionLength(set(), action); }

// Returns 0 and changes nothing when the action doesn't exist, or is already playing and `force`
// is 0. With `force` the same action restarts from time 0 without the Stop() that a change of
// action gets.
int AnimatedModel2D::startAnimation(unsigned action, int force) {
  const int current = getCurrentAnimationID();
  if ((static_cast<int>(action) == current && !force) || !isAnimationExists(static_cast<int>(action))) return 0;
  if (static_cast<int>(action) != current) mController->Stop();
  // mFrame still holds the frame from before the switch, so this saves the old pose's box as the
  // reference for the drift that update() measures.
  getCurrentLocalBoxNoAlign(mStartBox, eKeyFrameBox0);
  const AnimationData& data = set()->mActions[action];
  AnimationTrack track;
  // The current description is read first so that track fields not set below keep their values.
  mController->GetTrackDesc(&track);
  track.mTime = 0.0f;
  track.mActionIndex = static_cast<uint8_t>(action);
  track.mEnable = 1;
  track.mLength = data.mLength;
  track.mPlayMode = static_cast<uint8_t>(data.mPlayMode);
  mController->SetTrackDesc(&track);
  mController->ResetTime();
  mController->mState = AnimationController::ePlaying;
  return 1;
}

int AnimatedModel2D::startAnimationByName(const char* name) {
  return startAnimation(static_cast<unsigned>(SpriteInstanceOps::ActionIndexByName(set(), name)), 0);
}

int AnimatedModel2D::switchToAction(unsigned action) {
  return SpriteInstanceOps::SwitchToAction(*mController, set(), action, getCurrentAnimationID());
}

int AnimatedModel2D::stop() {
  mController->Stop();
  return 1;
}

// With the mask cleared, the next collision box isn't pinned to the emptied last box. mFrameFound
// stays 0 until mFrame is next copied from the controller.
int AnimatedModel2D::reset(int resetTime) {
  mLastCollisionBox = Math3D::Aabb2D();
  mBoxDrift = Math3D::Aabb2D();
  mStartBox = Math3D::Aabb2D();
  if (resetTime) mController->ResetTime();
  mAlignMask = 0;
  mFrame.mFrameFound = 0;
  return 1;
}

void AnimatedModel2D::setAnimationPlaybackEventHandler(AnimationPlaybackEventHandler* handler) {
  mController->mListener = handler;
}

// Boxes and drawing both read mMirrored, so a new facing has to come through here to keep the two
// in step.
void AnimatedModel2D::changeDirection(eDirection dir) {
  mFacing = dir;
  mMirrored = SpriteInstanceOps::MirroredFor(dir, mNativeFacing);
}

bool AnimatedModel2D::layerExistNow(eImageLayerDefine layer) const {
  return SpriteInstanceOps::ImageHasCells(mSpriteData, layer, mFrame.mImageIndex);
}

void AnimatedModel2D::update(float elapsed, bool flag) {
  if (mController == nullptr) return;
  mController->AdvanceTime(elapsed, flag);
  // The copy replaces the whole frame, mSet included; the box query below sets mSet again from the
  // controller, and has to follow the copy.
  mFrame = mController->mOutput;
  Math3D::Aabb2D current;
  getCurrentLocalBoxNoAlign(current, eKeyFrameBox0);
  mBoxDrift = current;
  // Drift is start minus current, edge by edge: a start minX of -10 and a current minX of 0 give
  // -10, the shift that brings the edge back.
  mBoxDrift.minX = mStartBox.minX - current.minX;
  mBoxDrift.minY = mStartBox.minY - current.minY;
  mBoxDrift.maxX = mStartBox.maxX - current.maxX;
  mBoxDrift.maxY = mStartBox.maxY - current.maxY;
  stepEffects(elapsed);
}

Math3D::Aabb2D AnimatedModel2D::localBox(const AnimationSet* s, const uint16_t* boxIndex, int ox, int oy, int i) const {
  return SpriteInstanceOps::LocalBox(s, boxIndex[i], ox, oy, mMirrored != 0);
}

bool AnimatedModel2D::hostSetReady() const {
  if (mFrame.mSet != nullptr) return true;
  std::printf("Assertion failed: %s\n", "mHostAnimationSet != NULL");
  std::fflush(stdout);
  return false;
}

// Returns 1 even when there is no set and the box comes back empty, so the result can't be used to
// detect that case.
int AnimatedModel2D::getCurrentLocalBoxNoAlign(Math3D::Aabb2D& box, eKeyFrameBoxIndex i) {
  mFrame.mSet = mController != nullptr ? mController->mSet : nullptr;
  // Without a set the box is empty rather than read through a null set.
  if (!hostSetReady()) {
    box = Math3D::Aabb2D();
    return 1;
  }
  box = localBox(mFrame.mSet, mFrame.mBoxIndex, mFrame.mOffsetX, mFrame.mOffsetY, i);
  return 1;
}

int AnimatedModel2D::getCurrentBoxNoAlign(Math3D::Aabb2D& box, eKeyFrameBoxIndex i, int refresh) {
  // Takes over the controller's present output without advancing time, for callers that can't wait
  // for the next update().
  if (refresh) mFrame = mController->mOutput;
  const int result = getCurrentLocalBoxNoAlign(box, i);
  SpriteInstanceOps::Move(box, mPosition);
  return result;
}

// Unlike the local query, this one doesn't fetch the set itself; it relies on the mSet left in
// mFrame by an earlier call.
int AnimatedModel2D::getCurrentCollisionBoxNoAlign(Math3D::Aabb2D& box, eKeyFrameBoxIndex i) {
  box =
      hostSetReady() ? localBox(mFrame.mSet, mFrame.mBoxIndex, mFrame.mOffsetX, mFrame.mOffsetY, i) : Math3D::Aabb2D();
  box.offsetX = box.offsetY = 0;
  SpriteInstanceOps::Move(box, mPosition);
  return 1;
}

// Looks up any key frame without disturbing playback, but places it with the model's present
// position and mirroring. On 0 the box is left untouched.
int AnimatedModel2D::getFrameBoxNoAlign(Math3D::Aabb2D& box, eImageLayerDefine, int action, int frame,
                                        eKeyFrameBoxIndex i) {
  const SpriteKeyFrame* key = mController != nullptr ? mController->GetKeyFrame(action, frame) : nullptr;
  if (key == nullptr || set() == nullptr) return 0;
  box = localBox(set(), key->mBoxIndex, key->mOffsetX, key->mOffsetY, i);
  SpriteInstanceOps::Move(box, mPosition);
  return 1;
}

// Bits 1, 2, 4 and 8 pin minX, minY, maxX and maxY to the previous result while keeping the new
// size; 16 and 32 then shift the box by the mean drift on x and y. The result is stored for the
// next call, so calling this changes state.
int AnimatedModel2D::getCurrentLocalCollisionBox(Math3D::Aabb2D& box) {
  box =
      hostSetReady() ? localBox(mFrame.mSet, mFrame.mBoxIndex, mFrame.mOffsetX, mFrame.mOffsetY, 0) : Math3D::Aabb2D();
  const Math3D::Aabb2D& last = mLastCollisionBox;
  if (mAlignMask & 1) {
    // The far edge goes first because the width needs the old minX: a box from 10 to 30 with a
    // last minX of 4 becomes 4 to 24.
    box.maxX = last.minX + (box.maxX - box.minX);
    box.minX = last.minX;
  }
  if (mAlignMask & 2) {
    box.maxY = last.minY + (box.maxY - box.minY);
    box.minY = last.minY;
  }
  if (mAlignMask & 4) {
    box.minX = last.maxX - (box.maxX - box.minX);
    box.maxX = last.maxX;
  }
  if (mAlignMask & 8) {
    box.minY = last.maxY - (box.maxY - box.minY);
    box.maxY = last.maxY;
  }
  if (mAlignMask & 16) {
    // The mean of both edges' drift moves centre onto centre: a start box of -10 to 10 and a
    // current one of 0 to 30 give -15, so the box becomes -15 to 15.
    const float dx = (mBoxDrift.maxX + mBoxDrift.minX) * 0.5f;
    box.minX += dx;
    box.maxX += dx;
  }
  if (mAlignMask & 32) {
    const float dy = (mBoxDrift.maxY + mBoxDrift.minY) * 0.5f;
    box.minY += dy;
    box.maxY += dy;
  }
  mLastCollisionBox = box;
  return mFrame.mFrameFound;
}

int AnimatedModel2D::getCurrentCollisionBox(Math3D::Aabb2D& box) {
  const int found = getCurrentLocalCollisionBox(box);
  SpriteInstanceOps::Move(box, mPosition);
  return found;
}

int AnimatedModel2D::getCurrentRenderRect(Math3D::Aabb2D& box) const {
  return SpriteInstanceOps::RenderRect(mSpriteData, mFrame, mPosition, mMirrored != 0, box);
}

// Mirroring flips the x offset only: at x 100 with an offset of 5, the frame is drawn at 105, or
// at 95 when mirrored.
Math3D::vec3 AnimatedModel2D::framePosition() const {
  return Math3D::vec3(mMirrored ? mPosition.x - mFrame.mOffsetX : mPosition.x + mFrame.mOffsetX,
                      mPosition.y + mFrame.mOffsetY, mPosition.z);
}

int AnimatedModel2D::display(int image, int mirrored, const Math3D::vec3& pos, eImageLayerDefine layer, float,
                             int immediate) {
  SpriteInstanceOps::DrawImage(mSpriteData, image, mirrored != 0, pos, layer, nullptr, true, immediate != 0);
  return 1;
}

int AnimatedModel2D::displayWithColor(int image, int mirrored, TRealColorRGBA& colour, const Math3D::vec3& pos,
                                      eImageLayerDefine layer, int immediate) {
  uint8_t bytes[4];
  SpriteInstanceOps::ColorBytes(colour.r, colour.g, colour.b, colour.a, bytes);
  SpriteInstanceOps::DrawImage(mSpriteData, image, mirrored != 0, pos, layer, bytes, true, immediate != 0);
  return 1;
}

// Effects that are on each draw in turn, trail first and blend last. The plain sprite is drawn
// only when all three are off, and only that path uses `immediate`.
void AnimatedModel2D::render(int immediate) {
  if (mTrail.on) renderTrailEffect();
  if (mEdge.on) renderEadgeEffect();
  if (mBlend.on) renderBlendEfffect();
  if (!mTrail.on && !mEdge.on && !mBlend.on) renderWithOutEffect(immediate);
}

void AnimatedModel2D::renderWithOutEffect(int immediate) {
  display(mFrame.mImageIndex, static_cast<int>(mMirrored), framePosition(), static_cast<eImageLayerDefine>(0), 0.0f,
          immediate);
}

// Draws a chosen key frame with its own offsets, leaving mFrame and the playing action alone; a
// frame that can't be found draws nothing.
void AnimatedModel2D::renderFrame(eImageLayerDefine layer, int action, int frame, int immediate) {
  const SpriteKeyFrame* key = mController != nullptr ? mController->GetKeyFrame(action, frame) : nullptr;
  if (key == nullptr) return;
  const Math3D::vec3 pos(mMirrored ? mPosition.x - key->mOffsetX : mPosition.x + key->mOffsetX,
                         mPosition.y + key->mOffsetY, mPosition.z);
  display(key->mImageIndex, static_cast<int>(mMirrored), pos, layer, 0.0f, immediate);
}
