/*
 * Turns an image file or a block of pixels into a GL texture, and can drop the GL object and
 * rebuild it from the file at the next use. A file load tries the image cache first, then decodes;
 * both ways end in Upload, which creates or adopts the GL name and charges its size to the shared
 * video memory total. GetID is the lazy entry point: it reloads an evicted texture and stamps the
 * time of use that FreeIfUnused compares. Room has to be asked of the manager with Require before
 * each Upload, and DeleteGLObject takes back exactly what Upload charged. DecodeAhead prepares the
 * cache entry and the GL texture before any object needs them.
 */
#include "RenderSystem/GLTexture.h"

#include "RenderSystem/GLPort.h"

#include <GLES/gl.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/sys.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageCache.h"
#include "RenderSystem/ImageData.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/UDImage.h"
#include "TitleFile.h"

// Counts living objects, resident or not: Construct raises it and the destructor lowers it.
int GLTexture::m_TotalTextureCount = 0;
TextureID GLTexture::sNextID = 1;

namespace {

const int kOk = 0;
const int kBadArgument = static_cast<int>(0x80070057u);
const int kOutOfVideoMemory = static_cast<int>(0x8007000eu);
const int kFailed = static_cast<int>(0x80004005u);
// Queued loads refuse larger images; they load at their first use instead.
const unsigned kMaxQueuedSide = 512;
const unsigned kTraceCategoryTexture = 2;
const unsigned kPaletteEntries16 = 16;
const unsigned kPaletteEntries256 = 256;

struct GLPixelFormat {
  GLenum format;  // also the internal format
  GLenum type;
  unsigned bytes;
};

// Indexed by pixel format code; 0 has no entry (it takes the RGB upload).
const GLPixelFormat kGLPixelFormats[UDImage::kPixelFormatCount] = {
    {0, 0, 0},
    {GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
    {GL_RGB, GL_UNSIGNED_BYTE, 3},
    {GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},
};

void CountTextureSwap() { RH_AddPerformanceStat(kRenderStatTextureSwaps, 1); }

GLTextureManager& manager() { return gxGetTextureManager(); }

// RGBA texels of 24-bit RGB or 32-bit ARGB pixels; null without memory.
unsigned char* RgbaTexels(const unsigned char* in, std::size_t texels, unsigned bitsPerPixel) {
  // The caller owns the result and must free it with delete[] or hand it to the image cache.
  unsigned char* rgba = new (std::nothrow) unsigned char[texels * 4];
  if (!rgba) return nullptr;
  if (bitsPerPixel == 24) {
    for (std::size_t i = 0; i < texels; ++i, in += 3) {
      rgba[i * 4] = in[0];
      rgba[i * 4 + 1] = in[1];
      rgba[i * 4 + 2] = in[2];
      rgba[i * 4 + 3] = 255;
    }
  } else {
    for (std::size_t i = 0; i < texels; ++i, in += 4) {
      // Alpha comes first in the source and last in GL's order: bytes 80 10 20 30 become 10 20 30
      // 80.
      rgba[i * 4] = in[1];
      rgba[i * 4 + 1] = in[2];
      rgba[i * 4 + 2] = in[3];
      rgba[i * 4 + 3] = in[0];
    }
  }
  return rgba;
}

}  // namespace

void GLTexture::Construct(bool keepAlphaMask) {
  mID = sNextID++;
  mLastUse = sys::getGlobalTimeMS();
  mFlags = keepAlphaMask ? kKeepAlphaMask : 0;
  // The filter and wrap settings are taken from the manager's default at construction and reach GL
  // only in Upload, so a later change of the default leaves this object as it was.
  mParam = manager().GetDefaultParam();
  ++m_TotalTextureCount;
}

GLTexture::GLTexture() { Construct(false); }
GLTexture::GLTexture(bool keepAlphaMask) { Construct(keepAlphaMask); }
GLTexture::GLTexture(const char* file) {
  Construct(false);
  // The result is dropped, so a failed load shows only in the texture not being resident.
  Load(file);
}

GLTexture::~GLTexture() {
  Clear();
  --m_TotalTextureCount;
}

unsigned GLTexture::GetID() {
  // A refused file is not tried again on each use. Other failures, such as a lack of video memory,
  // leave the flag unset, so the next call tries once more.
  if (!IsResident() && !mFilePath.empty() && !IsRefused()) {
    const std::string oldTexName = m_sName;
    const std::string file = mFilePath;  // Load may not alter the path it reads
    Load(file.c_str());
    if (m_sName != oldTexName) {
      trace(__FILE__, __LINE__, false, false, false, "[GLTexture] m_sName != oldTexName");
      // BeginUpload sets m_sName to the file path while loading, so a name given by other means
      // has to be put back after a reload.
      m_sName = oldTexName;
    }
  }
  // Stamped even when nothing was loaded. An evicted texture whose reload fails returns 0, the
  // value DeleteGLObject left in mGLName.
  mLastUse = sys::getGlobalTimeMS();
  return mGLName;
}

unsigned GLTexture::Prefetch() const { return const_cast<GLTexture*>(this)->GetID(); }

unsigned GLTexture::GetAlphaMaskValue(unsigned x, unsigned y) const {
  // Has to come before the checks below, since the load is what fills in the size and the mask.
  Prefetch();
  // Hit tests pass touch coordinates: outside the texture nothing is hit.
  if (!mAlphaMask || x >= mWidth || y >= mHeight) return 0;
  // The mask is one run of bits, highest bit first, with no padding at row ends. At width 10,
  // point (3, 2) is bit 23: byte 2, shifted by 0, the lowest bit of that byte.
  const std::size_t bit = x + std::size_t(mWidth) * y;
  // The mask's length came with the image and need not cover width times height, so points beyond
  // its end read as not hit.
  if (bit / 8 >= mMaskSize) return 0;
  return (mAlphaMask[bit / 8] >> (7 - bit % 8)) & 1u;
}

int GLTexture::Swap(GLTexture* other) {
  if (!other || other == this) return 1;
  // Exchanges the picture and all that goes with it, including the path it reloads from and the
  // charged size, so each object can still evict and release what it now holds. The id, m_sName
  // and the reference count stay with their objects.
  std::swap(mGLName, other->mGLName);
  std::swap(mWidth, other->mWidth);
  std::swap(mHeight, other->mHeight);
  std::swap(mInvWidth, other->mInvWidth);
  std::swap(mInvHeight, other->mInvHeight);
  std::swap(mFlags, other->mFlags);
  std::swap(mAlphaMask, other->mAlphaMask);
  std::swap(mMaskSize, other->mMaskSize);
  std::swap(mVideoSize, other->mVideoSize);
  std::swap(mParam, other->mParam);
  std::swap(mLastUse, other->mLastUse);
  std::swap(mFilePath, other->mFilePath);
  return 1;
}

void GLTexture::DeleteGLObject() {
  if (!IsResident()) return;
  const GLuint name = mGLName;
  // Through the GL shadow: the name may be handed out again.
  GLPort::tglDeleteTextures(1, &name);
  // Subtracts the size charged at upload, not one worked out from width and height, because a
  // paletted picture is charged less than its expanded texels.
  GLTextureManager::s_uiTotalTextualSizeInMem -= mVideoSize;
  manager().StatiTextureVramSize(TraceName(), static_cast<int>(mVideoSize), 0);
  mGLName = 0;
  mVideoSize = 0;
  mFlags &= ~kNameGenerated;
}

void GLTexture::FreeIfUnused(bool force) {
  // A texture made from memory has no path to reload from, so it is never evicted, not even by
  // force.
  if (!IsResident() || mFilePath.empty()) return;
  const unsigned now = sys::getGlobalTimeMS();
  // Without force, a texture stamped with the current time value counts as in use and is kept.
  if (!force && mLastUse == now) return;
  // Only the GL object goes. Width, height and alpha mask remain, so layout can go on using the
  // size while the picture is out.
  DeleteGLObject();
  mLastUse = now;
}

int GLTexture::Release() {
  // Lowered whether resident or not, so that a queued or evicted texture is
  // destroyed with its last holder instead of staying until Clear().
  if (mRefCount > 0) --mRefCount;
  // At zero the GL object and the mask are freed but not the object itself; the returned count
  // tells the caller when the last holder has gone.
  if (mRefCount == 0 && IsResident()) {
    DeleteGLObject();
    delete[] mAlphaMask;
    mAlphaMask = nullptr;
    mMaskSize = 0;
  }
  return mRefCount;
}

void GLTexture::Clear() {
  DeleteGLObject();
  delete[] mAlphaMask;
  mAlphaMask = nullptr;
  mMaskSize = 0;
  mWidth = mHeight = 0;
  mInvWidth = mInvHeight = 0.0f;
  // Every flag but the choice to keep a mask is cleared, the refusal too, so a cleared texture may
  // try its file again.
  mFlags &= kKeepAlphaMask;
}

int GLTexture::Load() {
  if (IsResident()) return kOk;
  // This is the queued load: it passes true and so obeys the side limit. Load(file), which GetID
  // uses, passes false and takes larger pictures.
  return LoadImageFile(mFilePath.c_str(), true);
}

int GLTexture::Load(const char* file) {
  if (IsResident()) return kOk;
  return LoadImageFile(file, false);
}

std::string GLTexture::SizeRefusal(unsigned width, unsigned height, unsigned pixelFormat) {
  // Code 0 is uploaded as RGBA whatever its source depth, so it counts 4 bytes a texel, as does
  // any code outside the table.
  const unsigned texel =
      pixelFormat > 0 && pixelFormat < UDImage::kPixelFormatCount ? kGLPixelFormats[pixelFormat].bytes : 4;
  // Computed in 64 bits, since a large width times height times 4 can pass 32 bits and wrap to a
  // small number that would seem to fit.
  const unsigned long long bytes = 1ull * width * height * texel;
  if (bytes <= GLTextureManager::s_MaxVRamSize) return std::string();
  // In MiB to a tenth, rounded up: a picture just over the budget does not read as fitting it.
  const auto mib = [](unsigned long long n) {
    // Adding one less than a MiB before the shift rounds up. 3000 x 3000 at 4 bytes is 36000000
    // bytes, or 34.33 MiB: tenths becomes 344 and the text reads 34.4.
    const unsigned long long tenths = (n * 10 + (1u << 20) - 1) >> 20;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : std::string());
  };
  return std::to_string(width) + " x " + std::to_string(height) + " pixels take " + mib(bytes) +
         " MiB as a texture, more than the " + mib(GLTextureManager::s_MaxVRamSize) +
         " MiB the device holds for all its pictures";
}

int GLTexture::LoadImageFile(const char* file, bool limitSize) {
  if (!file || !*file) return kFailed;
  ImgCacheGuard caching;
  Imgc_Cache(file);
  // Any result but success falls through to decoding, including a new, still empty entry and an
  // entry without the mask this texture needs.
  if (LoadFromCache(file) == kOk) return kOk;
  // A picture that is there but does not load is the title's fault: its
  // author hears why, once.
  ImageData image;
  if (!image.Load(file)) {
    TitleFile::Report(file, ImageFileRefusal(file));
    mFlags |= kRefused;
    return kFailed;
  }
  const std::string tooLarge = SizeRefusal(image.Width(), image.Height(), image.PixelFormat());
  if (!tooLarge.empty()) {
    TitleFile::Report(file, tooLarge);
    mFlags |= kRefused;
    return kFailed;
  }
  // Not a refusal: the picture loads at its first use.
  if (limitSize && (image.Width() > kMaxQueuedSide || image.Height() > kMaxQueuedSide)) {
    TraceCategoryGuard category(kTraceCategoryTexture);
    trace(__FILE__, __LINE__, false, false, false,
          "[GLTexture] texture %s is larger than %d a side: it loads at its first use", file,
          static_cast<int>(kMaxQueuedSide));
    return kFailed;
  }
  // A format code or a palette selects the overload that keeps the texel layout; plain 24- and
  // 32-bit pixels go to the one that converts to RGBA.
  if (image.PixelFormat() != 0 || image.PaletteMode() != 0) {
    return Load(image.Pixels(), image.Width(), image.Height(), image.BitsPerPixel(), file, image.PixelFormat(),
                image.PaletteMode(), image.AlphaMask(), image.MaskSize());
  }
  if (image.BitsPerPixel() != 24 && image.BitsPerPixel() != 32) return kFailed;
  return Load(image.Pixels(), image.Width(), image.Height(), image.BitsPerPixel(), file, image.AlphaMask(),
              image.MaskSize());
}

void GLTexture::BeginUpload(unsigned width, unsigned height, const char* name, const unsigned char* mask,
                            unsigned maskSize) {
  mWidth = width;
  mHeight = height;
  // Width and height must not be 0 here; both Load overloads refuse that before calling.
  mInvWidth = 1.0f / width;
  mInvHeight = 1.0f / height;
  m_sName = name ? name : "";
  // A mask held from before an eviction is kept rather than replaced. The new one is copied, so
  // the caller's buffer may go after the load. Without memory the texture loads with no mask, and
  // hit tests then return 0.
  if ((mFlags & kKeepAlphaMask) && !mAlphaMask && mask && maskSize > 0) {
    mAlphaMask = new (std::nothrow) unsigned char[maskSize];
    if (mAlphaMask) {
      std::memcpy(mAlphaMask, mask, maskSize);
      mMaskSize = maskSize;
    }
  }
}

namespace {

// Whether every one of `count` texels is fully opaque.
bool Opaque(unsigned format, unsigned type, const void* texels, std::size_t count) {
  // These formats have no alpha channel, so no texel needs to be read. Luminance with alpha falls
  // to the next line and is reported as not opaque without a look at its texels.
  if (format == GL_RGB || format == GL_LUMINANCE) return true;
  if (format != GL_RGBA || !texels) return false;
  if (type == GL_UNSIGNED_BYTE) {
    const unsigned char* p = static_cast<const unsigned char*>(texels);
    for (std::size_t i = 0; i < count; ++i)
      if (p[i * 4 + 3] != 255) return false;
    return true;
  }
  // Alpha sits in the lowest bits of both 16-bit layouts: four bits in 4444, one in 5551. A 4444
  // texel ending in E fails against mask F, so it is not opaque.
  const unsigned mask = type == GL_UNSIGNED_SHORT_4_4_4_4 ? 0xFu : type == GL_UNSIGNED_SHORT_5_5_5_1 ? 1u : 0u;
  if (mask == 0) return false;
  const unsigned char* p = static_cast<const unsigned char*>(texels);
  for (std::size_t i = 0; i < count; ++i) {
    uint16_t texel;
    // Copied out because the texels come as plain bytes, with no promise of 16-bit alignment.
    std::memcpy(&texel, p + i * 2, 2);
    if ((texel & mask) != mask) return false;
  }
  return true;
}

}  // namespace

void GLTexture::Upload(unsigned internalFormat, unsigned format, unsigned type, const void* texels, unsigned videoSize,
                       unsigned ahead) {
  glEnable(GL_TEXTURE_2D);
  // A nonzero `ahead` is a texture whose texels are already in GL, so only its name is adopted and
  // the copy below is skipped. The texels are still needed for the opacity check.
  GLuint name = ahead;
  if (!ahead) glGenTextures(1, &name);
  mGLName = name;
  mFlags |= kNameGenerated;
  CountTextureSwap();
  glBindTexture(GL_TEXTURE_2D, name);
  // The bind above goes straight to GL, so the shadow must learn of it, or a later tglBindTexture
  // could be skipped wrongly.
  GLPort::tglTextureBound(name);
  if (!ahead) {
    // Rows of 1- and 3-byte texels are not padded to 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), static_cast<GLsizei>(mWidth),
                 static_cast<GLsizei>(mHeight), 0, format, type, texels);
  }
  FrameRecord::TextureGiven(name, Opaque(format, type, texels, std::size_t(mWidth) * mHeight));
  mVideoSize = videoSize;
  GLTextureManager::s_uiTotalTextualSizeInMem += videoSize;
  manager().StatiTextureVramSize(TraceName(), static_cast<int>(videoSize), 1);
  // These calls act on the bound texture, so they must follow the bind. They also run for an
  // adopted name, which has no filter or wrap from this object yet.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(mParam.filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(mParam.filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(mParam.wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(mParam.wrap));
  mLastUse = sys::getGlobalTimeMS();
}

int GLTexture::Load(void* pixels, unsigned width, unsigned height, unsigned bitsPerPixel, const char* name,
                    unsigned char* mask, unsigned maskSize) {
  if (!pixels || width == 0 || height == 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return kBadArgument;
  if (width > kMaxImageSide || height > kMaxImageSide) return kBadArgument;
  if (IsResident()) return kOk;
  BeginUpload(width, height, name, mask, maskSize);
  const std::size_t texels = std::size_t(width) * height;
  // The charge is for the RGBA upload, not the source: a 10 x 10 picture costs 400 bytes at either
  // depth.
  const unsigned bytes = static_cast<unsigned>(texels * 4);
  unsigned char* rgba = RgbaTexels(static_cast<const unsigned char*>(pixels), texels, bitsPerPixel);
  if (!rgba) return kFailed;
  // Asked after the conversion and before the upload, so a refusal leaves only the converted
  // buffer to free.
  if (!manager().Require(bytes)) {
    delete[] rgba;
    return kOutOfVideoMemory;
  }
  Upload(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, rgba, bytes);
  int isNew = 0;
  ImgCacheItem* item = Imgc_GetCurrent(&isNew);
  // A new cache entry takes over the converted buffer, which is why only the other branch frees
  // it.
  if (item && isNew) {
    const bool keepMask = mFlags & kKeepAlphaMask;
    item->Fill(GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba, bytes, keepMask ? mAlphaMask : nullptr,
               keepMask ? mMaskSize : 0);
  } else {
    delete[] rgba;
  }
  return kOk;
}

int GLTexture::Load(void* pixels, unsigned width, unsigned height, unsigned bitsPerPixel, const char* name,
                    unsigned format, unsigned paletteMode, unsigned char* mask, unsigned maskSize) {
  if (!pixels || width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return kBadArgument;
  if (IsResident()) return kOk;
  // Depth and palette mode must fit the format, or the upload would read past the pixels.
  if (UDImage::TexelDataSize(width, height, format, bitsPerPixel, paletteMode) == 0) return kBadArgument;
  BeginUpload(width, height, name, mask, maskSize);
  if (paletteMode == UDImage::kPaletteNone) return LoadRawPixelData(pixels, format, mask, maskSize);
  return LoadPallettePixelData(pixels, format, paletteMode, mask, maskSize);
}

int GLTexture::LoadRawPixelData(void* pixels, unsigned format, unsigned char*, unsigned) {
  if (!pixels || format < 1 || format >= UDImage::kPixelFormatCount || mWidth == 0 || mHeight == 0) return kBadArgument;
  const GLPixelFormat& gl = kGLPixelFormats[format];
  const unsigned bytes = static_cast<unsigned>(std::size_t(mWidth) * mHeight * gl.bytes);
  if (!manager().Require(bytes)) return kOutOfVideoMemory;
  Upload(gl.format, gl.format, gl.type, pixels, bytes);
  int isNew = 0;
  ImgCacheItem* item = Imgc_GetCurrent(&isNew);
  if (item && isNew) {
    // The pixels belong to the caller, so the cache gets its own copy. If there is no memory for
    // it the load still succeeds and the entry is simply left unfilled.
    unsigned char* copy = new (std::nothrow) unsigned char[bytes];
    if (copy) {
      std::memcpy(copy, pixels, bytes);
      const bool keepMask = mFlags & kKeepAlphaMask;
      item->Fill(gl.format, mWidth, mHeight, gl.format, gl.type, copy, bytes, keepMask ? mAlphaMask : nullptr,
                 keepMask ? mMaskSize : 0);
    }
  }
  return kOk;
}

int GLTexture::LoadPallettePixelData(void* data, unsigned format, unsigned paletteMode, unsigned char*, unsigned) {
  // Codes 6 and 7 are not accepted with a palette, unlike in the raw path.
  if (!data || format < 1 || format > 5 || mWidth == 0 || mHeight == 0) return kBadArgument;
  if (paletteMode != UDImage::kPalette16 && paletteMode != UDImage::kPalette256) return kBadArgument;
  const GLPixelFormat& gl = kGLPixelFormats[format];
  const unsigned entries = paletteMode == UDImage::kPalette16 ? kPaletteEntries16 : kPaletteEntries256;
  const unsigned char* palette = static_cast<const unsigned char*>(data);
  // The data is the palette followed directly by the indices: 16 entries of 2 bytes put the first
  // index at byte 32.
  const unsigned char* indices = palette + entries * gl.bytes;
  const std::size_t texels = std::size_t(mWidth) * mHeight;
  const unsigned expandedSize = static_cast<unsigned>(texels * gl.bytes);
  unsigned char* expanded = new (std::nothrow) unsigned char[expandedSize];
  if (!expanded) return kFailed;
  for (std::size_t i = 0; i < texels; ++i) {
    // With 16 colours a byte holds two texels, the left one in the high half: A3 gives entry 10,
    // then entry 3.
    const unsigned index =
        paletteMode == UDImage::kPalette16 ? (i % 2 == 0 ? indices[i / 2] >> 4 : indices[i / 2] & 0xF) : indices[i];
    std::memcpy(expanded + i * gl.bytes, palette + index * gl.bytes, gl.bytes);
  }
  // The budget is charged the paletted size, as the device's driver keeps it.
  const unsigned videoSize =
      static_cast<unsigned>((paletteMode == UDImage::kPalette16 ? texels / 2 : texels) + entries * gl.bytes);
  if (!manager().Require(videoSize)) {
    delete[] expanded;
    return kOutOfVideoMemory;
  }
  Upload(gl.format, gl.format, gl.type, expanded, videoSize);
  int isNew = 0;
  ImgCacheItem* item = Imgc_GetCurrent(&isNew);
  if (item && isNew) {
    const bool keepMask = mFlags & kKeepAlphaMask;
    // The entry records the expanded size, since it holds the expanded texels and not the indices.
    item->Fill(gl.format, mWidth, mHeight, gl.format, gl.type, expanded, expandedSize, keepMask ? mAlphaMask : nullptr,
               keepMask ? mMaskSize : 0);
  } else {
    delete[] expanded;
  }
  return kOk;
}

int GLTexture::LoadFromCache(const char* file) {
  if (IsResident()) return kOk;
  int isNew = 0;
  ImgCacheItem* item = Imgc_GetCurrent(&isNew);
  if (!item || isNew || !item->IsFilled()) return kFailed;
  const bool keepMask = mFlags & kKeepAlphaMask;
  // The entry may have been filled by a texture that kept no mask. Failing here makes
  // LoadImageFile decode the file again and obtain one.
  if (keepMask && (!item->mask || item->maskSize == 0)) return kFailed;
  mWidth = item->width;
  mHeight = item->height;
  mInvWidth = 1.0f / mWidth;
  mInvHeight = 1.0f / mHeight;
  if (keepMask && !mAlphaMask) {
    mAlphaMask = new (std::nothrow) unsigned char[item->maskSize];
    if (!mAlphaMask) return kFailed;
    std::memcpy(mAlphaMask, item->mask, item->maskSize);
    mMaskSize = item->maskSize;
  }
  if (!manager().Require(item->size)) return kOutOfVideoMemory;
  // Items are always filled from level 0 without border, as Upload makes them.
  const GLTextureManager::UploadedAhead shape{0, item->internalFormat, mWidth, mHeight, item->format, item->type};
  // When no prepared texture is handed over, 0 makes Upload create one from the cached texels.
  Upload(item->internalFormat, item->format, item->type, item->texels, item->size,
         file ? manager().TakeUploadedAhead(file, shape) : 0);
  return kOk;
}

bool GLTexture::DecodeAhead(const char* file) {
  // Works on the cache and GL alone, with no texture object involved. False means that nothing was
  // prepared for adoption, and the picture's own load does the work.
  if (!file || !*file || !Imgc_Wants(file)) return false;
  ImageData image;
  if (!image.Load(file)) return false;
  const unsigned width = image.Width(), height = image.Height();
  // What a queued load refuses is left to its load, and to its line; a
  // paletted picture too, whose first load charges the budget its paletted size.
  if (width == 0 || height == 0 || width > kMaxQueuedSide || height > kMaxQueuedSide || image.PaletteMode() != 0)
    return false;
  const std::size_t texels = std::size_t(width) * height;
  const unsigned format = image.PixelFormat(), depth = image.BitsPerPixel();
  unsigned char* kept = nullptr;
  unsigned glFormat = GL_RGBA, type = GL_UNSIGNED_BYTE, size = 0;
  // Code 0 is expanded to RGBA exactly as in Load, so the cached texels and the GL texture have
  // the form a normal load would give them.
  if (format == 0) {
    if (depth != 24 && depth != 32) return false;
    kept = RgbaTexels(image.Pixels(), texels, depth);
    size = static_cast<unsigned>(texels * 4);
  } else {
    if (format >= UDImage::kPixelFormatCount || UDImage::TexelDataSize(width, height, format, depth, 0) == 0)
      return false;
    const GLPixelFormat& gl = kGLPixelFormats[format];
    glFormat = gl.format;
    type = gl.type;
    size = static_cast<unsigned>(texels * gl.bytes);
    // The decoded pixels are the texels as they stand: kept, not copied.
    if (size == image.TotalBytes()) {
      // After this the buffer no longer belongs to `image`, so its destructor does not free what
      // the cache is about to keep.
      kept = image.ReleasePixels();
    } else {
      kept = new (std::nothrow) unsigned char[size];
      if (kept) std::memcpy(kept, image.Pixels(), size);
    }
  }
  if (!kept) return false;
  if (!Imgc_Keep(file, glFormat, static_cast<int>(width), static_cast<int>(height), glFormat, type, kept, size,
                 image.AlphaMask(), image.MaskSize()))
    return false;
  // The copy into GL is most of a picture's first load once it is decoded:
  // made here, in a frame before the scene opens, the load only adopts it.
  // Its filter and wrap are the load's, set then.
  glEnable(GL_TEXTURE_2D);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  GLPort::tglTextureBound(name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), static_cast<GLsizei>(width),
               static_cast<GLsizei>(height), 0, glFormat, type, kept);
  // Reported as not opaque for now; Upload checks the texels and reports again when a load adopts
  // the name.
  FrameRecord::TextureGiven(name, false);
  // The shape is stored with the name so that it can be matched against the one LoadFromCache asks
  // for. The video memory total is not raised here but in Upload, on adoption.
  manager().KeepUploadedAhead(file, GLTextureManager::UploadedAhead{name, glFormat, width, height, glFormat, type});
  return true;
}
