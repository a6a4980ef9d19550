/*
 * Advances a pool of particles one time step at a time: the attributes run first, then each live
 * particle is either freed or passed through the adjusters, and the emitters come last. A particle
 * emitted in this step is therefore first adjusted in the next one, and a particle whose life runs
 * out in an adjuster stays in the live list until the following update.
 */
#include "RenderSystem/ParticleSystem.h"

#include "Base/FXMPObject.h"
#include "Base/Math/float/tMath.h"

namespace TPS {

namespace {
const float kRandomMax = 32767.0f;

float unitRandom() { return static_cast<float>(tMath::iRandom()) / kRandomMax; }

template <class T>
void dropAll(std::vector<T*>& plugins) {
  for (T* plugin : plugins)
    if (plugin && plugin->mAutoDelete) delete plugin;
  plugins.clear();
}
}  // namespace

ParticleSystem::ParticleSystem(unsigned max) : FXMPList<Particle>(max) {}

ParticleSystem::~ParticleSystem() { shutdown(); }

void ParticleSystem::reset() {
  FXMPObject::sCurrentPool = this;
  while (Node* node = usedHead()) Free(item(node));
}

void ParticleSystem::shutdown() {
  reset();
  dropAll(mEmitters);
  dropAll(mAdjusters);
}

void ParticleSystem::update(float const& dt) {
  mLastTimeStep = dt;
  if (mAttributes) mAttributes->update(dt);
  for (Node* node = usedHead(); node;) {
    // Read before Free(), after which the node's links can no longer be relied on.
    Node* older = node->mOlder;
    Particle* particle = item(node);
    if (particle->life <= 0.0f) {
      FXMPObject::sCurrentPool = this;
      Free(particle);
    } else {
      for (ParticleAdjusterBase* adjuster : mAdjusters)
        if (adjuster) adjuster->adjust(particle, dt);
    }
    node = older;
  }
  // The index moves on only past an emitter that stays, since erasing shifts the next one into
  // slot i. Null entries are erased too.
  for (size_t i = 0; i < mEmitters.size();) {
    ParticleEmiterBase* emitter = mEmitters[i];
    if (emitter && emitter->update(dt)) {
      ++i;
      continue;
    }
    mEmitters.erase(mEmitters.begin() + static_cast<std::ptrdiff_t>(i));
    if (emitter && emitter->mAutoDelete) delete emitter;
  }
}

tMath::tVector<float, 2> getRandomVector() {
  const float x = -1.0f + 2.0f * unitRandom();
  const float y = -1.0f + 2.0f * unitRandom();
  return tMath::tVector<float, 2>(x, y);
}

tMath::tVector<float, 4> getRandomColor(float alphaMin, float alphaMax) {
  const float r = unitRandom();
  const float g = unitRandom();
  const float b = unitRandom();
  const float a = alphaMin + (alphaMax - alphaMin) * unitRandom();
  return tMath::tVector<float, 4>(r, g, b, a);
}

}  // namespace TPS
