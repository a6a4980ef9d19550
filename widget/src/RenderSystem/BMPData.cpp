/*
 * Frees a picture's pixels early and nulls the pointer, so the destructor's later delete[] does
 * nothing.
 */
#include "RenderSystem/BMPData.h"

void UnloadBMPData(BMPData* image) {
  if (!image) return;
  delete[] image->pixels;
  image->pixels = nullptr;
}
