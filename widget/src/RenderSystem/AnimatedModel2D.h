#pragma once
#include <cstdint>
#include <deque>

#include "Base/Math3D.h"
#include "RenderSystem/AnimatedModel2DEffectInfo.h"
#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/SpriteTypes.h"
#include "RenderSystem/TRealColorRGBA.h"

class AnimationPlaybackEventHandler;

// One animated figure: shared sprite data, its own controller, position and
// facing, the current frame and the boxes of that frame.
class AnimatedModel2D {
 public:
  // One recorded frame of the trail.
  struct TrailFrameInfo {
    Math3D::vec3 position;
    int image = 0;
    int mirrored = 0;
    float time = 0;
  };
  struct BlendState {
    TRealColorRGBA from, to, current;
    float duration = 0, elapsed = 0, period = 0;
    uint32_t mode = 0, direction = 0;
    AnimatedModel2DBlendEffectInfo info;
    uint32_t on = 0;
  };
  struct TrailState {
    static constexpr float kLife = 524287.0f;
    AnimatedModel2DTrailEffectInfo info;
    std::deque<TrailFrameInfo> frames;
    float elapsed = 0;
    float life = kLife;
    uint32_t on = 0;
  };
  struct EdgeState {
    TRealColorRGBA colour;
    float width = 1.0f, reserved = 0, alphaGain = 0.5f, spin = 0, pulsePeriod = 0, angle = 0;
    uint32_t on = 0;
    float pulseFrom = 0, pulseTo = 0, pulseValue = 0, pulseDuration = 0, pulseElapsed = 0, pulsePeriodNow = 0;
    uint32_t pulseMode = 0, pulseDirection = 0;
  };
  static const unsigned kTrailFrames = 20;

  AnimatedModel2D() = default;
  ~AnimatedModel2D();
  AnimatedModel2D(const AnimatedModel2D&) = delete;
  AnimatedModel2D& operator=(const AnimatedModel2D&) = delete;

  int load(const char* name, unsigned = 0, unsigned = 0);
  // Attaches registered data by id, taking a reference of its own.
  int loadFromID(unsigned id, unsigned = 0, unsigned = 0);
  void release();

  int startAnimation(unsigned action, int force);
  int changeAction(unsigned action, int force) { return startAnimation(action, force); }
  int startAnimationByName(const char* name);
  int switchToAction(unsigned action);
  int stop();
  int reset(int resetTime);
  int getCurrentAnimationID() const;
  bool isPlaying() const;
  bool isAnimationExists(int action) const;
  float getActionTime(int action) const;
  bool isInActionTransition() const { return false; }
  void drawOBB(const Math3D::vec3&, float) {}
  void setAnimationPlaybackEventHandler(AnimationPlaybackEventHandler* handler);
  void changeDirection(eDirection dir);
  bool layerExistNow(eImageLayerDefine layer) const;

  void update(float elapsed, bool flag);

  // Image `image` of `layer` at `pos` through the sprite batcher; with
  // `immediate` the batch is drawn (and closed) at once.
  int display(int image, int mirrored, const Math3D::vec3& pos, eImageLayerDefine layer, float, int immediate);
  int displayWithColor(int image, int mirrored, TRealColorRGBA& colour, const Math3D::vec3& pos,
                       eImageLayerDefine layer, int immediate);
  void render(int immediate);

  void setBlendEffect(const AnimatedModel2DBlendEffectInfo& info);
  void setTrailEffect(const AnimatedModel2DTrailEffectInfo& info);
  void setEadgeEffect(const AnimatedModel2DEadgeEffectInfo& info);
  void renderBlendEfffect();
  void renderTrailEffect();
  void renderEadgeEffect();
  void renderWithOutEffect(int immediate);
  void renderFrame(eImageLayerDefine layer, int action, int frame, int immediate);
  // The position the current frame is drawn at: offsets mirrored with the sprite.
  Math3D::vec3 framePosition() const;

  int getCurrentLocalBoxNoAlign(Math3D::Aabb2D& box, eKeyFrameBoxIndex i);
  int getCurrentBoxNoAlign(Math3D::Aabb2D& box, eKeyFrameBoxIndex i, int refresh);
  int getCurrentCollisionBoxNoAlign(Math3D::Aabb2D& box, eKeyFrameBoxIndex i);
  int getFrameBoxNoAlign(Math3D::Aabb2D& box, eImageLayerDefine layer, int action, int frame, eKeyFrameBoxIndex i);
  int getCurrentLocalCollisionBox(Math3D::Aabb2D& box);
  int getCurrentCollisionBox(Math3D::Aabb2D& box);
  int getCurrentRenderRect(Math3D::Aabb2D& box) const;

  AnimatedSpriteData* mSpriteData = nullptr;
  AnimationController* mController = nullptr;
  SpriteFrameOutput mFrame;
  Math3D::Aabb2D mLastCollisionBox;
  uint32_t mMirrored = 0;
  Math3D::vec3 mPosition;
  eDirection mFacing = eDirectionNative;
  eDirection mNativeFacing = eDirectionNative;
  uint32_t mAlignMask = 0;
  Math3D::Aabb2D mBoxDrift;
  Math3D::Aabb2D mStartBox;
  BlendState mBlend;
  TrailState mTrail;
  EdgeState mEdge;

 private:
  AnimationSet* set() const;
  // Box slot `i` of the box indices with the offsets, mirrored or not.
  Math3D::Aabb2D localBox(const AnimationSet* set, const uint16_t* boxIndex, int ox, int oy, int i) const;
  bool hostSetReady() const;
  void stepEffects(float dt);
};
