/*
 * Runs one light sprite instance on shared sprite data. A load attaches the data and creates a
 * controller for its action set, startAnimation gives that controller a new track, and update
 * advances it and copies its output into the instance. Drawing without a named key uses that copy,
 * so update has to run after startAnimation before the new action shows. Until a load succeeds
 * there is no controller, and the playback calls return 0, 255 or nothing.
 */
#include "RenderSystem/AnimatedModel2DLit.h"

#include "Base/Math/float/FloatHack.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/SpriteInstanceCommon.h"

namespace anim2d {

namespace {
const float kTiny = 1e-6f;
const int kNone = -1;

// Sign does not matter: -0.0000005 counts as tiny just as 0.0000005 does.
bool tiny(float value) { return FloatHack::LessThan(FloatHack::FastAbs(value), kTiny); }
}  // namespace

AnimatedModel2DLit::~AnimatedModel2DLit() { release(); }

// Overwrites both pointers without looking at their old values, so callers run release first. Null
// data changes nothing and returns false.
bool AnimatedModel2DLit::attach(AnimatedSpriteData* data) {
  if (!data) return false;
  mSpriteData = data;
  mController = AnimationController::CreateAnimationController(data->GetAnimationSet());
  return true;
}

void AnimatedModel2DLit::release() { releaseSprite(mSpriteData, mController); }

int AnimatedModel2DLit::load(char const* name) {
  // The old sprite is given up before the new one is looked up, so a failed load does not bring it
  // back.
  release();
  return attach(acquireSprite(name)) ? 1 : 0;
}

bool AnimatedModel2DLit::loadFromID(int id) {
  release();
  return attach(acquireSpriteByID(id));
}

int AnimatedModel2DLit::startAnimation(unsigned action, int forceRestart) {
  if (!mController) return 0;
  AnimationController& controller = *mController;
  // A disabled track counts as action 255. While action 3 runs, starting 3 again without
  // forceRestart returns 0; once a play-once action 3 has ended, the same call starts it again.
  const unsigned current = controller.mTrack.mEnabled ? controller.mTrack.mAction : 255;
  if (action == current && !forceRestart) return 0;
  AnimationData* data = controller.mSet ? controller.mSet->GetAction(action) : nullptr;
  if (!data) return 0;
  // A fresh track, so no time, speed or direction of the former action carries over.
  AnimationTrack track;
  track.mLength = data->mLength;
  track.mAction = static_cast<uint8_t>(action);
  track.mPlayMode = static_cast<uint8_t>(data->PlayMode());
  track.mEnabled = 1;
  controller.SetTrackDesc(&track);
  // Drops the copied output of the former action; render without an action draws nothing until
  // update brings a valid frame.
  mFrameValid = 0;
  mFrameChanged = 0;
  mLastKey = 255;
  return 1;
}

void AnimatedModel2DLit::update(float dt) {
  if (!mController) return;
  mController->AdvanceTime(dt);
  // When the controller has no valid frame the old copy stays. A play-once action therefore keeps
  // showing its last copied key after its track is off.
  if (mController->mFrameValid != 1) return;
  mFrame = mController->mFrame;
  mFrameValid = mController->mFrameValid;
  mFrameChanged = mController->mFrameChanged;
  mLastKey = mController->mLastKey;
  mFrameSet = mController->mFrameSet;
}

int AnimatedModel2DLit::reset() {
  // Returns 1 whenever a controller exists, even if its track is off and ResetTime changes
  // nothing.
  if (!mController) return 0;
  mController->ResetTime();
  return 1;
}

unsigned AnimatedModel2DLit::getCurrentAnimationID() const {
  return mController && mController->mTrack.mEnabled ? mController->mTrack.mAction : 255;
}

void AnimatedModel2DLit::setAnimationPlaybackEventHandler(AnimationPlaybackEventHandler* handler) {
  if (mController) mController->mPlaybackHandler = handler;
}

void AnimatedModel2DLit::setAnimationSFXHandler(AnimationSFXHandler* handler) {
  if (mController) mController->mSFXHandler = handler;
}

void AnimatedModel2DLit::changeDirection(eDirection direction) {
  mDirection = direction;
  // The art is drawn as stored when the wanted facing equals the sprite's own, and mirrored for
  // any other.
  mFlip = direction != mSpriteDirection ? 1 : 0;
}

void AnimatedModel2DLit::setZOffsetRatio(tMath::tVector<float, 2> const& ratio) {
  mZOffsetRatio = ratio;
  mZOffsetOn = tiny(ratio.x) && tiny(ratio.y) ? 0 : 1;
}

int AnimatedModel2DLit::getCurrentRenderRect(AnimBox& box) {
  return spriteRenderRect(mSpriteData, mFrame, mFlip != 0, depthShifted(mPosition, mZOffsetOn != 0, mZOffsetRatio),
                          box);
}

int AnimatedModel2DLit::getBox(AnimBox& box, unsigned action, int frame, int flip, eKeyFrameBoxIndex slot) {
  // Looks the key up without touching playback. The box is written only when the key exists.
  const KeyFrame* key = mController ? mController->GetKeyFrame(action, static_cast<unsigned>(frame)) : nullptr;
  if (!key) return 0;
  box = spriteLocalBox(mController->mSet, *key, slot, flip != 0);
  addPosition(box, mPosition);
  return 1;
}

void AnimatedModel2DLit::render(int action, int frame, eImageLayerDefine layer) {
  if (!mController) return;
  if (action == kNone && !mFrameValid) return;
  const KeyFrame* key = &mFrame;
  // A key is looked up only when both action and frame are given; otherwise the copied current
  // frame is drawn.
  if (action != kNone && frame != kNone) {
    key = mController->GetKeyFrame(static_cast<unsigned>(action), static_cast<unsigned>(frame));
    if (!key) return;
  }
  // Mirroring negates the horizontal offset: at x 100 with offset 5 the image goes to 105, or to
  // 95 when flipped.
  const float x = mPosition.x + (mFlip ? -key->mOffsetX : key->mOffsetX);
  const float y = mPosition.y + key->mOffsetY;
  // The cast reads the image number as signed 16 bits, so 65535 becomes -1.
  display(static_cast<int16_t>(key->mImage), mFlip, tMath::tVector<float, 3>(x, y, mPosition.z), layer);
}

int AnimatedModel2DLit::display(int image, int flip, tMath::tVector<float, 3> const& position,
                                eImageLayerDefine layer) {
  // The depth shift is applied here and not in render, so direct callers get it too and a rendered
  // key gets it once.
  return spriteDisplay(mSpriteData, image, flip != 0, depthShifted(position, mZOffsetOn != 0, mZOffsetRatio), layer);
}

}  // namespace anim2d
