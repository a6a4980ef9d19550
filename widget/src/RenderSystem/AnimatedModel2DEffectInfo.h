#pragma once
#include <cstdint>

#include "RenderSystem/TRealColorRGBA.h"

// Parameters of the colour blend: from one colour to another over `period`,
// once (0), in a loop (1) or back and forth (2), for `duration` seconds.
struct AnimatedModel2DBlendEffectInfo {
  TRealColorRGBA from;
  TRealColorRGBA to;
  float period = 0;
  float duration = 0;
  uint32_t mode = 0;
};

// Parameters of the afterimage trail.
struct AnimatedModel2DTrailEffectInfo {
  TRealColorRGBA newest;
  TRealColorRGBA oldest;
  float interval = 1.0f / 30.0f;
  float intervalFactor = 1.0f;
  float intervalStep = 0;
  float maxAge = 0;
};

// Parameters of the additive outline; a pulse period above 0 pulses it.
struct AnimatedModel2DEadgeEffectInfo {
  TRealColorRGBA colour;
  float width = 1.0f;
  float reserved = 0;
  float alphaGain = 0.5f;
  float spin = 0;
  float pulsePeriod = 0;
};
