#pragma once

namespace TPS {

struct Particle;

// Moves, grows, fades or ages the live particles.
class ParticleAdjusterBase {
 public:
  virtual ~ParticleAdjusterBase() = default;
  virtual void adjust(Particle* particle, float const& dt) = 0;

  // The system deletes the adjuster when it drops it.
  bool mAutoDelete = false;
};

}  // namespace TPS
