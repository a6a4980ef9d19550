#pragma once
#include "RenderSystem/ParticleAdjusterBase.h"
#include "RenderSystem/ParticleEmiterBase.h"
#include "RenderSystem/ParticleSystem.h"

class GLTexture;
class HobrinMiniGameConfig;

// The puffs rising from the train's chimney: one puff at a fixed interval at
// the point and with the speed the train gives, each rising, slowing,
// growing and fading; the kind picks one texture for all puffs at draw time.
class HobrinMiniGameSmoke {
 public:
  enum Kind { kNormal = 0, kHeart = 1, kStar = 2 };

  // Makes each puff rise, slow down, grow with its sideways speed and fade.
  class PAdjuster : public TPS::ParticleAdjusterBase {
   public:
    explicit PAdjuster(HobrinMiniGameSmoke* owner) : mOwner(owner) {}
    void adjust(TPS::Particle* particle, float const& dt) override;

   private:
    HobrinMiniGameSmoke* mOwner;
  };

  // Releases at most one puff per update, at the emission point.
  class PEmiter : public TPS::ParticleEmiterBase {
   public:
    PEmiter(TPS::ParticleSystem* system, HobrinMiniGameSmoke* owner) : mSystem(system), mOwner(owner) {}
    bool update(float const& dt) override;

   private:
    TPS::ParticleSystem* mSystem;
    float mCountDown = 0;
    HobrinMiniGameSmoke* mOwner;
  };

  // The settings must outlive the smoke.
  explicit HobrinMiniGameSmoke(HobrinMiniGameConfig const& config);
  virtual ~HobrinMiniGameSmoke();
  HobrinMiniGameSmoke(HobrinMiniGameSmoke const&) = delete;
  HobrinMiniGameSmoke& operator=(HobrinMiniGameSmoke const&) = delete;

  virtual void render();
  virtual void update(float dt);

  TPS::ParticleSystem const& particleSystem() const { return mParticleSystem; }

  int mKind = kNormal;
  float mEmitX = 0, mEmitY = 0;
  // Only x is used: the train's horizontal speed.
  float mSpeedX = 0, mSpeedY = 0;
  bool mShown = true;

 private:
  GLTexture* TextureOfKind(bool& known) const;

  HobrinMiniGameConfig const& mConfig;
  TPS::ParticleSystem mParticleSystem;
  PAdjuster mAdjuster;
  PEmiter mEmiter;
  GLTexture* mNormalTex = nullptr;
  GLTexture* mHeartTex = nullptr;
  GLTexture* mStarTex = nullptr;
};
