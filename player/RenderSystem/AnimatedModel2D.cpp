/*
 * Plays the actions of one sprite and answers where it stands and what it draws. Loading pairs the
 * sprite data with a controller; startAnimation gives the controller a track, and update advances
 * it and copies its key into the model's own fields. Boxes and drawing work from that copy, so
 * they show the last update and not the controller's latest state. mFlip mirrors the result,
 * mPosition places it, and mAlignFlags can tie the collision box to the previous one.
 */
#include "RenderSystem/AnimatedModel2D.h"

#include "Base/Math/float/FloatHack.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/SpriteInstanceCommon.h"

namespace anim2d {

namespace {
const float kTiny = 1e-6f;
const unsigned kCloneTraceLine = 384;

// Magnitudes under 0.000001 count as zero, which absorbs rounding in box sizes and ratios.
bool tiny(float value) { return FloatHack::LessThan(FloatHack::FastAbs(value), kTiny); }
}  // namespace

AnimatedModel2D::~AnimatedModel2D() { release(); }

// Overwrites both pointers, so the callers release the old sprite first. Null data returns false
// and creates no controller.
bool AnimatedModel2D::attach(AnimatedSpriteData* data) {
  if (!data) return false;
  mSpriteData = data;
  mController = AnimationController::CreateAnimationController(data->GetAnimationSet());
  return true;
}

void AnimatedModel2D::release() { releaseSprite(mSpriteData, mController); }

// The old sprite is given up before the new one is looked up, so a failed load does not bring it
// back.
int AnimatedModel2D::load(char const* name) {
  release();
  return attach(acquireSprite(name)) ? 1 : 0;
}

bool AnimatedModel2D::loadFromID(int id) {
  release();
  return attach(acquireSpriteByID(id));
}

// Copies the shown key, the boxes and the placement, then acquires the same sprite by its key with
// a controller created for this model. The running action and its time are not carried over;
// startAnimation has to be called for the copy to play.
int AnimatedModel2D::loadFrom(AnimatedModel2D const& other) {
  {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("RenderSystem/AnimatedModel2D", kCloneTraceLine, true, true, false,
          "[AnimatedModel2D] You call AnimatedModel2D::clone !\n");
  }
  // Must come before release, which would give up the very sprite that is to be copied.
  if (&other == this) return 1;
  release();
  mFrame = other.mFrame;
  mFrameValid = other.mFrameValid;
  mFrameChanged = other.mFrameChanged;
  mLastKey = other.mLastKey;
  mFrameSet = other.mFrameSet;
  mLastCollisionBox = other.mLastCollisionBox;
  mFlip = other.mFlip;
  mDirection = other.mDirection;
  mSpriteDirection = other.mSpriteDirection;
  mAlignFlags = other.mAlignFlags;
  mBoxDelta = other.mBoxDelta;
  mReferenceBox = other.mReferenceBox;
  mPosition = other.mPosition;
  mZOffsetRatio = other.mZOffsetRatio;
  mZOffsetOn = other.mZOffsetOn;
  if (other.mSpriteData) attach(acquireSprite(other.mSpriteData->getKey().c_str()));
  return 1;
}

// Returns 1 when the action is started, and 0 without a controller, for an action the set lacks,
// or for one already running unless forceRestart is set. With no action running the current one
// counts as 255, so an ended action can be started again without force.
int AnimatedModel2D::startAnimation(unsigned action, int forceRestart, int keepTime) {
  if (!mController) return 0;
  AnimationController& controller = *mController;
  const unsigned current = controller.mState == AnimationController::kStateRunning ? controller.mTrack.mAction : 255;
  if (action == current && !forceRestart) return 0;
  AnimationData* data = controller.mSet ? controller.mSet->GetAction(action) : nullptr;
  if (!data) return 0;
  // Read before Stop and SetTrackDesc touch the track. With keepTime, an action that replaces
  // another at 0.4 s begins at 0.4 s itself.
  const float startTime = keepTime ? controller.mTrack.mTime : 0.0f;
  if (action != current) {
    controller.Stop();
    // A once action that has ended keeps the index of the key it stopped
    // on; the new action's key of that index would then never be shown.
    controller.mLastKey = AnimationController::kNoKey;
  }

  mFrameValid = 0;
  mFrameChanged = 0;
  mLastKey = 255;
  // The key shown until now is still in mFrame, and its box becomes the reference that update
  // measures against. A box with neither width nor height leaves the earlier reference in place;
  // one of 0 by 10 replaces it.
  const AnimBox shown = spriteLocalBox(mFrameSet, mFrame, eKeyFrameBoxCollision, mFlip != 0);
  if (!(tiny(shown.mMaxX - shown.mMinX) && tiny(shown.mMaxY - shown.mMinY))) mReferenceBox = shown;

  AnimationTrack track;
  track.mSpeed = 1.0f;
  track.mTime = startTime;
  track.mLength = data->mLength;
  track.mAction = static_cast<uint8_t>(action);
  track.mPlayMode = static_cast<uint8_t>(data->PlayMode());
  track.mReverse = 0;
  track.mEnabled = 1;
  controller.SetTrackDesc(&track);
  // keepTime wins over forceRestart: with both set the time is not reset.
  if (!keepTime && forceRestart) controller.ResetTime();
  controller.mState = AnimationController::kStateRunning;
  return 1;
}

// Starts without force, so naming the running action returns 0 and lets it play on.
int AnimatedModel2D::startAnimationByName(char const* name) {
  if (!mController || !mController->mSet) return 0;
  return startAnimation(mController->mSet->GetAnimIndexByName(name), 0, 0);
}

int AnimatedModel2D::stop() {
  if (mController) mController->Stop();
  return 1;
}

// Drops the alignment history but keeps mFrame, so render still draws the same key; collision box
// calls return 0 until a valid frame is copied again. Flip, direction and position stay.
int AnimatedModel2D::reset(int resetTime) {
  mLastCollisionBox = AnimBox();
  mBoxDelta = AnimBox();
  mReferenceBox = AnimBox();
  if (resetTime && mController) mController->ResetTime();
  mAlignFlags = 0;
  mFrameValid = 0;
  return 1;
}

// Needs a controller, which the callers test for.
void AnimatedModel2D::copyFrameBlock() {
  mFrame = mController->mFrame;
  mFrameValid = mController->mFrameValid;
  mFrameChanged = mController->mFrameChanged;
  mLastKey = mController->mLastKey;
  mFrameSet = mController->mFrameSet;
}

void AnimatedModel2D::update(float dt) {
  if (!mController) return;
  mController->AdvanceTime(dt);
  copyFrameBlock();
  const AnimBox current = spriteLocalBox(mFrameSet, mFrame, eKeyFrameBoxCollision, mFlip != 0);
  // The copy keeps the anchor of the current key; the four edges then become distances from the
  // current box to the reference, which the centre flags use.
  mBoxDelta = current;
  mBoxDelta.mMinX = mReferenceBox.mMinX - current.mMinX;
  mBoxDelta.mMinY = mReferenceBox.mMinY - current.mMinY;
  mBoxDelta.mMaxX = mReferenceBox.mMaxX - current.mMaxX;
  mBoxDelta.mMaxY = mReferenceBox.mMaxY - current.mMaxY;
}

bool AnimatedModel2D::isPlaying() const {
  return mController && mController->mState == AnimationController::kStateRunning;
}

bool AnimatedModel2D::isAnimationExists(unsigned action) const {
  return mController && mController->mSet && mController->mSet->GetAction(action);
}

float AnimatedModel2D::getActionTime(unsigned action) const {
  const AnimationData* data = mController && mController->mSet ? mController->mSet->GetAction(action) : nullptr;
  return data ? data->mLength : 0.0f;
}

unsigned AnimatedModel2D::getCurrentAnimationID() const { return isPlaying() ? mController->mTrack.mAction : 255; }

// The handler is kept in the controller, so it has to be set after loading, and again when a load
// creates another controller. Without one the call has no effect.
void AnimatedModel2D::setAnimationPlaybackEventHandler(AnimationPlaybackEventHandler* handler) {
  if (mController) mController->mPlaybackHandler = handler;
}

void AnimatedModel2D::setAnimationSFXHandler(AnimationSFXHandler* handler) {
  if (mController) mController->mSFXHandler = handler;
}

// mSpriteDirection is the way the unflipped picture faces; any other direction is shown by
// mirroring.
void AnimatedModel2D::changeDirection(eDirection direction) {
  mDirection = direction;
  mFlip = direction != mSpriteDirection ? 1 : 0;
}

void AnimatedModel2D::setZOffsetRatio(tMath::tVector<float, 2> const& ratio) {
  mZOffsetRatio = ratio;
  mZOffsetOn = tiny(ratio.x) && tiny(ratio.y) ? 0 : 1;
}

// Takes the set from the controller but not the key, so the box belongs to the key the model
// shows.
int AnimatedModel2D::getCurrentLocalBoxNoAlign(AnimBox& box, eKeyFrameBoxIndex slot) {
  if (mController) mFrameSet = mController->mFrameSet;
  box = spriteLocalBox(mFrameSet, mFrame, slot, mFlip != 0);
  return 1;
}

// With refresh the controller's key is copied without advancing time; mBoxDelta keeps the value of
// the last update.
int AnimatedModel2D::getCurrentBoxNoAlign(AnimBox& box, eKeyFrameBoxIndex slot, int refresh) {
  if (refresh && mController) copyFrameBlock();
  getCurrentLocalBoxNoAlign(box, slot);
  addPosition(box, mPosition);
  return 1;
}

int AnimatedModel2D::getCurrentCollisionBoxNoAlign(AnimBox& box, eKeyFrameBoxIndex slot) {
  getCurrentLocalBoxNoAlign(box, slot);
  box.mAnchorX = 0.0f;
  box.mAnchorY = 0.0f;
  addPosition(box, mPosition);
  return 1;
}

// A keep flag pins one edge to the box of the previous call and moves the opposite edge, so the
// size stays that of the current key. With a last right edge of 40, a box from 5 to 35 becomes 10
// to 40. Right is applied after left and bottom after top, so the later one wins. The result is
// stored for the next call, and after reset the pinned edges start from 0.
int AnimatedModel2D::getCurrentLocalCollisionBox(AnimBox& box) {
  AnimBox b = spriteLocalBox(mFrameSet, mFrame, eKeyFrameBoxCollision, mFlip != 0);
  const AnimBox& last = mLastCollisionBox;
  if (mAlignFlags & kAlignKeepLeft) {
    const float width = b.mMaxX - b.mMinX;
    b.mMinX = last.mMinX;
    b.mMaxX = b.mMinX + width;
  }
  if (mAlignFlags & kAlignKeepTop) {
    const float height = b.mMaxY - b.mMinY;
    b.mMinY = last.mMinY;
    b.mMaxY = b.mMinY + height;
  }
  if (mAlignFlags & kAlignKeepRight) {
    const float width = b.mMaxX - b.mMinX;
    b.mMaxX = last.mMaxX;
    b.mMinX = b.mMaxX - width;
  }
  if (mAlignFlags & kAlignKeepBottom) {
    const float height = b.mMaxY - b.mMinY;
    b.mMaxY = last.mMaxY;
    b.mMinY = b.mMaxY - height;
  }
  if (mAlignFlags & kAlignCentreX) {
    // Half the sum of both edge distances is the distance between the centres. With a reference of
    // 0 to 20 and a current box of 0 to 30 the distances are 0 and -10, the shift is -5, and the
    // box of -5 to 25 is centred on 10 like the reference.
    const float shift = (mBoxDelta.mMinX + mBoxDelta.mMaxX) * 0.5f;
    b.mMinX += shift;
    b.mMaxX += shift;
  }
  if (mAlignFlags & kAlignCentreY) {
    const float shift = (mBoxDelta.mMinY + mBoxDelta.mMaxY) * 0.5f;
    b.mMinY += shift;
    b.mMaxY += shift;
  }
  mLastCollisionBox = b;
  box = b;
  // The box is filled in either way; 0 only says that the frame it came from is not valid.
  return mFrameValid;
}

int AnimatedModel2D::getCurrentCollisionBox(AnimBox& box) {
  const int valid = getCurrentLocalCollisionBox(box);
  addPosition(box, mPosition);
  return valid;
}

// Looks up a key without changing what plays; the caller chooses the flip, and the box is left
// untouched when the key does not exist.
int AnimatedModel2D::getBox(AnimBox& box, unsigned action, unsigned frame, int flip, eKeyFrameBoxIndex slot) {
  const KeyFrame* key = mController ? mController->GetKeyFrame(action, frame) : nullptr;
  if (!key) return 0;
  box = spriteLocalBox(mController->mSet, *key, slot, flip != 0);
  addPosition(box, mPosition);
  return 1;
}

// Applies the same depth shift as display, so that the rectangle follows the drawn picture.
int AnimatedModel2D::getCurrentRenderRect(AnimBox& box) {
  return spriteRenderRect(mSpriteData, mFrame, mFlip != 0, depthShifted(mPosition, mZOffsetOn != 0, mZOffsetRatio),
                          box);
}

int AnimatedModel2D::getCurrentRenderRect(tMath::tAABB<float, 2>& rect) {
  AnimBox box;
  const int found = getCurrentRenderRect(box);
  if (found) rect = tMath::tAABB<float, 2>(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY);
  return found;
}

bool AnimatedModel2D::layerExistNow(eImageLayerDefine layer) const {
  // The image number is read as signed 16 bits, so 65535 becomes -1.
  const SpriteInfo* info =
      mSpriteData ? mSpriteData->GetSpriteInfo(layer, static_cast<int16_t>(mFrame.mImage)) : nullptr;
  return info && !info->mCells.empty();
}

void AnimatedModel2D::render(eImageLayerDefine layer, unsigned action, unsigned frame) {
  if (!mVisible || !mSpriteData) return;
  const KeyFrame* key = &mFrame;
  // Another key is drawn only when both arguments name one; kCurrentFrame or action 255 alone
  // selects the current key. A key that is not found draws nothing.
  if (frame != kCurrentFrame && action != 255) {
    key = mController ? mController->GetKeyFrame(action, frame) : nullptr;
    if (!key) return;
  }
  // Mirroring also turns the horizontal offset round: at position 100 an offset of 8 draws at 108,
  // or at 92 when flipped.
  const float x = mPosition.x + (mFlip ? -key->mOffsetX : key->mOffsetX);
  const float y = mPosition.y + key->mOffsetY;
  display(static_cast<int16_t>(key->mImage), mFlip, tMath::tVector<float, 3>(x, y, mPosition.z), layer);
}

// The depth shift is added here and not in render, so it is applied once whichever of the two is
// called.
int AnimatedModel2D::display(int image, int flip, tMath::tVector<float, 3> const& position, eImageLayerDefine layer) {
  return spriteDisplay(mSpriteData, image, flip != 0, depthShifted(position, mZOffsetOn != 0, mZOffsetRatio), layer);
}

}  // namespace anim2d
