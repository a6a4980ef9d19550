#pragma once

// A decoded picture. 24-bit pixels are R, G, B and 32-bit pixels A, R, G, B;
// ".udi" pictures keep their stored layout (pixelFormat and paletteKind say
// which). Rows lie as each loader documents, without padding.
struct BMPData {
  unsigned width = 0;
  unsigned height = 0;
  // Of a pixel, or of one palette entry when paletted.
  unsigned bitsPerPixel = 0;
  // 0 none, 1 sixteen entries and 4-bit indices, 2 256 entries and 8-bit indices.
  unsigned paletteKind = 0;
  // 0 for BMP and TGA pictures, the ".udi" format code otherwise.
  unsigned pixelFormat = 0;
  unsigned char* pixels = nullptr;  // new[]

  BMPData() = default;
  ~BMPData() { delete[] pixels; }
  BMPData(const BMPData&) = delete;
  BMPData& operator=(const BMPData&) = delete;
};

void UnloadBMPData(BMPData* image);

// Largest side any loader accepts: far above the widget's pictures, and small
// enough that width * height * 4 cannot overflow 32 bits.
const unsigned kMaxImageSide = 4096;
