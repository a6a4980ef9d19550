/*
 * Expands raw or block-compressed texels to four bytes each. Raw kinds are copied texel by texel;
 * block kinds go through the image in 4 x 4 blocks, row by row, decoding the colours first and
 * then overwriting their alpha where the format stores it apart. The input carries no length, so
 * the caller must supply data for the full size, partial edge blocks included.
 */
#include "DDSDecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

unsigned ReadU16(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned ReadU32(const unsigned char* p) { return ReadU16(p) | (ReadU16(p + 2) << 16); }

// Scales each field to the full byte range: a five-bit 31 gives 255 and 16 gives 131.
void Rgb565(unsigned v, unsigned char* rgb) {
  rgb[0] = static_cast<unsigned char>(((v >> 11) & 0x1F) * 255 / 31);
  rgb[1] = static_cast<unsigned char>(((v >> 5) & 0x3F) * 255 / 63);
  rgb[2] = static_cast<unsigned char>((v & 0x1F) * 255 / 31);
}

// One 4 x 4 colour block; `opaque` forces the four-colour form (DXT3 and DXT5).
void DecodeColourBlock(const unsigned char* block, bool opaque, unsigned char colours[16][4]) {
  unsigned char palette[4][4];
  const unsigned c0 = ReadU16(block);
  const unsigned c1 = ReadU16(block + 2);
  Rgb565(c0, palette[0]);
  Rgb565(c1, palette[1]);
  for (int i = 0; i < 2; ++i) palette[i][3] = 255;
  for (int c = 0; c < 3; ++c) {
    // The order of the two stored colours selects the form. Channel values 255 and 0 give 170 and
    // 85 between them in the four-colour form, else 127 and a transparent black.
    if (opaque || c0 > c1) {
      palette[2][c] = static_cast<unsigned char>((2 * palette[0][c] + palette[1][c]) / 3);
      palette[3][c] = static_cast<unsigned char>((palette[0][c] + 2 * palette[1][c]) / 3);
    } else {
      palette[2][c] = static_cast<unsigned char>((palette[0][c] + palette[1][c]) / 2);
      palette[3][c] = 0;
    }
  }
  palette[2][3] = 255;
  palette[3][3] = (opaque || c0 > c1) ? 255 : 0;
  const unsigned bits = ReadU32(block + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(colours[i], palette[(bits >> (2 * i)) & 3], 4);
}

}  // namespace

int DECODEDDSFormat(int kind, unsigned char* data, int width, int height, char** out) {
  // Bad arguments also return 1, so the result does not tell whether texels were written.
  if (!data || !out || !*out || width <= 0 || height <= 0) return 1;
  unsigned char* dst = reinterpret_cast<unsigned char*>(*out);
  const std::size_t texels = std::size_t(width) * height;
  if (kind == 0 || kind == 1) {
    const unsigned inBytes = kind == 0 ? 3 : 4;
    for (std::size_t i = 0; i < texels; ++i) {
      std::memcpy(dst + i * 4, data + i * inBytes, inBytes);
      if (kind == 0) dst[i * 4 + 3] = 255;
    }
    return 1;
  }
  const bool explicitAlpha = kind == 4;
  const bool interpolatedAlpha = kind == 6;
  const unsigned blockBytes = explicitAlpha || interpolatedAlpha ? 16 : 8;
  const unsigned char* block = data;
  for (int by = 0; by < height; by += 4) {
    for (int bx = 0; bx < width; bx += 4, block += blockBytes) {
      unsigned char colours[16][4];
      // The colours are the last 8 bytes of a block, after any alpha: offset 8 of 16, or 0 of 8.
      const unsigned char* colourBlock = block + blockBytes - 8;
      DecodeColourBlock(colourBlock, blockBytes == 16, colours);
      if (explicitAlpha) {
        // Two texels share a byte, the even one in the low half; times 17 maps 15 to 255.
        for (int i = 0; i < 16; ++i)
          colours[i][3] = static_cast<unsigned char>(((block[i / 2] >> (4 * (i & 1))) & 0xF) * 17);
      } else if (interpolatedAlpha) {
        unsigned a[8] = {block[0], block[1]};
        for (int i = 2; i < 8; ++i) {
          // Ends 210 and 0 give six steps from 180 down to 30; ends 0 and 200 give 40 to 160, then
          // fixed 0 and 255.
          if (a[0] > a[1])
            a[i] = ((8 - i) * a[0] + (i - 1) * a[1]) / 7;
          else
            a[i] = i < 6 ? ((6 - i) * a[0] + (i - 1) * a[1]) / 5 : (i == 6 ? 0 : 255);
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= std::uint64_t(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) colours[i][3] = static_cast<unsigned char>(a[(bits >> (3 * i)) & 7]);
      }
      for (int i = 0; i < 16; ++i) {
        const int x = bx + (i & 3);
        const int y = by + (i >> 2);
        // Blocks can overhang the image: at width 6 the second block writes only its first two
        // columns.
        if (x < width && y < height) std::memcpy(dst + (std::size_t(y) * width + x) * 4, colours[i], 4);
      }
    }
  }
  return 1;
}
