/*
 * Turns pictures into GL ES textures and frees them again. Loading from a file picks a path by
 * pixel format: code 0 is expanded to RGBA bytes, while other codes go up in their stored layout,
 * raw or paletted. The paths end in Upload or UploadCompressed, which set mTexID, where 0 means no
 * texture. A Load that goes through returns 0, a refused one a negative value. Uploading and
 * deleting need a current GL context.
 */
#include "RenderSystem/GLTexture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstddef>
#include <new>

#include "RenderSystem/ImageData.h"

namespace {

// The ".udi" format codes the raw upload knows, with their GL format, type
// and bytes per pixel; code 0 (A8R8G8B8) has no GL ES form.
struct RawFormat {
  GLenum format;
  GLenum type;
  unsigned bytesPerPixel;
};
// Indexed by format code minus 1, so the order of the rows matters: code 3 selects the 5-6-5 row.
const RawFormat kRawFormats[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
};

// Per format code 1..4: the 16-entry and 256-entry paletted formats and the
// bytes of one palette entry.
struct PaletteFormat {
  GLenum palette4;
  GLenum palette8;
  unsigned entryBytes;
};
const PaletteFormat kPaletteFormats[] = {
    {GL_PALETTE4_RGBA8_OES, GL_PALETTE8_RGBA8_OES, 4},
    {GL_PALETTE4_RGB5_A1_OES, GL_PALETTE8_RGB5_A1_OES, 2},
    {GL_PALETTE4_R5_G6_B5_OES, GL_PALETTE8_R5_G6_B5_OES, 2},
    {GL_PALETTE4_RGBA4_OES, GL_PALETTE8_RGBA4_OES, 2},
};

// Acts on the texture currently bound, so it must follow GenerateAndBind. GL's default minifying
// filter expects mipmaps, and only level 0 is uploaded, so without GL_NEAREST the texture would be
// incomplete.
void SetNearestClamped() {
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GLTexture::GLTexture(const char* file) { Load(file, 0, 0); }

GLTexture::~GLTexture() { DeleteGLTexture(); }

int GLTexture::Load(const char* file, unsigned int, unsigned int) {
  ImageData image;
  if (file == nullptr || !image.Load(file)) return -1;
  if (image.mPixelFormat != 0)
    return Load(image.mPixels, image.mWidth, image.mHeight, image.mBitsPerPixel, file, image.mPixelFormat,
                image.mPaletteKind);
  if (image.mBitsPerPixel < 24) return -1;
  return Load(image.mPixels, image.mWidth, image.mHeight, image.mBitsPerPixel, file);
}

int GLTexture::Load(void* pixels, unsigned int width, unsigned int height, unsigned int bitsPerPixel,
                    const char* name) {
  if (width == 0 || height == 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return -3;
  mName = name != nullptr ? name : "";
  mWidth = width;
  mHeight = height;
  const size_t count = static_cast<size_t>(width) * height;
  unsigned char* rgba = new (std::nothrow) unsigned char[count * 4];
  if (rgba == nullptr) return -1;
  const unsigned char* in = static_cast<const unsigned char*>(pixels);
  unsigned char* out = rgba;
  if (bitsPerPixel == 24) {
    for (size_t i = 0; i < count; ++i, in += 3, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      // 24-bit pixels carry no alpha, so they become opaque.
      out[3] = 255;
    }
  } else {
    // Every image loader hands 32-bit pixels over as A, R, G, B.
    for (size_t i = 0; i < count; ++i, in += 4, out += 4) {
      // Moves alpha from first to last: the bytes 80, 10, 20, 30 become 10, 20, 30, 80.
      out[0] = in[1];
      out[1] = in[2];
      out[2] = in[3];
      out[3] = in[0];
    }
  }
  Upload(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // glTexImage2D has copied the pixels by now, so the buffer can go.
  delete[] rgba;
  // Counts the expanded RGBA bytes, not the source: a 24-bit picture of 64 x 64 gives 16384.
  mSize = static_cast<uint32_t>(count * 4);
  return 0;
}

int GLTexture::Load(void* pixels, unsigned int width, unsigned int height, unsigned int, const char* name,
                    unsigned int format, unsigned int paletteKind) {
  if (width == 0 || height == 0) return -3;
  mName = name != nullptr ? name : "";
  mWidth = width;
  mHeight = height;
  // Both helpers read mWidth and mHeight, so these are set first. The format code is checked in
  // the helpers, each against its own table.
  return paletteKind != 0 ? LoadPallettePixelData(pixels, format, paletteKind) : LoadRawPixelData(pixels, format);
}

int GLTexture::LoadRawPixelData(void* pixels, unsigned int format) {
  if (format < 1 || format > 5) return -3;
  const RawFormat& raw = kRawFormats[format - 1];
  Upload(raw.format, raw.format, raw.type, pixels);
  mSize = static_cast<uint32_t>(static_cast<size_t>(mWidth) * mHeight * raw.bytesPerPixel);
  return 0;
}

int GLTexture::LoadPallettePixelData(void* data, unsigned int format, unsigned int paletteKind) {
  // The palette table has four rows, so code 5, which the raw upload accepts, is refused here.
  if (format < 1 || format > 4) return -1;
  // The ".udi" readers pass the palette kind through unchecked; a kind
  // without a GL form is refused rather than guessed.
  if (paletteKind != 1 && paletteKind != 2) return -1;
  const PaletteFormat& palette = kPaletteFormats[format - 1];
  const size_t pixels = static_cast<size_t>(mWidth) * mHeight;
  // The palette and the indices form one block. A 64 x 64 picture in format 3 takes 4096 / 2 + 16
  // * 2 = 2080 bytes with 4-bit indices and 4096 + 256 * 2 = 4608 with 8-bit ones.
  const size_t size = paletteKind == 1 ? pixels / 2 + 16 * palette.entryBytes : pixels + 256 * palette.entryBytes;
  UploadCompressed(paletteKind == 1 ? palette.palette4 : palette.palette8, static_cast<unsigned>(size), data);
  mSize = static_cast<uint32_t>(size);
  return 0;
}

unsigned int GLTexture::Release() {
  // Without a texture the count is left untouched. With one, reaching 0 deletes the GL texture but
  // not this object, and a count already at 0 deletes it without being lowered further.
  if (mTexID != 0) {
    if (mRefCount > 0) --mRefCount;
    if (mRefCount == 0) DeleteGLTexture();
  }
  return mRefCount;
}

void GLTexture::Clear() { DeleteGLTexture(); }

unsigned int GLTexture::GenerateAndBind() {
  glEnable(GL_TEXTURE_2D);
  GLuint name = 0;
  glGenTextures(1, &name);
  // Tries once more when no name came back, since binding name 0 would select GL's default
  // texture.
  if (name == 0) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  return name;
}

void GLTexture::Upload(unsigned int internalFormat, unsigned int format, unsigned int type, const void* pixels) {
  mTexID = GenerateAndBind();
  // Rows of 2-byte texels need not be 4-byte aligned.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The texture must already be bound, as GL uploads into the current binding.
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), static_cast<GLsizei>(mWidth),
               static_cast<GLsizei>(mHeight), 0, format, type, pixels);
  SetNearestClamped();
}

void GLTexture::UploadCompressed(unsigned int format, unsigned int imageSize, const void* data) {
  mTexID = GenerateAndBind();
  glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), 0,
                         static_cast<GLsizei>(imageSize), data);
  SetNearestClamped();
}

void GLTexture::DeleteGLTexture() {
  if (mTexID == 0) return;
  GLuint name = mTexID;
  glDeleteTextures(1, &name);
  // Zeroing the id makes a second call, such as the destructor's after Clear, do nothing. Width,
  // height and size keep their last values.
  mTexID = 0;
  mName.clear();
}
