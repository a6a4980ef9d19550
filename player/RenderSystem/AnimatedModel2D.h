/*
 * Declares a drawable sprite instance that ties shared sprite data to an animation controller of
 * its own. The instance holds a copy of the playback output, namely the frame with its valid and
 * changed flags, the last key and the set it came from, next to its own position, facing,
 * alignment and depth state. Before a load both pointers are null, and the two getters hand them
 * out as they are, so a caller has to test them. Actions are started through startAnimation, to
 * which changeAction forwards.
 */
#pragma once
#include <cstdint>

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"
#include "RenderSystem/AnimBox.h"
#include "RenderSystem/AnimOutput.h"
#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/eDirection.h"

namespace anim2d {

class AnimationController;
class AnimationPlaybackEventHandler;
class AnimationSFXHandler;
class AnimationSet;

// Alignment of the collision box, applied in this order.
const uint32_t kAlignKeepLeft = 1;
// Each flag is a bit of its own, so they combine with a bitwise or: keep left with keep bottom is
// 1 | 8 = 9.
const uint32_t kAlignKeepTop = 2;
const uint32_t kAlignKeepRight = 4;
const uint32_t kAlignKeepBottom = 8;
const uint32_t kAlignCentreX = 16;
const uint32_t kAlignCentreY = 32;

// The frame index with which `render` draws the current frame.
const unsigned kCurrentFrame = 0xFFFFFFFFu;

// A sprite on screen: one reference on the shared sprite data, its own
// controller, a position with depth, a facing that mirrors the drawing and
// the boxes of the current key.
class AnimatedModel2D {
 public:
  AnimatedModel2D() = default;
  ~AnimatedModel2D();
  // A member-wise copy would leave two objects with the same raw controller pointer, so copying is
  // deleted. loadFrom is the member that takes another instance.
  AnimatedModel2D(const AnimatedModel2D&) = delete;
  AnimatedModel2D& operator=(const AnimatedModel2D&) = delete;

  int load(char const* name);
  bool loadFromID(int id);
  int loadFrom(AnimatedModel2D const& other);
  void release();

  int startAnimation(unsigned action, int forceRestart, int keepTime);
  // Forwards with keepTime 0 and hands back the result of startAnimation.
  int changeAction(unsigned action, int forceRestart) { return startAnimation(action, forceRestart, 0); }
  int startAnimationByName(char const* name);
  int stop();
  int reset(int resetTime);
  void update(float dt);
  bool isPlaying() const;
  bool isAnimationExists(unsigned action) const;
  float getActionTime(unsigned action) const;
  unsigned getCurrentAnimationID() const;
  // Constant 0, so code that waits for a transition to end goes straight on.
  int isInActionTransition() const { return 0; }
  void setAnimationPlaybackEventHandler(AnimationPlaybackEventHandler* handler);
  void setAnimationSFXHandler(AnimationSFXHandler* handler);

  void changeDirection(eDirection direction);
  void setZOffsetRatio(tMath::tVector<float, 2> const& ratio);

  int getCurrentLocalBoxNoAlign(AnimBox& box, eKeyFrameBoxIndex slot);
  int getCurrentBoxNoAlign(AnimBox& box, eKeyFrameBoxIndex slot, int refresh);
  int getCurrentCollisionBoxNoAlign(AnimBox& box, eKeyFrameBoxIndex slot);
  int getCurrentLocalCollisionBox(AnimBox& box);
  int getCurrentCollisionBox(AnimBox& box);
  int getBox(AnimBox& box, unsigned action, unsigned frame, int flip, eKeyFrameBoxIndex slot);
  int getCurrentRenderRect(AnimBox& box);
  int getCurrentRenderRect(tMath::tAABB<float, 2>& rect);
  bool layerExistNow(eImageLayerDefine layer) const;

  void render(eImageLayerDefine layer, unsigned action, unsigned frame);
  int display(int image, int flip, tMath::tVector<float, 3> const& position, eImageLayerDefine layer);
  // Has an empty body: a call draws nothing and ignores the position.
  void drawOBB(tMath::tVector<float, 3> const&) const {}

  AnimatedSpriteData* getSpriteData() const { return mSpriteData; }
  AnimationController* getController() const { return mController; }

  AnimatedSpriteData* mSpriteData = nullptr;
  AnimationController* mController = nullptr;
  AnimOutput mFrame;
  uint8_t mFrameValid = 0;
  uint8_t mFrameChanged = 0;
  // Starts at 255 rather than 0, because 0 is the index of a real first key.
  uint8_t mLastKey = 255;
  AnimationSet* mFrameSet = nullptr;
  AnimBox mLastCollisionBox;
  int32_t mFlip = 0;
  eDirection mDirection = eDirectionDefault;
  // Starts equal to mDirection, which agrees with mFlip starting at 0.
  eDirection mSpriteDirection = eDirectionDefault;
  uint32_t mAlignFlags = 0;
  AnimBox mBoxDelta;
  AnimBox mReferenceBox;
  tMath::tVector<float, 3> mPosition;
  tMath::tVector<float, 2> mZOffsetRatio;
  int32_t mZOffsetOn = 0;
  int32_t mVisible = 1;

 private:
  void copyFrameBlock();
  bool attach(AnimatedSpriteData* data);
};

}  // namespace anim2d
