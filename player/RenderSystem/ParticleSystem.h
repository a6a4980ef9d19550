#pragma once
#include <vector>

#include "Base/FXMPList.h"
#include "Base/Math/float/tVector.h"
#include "RenderSystem/PSAttributes.h"
#include "RenderSystem/Particle.h"
#include "RenderSystem/ParticleAdjusterBase.h"
#include "RenderSystem/ParticleEmiterBase.h"

namespace TPS {

// A fixed pool of particles with the plug-ins that emit and adjust them. The
// system itself only frees particles whose life has run out. The game fills
// the plug-in lists directly.
class ParticleSystem : public FXMPList<Particle> {
 public:
  explicit ParticleSystem(unsigned max);
  ~ParticleSystem() override;

  void update(float const& dt);
  // Frees every live particle; plug-ins stay.
  void reset();
  // Frees every live particle and drops every plug-in, deleting those that
  // are marked auto-delete.
  void shutdown();

  // The live particles, newest first, through each node's older link.
  Node* firstLive() const { return usedHead(); }
  static Particle* particleOf(Node* node) { return item(node); }
  static Node* olderThan(Node* node) { return node->mOlder; }

  std::vector<ParticleAdjusterBase*> mAdjusters;
  std::vector<ParticleEmiterBase*> mEmitters;
  float mLastTimeStep = 0.0f;
  PSAttributes mBuiltInAttributes;
  PSAttributes* mAttributes = &mBuiltInAttributes;
};

// x and y each in [-1, 1]; not normalised.
tMath::tVector<float, 2> getRandomVector();
// Red, green, blue in [0, 1]; alpha from alphaMin to alphaMax.
tMath::tVector<float, 4> getRandomColor(float alphaMin, float alphaMax);

}  // namespace TPS
