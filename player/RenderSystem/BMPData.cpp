/*
 * Frees a decoded image's arrays and nulls the pointers, so the destructor's Clear after
 * UnloadBMPData deletes nothing twice.
 */
#include "RenderSystem/BMPData.h"

void BMPData::Clear() {
  width = height = bitsPerPixel = paletteMode = pixelFormat = 0;
  delete[] pixels;
  pixels = nullptr;
  delete[] alphaMask;
  alphaMask = nullptr;
  maskSize = 0;
}

void UnloadBMPData(BMPData* data) {
  if (!data) return;
  delete[] data->pixels;
  data->pixels = nullptr;
}
