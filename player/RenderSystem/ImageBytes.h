#pragma once
#include <cstddef>

// Little-endian fields of the image file formats, read from and written to
// byte arrays, and the texel byte reversal that TGA and BMP need.
namespace ImageBytes {

inline unsigned ReadU16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline unsigned ReadU32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
}

inline void PutU16(unsigned char* p, unsigned v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
inline void PutU32(unsigned char* p, unsigned v) {
  PutU16(p, v & 0xFFFF);
  PutU16(p + 2, v >> 16);
}

// Files store B, G, R(, A) where the record holds R, G, B (or A, R, G, B):
// the same reversal of a texel's bytes in both directions.
inline void ReverseTexel(const unsigned char* in, std::size_t bytes, unsigned char* out) {
  for (std::size_t i = 0; i < bytes; ++i) out[i] = in[bytes - 1 - i];
}

}  // namespace ImageBytes
