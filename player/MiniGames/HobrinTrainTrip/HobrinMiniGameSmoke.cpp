#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSmoke.h"

#include <algorithm>

#include "Base/Math/float/tMath.h"
#include "Base/Singleton.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ParticleRender.h"

namespace {

constexpr float kRiseAcceleration = 20.0f;  // the world's y axis points down the screen
constexpr float kDrag = 1.5f;
constexpr float kGrowthSpeed = 45.0f;
constexpr float kPuffHalfSize = 10.0f;

// A total life of 0 or below would divide by zero: such a puff is clear.
float AlphaOf(TPS::Particle const& p) { return p.lifeSpan > 0 ? p.life / p.lifeSpan : 0.0f; }

GLTextureManager& Textures() { return gxGetTextureManager(); }

GLTexture* Load(std::string const& name) {
  return Textures().LoadTextureNoExpand(name.c_str(), nullptr, nullptr, false);
}

void Release(GLTexture* texture) {
  if (texture) Textures().ReleaseTexture(texture);
}

}  // namespace

void HobrinMiniGameSmoke::PAdjuster::adjust(TPS::Particle* p, float const& dt) {
  p->vy -= kRiseAcceleration * dt;
  p->vx -= p->vx * kDrag * dt;
  p->x += p->vx * dt;
  p->y += p->vy * dt;
  p->life -= dt;
  if (!(p->halfWidth > mOwner->mConfig.ParticleMaxSize)) {
    float const k = p->vx / kGrowthSpeed;
    p->halfHeight += p->halfHeight * k * dt;
    p->halfWidth += p->halfWidth * k * dt;
  }
  if (p->life < 0) p->life = 0;
  p->a = AlphaOf(*p);
}

bool HobrinMiniGameSmoke::PEmiter::update(float const& dt) {
  if (mCountDown > 0) {
    mCountDown -= dt;
    return true;
  }
  HobrinMiniGameConfig const& config = mOwner->mConfig;
  mCountDown = config.ParticleInterval;
  // A full pool skips this puff rather than growing.
  TPS::Particle* p = static_cast<TPS::Particle*>(mSystem->Malloc());
  if (!p) return true;
  *p = TPS::Particle{};
  p->x = mOwner->mEmitX;
  p->y = mOwner->mEmitY;
  p->vx = mOwner->mSpeedX;
  p->vy = static_cast<float>(tMath::iRandom()) / 32767.0f * 10.0f - 50.0f;
  p->r = p->g = p->b = 1.0f;
  p->halfWidth = p->halfHeight = kPuffHalfSize;
  p->life = p->lifeSpan = config.ParticleTotalLife;
  // A puff without life is drawn once before it is freed: clear, not white.
  p->a = AlphaOf(*p);
  return true;
}

HobrinMiniGameSmoke::HobrinMiniGameSmoke(HobrinMiniGameConfig const& config)
    : mConfig(config),
      // The settings clamp the pool; a record never loaded still gets one.
      mParticleSystem(static_cast<unsigned>(std::max(config.ParticleMaxNum, HobrinMiniGameConfig::kMinParticleMaxNum))),
      mAdjuster(this),
      mEmiter(&mParticleSystem, this) {
  // The plug-ins live and die with the smoke, not with the system.
  mAdjuster.mAutoDelete = false;
  mEmiter.mAutoDelete = false;
  mParticleSystem.mAdjusters.push_back(&mAdjuster);
  mParticleSystem.mEmitters.push_back(&mEmiter);
  mNormalTex = Load(config.NormalSmokeTex);
  mHeartTex = Load(config.HeartSmokeTex);
  mStarTex = Load(config.StarSmokeTex);
}

HobrinMiniGameSmoke::~HobrinMiniGameSmoke() {
  Release(mNormalTex);
  Release(mHeartTex);
  Release(mStarTex);
  mParticleSystem.mAdjusters.clear();
  mParticleSystem.mEmitters.clear();
}

void HobrinMiniGameSmoke::update(float dt) { mParticleSystem.update(dt); }

GLTexture* HobrinMiniGameSmoke::TextureOfKind(bool& known) const {
  known = true;
  switch (mKind) {
    case kNormal:
      return mNormalTex;
    case kHeart:
      return mHeartTex;
    case kStar:
      return mStarTex;
    default:
      known = false;
      return nullptr;
  }
}

void HobrinMiniGameSmoke::render() {
  if (!mShown) return;
  TPS::ParticleRender& renderer = Singleton<TPS::ParticleRender, Tag_Singleton_Manual>::instance();
  bool known = false;
  GLTexture* texture = TextureOfKind(known);
  if (known) {
    // A kind whose texture did not load has nothing to draw with.
    if (!texture) return;
    renderer.mTexture = texture->GetID();
  }
  renderer.render(&mParticleSystem, TPS::vs_particle_main_default);
}
