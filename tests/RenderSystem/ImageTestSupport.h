#pragma once
// Shared by the image tests: one GL context for the whole executable, a
// textured-quad draw in plain GL ES 1.1, and small image files made in the
// test byte by byte or through libpng/libjpeg.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/IAppClock.h"
#include "Base/sys.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageCache.h"
#include "RenderSystem/UDImage.h"

// The render tests' shared context (RenderTestMain.cpp).
Morvanta::Zuli::ZuliOpenGLConfig& testGL();

namespace imagetest {

using Morvanta::Zuli::ZuliOpenGLConfig;
typedef std::array<int, 4> Rgba;

// The one context of the render tests: the GL shadow is process-wide, so a
// second context would leave it describing the wrong one.
inline ZuliOpenGLConfig& Gl() {
  ZuliOpenGLConfig& gl = testGL();
  gl.MakeCurrent();
  return gl;
}

// A clock the test moves by hand, so that idle times are exact.
class ManualClock : public IAppClock {
 public:
  unsigned ms = 100000;
  float getTime() override { return ms / 1000.0f; }
  unsigned getTimeMS() override { return ms; }
  void resetTime() override {}
  float getElapsedTime() override { return 0.0f; }
};

// A fresh texture manager and image cache, the context current, and a clock of the test's own.
class TextureTest : public ::testing::Test {
 protected:
  ManualClock clock;

  void SetUp() override {
    ASSERT_TRUE(Gl().IsValid());
    sys::setAppClock(&clock);
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    Imgc_SetEnable(1);
    Imgc_Clear();
    // Exact texel colours on screen.
    gxGetTextureManager().SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
  }
  void TearDown() override {
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    Imgc_Clear();
    sys::setAppClock(nullptr);
  }
};

const GLfixed kOne = 65536;

// Draws the texture over the rectangle (x, y, w, h) of the screen, its first
// row at the top, over black with alpha blending, so that a texel's colour
// shows multiplied by its alpha.
inline void DrawTexture(unsigned glName, int x, int y, int w, int h) {
  glViewport(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
  glClearColorx(0, 0, 0, kOne);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthox(0, ZuliOpenGLConfig::kWidth * kOne, ZuliOpenGLConfig::kHeight * kOne, 0, -kOne, kOne);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, glName);
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4x(kOne, kOne, kOne, kOne);
  const GLfixed v[] = {x * kOne, y * kOne,       (x + w) * kOne, y * kOne,
                       x * kOne, (y + h) * kOne, (x + w) * kOne, (y + h) * kOne};
  const GLfixed t[] = {0, 0, kOne, 0, 0, kOne, kOne, kOne};
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FIXED, 0, v);
  glTexCoordPointer(2, GL_FIXED, 0, t);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
}

// Draws the texture with each texel as a 10 x 10 block from (0, 0) and reads
// back the centre of each requested texel.
class TexelProbe {
 public:
  static const int kScale = 10;
  TexelProbe(unsigned glName, unsigned width, unsigned height) {
    DrawTexture(glName, 0, 0, width * kScale, height * kScale);
    Gl().ReadFrame(mFrame);
  }
  Rgba At(unsigned tx, unsigned ty) const {
    const std::size_t at = ((ty * kScale + kScale / 2) * ZuliOpenGLConfig::kWidth + tx * kScale + kScale / 2) * 4;
    return {mFrame[at], mFrame[at + 1], mFrame[at + 2], 255};
  }

 private:
  std::vector<uint8_t> mFrame;
};

// Within a step of the 4- and 5-bit formats.
inline void ExpectColour(const Rgba& got, int r, int g, int b, int tolerance = 9, const std::string& what = "") {
  EXPECT_NEAR(got[0], r, tolerance) << what;
  EXPECT_NEAR(got[1], g, tolerance) << what;
  EXPECT_NEAR(got[2], b, tolerance) << what;
}

// Sets up the record's layout with zeroed texels of the size it needs; the size.
inline std::size_t StartRecord(BMPData& image, unsigned width, unsigned height, unsigned format, unsigned bits,
                               unsigned palette) {
  image.Clear();
  image.width = width;
  image.height = height;
  image.pixelFormat = format;
  image.bitsPerPixel = bits;
  image.paletteMode = palette;
  const std::size_t size = UDImage::TexelDataSize(width, height, format, bits, palette);
  image.pixels = new unsigned char[size]();
  return size;
}

// ---- byte building ----

inline void PutU16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutU32(std::string& s, unsigned v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}
inline void PutBytes(std::string& s, std::initializer_list<int> bytes) {
  for (int b : bytes) s.push_back(static_cast<char>(b));
}

// An 18-byte TGA header of true colour, raw (type 2) or run-length encoded (10).
inline std::string TgaHeader(int type, unsigned width, unsigned height, unsigned depth, unsigned descriptor) {
  std::string s;
  PutBytes(s, {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  PutU16(s, width);
  PutU16(s, height);
  PutBytes(s, {static_cast<int>(depth), static_cast<int>(descriptor)});
  return s;
}

// BMP headers with the given pixel offset; the caller appends the rows.
inline std::string BmpHeaders(int width, int height, unsigned bits, unsigned offset, unsigned fileSize) {
  std::string s = "BM";
  PutU32(s, fileSize);
  PutU32(s, 0);
  PutU32(s, offset);
  PutU32(s, 40);
  PutU32(s, static_cast<unsigned>(width));
  PutU32(s, static_cast<unsigned>(height));
  PutU16(s, 1);
  PutU16(s, bits);
  for (int i = 0; i < 6; ++i) PutU32(s, 0);
  return s;
}

// A UDI file laid out field by field, independent of the system's writer.
struct UdiFields {
  unsigned version = 1;
  unsigned width = 1, height = 1;
  unsigned compression = 0;
  unsigned format = 1, bits = 32, palette = 0;
  std::string mask;        // version 2 only
  std::string texels;      // as stored
  long unpackedDelta = 0;  // added to the true unpacked size
  long fileSizeDelta = 0;  // added to the true file size
  long maskSizeDelta = 0;
  unsigned unpackedTexels = 0;  // 0: the stored length
};

inline std::string UdiBytes(const UdiFields& f) {
  const unsigned start = 36 + (f.version == 2 ? 8 + static_cast<unsigned>(f.mask.size()) : 0);
  const unsigned unpacked = start + (f.unpackedTexels ? f.unpackedTexels : static_cast<unsigned>(f.texels.size()));
  std::string s("UDI\0", 4);
  PutU32(s, f.version);
  PutU32(s, static_cast<unsigned>(unpacked + f.unpackedDelta));
  PutU32(s, static_cast<unsigned>(start + f.texels.size() + f.fileSizeDelta));
  PutU16(s, f.width);
  PutU16(s, f.height);
  PutBytes(s, {static_cast<int>(f.compression), 0, 0, 0, static_cast<int>(f.format), static_cast<int>(f.bits), 0,
               static_cast<int>(f.palette)});
  PutU32(s, 0);
  PutU32(s, 0);
  if (f.version == 2) {
    PutU32(s, static_cast<unsigned>(f.mask.size() + f.maskSizeDelta));
    PutU32(s, 0);
    s += f.mask;
  }
  return s + f.texels;
}

// ---- PNG and JPEG through the libraries ----

inline void PngAppend(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
inline void PngFlush(png_structp) {}

// `pixels` holds the rows top down, packed.
inline std::string EncodePng(unsigned width, unsigned height, int colourType, int bitDepth, const std::string& pixels,
                             bool interlaced = false) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &out, PngAppend, PngFlush);
  png_set_IHDR(png, info, width, height, bitDepth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
    png_set_PLTE(png, info, palette, 2);
  }
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  const std::size_t rowBytes = pixels.size() / height;
  for (int pass = 0; pass < passes; ++pass)
    for (unsigned y = 0; y < height; ++y)
      png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.data() + y * rowBytes));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// `components` 1 (gray) or 3 (RGB); rows top down.
inline std::string EncodeJpeg(unsigned width, unsigned height, int components, const std::string& pixels) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t rowBytes = std::size_t(width) * components;
  while (info.next_scanline < height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char*>(pixels.data() + info.next_scanline * rowBytes));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  free(buffer);
  return out;
}

}  // namespace imagetest
