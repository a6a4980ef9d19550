// "image info" and "image convert": images through the player's own decoders,
// and the UDI writer for authoring titles.
#include <png.h>

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "Base/File.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/UDImage.h"
#include "ToolCommand.h"

namespace {

// The limit is inclusive: a texel of alpha 128 gets its bit set in BuildMask, one of 127 does not.
const unsigned kMaskOpaqueAlpha = 128;  // texels at least this opaque are hits

// The result points into `path` itself, so it holds only as long as that string lives unchanged.
// Only the last dot counts: "a.b.png" gives "png", and a name without a dot gives "".
const char* Extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? "" : path.c_str() + dot + 1;
}

// The comparison ignores case, so "OUT.PNG" and "out.png" take the same branch in RunConvert.
bool HasExtension(const std::string& path, const char* ext) { return strcasecmp(Extension(path), ext) == 0; }

// The message is printed here, so callers only turn a result other than kImageOk into exit code 1
// and need not report it again.
int Decode(const std::string& path, BMPData* image) {
  const int result = LoadImageFromFile(path.c_str(), image);
  if (result != kImageOk) std::fprintf(stderr, "storyloom-tool: cannot decode %s (code %d)\n", path.c_str(), result);
  return result;
}

// Any record as R, G, B, A rows from the top.
std::vector<unsigned char> ToRgba(const BMPData& image) {
  // Widened before multiplying, so the count is not cut to the 32 bits of the record's width and
  // height.
  const std::size_t texels = std::size_t(image.width) * image.height;
  std::vector<unsigned char> rgba(texels * 4);
  const unsigned entry = UDImage::TexelBytes(image.pixelFormat, image.bitsPerPixel);
  const unsigned entries = image.paletteMode == UDImage::kPalette16 ? 16 : 256;
  // A paletted record keeps its palette first and the indices right after it. With 16 entries of 2
  // bytes each, the indices start at byte 32. The pointer is read only in the two palette branches
  // below.
  const unsigned char* indices = image.pixels + entries * entry;
  for (std::size_t i = 0; i < texels; ++i) {
    const unsigned char* texel = image.pixels + i * entry;
    if (image.paletteMode == UDImage::kPalette16) {
      // Two texels share a byte, the earlier one in the high half: a byte 0x3A gives index 3 for
      // texel 0 and index 10 for texel 1. Pack writes the same order. The pairs run on across row
      // ends, because `i` counts through the whole image.
      texel = image.pixels + (i % 2 == 0 ? indices[i / 2] >> 4 : indices[i / 2] & 0xF) * entry;
    } else if (image.paletteMode == UDImage::kPalette256) {
      texel = image.pixels + indices[i] * entry;
    }
    UDImage::UnpackTexel(image.pixelFormat, image.bitsPerPixel, texel, &rgba[i * 4]);
  }
  return rgba;
}

// Prints the layout as decoded, without unpacking any texel. Wrong usage returns 2 and a file that
// does not decode returns 1, as in RunConvert.
int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool image info FILE\n", stderr);
    return 2;
  }
  BMPData image;
  if (Decode(args[0], &image) != kImageOk) return 1;
  std::string kind = Extension(args[0]);
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::printf("format: %s\n", kind.c_str());
  std::printf("size: %u x %u\n", image.width, image.height);
  // The format number comes from the decoded record, so it is checked before it indexes the name
  // table; the palette mode below gets the same check. A number past either table prints as "?".
  const char* formatName =
      image.pixelFormat < UDImage::kPixelFormatCount ? UDImage::PreDefinePixelFormatTable[image.pixelFormat].name : "?";
  // In a paletted image the bit count is the depth of a palette entry, not of the stored texel: a
  // 16-entry image can show 32 bits here while each texel takes 4.
  std::printf("pixel format: %u %s, %u bits per %s\n", image.pixelFormat, formatName, image.bitsPerPixel,
              image.paletteMode ? "palette entry" : "texel");
  static const char* const kPaletteNames[] = {"none", "16 entries, 4-bit indices", "256 entries, 8-bit indices"};
  std::printf("palette mode: %u %s\n", image.paletteMode,
              image.paletteMode < 3 ? kPaletteNames[image.paletteMode] : "?");
  if (image.maskSize) {
    std::printf("mask: %u bytes\n", image.maskSize);
  } else {
    std::printf("mask: none\n");
  }
  return 0;
}

// ---- PNG out ----

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  // png_error does not return. It jumps back to the setjmp in PngWriteInto, so a short write ends
  // the whole encoding there and SavePng reports failure.
  File* out = static_cast<File*>(png_get_io_ptr(png));
  if (out->write(data, 1, static_cast<unsigned>(length)) != length) png_error(png, "write failed");
}
// Empty, but it must be passed: given a null flush function, libpng falls back to its own, which
// takes the I/O pointer for a C FILE, and here it is a File.
void PngFlush(png_structp) {}

// Held by SavePng, outside the function that calls setjmp, so the row list and both libpng handles
// are still intact and can be freed after a jump out of the encoder.
struct PngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
};

// Any libpng error after the setjmp lands back on it and returns false. Keep objects with
// destructors out of this function, since the jump would skip them. `s->png` and `s->info` must
// exist and `s->rows` must hold `height` pointers before the call.
bool PngWriteInto(PngWriteState* s, File* out, unsigned width, unsigned height) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_write_fn(s->png, out, PngWrite, PngFlush);
  png_set_IHDR(s->png, s->info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s->png, s->info);
  png_write_image(s->png, s->rows.data());
  png_write_end(s->png, s->info);
  return true;
}

// Writes 8-bit RGBA whatever the input's layout was, so palettes and packed formats are expanded
// first. The record's mask is not written.
bool SavePng(const std::string& path, const BMPData& image) {
  std::vector<unsigned char> rgba = ToRgba(image);
  File out;
  if (!out.open(path.c_str(), "wb")) return false;
  PngWriteState s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (s.png) s.info = png_create_info_struct(s.png);
  bool ok = s.png && s.info;
  if (ok) {
    // The rows are pointers into `rgba`, not copies, so that buffer must stay alive and must not
    // be resized until PngWriteInto returns.
    for (unsigned y = 0; y < image.height; ++y) s.rows.push_back(&rgba[std::size_t(y) * image.width * 4]);
    ok = PngWriteInto(&s, &out, image.width, image.height);
  }
  // Runs on success and failure alike. Either handle may be null when its creation failed, and
  // then a null is passed in place of its address.
  png_destroy_write_struct(s.png ? &s.png : nullptr, s.info ? &s.info : nullptr);
  if (!ok) {
    out.close();
    return false;
  }
  // The result of closing counts too, since buffered data may reach the disk only then; a failure
  // at this point makes the whole save fail.
  return out.close() != EOF;
}

// ---- UDI out ----

struct ConvertOptions {
  int format = -1;  // -1: the input's layout
  // 0 means the depth was not asked for. RunConvert needs to tell that apart from a given depth,
  // because any given depth leads to repacking.
  unsigned bits = 0;
  unsigned palette = 0;
  bool zlib = false;
  bool mask = false;
};

// A whole decimal number that is one of `allowed` ("abc", "16x", "-1" are not).
bool ParseChoice(const std::string& option, const std::string& text, std::initializer_list<int> allowed,
                 const char* allowedText, int* out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "16x" leaves `end` on the x and is
  // refused. An empty text would also leave `end` on the terminator, hence the separate test.
  bool ok = !text.empty() && *end == '\0';
  if (ok) {
    ok = false;
    for (int choice : allowed) ok = ok || value == choice;
  }
  if (!ok) {
    std::fprintf(stderr, "storyloom-tool: %s takes %s, not '%s'\n", option.c_str(), allowedText, text.c_str());
    return false;
  }
  *out = static_cast<int>(value);
  return true;
}

// Starts at 2 because IN and OUT come first; RunConvert checks that both are there before calling.
// A repeated option takes its last value.
bool ParseOptions(const std::vector<std::string>& args, ConvertOptions* o) {
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but stands last matches none of the branches below and ends as
    // an unknown option, so `++i` cannot run past the arguments.
    const bool hasValue = i + 1 < args.size();
    int value = 0;
    if (a == "--zlib") {
      o->zlib = true;
    } else if (a == "--mask") {
      o->mask = true;
    } else if (a == "--format" && hasValue) {
      // Stops the build when the number of formats changes, as the list and the "0 to 7" text
      // below must change with it.
      static_assert(UDImage::kPixelFormatCount == 8, "the formats listed below");
      if (!ParseChoice(a, args[++i], {0, 1, 2, 3, 4, 5, 6, 7}, "0 to 7", &o->format)) return false;
    } else if (a == "--palette" && hasValue) {
      if (!ParseChoice(a, args[++i], {0, 1, 2}, "0 to 2", &value)) return false;
      o->palette = static_cast<unsigned>(value);
    } else if (a == "--bits" && hasValue) {
      if (!ParseChoice(a, args[++i], {24, 32}, "24 or 32", &value)) return false;
      o->bits = static_cast<unsigned>(value);
    } else {
      std::fprintf(stderr, "storyloom-tool: unknown option %s\n", a.c_str());
      return false;
    }
  }
  return true;
}

// The bits per texel a format always has; format 0 takes 32 unless told 24.
unsigned FormatBits(unsigned format, unsigned requested) {
  // Indexed by format, so `format` must be below kPixelFormatCount. Only format 0 heeds the
  // request: format 1 with --bits 24 still gives 32, and format 6 gives 24 without being asked.
  static const unsigned kBits[UDImage::kPixelFormatCount] = {32, 32, 16, 16, 16, 16, 24, 8};
  if (format == 0 && requested == 24) return 24;
  return kBits[format];
}

// Packs the RGBA rows into the target layout, building the palette when asked.
bool Pack(const std::vector<unsigned char>& rgba, unsigned width, unsigned height, const ConvertOptions& o,
          BMPData* out) {
  const unsigned format = static_cast<unsigned>(o.format);
  const unsigned bits = FormatBits(format, o.bits);
  // A size of 0 is how TexelDataSize refuses a combination, so it is tested before anything is
  // allocated or indexed.
  const std::size_t size = UDImage::TexelDataSize(width, height, format, bits, o.palette);
  if (size == 0) {
    std::fputs("storyloom-tool: that format, depth and palette mode do not go together\n", stderr);
    return false;
  }
  const unsigned entry = bits / 8;
  const std::size_t texels = std::size_t(width) * height;
  // The zero fill matters in palette mode: unused entries stay 0, and the 4-bit indices are put in
  // with |=, which needs clear bytes.
  std::vector<unsigned char> data(size, 0);
  if (o.palette == UDImage::kPaletteNone) {
    for (std::size_t i = 0; i < texels; ++i) UDImage::PackTexel(format, bits, &rgba[i * 4], &data[i * entry]);
  } else {
    const unsigned entries = o.palette == UDImage::kPalette16 ? 16 : 256;
    std::map<std::string, unsigned> palette;
    unsigned char* indices = &data[entries * entry];
    for (std::size_t i = 0; i < texels; ++i) {
      unsigned char packed[4] = {0, 0, 0, 0};
      UDImage::PackTexel(format, bits, &rgba[i * 4], packed);
      // The key is the packed bytes, not the RGBA input, so colours that become equal in the
      // target format share one entry and count once towards the limit.
      const std::string key(reinterpret_cast<char*>(packed), entry);
      auto found = palette.find(key);
      if (found == palette.end()) {
        // Tested only for a colour not seen before, so an image of exactly 16 or 256 packed
        // colours still fits.
        if (palette.size() == entries) {
          std::fprintf(stderr, "storyloom-tool: more than %u colours for the palette\n", entries);
          return false;
        }
        // The size is read before the insertion, so the first colour gets index 0, the next 1, in
        // order of appearance. The map's own sorting has no effect on the palette's order.
        found = palette.emplace(key, static_cast<unsigned>(palette.size())).first;
        std::memcpy(&data[found->second * entry], packed, entry);
      }
      if (o.palette == UDImage::kPalette256) {
        indices[i] = static_cast<unsigned char>(found->second);
      } else {
        // Even texels go to the high half: indices 3 and 10 for texels 0 and 1 give 0x30, then
        // 0x3A, as ToRgba reads them.
        indices[i / 2] |= static_cast<unsigned char>(found->second << (i % 2 ? 0 : 4));
      }
    }
  }
  // `out` is touched only from here on, so a refused layout or a palette overflow leaves it as it
  // was.
  out->Clear();
  out->width = width;
  out->height = height;
  out->pixelFormat = format;
  out->bitsPerPixel = bits;
  out->paletteMode = o.palette;
  out->pixels = new unsigned char[size];
  std::memcpy(out->pixels, data.data(), size);
  return true;
}

// Needs the unpacked rows, because alpha is read from every fourth byte whatever layout the output
// has.
void BuildMask(const std::vector<unsigned char>& rgba, unsigned width, unsigned height, BMPData* out) {
  const std::size_t texels = std::size_t(width) * height;
  out->maskSize = static_cast<unsigned>(UDImage::AlphaMaskSize(width, height));
  // The trailing parentheses zero the array; the loop only ever sets bits.
  out->alphaMask = new unsigned char[out->maskSize]();
  for (std::size_t i = 0; i < texels; ++i) {
    // One bit per texel, highest bit first, counted through the whole image without padding at row
    // ends. In an image 10 wide, texel 1 of row 1 is number 11: byte 1, bit 0x10.
    if (rgba[i * 4 + 3] >= kMaskOpaqueAlpha) out->alphaMask[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
  }
}

int RunConvert(const std::vector<std::string>& args) {
  ConvertOptions options;
  if (args.size() < 2 || !ParseOptions(args, &options)) {
    std::fputs(
        "usage: storyloom-tool image convert IN OUT.png|OUT.udi [--format N] [--bits 24|32] "
        "[--palette 0|1|2] [--zlib] [--mask]\n",
        stderr);
    return 2;
  }
  // Asked before decoding, so a refused output costs no work.
  if (!ToolCommand::OutputMayBeWritten(args[1])) return 1;
  BMPData image;
  if (Decode(args[0], &image) != kImageOk) return 1;
  const std::string& outPath = args[1];
  if (HasExtension(outPath, "png")) {
    if (!SavePng(outPath, image)) {
      std::fprintf(stderr, "storyloom-tool: cannot write %s\n", outPath.c_str());
      return 1;
    }
    return 0;
  }
  if (!HasExtension(outPath, "udi")) {
    std::fputs("storyloom-tool: the output must end in .png or .udi\n", stderr);
    return 2;
  }
  // Must come before the swap below, which takes the pixels out of `image`; BuildMask still needs
  // the unpacked rows afterwards.
  const std::vector<unsigned char> rgba = ToRgba(image);
  BMPData out;
  // With none of the three layout options the pixel block is handed over by swapping pointers, so
  // nothing is repacked and a paletted input stays paletted. --zlib and --mask alone still take
  // this path.
  if (options.format < 0 && options.palette == 0 && !options.bits) {
    // The input's own layout, unchanged.
    std::swap(out.pixels, image.pixels);
    out.width = image.width;
    out.height = image.height;
    out.pixelFormat = image.pixelFormat;
    out.bitsPerPixel = image.bitsPerPixel;
    out.paletteMode = image.paletteMode;
  } else {
    // Only the format is inherited here. A paletted input given --format or --bits without
    // --palette comes out unpaletted, and a 24-bit format 0 input becomes 32-bit unless --bits 24
    // is given.
    if (options.format < 0) options.format = image.pixelFormat;
    // Values from --format were already held to 0 to 7, so this turns away a decoded format past
    // the table before FormatBits indexes with it.
    if (options.format >= static_cast<int>(UDImage::kPixelFormatCount)) {
      std::fprintf(stderr, "storyloom-tool: unknown pixel format %d\n", options.format);
      return 2;
    }
    if (!Pack(rgba, image.width, image.height, options, &out)) return 1;
  }
  // --mask builds a new mask from alpha and replaces one the input had. Without it, the input's
  // mask moves over unchanged, which fits because a conversion keeps width and height.
  if (options.mask) {
    BuildMask(rgba, image.width, image.height, &out);
  } else if (image.maskSize) {
    std::swap(out.alphaMask, image.alphaMask);
    std::swap(out.maskSize, image.maskSize);
  }
  const int result = UDImage::SaveUDIFile(outPath.c_str(), out, options.zlib);
  if (result != kImageOk) {
    std::fprintf(stderr, "storyloom-tool: cannot write %s (code %d)\n", outPath.c_str(), result);
    return 1;
  }
  return 0;
}

const ToolCommand kInfo("image", "info", "FILE", RunInfo, 1);
const ToolCommand kConvert("image", "convert",
                           "IN OUT.png|OUT.udi [--format N] [--bits 24|32] [--palette 0|1|2] [--zlib] [--mask]",
                           RunConvert, 1);

}  // namespace
