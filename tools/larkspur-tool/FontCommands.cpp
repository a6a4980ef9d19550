// "font make": a TrueType font rendered into one of the widget's bitmap fonts,
// the metrics file (".bin") and its glyph picture (".tga"), for res/Font/.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/File.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/ImageLoader.h"
#include "RenderSystem/XFontManager.h"
#include "ToolCommand.h"

namespace {

const unsigned kAtlasSide = 256;
// Two bytes each for x and y, then one each for width, height, left, top and advance: 2 + 2 + 5 =
// 9.
const unsigned kRecordSize = 9;
const unsigned kSpacing = 1;
// The codes drawn: printable ASCII.
const unsigned kFirstCode = 32;
const unsigned kLastCode = 126;

// A signed offset as the metrics file keeps it: v < 0 as 256 + v.
unsigned char SignedByte(int v) {
  // The clamp keeps the result within one byte: -3 becomes 253, -200 becomes -127 and then 129,
  // and 200 becomes 127.
  if (v < -127) v = -127;
  if (v > 127) v = 127;
  return static_cast<unsigned char>(v < 0 ? 256 + v : v);
}

// Writes the low byte first whatever the host's byte order: 300 is stored as 44, 1. The value must
// be below 65536 and both bytes must lie inside the vector.
void PutU16(std::vector<unsigned char>& out, size_t at, unsigned v) {
  out[at] = static_cast<unsigned char>(v & 0xff);
  out[at + 1] = static_cast<unsigned char>(v >> 8);
}

// The whole font is rendered in memory before any output is touched, so a size that does not fit
// leaves no files behind.
int Make(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: larkspur-tool font make FONT.ttf PIXELS OUT (writes OUT.bin and OUT.tga)\n");
    return 2;
  }
  // Text that is not a number gives 0 here and is turned away by the range check.
  const int pixels = std::atoi(args[1].c_str());
  if (pixels < 6 || pixels > 64) {
    std::fprintf(stderr, "larkspur-tool: PIXELS must lie in 6..64\n");
    return 2;
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return 1;
  // A width of 0 tells FreeType to use the height for both. On failure, releasing the library also
  // releases a face it had already opened.
  if (FT_New_Face(library, args[0].c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
    std::fprintf(stderr, "larkspur-tool: cannot read %s\n", args[0].c_str());
    FT_Done_FreeType(library);
    return 1;
  }
  // FreeType gives these metrics in 64ths of a pixel, so a shift by 6 leaves whole pixels: 1216
  // becomes 19.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);

  // Zero-filled, so codes that are not drawn or fail to load keep an all-zero record.
  std::vector<unsigned char> metrics(XFontManager::kFontFileSize, 0);
  metrics[0] = static_cast<unsigned char>(pixels);
  metrics[1] = kSpacing;
  metrics[2] = static_cast<unsigned char>(lineHeight);
  BMPData atlas;
  atlas.width = atlas.height = kAtlasSide;
  atlas.bitsPerPixel = 32;
  // The trailing parentheses zero the buffer, leaving the area around the glyphs fully
  // transparent.
  atlas.pixels = new unsigned char[kAtlasSide * kAtlasSide * 4]();
  unsigned penX = 0, penY = 0, rowHeight = 0;
  int status = 0;
  for (unsigned code = kFirstCode; code <= kLastCode && status == 0; ++code) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = face->glyph;
    const unsigned w = glyph->bitmap.width, h = glyph->bitmap.rows;
    // A glyph needs its width plus one blank column. At penX 240 a width of 15 just fits, while 16
    // starts a new row below the tallest glyph of the finished one.
    if (penX + w + 1 > kAtlasSide) {
      penX = 0;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    // Width and height must each fit a metrics byte. The width test also stops a glyph wider than
    // the picture, which a new row alone cannot help.
    if (penY + h > kAtlasSide || w > 255 || h > 255) {
      std::fprintf(stderr, "larkspur-tool: %d pixels do not fit the %u x %u picture\n", pixels, kAtlasSide, kAtlasSide);
      status = 1;
      break;
    }
    // White, the coverage as alpha; pixels lie as A, R, G, B.
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = 0; x < w; ++x) {
        unsigned char* p = atlas.pixels + ((penY + y) * kAtlasSide + penX + x) * 4;
        // Rows are stepped by pitch, not by width, because FreeType may pad them.
        p[0] = glyph->bitmap.buffer[y * glyph->bitmap.pitch + x];
        p[1] = p[2] = p[3] = 255;
      }
    // Records are indexed by the character code itself, not counted from kFirstCode: code 65 lands
    // at 7 + 65 * 9 = 592.
    const size_t at = 7 + code * kRecordSize;
    PutU16(metrics, at, penX);
    PutU16(metrics, at + 2, penY);
    metrics[at + 4] = static_cast<unsigned char>(w);
    metrics[at + 5] = static_cast<unsigned char>(h);
    metrics[at + 6] = SignedByte(glyph->bitmap_left);
    // FreeType measures bitmap_top upwards from the baseline; the file wants the distance down
    // from the ascender line. An ascender of 15 and a top of 11 give 4, and a glyph rising above
    // the ascender gives a negative offset.
    metrics[at + 7] = SignedByte(ascender - glyph->bitmap_top);
    metrics[at + 8] = static_cast<unsigned char>(glyph->advance.x >> 6);
    penX += w + 1;
    if (h > rowHeight) rowHeight = h;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (status != 0) return status;

  const std::string bin = args[2] + ".bin", tga = args[2] + ".tga";
  // Both outputs are looked at before either is written.
  if (!ToolCommand::OutputMayBeWritten(bin) || !ToolCommand::OutputMayBeWritten(tga)) return 1;
  // The output's folder is made when missing, as for any output file.
  const std::filesystem::path folder = std::filesystem::path(args[2]).parent_path();
  // With an error code the call reports failure instead of throwing. A folder that already exists
  // is no error, and a bare file name skips the call and leaves the code clear.
  std::error_code made;
  if (!folder.empty()) std::filesystem::create_directories(folder, made);
  if (made) {
    std::fprintf(stderr, "larkspur-tool: cannot make the folder %s: %s\n", folder.c_str(), made.message().c_str());
    return 1;
  }
  File out;
  if (!out.open(bin.c_str(), "wb") ||
      out.write(metrics.data(), 1, static_cast<unsigned>(metrics.size())) != metrics.size()) {
    std::fprintf(stderr, "larkspur-tool: cannot write %s\n", bin.c_str());
    return 1;
  }
  out.close();
  if (!SaveTGA32Data(tga.c_str(), &atlas)) {
    std::fprintf(stderr, "larkspur-tool: cannot write %s\n", tga.c_str());
    return 1;
  }
  std::printf("%s: %d pixels, line %d\n", bin.c_str(), pixels, lineHeight);
  return 0;
}

ToolCommand makeCommand("font", "make", "FONT.ttf PIXELS OUT   render a bitmap font into OUT.bin and OUT.tga", Make, 1,
                        ToolCommand::Input::Font);

}  // namespace
