/*
 * Builds and splits 16- and 32-bit numbers byte by byte, lowest byte first, so neither host byte
 * order nor pointer alignment matters; callers check the bounds.
 */
#pragma once

// Little-endian fields of the picture file formats.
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

}  // namespace ImageBytes
