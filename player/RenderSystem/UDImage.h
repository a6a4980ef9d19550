#pragma once
#include <cstddef>

#include "RenderSystem/BMPData.h"

// The UDI texture container: a 36-byte header, an optional 1-bit alpha mask
// block (version 2), then the texels raw or as one zlib stream, in one of
// eight pixel formats, optionally paletted with 16 or 256 entries.
namespace UDImage {

extern const char HEADER_TAG[4];  // "UDI" and a 0 byte

struct PixelFormatName {
  const char* name;
  const char* description;
};
// Indexed by pixel format code.
extern const PixelFormatName PreDefinePixelFormatTable[8];

const std::size_t kUdiHeaderSize = 36;
const std::size_t kUdiMaskBlockHeaderSize = 8;  // mask size, one unread word
const unsigned kUdiMaskVersion = 2;
const unsigned kUdiPlainVersion = 1;
const unsigned kUdiCompressionRaw = 0;
const unsigned kUdiCompressionZlib = 1;
const unsigned kPixelFormatCount = 8;
const unsigned kPaletteNone = 0;
const unsigned kPalette16 = 1;
const unsigned kPalette256 = 2;

// Bytes of one texel (or palette entry) of a pixel format; format 0 by its
// depth. 0 for an unknown code or a depth the format cannot have.
unsigned TexelBytes(unsigned format, unsigned bitsPerPixel);
// The texel bytes the image needs (palette first when paletted), or 0 when
// the combination of size, format, depth and palette mode is not valid.
std::size_t TexelDataSize(unsigned width, unsigned height, unsigned format, unsigned bitsPerPixel,
                          unsigned paletteMode);
// Bytes of a 1-bit mask of width x height texels.
std::size_t AlphaMaskSize(unsigned width, unsigned height);

// One texel (or palette entry) of a pixel format from and to R, G, B, A bytes,
// for authoring and checks. 16-bit formats are words in the host's order, as
// GL reads them; luminance is taken from red and given back in R, G and B.
void PackTexel(unsigned format, unsigned bitsPerPixel, const unsigned char rgba[4], unsigned char* out);
void UnpackTexel(unsigned format, unsigned bitsPerPixel, const unsigned char* in, unsigned char rgba[4]);

// Writes the record as a UDI file, replacing the target atomically: version
// 2 with the record's mask when it has one, the texels raw or zlib. 0, or a
// decoder code: -6 an image the format cannot hold, -3 not created, -2 not written.
int SaveUDIFile(const char* file, const BMPData& image, bool compress);

}  // namespace UDImage

// 0, or -2 for any failure.
int LoadUDIFile(const char* file, BMPData* out);
int LoadUDIFromMemory(const void* data, std::size_t size, BMPData* out);
