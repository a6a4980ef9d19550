#pragma once

namespace TPS {

// Creates particles through the system's Malloc().
class ParticleEmiterBase {
 public:
  virtual ~ParticleEmiterBase() = default;
  // False once the emitter is to be dropped from its system.
  virtual bool update(float const& dt) = 0;

  // The system deletes the emitter when it drops it.
  bool mAutoDelete = false;
};

}  // namespace TPS
