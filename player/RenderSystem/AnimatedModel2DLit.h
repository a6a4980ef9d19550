/*
 * Declares a sprite instance that leaves timing to its controller and keeps a copy of the
 * controller's output for drawing. Call a load first, then startAnimation, then update once per
 * step and render. The destructor and both loads go through release, so an instance can be loaded
 * again at any time.
 */
#pragma once
#include <cstdint>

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

// A lighter sprite instance: no boxes of its own, no alignment, always visible.
class AnimatedModel2DLit {
 public:
  AnimatedModel2DLit() = default;
  ~AnimatedModel2DLit();
  // Copying is deleted because two objects would end up releasing the same data and controller.
  AnimatedModel2DLit(const AnimatedModel2DLit&) = delete;
  AnimatedModel2DLit& operator=(const AnimatedModel2DLit&) = delete;

  int load(char const* name);
  bool loadFromID(int id);
  void release();

  int startAnimation(unsigned action, int forceRestart);
  void update(float dt);
  int reset();
  unsigned getCurrentAnimationID() const;
  void setAnimationPlaybackEventHandler(AnimationPlaybackEventHandler* handler);
  void setAnimationSFXHandler(AnimationSFXHandler* handler);
  void changeDirection(eDirection direction);
  void setZOffsetRatio(tMath::tVector<float, 2> const& ratio);
  int getCurrentRenderRect(AnimBox& box);
  int getBox(AnimBox& box, unsigned action, int frame, int flip, eKeyFrameBoxIndex slot);
  // An action or frame of -1 means the current frame.
  void render(int action, int frame, eImageLayerDefine layer);
  int display(int image, int flip, tMath::tVector<float, 3> const& position, eImageLayerDefine layer);

  AnimationController* getController() const { return mController; }

  AnimatedSpriteData* mSpriteData = nullptr;
  AnimationController* mController = nullptr;
  AnimOutput mFrame;
  uint8_t mFrameValid = 0;
  uint8_t mFrameChanged = 0;
  // 255 means no key yet; startAnimation puts it back to that.
  uint8_t mLastKey = 255;
  AnimationSet* mFrameSet = nullptr;
  int32_t mFlip = 0;
  eDirection mDirection = eDirectionDefault;
  eDirection mSpriteDirection = eDirectionDefault;
  tMath::tVector<float, 2> mZOffsetRatio;
  tMath::tVector<float, 3> mPosition;
  // Set by setZOffsetRatio, so change the ratio through that call and not by writing mZOffsetRatio
  // alone.
  int32_t mZOffsetOn = 0;

 private:
  bool attach(AnimatedSpriteData* data);
};

}  // namespace anim2d
