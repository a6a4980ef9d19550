#pragma once

// The decoded-image record that every image decoder fills and the texture
// manager uploads. Direct-colour texels (pixel format 0) are R, G, B at 24
// bits and A, R, G, B at 32 bits; with a pixel format they are laid out as
// that format. Rows run from the top of the image down, without padding.
struct BMPData {
  unsigned width = 0;
  unsigned height = 0;
  // Of a texel, or of one palette entry when paletted.
  unsigned bitsPerPixel = 0;
  unsigned paletteMode = 0;
  unsigned pixelFormat = 0;
  unsigned char* pixels = nullptr;     // new[]
  unsigned char* alphaMask = nullptr;  // new[]
  unsigned maskSize = 0;

  BMPData() = default;
  ~BMPData() { Clear(); }
  BMPData(const BMPData&) = delete;
  BMPData& operator=(const BMPData&) = delete;

  void Clear();
};

// Frees the pixels only; the mask stays with the record.
void UnloadBMPData(BMPData* data);

// Largest width or height any decoder accepts: far above the device's
// textures, and small enough that width * height * 4 fits in 32 bits.
const unsigned kMaxImageSide = 4096;
