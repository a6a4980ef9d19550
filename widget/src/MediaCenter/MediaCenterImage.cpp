// JPEG and TGA coding and pixel-buffer scaling and rotation of the media library.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>  // needs size_t and FILE first

#include "Base/File.h"
#include "Base/WbAssert.h"
#include "MediaCenter/MediaCenter.h"
#include "MediaCenter/MediaFiles.h"
#include "fopenAtomic.h"

namespace {

// Larger pictures than any the device makes are refused before allocation.
const unsigned long kMaxPixels = 4096ul * 4096ul;

// libjpeg's own error_exit ends the process; this one returns to the
// operation, which then fails.
struct JpegError {
  // The manager has to stay the first member: libjpeg hands back a pointer to it, and
  // JpegErrorExit casts that pointer to the enclosing JpegError.
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// This does not return, which libjpeg demands of an error_exit. Control reappears at the setjmp of
// the function that installed the manager, with setjmp yielding 1, so that function must still be
// running and must have called setjmp before its first library call.
void JpegErrorExit(j_common_ptr info) {
  JpegError* error = reinterpret_cast<JpegError*>(info->err);
  longjmp(error->jump, 1);
}

void JpegOutputMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  info->err->format_message(info, text);
  std::printf("[MediaCenter] libjpeg: %s\n", text);
}

// jpeg_std_error fills the whole table with the library's defaults, so the two replacements have
// to come after it or they would be overwritten.
void InstallErrors(jpeg_error_mgr* manager) {
  jpeg_std_error(manager);
  manager->error_exit = JpegErrorExit;
  manager->output_message = JpegOutputMessage;
}

// The pixels compressed into `file`; false when the library gave up. The
// jump back from the library lands in this frame alone, where nothing
// changes after it is set.
bool CompressJpeg(FILE* file, const uint8_t* rgb, int width, int height) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = &error.manager;
  InstallErrors(&error.manager);
  // Set before jpeg_create_compress so that a failure in any library call below lands here. The
  // file is left open on both outcomes: the caller closes or aborts it.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // TRUE keeps the quantisation tables within baseline limits, so that plain baseline decoders can
  // read the result.
  jpeg_set_quality(&info, 80, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  // The library advances next_scanline itself with each row it takes, so it serves both as the
  // loop counter and as the index of the source row.
  while (info.next_scanline < info.image_height) {
    // JSAMPROW is not const, hence the cast; a compressor only reads the row.
    JSAMPROW row = const_cast<uint8_t*>(rgb + rowBytes * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

// Reads no further than the header and decodes no pixels. The size is the one stored in the file,
// before any reduction, and both outputs keep their old values on failure.
bool MediaCenter::GetJpgInfo(std::string& path, int& width, int& height) {
  File file;
  if (!file.open(path.c_str(), "rb")) {
    std::printf("[MediaCenter][GetJpgInfo] Extract jpg file failed. Cann't open file %s.\n", path.c_str());
    return false;
  }
  jpeg_decompress_struct info;
  JpegError error;
  info.err = &error.manager;
  InstallErrors(&error.manager);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.handle());
  jpeg_read_header(&info, TRUE);
  width = static_cast<int>(info.image_width);
  height = static_cast<int>(info.image_height);
  jpeg_destroy_decompress(&info);
  return true;
}

// On success returns 1 and hands over a new[] buffer of packed R, G, B rows, top row first, which
// the caller must delete[]. On 0 the three outputs are untouched.
int MediaCenter::ExtractJpgToRGB8(std::string& path, uint8_t*& out, int& width, int& height, int scaleDenom) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::printf("[MediaCenter][ExtractJpgToRGB8] Extract jpg file failed. Cann't open file %s.\n", path.c_str());
    std::perror("[MediaCenter][ExtractJpgToRGB8] Problem :");
    return 0;
  }
  jpeg_decompress_struct info;
  JpegError error;
  info.err = &error.manager;
  InstallErrors(&error.manager);
  // Volatile because it changes after setjmp: an ordinary local would have an indeterminate value
  // after the jump, and the handler below could delete a wrong pointer or leak the buffer. Null
  // until allocated, which delete[] accepts.
  uint8_t* volatile pixels = nullptr;
  if (setjmp(error.jump)) {
    delete[] pixels;
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return 0;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.scale_num = 1;
  info.scale_denom = scaleDenom > 0 ? static_cast<unsigned>(scaleDenom) : 1;
  // Works out the reduced size before decoding starts, so the limit is tested on what will be
  // allocated. An 8000 by 6000 picture is refused at scaleDenom 1 (48 million pixels) but accepted
  // at 2, as 4000 by 3000 (12 million).
  jpeg_calc_output_dimensions(&info);
  // Only colour pictures (greyscale and CMYK are refused), and none larger than the device makes.
  if (info.num_components != 3 || info.out_color_components != 3 ||
      static_cast<unsigned long>(info.output_width) * info.output_height > kMaxPixels) {
    std::printf("[MediaCenter][ExtractJpgToRGB8] %s is not a colour picture of a usable size.\n", path.c_str());
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return 0;
  }
  jpeg_start_decompress(&info);
  const size_t rowBytes = static_cast<size_t>(info.output_width) * info.output_components;
  pixels = new uint8_t[rowBytes * info.output_height];
  // The library moves output_scanline on by the rows it delivered, so each pass writes the next
  // row of the buffer.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + rowBytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  int outWidth = static_cast<int>(info.output_width);
  int outHeight = static_cast<int>(info.output_height);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);

  // From here on no library call is made, so the handler above can no longer run and free the
  // buffer a second time.
  uint8_t* result = pixels;
  if (scaleDenom == 16) {
    // libjpeg reduces by 1/8 at most; halving completes 1/16.
    std::puts("[MediaCenter][ExtractJpgToRGB8] ScaleRationDenom is 16. More Operation.");
    // Keeps the top left pixel of every 2 by 2 block, without averaging. A 1600 by 1200 file
    // arrives here as 200 by 150 and leaves as 100 by 75; an odd last row or column is dropped.
    const int halfWidth = outWidth / 2, halfHeight = outHeight / 2;
    uint8_t* half = new uint8_t[static_cast<size_t>(halfWidth) * halfHeight * 3 + 1];
    for (int y = 0; y < halfHeight; ++y)
      for (int x = 0; x < halfWidth; ++x)
        std::memcpy(half + (static_cast<size_t>(y) * halfWidth + x) * 3,
                    result + (static_cast<size_t>(2 * y) * outWidth + 2 * x) * 3, 3);
    delete[] result;
    result = half;
    outWidth = halfWidth;
    outHeight = halfHeight;
  }
  out = result;
  width = outWidth;
  height = outHeight;
  return 1;
}

// Decodes through ExtractJpgToRGB8, then widens each pixel to four bytes with an opaque alpha,
// since a JPEG carries none. The intermediate buffer is freed here; the returned one belongs to
// the caller.
int MediaCenter::ExtractJpgToRGBA8(std::string& path, uint8_t*& out, int& width, int& height, int scaleDenom) {
  uint8_t* rgb = nullptr;
  int w = 0, h = 0;
  if (!ExtractJpgToRGB8(path, rgb, w, h, scaleDenom)) return 0;
  const size_t count = static_cast<size_t>(w) * h;
  uint8_t* rgba = new uint8_t[count * 4 + 1];
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(rgba + i * 4, rgb + i * 3, 3);
    rgba[i * 4 + 3] = 255;
  }
  delete[] rgb;
  out = rgba;
  width = w;
  height = h;
  return 1;
}

// Writes the picture at half, full or double size and returns 1 once the file is closed under its
// name. The caller keeps ownership of rgb.
int MediaCenter::GenerateJpgFromRGB8(std::string& path, const uint8_t* rgb, int width, int height, float scale) {
  WB_ASSERT(scale == 0.5f || scale == 1.0f || scale == 2.0f);
  if (rgb == nullptr || width <= 0 || height <= 0) return 0;
  // This libjpeg cannot scale while compressing: the pixels are scaled first.
  int outWidth = width, outHeight = height;
  uint8_t* scaled = nullptr;
  if (scale != 1.0f) {
    // Halving rounds up, so 5 becomes 3 and 1 stays 1: a side never reaches 0, which ScaleBuffer
    // does not accept.
    outWidth = scale == 2.0f ? width * 2 : (width + 1) / 2;
    outHeight = scale == 2.0f ? height * 2 : (height + 1) / 2;
    scaled = ScaleBuffer(outWidth, outHeight, 1, width, height, rgb);
  }
  const uint8_t* source = scaled ? scaled : rgb;

  FILE* file = fopenAtomic(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror("Problem :");
    delete[] scaled;
    return 0;
  }
  const bool written = CompressJpeg(file, source, outWidth, outHeight);
  // Freed before the result is looked at, so both outcomes release it; when no scaling took place
  // it is null and this does nothing.
  delete[] scaled;
  if (!written) {
    fabortAtomic(file);  // the old file stays whole
    return 0;
  }
  std::printf("[MediaCenter] Generate POOL_NEW jpg file %s, with %d, height %d.\n", path.c_str(), outWidth, outHeight);
  // A failed close also counts as failure, since the data may not have reached the disk until
  // then.
  if (fcloseAtomic(file) != 0) return 0;
  MediaFiles::Step("close", path);
  return 1;
}

int MediaCenter::ExtractTgaToRGBA8(std::string& path, uint8_t*& out, int& width, int& height) {
  // Uncompressed 32-bit true-colour TGA: an 18-byte header, an optional id,
  // then B, G, R, A pixels, bottom row first unless the descriptor says top.
  std::string bytes;
  if (!MediaFiles::ReadWhole(path, bytes) || bytes.size() < 18) return 0;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const int idLength = data[0], colorMapType = data[1], imageType = data[2];
  // Width and height are little-endian 16-bit fields: bytes 0x40 0x01 give 320.
  const int w = data[12] | (data[13] << 8), h = data[14] | (data[15] << 8);
  const int depth = data[16], descriptor = data[17];
  if (colorMapType != 0 || imageType != 2 || depth != 32 || w == 0 || h == 0) return 0;
  const size_t offset = 18 + static_cast<size_t>(idLength);
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // Guards every row read below. A 2 by 2 picture without an id needs 18 + 16 = 34 bytes; extra
  // bytes after the pixels are allowed and ignored.
  if (bytes.size() < offset + rowBytes * h) return 0;
  const bool topFirst = (descriptor & 0x20) != 0;
  uint8_t* rgba = new uint8_t[rowBytes * h];
  for (int y = 0; y < h; ++y) {
    // The output has its top row first, so a bottom-first file is read backwards: with h = 3,
    // output row 0 comes from file row 2.
    const uint8_t* row = data + offset + rowBytes * (topFirst ? y : h - 1 - y);
    uint8_t* to = rgba + rowBytes * y;
    for (int x = 0; x < w; ++x) {
      to[x * 4 + 0] = row[x * 4 + 2];
      to[x * 4 + 1] = row[x * 4 + 1];
      to[x * 4 + 2] = row[x * 4 + 0];
      to[x * 4 + 3] = row[x * 4 + 3];
    }
  }
  out = rgba;
  width = w;
  height = h;
  return 1;
}

// Bilinear scaling into a new[] buffer that the caller must delete[]. Format 2 means four bytes
// per pixel, any other value three.
uint8_t* MediaCenter::ScaleBuffer(int newWidth, int newHeight, int format, int oldWidth, int oldHeight,
                                  const uint8_t* src) {
  WB_ASSERT(newWidth != 0 && newHeight != 0 && oldWidth != 0 && oldHeight != 0);
  const int bpp = format == 2 ? 4 : 3;
  uint8_t* out = new uint8_t[static_cast<size_t>(bpp) * newWidth * newHeight];
  if (newWidth == oldWidth && newHeight == oldHeight) {
    std::memcpy(out, src, static_cast<size_t>(bpp) * newWidth * newHeight);
    return out;
  }
  // Source pixels per output pixel. Going from 2 wide to 4 gives 0.5, so output x = 1 falls at 0.5
  // and mixes pixels 0 and 1 equally; going from 4 to 2 gives 2, so output x = 1 takes pixel 2
  // alone.
  const float xRatio = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(oldWidth));
  const float yRatio = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(oldHeight));
  auto pixel = [&](int y, int x) { return src + (static_cast<size_t>(y) * oldWidth + x) * bpp; };
  for (int y = 0; y < newHeight; ++y) {
    const float fy = y * yRatio;
    int y0 = static_cast<int>(fy);
    if (y0 < 0) y0 = 0;
    if (y0 > oldHeight - 1) y0 = oldHeight - 1;  // float rounding must not leave the source
    // On the last row the lower neighbour is the row itself, so the edge is repeated instead of
    // read past; x1 does the same for columns.
    const int y1 = y0 + 1 < oldHeight ? y0 + 1 : oldHeight - 1;
    const float dy = fy - static_cast<float>(static_cast<int>(fy));
    for (int x = 0; x < newWidth; ++x) {
      const float fx = x * xRatio;
      int x0 = static_cast<int>(fx);
      if (x0 < 0) x0 = 0;
      if (x0 > oldWidth - 1) x0 = oldWidth - 1;
      const int x1 = x0 + 1 < oldWidth ? x0 + 1 : oldWidth - 1;
      const float dx = fx - static_cast<float>(static_cast<int>(fx));
      const uint8_t *p00 = pixel(y0, x0), *p01 = pixel(y0, x1), *p10 = pixel(y1, x0), *p11 = pixel(y1, x1);
      uint8_t* to = out + (static_cast<size_t>(y) * newWidth + x) * bpp;
      for (int c = 0; c < 3; ++c) {
        const float value =
            p00[c] * (1 - dx) * (1 - dy) + p01[c] * dx * (1 - dy) + p10[c] * (1 - dx) * dy + p11[c] * dx * dy;
        to[c] = static_cast<uint8_t>(value);
      }
      // Alpha is not blended: the four neighbours are ANDed, so with alphas of 0 and 255 a pixel
      // is opaque only where all four are.
      if (bpp == 4) to[3] = p00[3] & p01[3] & p10[3] & p11[3];
    }
  }
  return out;
}

// Turns src into dst, which must be a separate buffer of at least width * height * bytesPerPixel
// bytes, because pixels are written out of source order. Positive angles turn clockwise.
void MediaCenter::RotateBuf(uint8_t* dst, const uint8_t* src, int& outWidth, int& outHeight, int width, int height,
                            int angle, int bytesPerPixel) {
  WB_ASSERT(dst && src);
  const size_t copy = bytesPerPixel == 4 ? 4 : 3;
  const size_t step = static_cast<size_t>(bytesPerPixel);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // For width 3 and height 2, source pixel 0 goes to index 1 at 90 degrees (the top right of a
      // 2 by 3 result), to index 4 at -90 (its bottom left) and to index 5 at 180.
      const uint8_t* from = src + (static_cast<size_t>(y) * width + x) * step;
      size_t to;
      if (angle == -90 || angle == 270)
        to = static_cast<size_t>(width - 1 - x) * height + y;
      else if (angle == 180 || angle == -180)
        to = static_cast<size_t>(height - 1 - y) * width + (width - 1 - x);
      else if (angle == 90 || angle == -270)
        to = static_cast<size_t>(x) * height + (height - 1 - y);
      else
        WB_ASSERT(0);
      std::memcpy(dst + to * step, from, copy);
    }
  }
  const bool quarter = angle != 180 && angle != -180;
  outWidth = quarter ? height : width;
  outHeight = quarter ? width : height;
}

// Cubic B-spline weight at distance x, built from clamped cubes: 4/6 at 0, 1/6 at 1 or -1, and 0
// from 2 outwards. The formula leaves out the p(x - 2) term, so the early return is needed: at x =
// 3 the sum alone would give -1/6.
float MediaCenter::KernelBSpline(float x) {
  if (x > 2.0f) return 0.0f;
  auto p = [](float t) { return t > 0.0f ? t * t * t : 0.0f; };
  return (p(x + 2.0f) - 4.0f * p(x + 1.0f) + 6.0f * p(x) - 4.0f * p(x - 1.0f)) * 0.16666667f;
}
