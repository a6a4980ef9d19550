#pragma once

namespace TPS {

// One particle; the plug-ins give the fields their meaning beyond what the
// system and the default vertex callback read.
struct Particle {
  float x, y;        // centre, in the units of the current GL transform
  float vx, vy;      // velocity
  float r, g, b, a;  // colour, 1.0 = full
  float halfWidth, halfHeight;
  float life;  // freed once zero or less
  float lifeSpan;
};

}  // namespace TPS
