#pragma once
#include <cstdint>

// Two triangles per quad of four consecutive vertices: 4k, 4k+1, 4k+2, 4k+2,
// 4k+3, 4k for quad k, the index order both quad batchers draw with.
const unsigned kIndicesPerQuad = 6;

// A textured quad as GL reads it from a fixed-point array: four corners (x,
// y) in the order drawn, and their texture coordinates (s, t), in 16.16.
struct FixedQuad {
  int32_t position[8];
  int32_t texCoord[8];
};

inline void fillQuadIndices(uint16_t* indices, unsigned quads) {
  for (unsigned k = 0; k < quads; ++k) {
    const uint16_t first = static_cast<uint16_t>(k * 4);
    uint16_t* q = indices + k * kIndicesPerQuad;
    q[0] = first;
    q[1] = static_cast<uint16_t>(first + 1);
    q[2] = static_cast<uint16_t>(first + 2);
    q[3] = static_cast<uint16_t>(first + 2);
    q[4] = static_cast<uint16_t>(first + 3);
    q[5] = first;
  }
}
