/*
 * Plays the actions of one sprite and draws its current frame, leaving most of the work to
 * SpriteInstanceOps and the controller. Starting an action hands the controller a new track;
 * update then advances it and copies its output into mFrame, which drawing, the render rectangle
 * and the layer test read. A newly started action therefore shows only after an update. Data has
 * to be loaded before an action is started, switched, stopped or asked for, since those calls use
 * the controller directly.
 */
#include "RenderSystem/AnimatedModel2DLit.h"

#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/SpriteInstanceOps.h"

AnimatedModel2DLit::~AnimatedModel2DLit() { release(); }

AnimationSet* AnimatedModel2DLit::set() const {
  return mSpriteData != nullptr ? mSpriteData->GetAnimationSet() : nullptr;
}

int AnimatedModel2DLit::load(const char* name) { return SpriteInstanceOps::LoadByName(name, mSpriteData, mController); }

int AnimatedModel2DLit::loadFromID(unsigned id) { return SpriteInstanceOps::LoadByID(id, mSpriteData, mController); }

void AnimatedModel2DLit::release() { SpriteInstanceOps::Release(mSpriteData, mController); }

int AnimatedModel2DLit::getCurrentAnimationID() const {
  // A disabled track reports -1, which matches no real action, so the last action can be started
  // again without force.
  return mController->mTrack.mEnable ? mController->mTrack.mActionIndex : -1;
}

bool AnimatedModel2DLit::isPlaying() const { return mController != nullptr && mController->mState == 1; }

bool AnimatedModel2DLit::isAnimationExists(int action) const { return SpriteInstanceOps::HasAction(set(), action); }

float AnimatedModel2DLit::getActionTime(int action) const { return SpriteInstanceOps::ActionLength(set(), action); }

int AnimatedModel2DLit::startAnimation(unsigned action, int force) {
  const int current = getCurrentAnimationID();
  // Asking for the action that is already current leaves it running undisturbed and returns 0;
  // force restarts it from time 0.
  if ((static_cast<int>(action) == current && !force) || !isAnimationExists(static_cast<int>(action))) return 0;
  const AnimationData& data = set()->mActions[action];
  AnimationTrack track;
  track.mEnable = 1;
  track.mSpeed = 1.0f;
  track.mTime = 0.0f;
  track.mLength = data.mLength;
  track.mActionIndex = static_cast<uint8_t>(action);
  track.mPlayMode = static_cast<uint8_t>(data.mPlayMode);
  // Another action's keyframe of the same index must still be published.
  if (static_cast<int>(action) != current) mController->mOutput.mKeyFrameIndex = 255;
  mController->SetTrackDesc(&track);
  return 1;
}

int AnimatedModel2DLit::startAnimationByName(const char* name) {
  return startAnimation(static_cast<unsigned>(SpriteInstanceOps::ActionIndexByName(set(), name)), 0);
}

int AnimatedModel2DLit::switchToAction(unsigned action) {
  return SpriteInstanceOps::SwitchToAction(*mController, set(), action, getCurrentAnimationID());
}

int AnimatedModel2DLit::stop() {
  mController->Stop();
  return 1;
}

int AnimatedModel2DLit::reset() {
  if (mController == nullptr) return 0;
  mController->ResetTime();
  return 1;
}

void AnimatedModel2DLit::changeDirection(eDirection dir) {
  mFacing = dir;
  // The mirror flag is worked out only here, so a change of mNativeFacing takes effect at the next
  // call.
  mMirrored = SpriteInstanceOps::MirroredFor(dir, mNativeFacing);
}

bool AnimatedModel2DLit::layerExistNow(eImageLayerDefine layer) const {
  return SpriteInstanceOps::ImageHasCells(mSpriteData, layer, mFrame.mImageIndex);
}

void AnimatedModel2DLit::update(float elapsed) {
  if (mController == nullptr) return;
  mController->AdvanceTime(elapsed, false);
  // When the controller finds no frame the previous one is kept, so the sprite stays visible
  // instead of blinking out.
  if (mController->mOutput.mFrameFound) mFrame = mController->mOutput;
}

int AnimatedModel2DLit::getCurrentRenderRect(Math3D::Aabb2D& box) const {
  return SpriteInstanceOps::RenderRect(mSpriteData, mFrame, mPosition, mMirrored != 0, box);
}

int AnimatedModel2DLit::display(int image, int mirrored, const Math3D::vec3& pos, eImageLayerDefine layer) {
  SpriteInstanceOps::DrawImage(mSpriteData, image, mirrored != 0, pos, layer, nullptr, false, true);
  return 1;
}

void AnimatedModel2DLit::render(eImageLayerDefine layer, int action, int frame) {
  if (!mFrame.mFrameFound && action == -1) return;
  // A given action and frame are drawn straight from the keyframe, without touching playback. If
  // either is -1 the current frame is drawn instead.
  if (action != -1 && frame != -1) {
    const SpriteKeyFrame* key = mController != nullptr ? mController->GetKeyFrame(action, frame) : nullptr;
    if (key == nullptr) return;
    // The keyframe's x offset is added whatever the facing.
    display(key->mImageIndex, static_cast<int>(mMirrored),
            Math3D::vec3(mPosition.x + key->mOffsetX, mPosition.y + key->mOffsetY, mPosition.z), layer);
    return;
  }
  // The offset flips with the sprite: at x 100 with offset 8 the image goes to 108, or to 92 when
  // mirrored.
  const Math3D::vec3 pos(mMirrored ? mPosition.x - mFrame.mOffsetX : mPosition.x + mFrame.mOffsetX,
                         mPosition.y + mFrame.mOffsetY, mPosition.z);
  display(mFrame.mImageIndex, static_cast<int>(mMirrored), pos, layer);
}
