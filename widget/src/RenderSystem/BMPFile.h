#pragma once

// A whole BMP file in memory: both headers field by field, the palette of an
// 8-bit file, and the pixel rows in file order with the row padding removed.
struct BMPFile {
  // File header.
  unsigned short bfType = 0;
  unsigned bfSize = 0;
  unsigned bfOffBits = 0;
  // Information header.
  unsigned biSize = 0;
  int biWidth = 0;
  int biHeight = 0;  // negative: rows run from the top
  unsigned short biPlanes = 0;
  unsigned short biBitCount = 0;
  unsigned biCompression = 0;
  unsigned biSizeImage = 0;
  unsigned biClrUsed = 0;
  // 256 entries R, G, B, 4 (the file's B and R exchanged).
  unsigned char palette[256 * 4] = {};
  unsigned char* pixels = nullptr;  // new[]
  unsigned pixelSize = 0;

  BMPFile() = default;
  ~BMPFile() { delete[] pixels; }
  BMPFile(const BMPFile&) = delete;
  BMPFile& operator=(const BMPFile&) = delete;

  unsigned Rows() const {
    return biHeight < 0 ? 0u - static_cast<unsigned>(biHeight) : static_cast<unsigned>(biHeight);
  }
};

void UnloadBMPFile(BMPFile* file);
