/*
 * Converts between raw RGBA pixels, four bytes each, and PNG files through libpng's simplified
 * interface. Writing goes through the atomic file helpers, ending in an abort when encoding fails
 * and a close otherwise.
 */
#include "FrameCapture.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "fopenAtomic.h"

namespace ZuliHost {

bool FrameCapture::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                            std::string& error, bool fast) {
  // The cast comes first so that the product is computed in size_t, not int: 480 x 272 needs
  // 522240 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = "picture size does not match its pixels";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
  FILE* out = fopenAtomic(path.c_str(), "wb");
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  if (!png_image_write_to_stdio(&image, out, 0, rgba.data(), 0, nullptr)) {
    error = std::string("PNG encoder: ") + image.message;
    fabortAtomic(out);
    return false;
  }
  if (fcloseAtomic(out) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool FrameCapture::ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must follow the begin call, which stores the file's own format, and precede PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Set only on success, though rgba may already have changed on failure.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace ZuliHost
