#pragma once
#include <cstdint>

#include "Base/Math3D.h"
#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/SpriteTypes.h"

// A light sprite instance: data, controller, position and facing only.
class AnimatedModel2DLit {
 public:
  AnimatedModel2DLit() = default;
  ~AnimatedModel2DLit();
  AnimatedModel2DLit(const AnimatedModel2DLit&) = delete;
  AnimatedModel2DLit& operator=(const AnimatedModel2DLit&) = delete;

  int load(const char* name);
  // Attaches registered data by id, taking a reference of its own.
  int loadFromID(unsigned id);
  void release();

  int startAnimation(unsigned action, int force);
  int changeAction(unsigned action, int force) { return startAnimation(action, force); }
  int startAnimationByName(const char* name);
  int switchToAction(unsigned action);
  int stop();
  int reset();
  int getCurrentAnimationID() const;
  bool isPlaying() const;
  bool isAnimationExists(int action) const;
  float getActionTime(int action) const;
  void changeDirection(eDirection dir);
  bool layerExistNow(eImageLayerDefine layer) const;
  void update(float elapsed);
  // Draws at once, without the texture insets of the full instance.
  int display(int image, int mirrored, const Math3D::vec3& pos, eImageLayerDefine layer);
  void render(eImageLayerDefine layer, int action, int frame);
  int getCurrentRenderRect(Math3D::Aabb2D& box) const;

  AnimatedSpriteData* mSpriteData = nullptr;
  AnimationController* mController = nullptr;
  SpriteFrameOutput mFrame;
  uint32_t mMirrored = 0;
  Math3D::vec3 mPosition;
  eDirection mFacing = eDirectionNative;
  eDirection mNativeFacing = eDirectionNative;

 private:
  AnimationSet* set() const;
};
