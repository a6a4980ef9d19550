#pragma once
#include <cstdint>

// The one random state of the sound nodes and gRandom; 0 when the widget loads.
extern uint32_t randomSeed;

// Advances randomSeed and answers r in [0, 1).
float SoundRandomUnit();

// min + r * (max - min), truncated.
template <typename T>
T gRandom(T min, T max) {
  return static_cast<T>(min + SoundRandomUnit() * (max - min));
}
