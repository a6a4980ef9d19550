/*
 * Fills the buffer row by row, leaving it untouched when it is null, the width negative or the
 * pitch below the width.
 */
#include "Canvas/MV/ClearYV12Buffer.h"

#include <cstring>

void ClearYV12Buffer(unsigned char* buffer, int pitch, int width, int height) {
  if (!buffer || width < 0 || pitch < width) return;
  for (int r = 0; r < height; ++r) {
    unsigned char* row = buffer + static_cast<long>(r) * pitch;
    std::memset(row, 0, width);
    std::memset(row + width, 128, pitch - width);
  }
}
