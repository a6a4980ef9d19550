#pragma once
#include <cstdint>

namespace TPS {

// Per-system work run before the particles are updated; the base does none.
class PSAttributes {
 public:
  virtual ~PSAttributes() = default;
  virtual void update(float const& dt) { static_cast<void>(dt); }

  uint32_t mReserved[5] = {};
};

}  // namespace TPS
