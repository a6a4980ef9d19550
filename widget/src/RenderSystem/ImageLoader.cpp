/*
 * Reads BMP, TGA and UDI pictures into BMPData records and writes records back as BMP or TGA. BMP
 * reading has two stages: LoadBMPFromMemory checks the headers and copies the rows, unpadded and
 * in file order, into a BMPFile, then a converter reorders channels and rows into the record. TGA
 * reading does both in one function, while UDI pixels are copied in their own format. The loaders
 * return kImage codes, whereas the converters, the flip and the writers return 1 or 0. A record
 * owns its pixels as a new[] array, which a successful load replaces.
 */
#include "RenderSystem/ImageLoader.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "Base/File.h"
#include "RenderSystem/ImageBytes.h"
#include "RenderSystem/UDImage.h"

namespace {

const std::size_t kBmpFileHeaderSize = 14;
const std::size_t kBmpInfoHeaderSize = 40;
const std::size_t kBmpHeadersSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;  // 54
const unsigned kBmpPaletteEntries = 256;
const unsigned kBmpPaletteEntrySize = 4;
const unsigned kBmpCompressionNone = 0;
const unsigned kBmpCompressionBitfields = 3;
// Channel masks of a 32-bit bitfields file laid out B, G, R, A.
const unsigned kBmpRedMask = 0x00FF0000u;
const unsigned kBmpGreenMask = 0x0000FF00u;
const unsigned kBmpBlueMask = 0x000000FFu;

const std::size_t kTgaHeaderSize = 18;
const std::size_t kTgaTemplateSize = 12;
// All twelve bytes must match, so a file with an ID field or a colour map is refused. That is why
// the pixels can be taken to start right after the 18-byte header.
const unsigned char kTgaRawTrueColour[kTgaTemplateSize] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char kTgaRleTrueColour[kTgaTemplateSize] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char kTgaTopLeftOrigin = 0x20;
// Set in a packet's first byte when one pixel is repeated; the low seven bits hold the pixel count
// minus one.
const unsigned char kTgaRunPacket = 0x80;
const unsigned char kTgaDescriptor32 = 0x28;  // top-left origin, 8 alpha bits

using ImageBytes::PutU16;
using ImageBytes::PutU32;
using ImageBytes::ReadU16;
using ImageBytes::ReadU32;

// Runs before sizes are multiplied or memory is requested, so that the products are formed from
// bounded, nonzero sides only.
bool SideOk(unsigned width, unsigned height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Files store B, G, R(, A) where the record holds R, G, B (or A, R, G, B).
void ReversePixel(const unsigned char* in, std::size_t bytes, unsigned char* out) {
  // B, G, R, A bytes 10 20 30 255 become 255 30 20 10. The two ranges must not overlap, since an
  // early write would destroy a byte still to be read.
  for (std::size_t i = 0; i < bytes; ++i) out[i] = in[bytes - 1 - i];
}

// -3 when the file does not open, -2 when it cannot be read or is empty.
int ReadWholeFile(const char* file, File::FBuffer* buffer) {
  // After kImageOk the caller has to give the buffer back through File::releaseFileBuf.
  if (!file || !*file) return kImageCannotOpen;
  File in;
  if (!in.open(file, "rb")) return kImageCannotOpen;
  if (!in.readFile2Buf(buffer)) return kImageBadData;
  return kImageOk;
}

void SwapRows(unsigned char* pixels, std::size_t rowBytes, unsigned rows) {
  // With 0 rows, rows - 1 would wrap to a huge index. For 5 rows the loop swaps 0 with 4 and 1
  // with 3, and row 2 stays.
  if (rows < 2) return;
  for (unsigned top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    unsigned char* a = pixels + top * rowBytes;
    unsigned char* b = pixels + bottom * rowBytes;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const unsigned char t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
  }
}

// Replaces the record's pixels by an uninitialised buffer of the given shape.
int StartRecord(BMPData* out, unsigned width, unsigned height, unsigned bits) {
  // Allocated before the old pixels are deleted, so running out of memory leaves the record as it
  // was.
  unsigned char* pixels = new (std::nothrow) unsigned char[std::size_t(width) * height * (bits / 8)];
  if (!pixels) return kImageNoMemory;
  delete[] out->pixels;
  out->pixels = pixels;
  out->width = width;
  out->height = height;
  out->bitsPerPixel = bits;
  out->paletteKind = 0;
  out->pixelFormat = 0;
  return kImageOk;
}

int WriteFile(const char* file, const unsigned char* header, std::size_t headerSize, const unsigned char* body,
              std::size_t bodySize) {
  if (!file || !*file) return 0;
  File out;
  if (!out.open(file, "wb")) return 0;
  // A short write of either part counts as failure; the file is closed in both cases, and what was
  // written stays on disk.
  const bool written = out.write(header, 1, static_cast<unsigned>(headerSize)) == headerSize &&
                       (bodySize == 0 || out.write(body, 1, static_cast<unsigned>(bodySize)) == bodySize);
  out.close();
  return written ? 1 : 0;
}

}  // namespace

// The last dot decides, so "a.tga.bmp" is read as BMP. Only three letters are compared, without
// regard to case, which means a longer ending such as ".bmpx" also matches. The type of `out`
// selects the LoadBMPFile overload that fills a BMPData.
int LoadImageFromFile(const char* file, BMPData* out) {
  if (!out || !file || !*file) return kImageBadArgument;
  const char* dot = std::strrchr(file, '.');
  if (!dot || std::strlen(dot) < 4) return kImageNotBmp;
  const char* ext = dot + 1;
  if (strncasecmp(ext, "bmp", 3) == 0) return LoadBMPFile(file, out);
  if (strncasecmp(ext, "tga", 3) == 0) return LoadTGAFile(file, out);
  if (strncasecmp(ext, "udi", 3) == 0) return LoadUDIFile(file, out);
  return kImageUnsupported;
}

int LoadUDIFile(const char* file, BMPData* out) {
  if (!out) return kImageBadData;
  UDImage::UserDefineImage image;
  if (!image.Load(file)) return kImageBadData;
  // The reader has checked that its data covers this many bytes.
  const std::size_t bytes = UDImage::PictureDataSize(image.GetWidth(), image.GetHeight(), image.GetPixelFormat(),
                                                     image.GetBitsPerPixel(), image.GetPaletteKind());
  // The record needs its own new[] copy, because `image` is local and ends with this call. A
  // failed allocation is reported as kImageBadData here, unlike in the other readers.
  unsigned char* pixels = new (std::nothrow) unsigned char[bytes];
  if (!pixels) return kImageBadData;
  std::memcpy(pixels, image.GetData(), bytes);
  delete[] out->pixels;
  out->pixels = pixels;
  out->width = image.GetWidth();
  out->height = image.GetHeight();
  out->bitsPerPixel = image.GetBitsPerPixel();
  out->pixelFormat = image.GetPixelFormat();
  out->paletteKind = image.GetPaletteKind();
  return kImageOk;
}

int LoadTGAFile(const char* file, BMPData* out) {
  if (!out) return kImageBadArgument;
  File::FBuffer buffer;
  const int read = ReadWholeFile(file, &buffer);
  if (read != kImageOk) return read;
  // The decoder copies what it needs into the record, so the file buffer can be released whatever
  // the result.
  const int result = LoadTGAFromMemory(buffer.data, buffer.size, out);
  File::releaseFileBuf(&buffer);
  return result;
}

int LoadTGAFromMemory(const void* data, std::size_t size, BMPData* out) {
  if (!data || !out) return kImageBadArgument;
  if (size < kTgaHeaderSize) return kImageBadData;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  const bool raw = std::memcmp(bytes, kTgaRawTrueColour, kTgaTemplateSize) == 0;
  const bool rle = std::memcmp(bytes, kTgaRleTrueColour, kTgaTemplateSize) == 0;
  // Neither template: pixels it cannot read, so no picture.
  if (!raw && !rle) return kImageBadData;
  const unsigned width = ReadU16(bytes + 12);
  const unsigned height = ReadU16(bytes + 14);
  const unsigned depth = bytes[16];
  const unsigned char descriptor = bytes[17];
  if (!SideOk(width, height)) return kImageBadData;
  // Raw files may have 8, 16, 24 or 32 bits per pixel; run-length files only 24 or 32, since their
  // packets are always unpacked through ReversePixel.
  if (raw ? (depth == 0 || depth % 8 != 0 || depth > 32) : (depth != 24 && depth != 32)) return kImageBadData;
  const unsigned pixelBytes = depth / 8;
  const std::size_t pixelCount = std::size_t(width) * height;
  const unsigned char* in = bytes + kTgaHeaderSize;
  const unsigned char* end = bytes + size;
  // Checked before StartRecord, so a truncated raw file leaves the record's old picture alone. A
  // run-length file shows its true length only while it is unpacked, after the old pixels are
  // gone.
  if (raw && std::size_t(end - in) < pixelCount * pixelBytes) return kImageBadData;
  const int started = StartRecord(out, width, height, depth);
  if (started != kImageOk) return started;

  unsigned char* dst = out->pixels;
  if (raw) {
    // Depths of 8 and 16 bits have no byte-wide channels to reverse and keep the file's byte
    // order.
    if (depth == 24 || depth == 32) {
      for (std::size_t i = 0; i < pixelCount; ++i, in += pixelBytes, dst += pixelBytes)
        ReversePixel(in, pixelBytes, dst);
    } else {
      std::memcpy(dst, in, pixelCount * pixelBytes);
    }
  } else {
    std::size_t written = 0;
    while (written < pixelCount) {
      if (in >= end) break;
      const unsigned char header = *in++;
      const bool run = header & kTgaRunPacket;
      // Header 0x82 (130) is a run of 3 pixels, and 0x02 is 3 separate pixels. Both kinds reach
      // from 1 to 128, so each packet makes progress and the loop ends.
      const std::size_t count = run ? header - 127u : header + 1u;
      const std::size_t needed = run ? pixelBytes : count * pixelBytes;
      // Both limits are tested before a pixel is copied: the packet must fit in the rest of the
      // picture, and its bytes in the rest of the file.
      if (count > pixelCount - written || std::size_t(end - in) < needed) break;
      for (std::size_t i = 0; i < count; ++i, dst += pixelBytes) {
        ReversePixel(in, pixelBytes, dst);
        if (!run) in += pixelBytes;
      }
      // A run stores its pixel once, so the input moves on only after all the copies are made.
      if (run) in += pixelBytes;
      written += count;
    }
    // Packets beyond the picture, or data ending before it is full.
    if (written < pixelCount) {
      // The half-filled buffer is dropped and the pointer cleared, so the record is left without
      // pixels and cannot free them twice.
      delete[] out->pixels;
      out->pixels = nullptr;
      return kImageBadData;
    }
  }
  // Without the origin bit the file starts at the bottom row, while the record starts at the top.
  if (!(descriptor & kTgaTopLeftOrigin)) SwapRows(out->pixels, std::size_t(width) * pixelBytes, height);
  return kImageOk;
}

void UnloadBMPFile(BMPFile* file) {
  if (!file) return;
  delete[] file->pixels;
  file->pixels = nullptr;
  // A zero size together with the null pointer makes the converters refuse the file until it is
  // loaded again. The header fields and palette stay.
  file->pixelSize = 0;
}

int LoadBMPFile(const char* file, BMPFile* out) {
  if (!out) return kImageBadArgument;
  File::FBuffer buffer;
  const int read = ReadWholeFile(file, &buffer);
  if (read != kImageOk) return read;
  const int result = LoadBMPFromMemory(buffer.data, buffer.size, out);
  File::releaseFileBuf(&buffer);
  return result;
}

// Header fields are stored before they are checked, so after a failure they may describe the
// rejected file. The pixels and pixelSize are replaced only at the very end, once the new copy is
// complete.
int LoadBMPFromMemory(const void* data, std::size_t size, BMPFile* out) {
  if (!data || !out) return kImageBadArgument;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return kImageNotBmp;
  if (size < kBmpHeadersSize) return kImageBadData;
  out->bfType = static_cast<unsigned short>(ReadU16(bytes));
  out->bfSize = ReadU32(bytes + 2);
  out->bfOffBits = ReadU32(bytes + 10);
  const unsigned char* info = bytes + kBmpFileHeaderSize;
  out->biSize = ReadU32(info);
  out->biWidth = static_cast<int>(ReadU32(info + 4));
  out->biHeight = static_cast<int>(ReadU32(info + 8));
  out->biPlanes = static_cast<unsigned short>(ReadU16(info + 12));
  out->biBitCount = static_cast<unsigned short>(ReadU16(info + 14));
  out->biCompression = ReadU32(info + 16);
  out->biSizeImage = ReadU32(info + 20);
  out->biClrUsed = ReadU32(info + 32);

  const unsigned bits = out->biBitCount;
  // The upper limit also guarantees that headersEnd never exceeds `size`, which keeps the unsigned
  // subtractions further down from wrapping.
  if (out->biSize < kBmpInfoHeaderSize || out->biSize > size - kBmpFileHeaderSize) return kImageBadData;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return kImageBadData;
  // A negative height marks rows stored from the top. INT32_MIN is refused because its positive
  // counterpart does not fit in an int.
  if (out->biWidth <= 0 || out->biHeight == 0 || out->biHeight == INT32_MIN) return kImageBadData;
  const unsigned width = static_cast<unsigned>(out->biWidth);
  const unsigned rows = out->Rows();
  if (!SideOk(width, rows)) return kImageBadData;
  std::size_t headersEnd = kBmpFileHeaderSize + out->biSize;
  if (out->biCompression == kBmpCompressionBitfields) {
    // Only the usual B, G, R, A layout of 32-bit files; the masks follow a
    // 40-byte header or lie inside a larger one.
    if (bits != 32 || size < kBmpHeadersSize + 12) return kImageBadData;
    const unsigned char* masks = bytes + kBmpHeadersSize;
    if (ReadU32(masks) != kBmpRedMask || ReadU32(masks + 4) != kBmpGreenMask || ReadU32(masks + 8) != kBmpBlueMask)
      return kImageBadData;
    // Behind a 40-byte header the three masks take 12 extra bytes, moving the end of the headers
    // from 54 to 66. A larger header already counts them in biSize.
    if (out->biSize == kBmpInfoHeaderSize) headersEnd += 12;
  } else if (out->biCompression != kBmpCompressionNone) {
    return kImageBadData;
  }
  if (bits == 8) {
    // A count of 0 means the full 256 entries, and a larger count is cut to 256. With 16 entries
    // the palette takes 64 bytes.
    const unsigned entries =
        out->biClrUsed == 0 || out->biClrUsed > kBmpPaletteEntries ? kBmpPaletteEntries : out->biClrUsed;
    if (size - headersEnd < std::size_t(entries) * kBmpPaletteEntrySize) return kImageBadData;
    // Pixels may use an index beyond the stored entries; clearing the table makes those come out
    // black.
    std::memset(out->palette, 0, sizeof out->palette);
    const unsigned char* entry = bytes + headersEnd;
    for (unsigned i = 0; i < entries; ++i, entry += kBmpPaletteEntrySize) {
      out->palette[i * 4] = entry[2];
      out->palette[i * 4 + 1] = entry[1];
      out->palette[i * 4 + 2] = entry[0];
      out->palette[i * 4 + 3] = 4;
    }
    headersEnd += std::size_t(entries) * kBmpPaletteEntrySize;
  }
  // Pixels start at the file's own offset; an offset pointing into the
  // headers falls back to right after them.
  const std::size_t offset = out->bfOffBits >= headersEnd && out->bfOffBits <= size ? out->bfOffBits : headersEnd;
  // A 24-bit row of 3 pixels has 9 bytes and is padded to 12. Two such rows need 24 bytes padded;
  // with only 18 to 23 available they are read as unpadded.
  const std::size_t rowBytes = std::size_t(width) * (bits / 8);
  const std::size_t paddedRowBytes = (rowBytes + 3) & ~std::size_t(3);
  const std::size_t available = size - offset;
  // Rows are padded to 4 bytes; files written unpadded are exactly that much
  // shorter and still read right.
  std::size_t stride;
  if (available >= paddedRowBytes * rows) {
    stride = paddedRowBytes;
  } else if (available >= rowBytes * rows) {
    stride = rowBytes;
  } else {
    return kImageBadData;
  }
  unsigned char* pixels = new (std::nothrow) unsigned char[rowBytes * rows];
  if (!pixels) return kImageNoMemory;
  // Padding is dropped here but the file's row order is kept, as ConvertBmp relies on tightly
  // packed rows and turns them itself.
  for (unsigned y = 0; y < rows; ++y) std::memcpy(pixels + y * rowBytes, bytes + offset + y * stride, rowBytes);
  delete[] out->pixels;
  out->pixels = pixels;
  out->pixelSize = static_cast<unsigned>(rowBytes * rows);
  return kImageOk;
}

namespace {

// Converts every pixel of the file's rows, top row first.
template <class Convert>
int ConvertBmp(BMPFile* file, BMPData* out, unsigned inBits, unsigned outBits, Convert convert) {
  if (!file || !out || file->biBitCount != inBits || file->biWidth <= 0) return 0;
  const unsigned width = static_cast<unsigned>(file->biWidth);
  const unsigned rows = file->Rows();
  if (!SideOk(width, rows)) return 0;
  const std::size_t count = std::size_t(width) * rows;
  // The caller can pass a BMPFile whose header and pixels come from different loads, so the real
  // buffer size is compared with what the header claims.
  if (!file->pixels || file->pixelSize < count * (inBits / 8)) return 0;
  if (StartRecord(out, width, rows, outBits) != kImageOk) return 0;
  const std::size_t inRow = std::size_t(width) * (inBits / 8);
  const std::size_t outRow = std::size_t(width) * (outBits / 8);
  const bool bottomUp = file->biHeight > 0;
  for (unsigned y = 0; y < rows; ++y) {
    // With 3 rows and a positive height, output row 0 comes from input row 2; with a negative
    // height it comes from row 0.
    const unsigned char* in = file->pixels + (bottomUp ? rows - 1 - y : y) * inRow;
    unsigned char* dst = out->pixels + y * outRow;
    for (unsigned x = 0; x < width; ++x) convert(in + x * (inBits / 8), dst + x * (outBits / 8));
  }
  return 1;
}

}  // namespace

int LoadBMPDataBit32(BMPFile* file, BMPData* out) {
  return ConvertBmp(file, out, 32, 32, [](const unsigned char* in, unsigned char* o) { ReversePixel(in, 4, o); });
}

int LoadBMPDataBit24(BMPFile* file, BMPData* out) {
  return ConvertBmp(file, out, 24, 24, [](const unsigned char* in, unsigned char* o) { ReversePixel(in, 3, o); });
}

int LoadBMPDataBit16_To_24(BMPFile* file, BMPData* out) {
  return ConvertBmp(file, out, 16, 24, [](const unsigned char* in, unsigned char* o) {
    o[0] = 0;
    o[1] = 0;
    o[2] = static_cast<unsigned char>(ReadU16(in) >> 9);
  });
}

int LoadBMPDataBit8_To_24(BMPFile* file, BMPData* out) {
  // ConvertBmp rejects a null file before it calls the lambda, so the null palette is never read.
  // The highest index, 255, starts at byte 1020, and three bytes are copied from there.
  const unsigned char* palette = file ? file->palette : nullptr;
  return ConvertBmp(file, out, 8, 24,
                    [palette](const unsigned char* in, unsigned char* o) { std::memcpy(o, palette + *in * 4, 3); });
}

int LoadBMPFile(const char* file, BMPData* out) {
  if (!out) return kImageBadArgument;
  BMPFile bmp;
  // Whatever went wrong in the file reader, even a missing file, is reported as kImageUnsupported.
  if (LoadBMPFile(file, &bmp) != kImageOk) return kImageUnsupported;
  int converted = 0;
  if (bmp.biBitCount == 24) converted = LoadBMPDataBit24(&bmp, out);
  if (bmp.biBitCount == 32) converted = LoadBMPDataBit32(&bmp, out);
  // Files of 8 or 16 bits pass the reader but have no converter called here, so they end as
  // kImageBadData.
  return converted ? kImageOk : kImageBadData;
}

int FlipBMPData(BMPData* image) {
  if (!image || !image->pixels || image->height == 0) return 0;
  // Works in place, so a second call restores the original order.
  SwapRows(image->pixels, std::size_t(image->width) * (image->bitsPerPixel / 8), image->height);
  return 1;
}

int SaveTGA32Data(const char* file, BMPData* image) {
  if (!image || image->bitsPerPixel != 32 || !image->pixels || !SideOk(image->width, image->height)) return 0;
  unsigned char header[kTgaHeaderSize] = {};
  header[2] = kTgaRawTrueColour[2];
  PutU16(header + 12, image->width);
  PutU16(header + 14, image->height);
  header[16] = 32;
  // The rows are written in the record's order, top first; this descriptor tells LoadTGAFromMemory
  // not to swap them.
  header[17] = kTgaDescriptor32;
  const std::size_t count = std::size_t(image->width) * image->height;
  // Channels are reversed into a separate buffer, leaving the caller's pixels unchanged.
  unsigned char* body = new (std::nothrow) unsigned char[count * 4];
  if (!body) return 0;
  for (std::size_t i = 0; i < count; ++i) ReversePixel(image->pixels + i * 4, 4, body + i * 4);
  const int result = WriteFile(file, header, sizeof header, body, count * 4);
  delete[] body;
  return result;
}

int SaveBMPData(const char* file, BMPData* image) {
  if (!image || !image->pixels || !SideOk(image->width, image->height) ||
      (image->bitsPerPixel != 24 && image->bitsPerPixel != 32))
    return 0;
  const unsigned pixelBytes = image->bitsPerPixel / 8;
  const std::size_t rowBytes = std::size_t(image->width) * pixelBytes;
  const std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
  const std::size_t imageSize = stride * image->height;
  unsigned char header[kBmpHeadersSize] = {};
  header[0] = 'B';
  header[1] = 'M';
  // The file size covers headers and padding: 3 by 2 pixels of 24 bits give 2 * 12 + 54 = 78
  // bytes.
  PutU32(header + 2, static_cast<unsigned>(imageSize + kBmpHeadersSize));
  PutU32(header + 10, kBmpHeadersSize);
  unsigned char* info = header + kBmpFileHeaderSize;
  PutU32(info, kBmpInfoHeaderSize);
  PutU32(info + 4, image->width);
  // A positive height announces bottom-up rows, so it has to agree with the row order of the loop
  // below.
  PutU32(info + 8, image->height);
  PutU16(info + 12, 1);
  PutU16(info + 14, image->bitsPerPixel);
  // The trailing parentheses zero the buffer, which gives the padding bytes a defined value, since
  // the loop writes pixels only.
  unsigned char* body = new (std::nothrow) unsigned char[imageSize]();
  if (!body) return 0;
  // Bottom row first, as the BMP loaders read it back, each row padded.
  for (unsigned y = 0; y < image->height; ++y) {
    const unsigned char* in = image->pixels + (image->height - 1 - y) * rowBytes;
    unsigned char* o = body + y * stride;
    for (unsigned x = 0; x < image->width; ++x, in += pixelBytes, o += pixelBytes) ReversePixel(in, pixelBytes, o);
  }
  const int result = WriteFile(file, header, sizeof header, body, imageSize);
  delete[] body;
  return result;
}
