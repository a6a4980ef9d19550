/*
 * Decodes BMP, TGA, PNG and JPEG data into BMPData records with the top row first, and writes
 * records back as BMP or TGA. LoadImageFromFile picks a loader by extension; the loader reads the
 * whole file and runs a decoder over the bytes, which checks the declared sides before StartRecord
 * allocates. BMP takes two steps: a BMPFile in the file's own row order, then a converter. PNG and
 * JPEG errors arrive by longjmp, so an inner function holds the setjmp and its caller frees the
 * library objects. ImageFileRefusal repeats a failed load's checks to put the cause into words.
 */
#include "RenderSystem/ImageDecoders.h"

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <strings.h>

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
const std::size_t kTgaSignatureSize = 12;
// The compare covers all twelve bytes before the width, so a TGA with an image id, a colour map or
// a non-zero origin is refused too.
const unsigned char kTgaRawTrueColour[kTgaSignatureSize] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char kTgaRleTrueColour[kTgaSignatureSize] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char kTgaTopLeftOrigin = 0x20;
const unsigned char kTgaRlePacketRun = 0x80;
const unsigned char kTgaImageTypeTrueColour = 2;
const unsigned char kTgaDescriptor32 = 0x28;  // top-left origin, 8 alpha bits

const std::size_t kPngSignatureSize = 8;

using ImageBytes::PutU16;
using ImageBytes::PutU32;
using ImageBytes::ReadU16;
using ImageBytes::ReadU32;
using ImageBytes::ReverseTexel;

bool SideOk(unsigned width, unsigned height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Reads the whole file through File; -3 when it cannot be opened, -2 when it cannot be read.
int ReadWholeFile(const char* file, File::FBuffer* buffer) {
  if (!file || !*file) return kImageCannotOpen;
  File in;
  if (!in.open(file, "rb")) return kImageCannotOpen;
  if (!in.readFile2Buf(buffer)) return kImageBadData;
  return kImageOk;
}

typedef int (*MemoryDecoder)(const void* data, std::size_t size, BMPData* out);

// The buffer is released as soon as the decoder returns, so a decoder must copy what it keeps and
// leave no pointer into the data. A failed read returns its own code and the decoder does not run.
int DecodeFile(const char* file, BMPData* out, MemoryDecoder decode) {
  File::FBuffer buffer;
  const int read = ReadWholeFile(file, &buffer);
  if (read != kImageOk) return read;
  const int result = decode(buffer.data, buffer.size, out);
  File::releaseFileBuf(&buffer);
  return result;
}

// Starts a direct-colour record of the given size with an uninitialised pixel array.
int StartRecord(BMPData* out, unsigned width, unsigned height, unsigned bitsPerPixel, unsigned format) {
  // The record is cleared before the allocation, so its earlier contents are gone even when memory
  // runs out. The size is computed in size_t from whole bytes per texel: 100 x 50 at 24 bits takes
  // 15000 bytes.
  out->Clear();
  out->pixels = new (std::nothrow) unsigned char[std::size_t(width) * height * (bitsPerPixel / 8)];
  if (!out->pixels) return kImageNoMemory;
  out->width = width;
  out->height = height;
  out->bitsPerPixel = bitsPerPixel;
  out->pixelFormat = format;
  return kImageOk;
}

void SwapRows(unsigned char* pixels, std::size_t rowBytes, unsigned rows) {
  // Needs at least one row, because rows - 1 is unsigned and would wrap for 0. With five rows it
  // swaps 0 with 4 and 1 with 3, and the middle row stays.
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

// ---- PNG ----

struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t offset;
};

// Copies the next bytes for the library and moves the offset on. The offset starts at 0 and grows
// only after the length check, so it stays within size and the subtraction in that check cannot
// wrap.
void PngRead(png_structp png, png_bytep out, png_size_t length) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // A short file must stop the library, not let it go on with stale bytes.
  if (length > source->size - source->offset) png_error(png, "read past the end of the data");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

// The library requires that its error handler does not return. The jump lands in the setjmp of
// PngDecodeInto or PngHeaderInto, which then reports failure.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors: the library leaves it by longjmp.
struct PngDecode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Kept here and not in a local of PngDecodeInto, so that LoadPNGFromMemory can still free it
  // after a longjmp.
  png_bytep* rows = nullptr;
};

int PngDecodeInto(PngDecode* d, PngSource* source, BMPData* out) {
  // This returns 0 when first called and 1 when PngError jumps back, so a library error in the
  // calls below ends here as kImageBadData. The cleanup is left to LoadPNGFromMemory, which also
  // serves the plain early returns.
  if (setjmp(png_jmpbuf(d->png))) return kImageBadData;
  png_set_read_fn(d->png, source, PngRead);
  // Must come before png_read_info, which then refuses larger sides while reading the header.
  png_set_user_limits(d->png, kMaxImageSide, kMaxImageSide);
  // Each data chunk's CRC already guards the compressed bytes; the stream's
  // own checksum over the inflated bytes was a sixth of a picture's decode.
  png_set_option(d->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(d->png, d->info);
  const png_uint_32 width = png_get_image_width(d->png, d->info);
  const png_uint_32 height = png_get_image_height(d->png, d->info);
  const int colourType = png_get_color_type(d->png, d->info);
  // No transform that expands or strips samples is set, so packed 1-, 2- and 4-bit samples and
  // 16-bit ones are refused, as are palette files in the switch below.
  if (png_get_bit_depth(d->png, d->info) != 8) return kImageUnsupported;
  unsigned format = 0;
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      format = 7;
      break;
    case PNG_COLOR_TYPE_RGB:
      format = 6;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      format = 5;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      format = 1;
      break;
    default:
      return kImageUnsupported;
  }
  if (!SideOk(width, height)) return kImageBadData;
  // Must be set before png_read_update_info. It lets png_read_image run all the passes of an
  // interlaced file by itself.
  png_set_interlace_handling(d->png);
  png_read_update_info(d->png, d->info);
  const unsigned channels = png_get_channels(d->png, d->info);
  const std::size_t rowBytes = std::size_t(width) * channels;
  // The row pointers below are spaced by rowBytes. If the library wrote longer rows, they would
  // run into the next row and the last one past the end of the array.
  if (png_get_rowbytes(d->png, d->info) != rowBytes) return kImageBadData;
  // One to four channels give records of 8, 16, 24 or 32 bits.
  const int started = StartRecord(out, width, height, channels * 8, format);
  if (started != kImageOk) return started;
  d->rows = new (std::nothrow) png_bytep[height];
  if (!d->rows) return kImageNoMemory;
  // The rows point straight into the record, so the library decodes in place and no copy follows.
  for (png_uint_32 y = 0; y < height; ++y) d->rows[y] = out->pixels + y * rowBytes;
  png_read_image(d->png, d->rows);
  return kImageOk;
}

// The header's depth and colour type; false when the library refuses it.
bool PngHeaderInto(PngDecode* d, PngSource* source, int* depth, int* colourType) {
  // A second setjmp is needed here because this runs on a read struct of its own, made by
  // PngHeader. Reading stops at the header information; no pixels are decoded.
  if (setjmp(png_jmpbuf(d->png))) return false;
  png_set_read_fn(d->png, source, PngRead);
  png_read_info(d->png, d->info);
  *depth = png_get_bit_depth(d->png, d->info);
  *colourType = png_get_color_type(d->png, d->info);
  return true;
}

// The width and height a PNG's header declares (big-endian, after the
// signature and the header chunk's length and name); false without one.
bool PngSides(const unsigned char* data, std::size_t size, png_uint_32* width, png_uint_32* height) {
  // 24 bytes are the 8 of the signature, 4 of length, 4 of name and 4 for each side, so the reads
  // up to data[23] stay inside. The bytes 00 00 02 00 at 16 give a width of 512.
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const auto word = [data](std::size_t at) {
    return png_uint_32(data[at]) << 24 | png_uint_32(data[at + 1]) << 16 | png_uint_32(data[at + 2]) << 8 |
           data[at + 3];
  };
  *width = word(16);
  *height = word(20);
  return true;
}

// Reads the header with a fresh read struct and frees it again whatever happens. PngHeaderInto
// runs only when both library objects exist, and depth and colourType are to be used only when the
// result is true.
bool PngHeader(const unsigned char* data, std::size_t size, int* depth, int* colourType) {
  PngDecode d;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (d.png) d.info = png_create_info_struct(d.png);
  PngSource source{data, size, 0};
  const bool read = d.png && d.info && PngHeaderInto(&d, &source, depth, colourType);
  png_destroy_read_struct(d.png ? &d.png : nullptr, d.info ? &d.info : nullptr, nullptr);
  return read;
}

// What the first bytes say the file is, whatever its name: "png", "jpg",
// "bmp", or "" for anything else.
const char* KindOfBytes(const unsigned char* data, std::size_t size) {
  if (size >= kPngSignatureSize && png_sig_cmp(data, 0, kPngSignatureSize) == 0) return "png";
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return "jpg";
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return "bmp";
  return "";
}

// BMP is the fallback, so an empty kind must not be passed; ImageFileRefusal calls this only with
// a recognised kind or with the extension png or jpg.
const char* KindName(const char* kind) {
  if (std::strcmp(kind, "png") == 0) return "PNG";
  if (std::strcmp(kind, "jpg") == 0) return "JPEG";
  return "BMP";
}

// ---- JPEG ----

struct JpegErrorManager {
  // Must stay the first member: JpegErrorExit casts the library's pointer to mgr back to the whole
  // struct to reach the jump buffer.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// The library's own error_exit ends the process; this one returns to the decoder.
void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1); }

// A file cut short is padded by the library with a warning; treat it as the
// corrupt file it is. Other warnings are harmless and silent.
void JpegEmitMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(info);
}

struct JpegDecode {
  jpeg_decompress_struct info;
  JpegErrorManager error;
};

int JpegDecodeInto(JpegDecode* d, const unsigned char* data, std::size_t size, BMPData* out) {
  // An error exit during the calls below comes back here and returns kImageBadData.
  // LoadJPGFromMemory then destroys the library object, as it does after a normal return.
  if (setjmp(d->error.jump)) return kImageBadData;
  jpeg_mem_src(&d->info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&d->info, TRUE) != JPEG_HEADER_OK) return kImageBadData;
  if (!SideOk(d->info.image_width, d->info.image_height)) return kImageBadData;
  // A scale of 1/1 asks for the full size, not one of the library's reduced decodes.
  d->info.scale_num = 1;
  d->info.scale_denom = 1;
  // Gray files become R, G, B here, so that the record always matches format 6.
  d->info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d->info);
  const unsigned width = d->info.output_width;
  const unsigned height = d->info.output_height;
  // StartRecord below reserves three bytes per texel, so any other component count would not fit
  // the rows.
  if (d->info.output_components != 3 || !SideOk(width, height)) return kImageBadData;
  const int started = StartRecord(out, width, height, 24, 6);
  if (started != kImageOk) return started;
  const std::size_t rowBytes = std::size_t(width) * 3;
  // The library advances output_scanline with each row it delivers, which both places the next row
  // and ends the loop. For 100 pixels a row, scanline 2 goes to byte 600.
  while (d->info.output_scanline < height) {
    JSAMPROW row = out->pixels + d->info.output_scanline * rowBytes;
    if (jpeg_read_scanlines(&d->info, &row, 1) != 1) return kImageBadData;
  }
  jpeg_finish_decompress(&d->info);
  return kImageOk;
}

}  // namespace

// ---------------------------------------------------------------------------

int LoadImageFromFile(const char* file, BMPData* out) {
  // Chooses by the first three letters after the last dot, in either case: "a.PNG" and "a.jpgx"
  // are taken, while "a.jpeg" is not, since "jpe" differs from "jpg". The contents play no part in
  // the choice.
  if (!out || !file || !*file) return kImageBadArgument;
  const char* dot = std::strrchr(file, '.');
  if (!dot) return kImageNoMemory;
  if (std::strlen(dot + 1) < 3) return kImageNotBmp;
  const char* ext = dot + 1;
  if (strncasecmp(ext, "bmp", 3) == 0) return LoadBMPFile(file, out);
  if (strncasecmp(ext, "tga", 3) == 0) return LoadTGAFile(file, out);
  if (strncasecmp(ext, "udi", 3) == 0) return LoadUDIFile(file, out);
  if (strncasecmp(ext, "png", 3) == 0) return LoadPNGFile(file, out);
  if (strncasecmp(ext, "jpg", 3) == 0) return LoadJPGFile(file, out);
  return kImageUnsupported;
}

std::string ImageFileRefusal(const char* file) {
  // The file is decoded once to get the code; an empty string means that it loads. Only after a
  // failure is it read again to look at its bytes.
  BMPData image;
  const int code = LoadImageFromFile(file, &image);
  if (code == kImageOk) return std::string();
  const char* dot = file ? std::strrchr(file, '.') : nullptr;
  const char* known[] = {"bmp", "tga", "udi", "png", "jpg"};
  const char* ext = nullptr;
  // The same three-letter rule as in LoadImageFromFile, so ext is the lower-case name of the
  // loader that was tried, or null when there was none.
  for (const char* k : known)
    if (dot && strncasecmp(dot + 1, k, 3) == 0 && std::strlen(dot + 1) >= 3) ext = k;
  // Has to come before the test for kImageNoMemory further down, because LoadImageFromFile gives
  // that code for a name without a dot as well.
  if (!ext) return "its name ends in none of .bmp, .tga, .udi, .png, .jpg";
  File::FBuffer buffer;
  const int read = ReadWholeFile(file, &buffer);
  if (read == kImageCannotOpen) return "it cannot be opened";
  if (read != kImageOk) return "it cannot be read";
  std::string why;
  const char* kind = KindOfBytes(buffer.data, buffer.size);
  int depth = 0, colourType = 0;
  png_uint_32 width = 0, height = 0;
  const std::string again = "8-bit RGB or RGBA, e.g. ImageMagick's PNG32:";
  // The first matching cause wins, so the order matters: contents that contradict the name, then
  // sides too large, then no known signature, then a PNG of an unsupported kind. JPEG bytes in
  // "photo.png" give "a JPEG file named .png". TGA and UDI have no signature here, so an empty
  // kind is no fault for them and they go on to the codes below.
  if (*kind && std::strcmp(kind, ext) != 0) {
    why = std::string("a ") + KindName(kind) + " file named ." + (dot + 1);
  } else if (std::strcmp(kind, "png") == 0 && PngSides(buffer.data, buffer.size, &width, &height) &&
             (width > kMaxImageSide || height > kMaxImageSide)) {
    const std::string side = std::to_string(kMaxImageSide);
    why = "its " + std::to_string(width) + " x " + std::to_string(height) + " pixels are more than the " + side +
          " x " + side + " the device can hold";
  } else if (!*kind && (std::strcmp(ext, "png") == 0 || std::strcmp(ext, "jpg") == 0)) {
    why = std::string("not a ") + KindName(ext) + " file";
  } else if (std::strcmp(ext, "png") == 0 && PngHeader(buffer.data, buffer.size, &depth, &colourType)) {
    if (colourType == PNG_COLOR_TYPE_PALETTE)
      why = "a palette PNG: write " + again;
    else if (depth != 8)
      why = std::to_string(depth) + " bit" + (depth == 1 ? "" : "s") + " per channel: write " + again;
  }
  File::releaseFileBuf(&buffer);
  // No cause was seen in the bytes, so the decoder's code has to serve.
  if (!why.empty()) return why;
  // The memory refused is the process's: the file may be of any size.
  if (code == kImageNoMemory) return "the player ran short of memory decoding it";
  if (code == kImageBadData) return "its data is cut short or damaged, or of a kind the decoder does not read";
  return "it does not decode (code " + std::to_string(code) + ")";
}

int LoadTGAFile(const char* file, BMPData* out) { return DecodeFile(file, out, LoadTGAFromMemory); }
int LoadPNGFile(const char* file, BMPData* out) { return DecodeFile(file, out, LoadPNGFromMemory); }
int LoadJPGFile(const char* file, BMPData* out) { return DecodeFile(file, out, LoadJPGFromMemory); }

int LoadTGAFromMemory(const void* data, std::size_t size, BMPData* out) {
  // Accepts raw and run-length true-colour data of 24 or 32 bits. A raw file's length is checked
  // before anything is allocated; a packed one shows its length only while unpacking, so there
  // each packet is checked.
  if (!data || !out) return kImageBadArgument;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size < kTgaHeaderSize) return kImageBadData;
  const bool raw = std::memcmp(bytes, kTgaRawTrueColour, kTgaSignatureSize) == 0;
  const bool rle = std::memcmp(bytes, kTgaRleTrueColour, kTgaSignatureSize) == 0;
  if (!raw && !rle) return kImageBadData;
  const unsigned width = ReadU16(bytes + 12);
  const unsigned height = ReadU16(bytes + 14);
  const unsigned depth = bytes[16];
  const unsigned char descriptor = bytes[17];
  if (!SideOk(width, height) || (depth != 24 && depth != 32)) return kImageBadData;
  const unsigned texelBytes = depth / 8;
  const std::size_t texels = std::size_t(width) * height;
  // The size is at least 18 here, so the subtraction cannot wrap. Bytes after the texels are
  // ignored.
  if (raw && size - kTgaHeaderSize < texels * texelBytes) return kImageBadData;
  const int started = StartRecord(out, width, height, depth, 0);
  if (started != kImageOk) return started;

  const unsigned char* in = bytes + kTgaHeaderSize;
  const unsigned char* end = bytes + size;
  unsigned char* dst = out->pixels;
  if (raw) {
    // The file's B, G, R becomes R, G, B, and B, G, R, A becomes A, R, G, B.
    for (std::size_t i = 0; i < texels; ++i, in += texelBytes, dst += texelBytes) ReverseTexel(in, texelBytes, dst);
  } else {
    std::size_t written = 0;
    while (written < texels) {
      if (in >= end) break;
      const unsigned char header = *in++;
      const bool run = header >= kTgaRlePacketRun;
      // The header 0x83 is 131, a run of 131 - 127 = 4 copies of the one texel that follows. The
      // header 0x02 announces 3 separate texels, 9 bytes at 24 bits.
      const std::size_t count = run ? header - 127u : header + 1u;
      const std::size_t needed = run ? texelBytes : count * texelBytes;
      // Checked before the packet is unpacked: its texels must fit what is left of the image, and
      // its bytes what is left of the data. A packet may cross the end of a row, but not the end
      // of the image.
      if (count > texels - written || std::size_t(end - in) < needed) {
        delete[] out->pixels;
        out->pixels = nullptr;
        return kImageBadData;
      }
      for (std::size_t i = 0; i < count; ++i, dst += texelBytes) {
        ReverseTexel(in, texelBytes, dst);
        if (!run) in += texelBytes;
      }
      // A run reads the same texel each time, so the input moves past it only once the run is
      // written.
      if (run) in += texelBytes;
      written += count;
    }
    // The data ended between two packets with texels still missing. The array is freed and cleared
    // so that the record does not offer a half-written picture.
    if (written < texels) {
      delete[] out->pixels;
      out->pixels = nullptr;
      return kImageBadData;
    }
  }
  // Without the top-left bit the file stores its bottom row first, while a record starts with the
  // top one.
  if (!(descriptor & kTgaTopLeftOrigin)) SwapRows(out->pixels, std::size_t(width) * texelBytes, height);
  return kImageOk;
}

int LoadPNGFromMemory(const void* data, std::size_t size, BMPData* out) {
  if (!data || !out) return kImageBadArgument;
  // Data without the PNG signature is kImageUnsupported; once the signature fits, damage is
  // reported as kImageBadData.
  if (size < kPngSignatureSize || png_sig_cmp(static_cast<png_const_bytep>(data), 0, kPngSignatureSize) != 0)
    return kImageUnsupported;
  PngDecode d;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.png || !d.info) {
    // Either creation may have failed. The info struct cannot exist without the read struct, so
    // only the latter may need freeing.
    png_destroy_read_struct(d.png ? &d.png : nullptr, nullptr, nullptr);
    return kImageBadData;
  }
  PngSource source{static_cast<const unsigned char*>(data), size, 0};
  const int result = PngDecodeInto(&d, &source, out);
  // Freed here because PngDecodeInto may have been left by a jump. It is null when the decode
  // stopped before the rows were allocated, and delete[] accepts that.
  delete[] d.rows;
  png_destroy_read_struct(&d.png, &d.info, nullptr);
  return result;
}

int LoadJPGFromMemory(const void* data, std::size_t size, BMPData* out) {
  if (!data || !out) return kImageBadArgument;
  JpegDecode* d = new (std::nothrow) JpegDecode;
  if (!d) return kImageNoMemory;
  std::memset(d, 0, sizeof *d);
  // The error manager must be in place before jpeg_create_decompress, which already reports
  // through it. jpeg_std_error fills in the whole table, so the two replacements have to follow
  // it.
  d->info.err = jpeg_std_error(&d->error.mgr);
  d->error.mgr.error_exit = JpegErrorExit;
  d->error.mgr.emit_message = JpegEmitMessage;
  jpeg_create_decompress(&d->info);
  const int result = JpegDecodeInto(d, static_cast<const unsigned char*>(data), size, out);
  jpeg_destroy_decompress(&d->info);
  delete d;
  return result;
}

// ---- BMP ----

void UnloadBMPFile(BMPFile* file) {
  // Frees only the pixels; the header fields and the palette keep their values. The pointer is
  // cleared, so a second call does nothing.
  if (!file) return;
  delete[] file->pixels;
  file->pixels = nullptr;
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

// Checks the headers, then copies the rows without their padding but in the file's order and byte
// layout; turning them over and reversing texels is left to ConvertBmp.
int LoadBMPFromMemory(const void* data, std::size_t size, BMPFile* out) {
  if (!data || !out) return kImageBadArgument;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return kImageNotBmp;
  if (size < kBmpHeadersSize) return kImageBadData;
  // Comes after the signature and length tests, so data that fails those leaves an earlier image
  // in place. Later failures do not.
  UnloadBMPFile(out);
  out->bfType = ReadU16(bytes);
  out->bfSize = ReadU32(bytes + 2);
  out->bfOffBits = ReadU32(bytes + 10);
  const unsigned char* info = bytes + kBmpFileHeaderSize;
  out->biSize = ReadU32(info);
  out->biWidth = static_cast<int>(ReadU32(info + 4));
  // Signed: a positive height means that the bottom row comes first, a negative one the top row.
  out->biHeight = static_cast<int>(ReadU32(info + 8));
  out->biPlanes = ReadU16(info + 12);
  out->biBitCount = ReadU16(info + 14);
  out->biCompression = ReadU32(info + 16);
  out->biSizeImage = ReadU32(info + 20);
  out->biClrUsed = ReadU32(info + 32);

  const unsigned bits = out->biBitCount;
  // The upper bound keeps headersEnd within the data, so that the later subtractions from size do
  // not wrap.
  if (out->biSize < kBmpInfoHeaderSize || out->biSize > size - kBmpFileHeaderSize) return kImageBadData;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return kImageBadData;
  // INT32_MIN is refused because its positive counterpart does not fit an int.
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
    if (out->biSize == kBmpInfoHeaderSize) headersEnd += 12;
  } else if (out->biCompression != kBmpCompressionNone) {
    return kImageBadData;
  }
  if (bits == 8) {
    // A count of 0, or one above 256, is read as 256. With 16 colours used, the palette takes 64
    // bytes and the pixels can start no earlier than after them.
    const unsigned entries =
        out->biClrUsed == 0 || out->biClrUsed > kBmpPaletteEntries ? kBmpPaletteEntries : out->biClrUsed;
    if (size - headersEnd < std::size_t(entries) * kBmpPaletteEntrySize) return kImageBadData;
    const unsigned char* entry = bytes + headersEnd;
    for (unsigned i = 0; i < entries; ++i, entry += kBmpPaletteEntrySize) {
      // The file's B, G, R is stored as R, G, B, so the 8-bit converter can copy entries as they
      // are.
      out->palette[i * 4] = entry[2];
      out->palette[i * 4 + 1] = entry[1];
      out->palette[i * 4 + 2] = entry[0];
      out->palette[i * 4 + 3] = 4;
    }
    headersEnd += std::size_t(entries) * kBmpPaletteEntrySize;
  }
  // Pixels start at the file's own offset; a file whose offset field points
  // into its headers falls back to right after them.
  const std::size_t offset = out->bfOffBits >= headersEnd && out->bfOffBits <= size ? out->bfOffBits : headersEnd;
  const std::size_t rowBytes = std::size_t(width) * (bits / 8);
  // Rounds up to a multiple of 4: three 24-bit texels are 9 bytes, padded to 12.
  const std::size_t paddedRowBytes = (rowBytes + 3) & ~std::size_t(3);
  const std::size_t available = size - offset;
  // Rows are padded to 4 bytes; files of our older writer have unpadded rows
  // and are exactly that much shorter, so they still read right.
  std::size_t stride;
  // The padded size is tried first, as the unpadded one would fit as well. For 3 x 2 texels at 24
  // bits, 24 bytes or more mean padded rows, 18 to 23 unpadded ones, and fewer a file cut short.
  if (available >= paddedRowBytes * rows) {
    stride = paddedRowBytes;
  } else if (available >= rowBytes * rows) {
    stride = rowBytes;
  } else {
    return kImageBadData;
  }
  out->pixelSize = static_cast<unsigned>(rowBytes * rows);
  out->pixels = new (std::nothrow) unsigned char[out->pixelSize];
  if (!out->pixels) return kImageNoMemory;
  // Steps through the data by stride and through the result by rowBytes, which drops the padding.
  for (unsigned y = 0; y < rows; ++y) std::memcpy(out->pixels + y * rowBytes, bytes + offset + y * stride, rowBytes);
  return kImageOk;
}

namespace {

// Converts the file's rows into a record of outBits per texel, top row first.
template <class Convert>
int ConvertBmp(BMPFile* file, BMPData* out, unsigned inBits, unsigned outBits, Convert convert) {
  if (!file || !out) return kImageBadArgument;
  // The converters step by a fixed texel size, so a file of another depth must not get through.
  if (file->biBitCount != inBits) return kImageBadArgument;
  const unsigned width = static_cast<unsigned>(file->biWidth);
  const unsigned rows = file->Rows();
  // The BMPFile comes from the caller, so its pixel array is checked against its sides before the
  // loop reads from it.
  if (!file->pixels || file->pixelSize < std::size_t(width) * rows * (inBits / 8)) return kImageBadData;
  if (StartRecord(out, width, rows, outBits, 0) != kImageOk) return kImageNoMemory;
  const std::size_t inRow = std::size_t(width) * (inBits / 8);
  const std::size_t outRow = std::size_t(width) * (outBits / 8);
  const bool bottomUp = file->biHeight > 0;
  for (unsigned y = 0; y < rows; ++y) {
    // With four rows stored bottom-up, output row 0 comes from file row 3 and output row 3 from
    // file row 0.
    const unsigned char* in = file->pixels + (bottomUp ? rows - 1 - y : y) * inRow;
    unsigned char* dst = out->pixels + y * outRow;
    for (unsigned x = 0; x < width; ++x) convert(in + x * (inBits / 8), dst + x * (outBits / 8));
  }
  return kImageOk;
}

}  // namespace

int LoadBMPDataBit24(BMPFile* file, BMPData* out) {
  return ConvertBmp(file, out, 24, 24, [](const unsigned char* in, unsigned char* o) { ReverseTexel(in, 3, o); });
}

int LoadBMPDataBit32(BMPFile* file, BMPData* out) {
  return ConvertBmp(file, out, 32, 32, [](const unsigned char* in, unsigned char* o) { ReverseTexel(in, 4, o); });
}

int LoadBMPDataBit8_To_24(BMPFile* file, BMPData* out) {
  // Read before ConvertBmp tests the file, hence the null check. With a null file ConvertBmp
  // returns before the lambda could use the pointer.
  const unsigned char* palette = file ? file->palette : nullptr;
  return ConvertBmp(file, out, 8, 24,
                    [palette](const unsigned char* in, unsigned char* o) { std::memcpy(o, palette + *in * 4, 3); });
}

int LoadBMPDataBit16_To_24(BMPFile* file, BMPData* out) {
  return ConvertBmp(file, out, 16, 24, [](const unsigned char* in, unsigned char* o) {
    o[0] = 0;
    o[1] = 0;
    o[2] = static_cast<unsigned char>(ReadU16(in) >> 9);
  });
}

int LoadBMPFile(const char* file, BMPData* out) {
  if (!out) return kImageBadArgument;
  BMPFile bmp;
  const int read = LoadBMPFile(file, &bmp);
  // Every failure to read or parse becomes kImageUnsupported here, so callers cannot tell a
  // missing file from a damaged one by this code.
  if (read != kImageOk) return kImageUnsupported;
  int result = kImageBadData;
  // Only 24- and 32-bit files become records here. Depths of 8 and 16 pass the parser but end as
  // kImageBadData; their converters have to be called directly.
  if (bmp.biBitCount == 24) result = LoadBMPDataBit24(&bmp, out);
  if (bmp.biBitCount == 32) result = LoadBMPDataBit32(&bmp, out);
  return result == kImageOk ? kImageOk : kImageBadData;
}

int WriteImageFile(const char* file, const unsigned char* header, std::size_t headerSize, const unsigned char* body,
                   std::size_t bodySize) {
  File out;
  // An element size of 1 makes the counts returned by write byte counts. The result of close
  // matters too, since it can still fail after every write has succeeded.
  if (!out.open(file, "wb")) return kImageCannotOpen;
  const bool written =
      out.write(header, 1, headerSize) == headerSize && (bodySize == 0 || out.write(body, 1, bodySize) == bodySize);
  // The atomic close replaces the target only after everything went out.
  if (!written) {
    out.close();
    return kImageBadData;
  }
  return out.close() == EOF ? kImageBadData : kImageOk;
}

int FlipBMPData(BMPData* data) {
  // Height 0 must be refused because SwapRows needs a row. The flip is done in place, and a second
  // one restores the picture.
  if (!data || !data->pixels || data->height == 0) return kImageBadArgument;
  SwapRows(data->pixels, std::size_t(data->width) * (data->bitsPerPixel / 8), data->height);
  return kImageOk;
}

int SaveTGA32Data(const char* file, BMPData* data) {
  // Only 32-bit records of format 0 are written. Any other, or a null one, is passed over with
  // kImageOk and no file is made.
  if (!data || data->bitsPerPixel != 32 || data->pixelFormat != 0) return kImageOk;
  if (!data->pixels || !SideOk(data->width, data->height)) return kImageBadArgument;
  unsigned char header[kTgaHeaderSize] = {};
  // With the other leading bytes zero, the header matches kTgaRawTrueColour, so LoadTGAFromMemory
  // takes the file back. The descriptor says top row first, so the rows need no turning.
  header[2] = kTgaImageTypeTrueColour;
  PutU16(header + 12, data->width);
  PutU16(header + 14, data->height);
  header[16] = 32;
  header[17] = kTgaDescriptor32;
  const std::size_t texels = std::size_t(data->width) * data->height;
  unsigned char* body = new (std::nothrow) unsigned char[texels * 4];
  if (!body) return kImageNoMemory;
  // The record's A, R, G, B become the file's B, G, R, A, as the reader expects.
  for (std::size_t i = 0; i < texels; ++i) ReverseTexel(data->pixels + i * 4, 4, body + i * 4);
  const int result = WriteImageFile(file, header, sizeof header, body, texels * 4);
  delete[] body;
  return result;
}

int SaveBMPData(const char* file, BMPData* data) {
  // The header written here has no palette or masks, so only plain 24- and 32-bit texels are
  // accepted.
  if (!data || !data->pixels || data->pixelFormat != 0 || (data->bitsPerPixel != 24 && data->bitsPerPixel != 32) ||
      !SideOk(data->width, data->height))
    return kImageBadArgument;
  const unsigned texelBytes = data->bitsPerPixel / 8;
  const std::size_t rowBytes = std::size_t(data->width) * texelBytes;
  // For 5 x 3 texels at 24 bits a row of 15 bytes is padded to 16, which makes 48 bytes of pixels
  // and a file of 102.
  const std::size_t stride = (rowBytes + 3) & ~std::size_t(3);
  const std::size_t imageSize = stride * data->height;
  unsigned char header[kBmpHeadersSize] = {};
  header[0] = 'B';
  header[1] = 'M';
  PutU32(header + 2, static_cast<unsigned>(imageSize + kBmpHeadersSize));
  PutU32(header + 10, kBmpHeadersSize);
  unsigned char* info = header + kBmpFileHeaderSize;
  PutU32(info, kBmpInfoHeaderSize);
  PutU32(info + 4, data->width);
  // The height is written positive, which tells readers that the bottom row comes first, the order
  // the loop below produces.
  PutU32(info + 8, data->height);
  PutU16(info + 12, 1);
  PutU16(info + 14, data->bitsPerPixel);
  PutU32(info + 20, static_cast<unsigned>(imageSize));
  // The parentheses zero the array, so that the padding bytes, which the loop does not touch,
  // reach the file as zeros.
  unsigned char* body = new (std::nothrow) unsigned char[imageSize]();
  if (!body) return kImageNoMemory;
  // Bottom row first, B, G, R(, A), each row padded to 4 bytes.
  for (unsigned y = 0; y < data->height; ++y) {
    const unsigned char* in = data->pixels + (data->height - 1 - y) * rowBytes;
    unsigned char* o = body + y * stride;
    for (unsigned x = 0; x < data->width; ++x, in += texelBytes, o += texelBytes) ReverseTexel(in, texelBytes, o);
  }
  const int result = WriteImageFile(file, header, sizeof header, body, imageSize);
  delete[] body;
  return result;
}
