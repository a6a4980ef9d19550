/*
 * A linear congruential step whose upper 16 bits, over 65536, form the result.
 */
#include "Sound/SoundRandom.h"

uint32_t randomSeed = 0;

float SoundRandomUnit() {
  randomSeed = randomSeed * 214013u + 2531011u;
  return static_cast<float>(randomSeed >> 16) * (1.0f / 65536.0f);
}
