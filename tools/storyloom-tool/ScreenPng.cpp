/*
 * Encodes a frame as a PNG in memory and then writes the finished bytes in one call, so a failed
 * encoding does not touch the output.
 */
#include "ScreenPng.h"

#include <png.h>

#include <cstring>

#include "Base/File.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"

bool WriteScreenPng(const std::string& path, const std::vector<uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = Morvanta::Zuli::ZuliOpenGLConfig::kWidth;
  image.height = Morvanta::Zuli::ZuliOpenGLConfig::kHeight;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call fills the buffer.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return false;
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return false;
  File out;
  return out.open(path.c_str(), "wb") && out.write(bytes.data(), 1, static_cast<unsigned>(size)) == size &&
         out.close() == 1;
}
