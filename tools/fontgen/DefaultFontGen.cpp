// Renders a TrueType font into the built-in default font: the prebuilt
// metrics block and a zlib UDI glyph image, written as C++ source.
//   storyloom-fontgen FONT.ttf OUT.cpp
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/File.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/ImageBytes.h"
#include "RenderSystem/UDImage.h"
#include "RenderSystem/XFontManager.h"

namespace {
// The default font's header: nominal size 20, one pixel between glyphs, 19
// pixels per line, in a 256 x 128 atlas.
const unsigned kNominalSize = 20;
const unsigned kXSpacing = 1;
const unsigned kLineHeight = 19;
const unsigned kAtlasWidth = 256;
const unsigned kAtlasHeight = 128;
// 12 points at 96 dpi (16-pixel em) give DejaVu Sans a 19-pixel line.
const unsigned kPointSize = 12;
// Text pens sit 2 pixels above the line box of a prebuilt font; the baseline
// goes 15 pixels into the box, leaving the descenders inside it.
const int kBaselineBelowPen = 17;
const unsigned kBytesPerLine = 16;

bool readWhole(const char* path, std::vector<unsigned char>& out) {
  File file;
  if (!file.open(path, "rb")) return false;
  File::FBuffer buffer;
  const bool ok = file.readFile2Buf(&buffer);
  if (ok) out.assign(buffer.data, buffer.data + buffer.size);
  File::releaseFileBuf(&buffer);
  return ok;
}

void append(std::string& out, const char* format, const char* a, size_t b) {
  char line[256];
  std::snprintf(line, sizeof(line), format, a, b);
  out += line;
}

void writeArray(std::string& out, const char* name, const std::vector<unsigned char>& bytes) {
  append(out, "const unsigned char %s[%zu] = {\n", name, bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    append(out, "%s0x%02zx,", i % kBytesPerLine ? " " : "    ", bytes[i]);
    if (i % kBytesPerLine == kBytesPerLine - 1 || i + 1 == bytes.size()) out += '\n';
  }
  append(out, "};\nconst unsigned %sSize = %zu;\n\n", name, bytes.size());
}

std::vector<unsigned char> metricsBlock(const XFontManager::Glyph* glyphs) {
  std::vector<unsigned char> block(XFontManager::kMetricsSize, 0);
  block[0] = kNominalSize;
  block[1] = kXSpacing;
  block[2] = kLineHeight;
  ImageBytes::PutU16(&block[3], kAtlasWidth);
  ImageBytes::PutU16(&block[5], kAtlasHeight);
  for (unsigned c = 0; c < XFontManager::kGlyphCount; ++c) {
    unsigned char* r = &block[XFontManager::kMetricsHeaderSize + c * XFontManager::kMetricsRecordSize];
    const XFontManager::Glyph& g = glyphs[c];
    if (!g.present) continue;
    ImageBytes::PutU16(r, static_cast<uint16_t>(g.x));
    ImageBytes::PutU16(r + 2, static_cast<uint16_t>(g.y));
    r[4] = g.width;
    r[5] = g.height;
    r[6] = static_cast<unsigned char>(g.left);
    r[7] = static_cast<unsigned char>(g.top);
    r[8] = g.advance;
  }
  return block;
}
}  // namespace

int main(int argc, char** argv) {
  const char* const usage = "usage: storyloom-fontgen FONT.ttf OUT.cpp\n";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "storyloom-fontgen: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
  }
  if (argc != 3) {
    std::fputs(usage, stderr);
    return 2;
  }
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  FT_Set_Char_Size(face, kPointSize * 64, 0, XFontManager::kRenderDpi, 0);
  const long lineHeight = (face->size->metrics.ascender - face->size->metrics.descender) >> 6;
  XFontManager manager;
  std::vector<uint16_t> atlas;
  unsigned width = 0;
  unsigned height = 0;
  if (!manager.renderAtlas(face, kBaselineBelowPen, false, false, true, atlas, width, height) || width != kAtlasWidth ||
      height != kAtlasHeight || lineHeight != kLineHeight) {
    std::fprintf(stderr, "the glyphs came out as a %u x %u atlas with %ld-pixel lines\n", width, height, lineHeight);
    return 1;
  }

  BMPData image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = XFontManager::kAtlasBitsPerTexel;
  image.pixelFormat = XFontManager::kAtlasFormatL8A8;
  image.paletteMode = UDImage::kPaletteNone;
  image.pixels = new unsigned char[atlas.size() * 2];
  for (size_t i = 0; i < atlas.size(); ++i) ImageBytes::PutU16(image.pixels + 2 * i, atlas[i]);
  const std::string udiPath = std::string(argv[2]) + ".udi";
  std::vector<unsigned char> texture;
  if (UDImage::SaveUDIFile(udiPath.c_str(), image, true) != 0 || !readWhole(udiPath.c_str(), texture)) {
    std::fprintf(stderr, "cannot write %s\n", udiPath.c_str());
    return 1;
  }
  std::remove(udiPath.c_str());

  const std::vector<unsigned char> metrics = metricsBlock(manager.glyphScratch());
  std::string font(argv[1]);
  font = font.substr(font.find_last_of('/') + 1);
  std::string source =
      "// Generated by tools/fontgen from " + font +
      " of fonts-dejavu-core; do not edit:\n"
      "//   storyloom-fontgen /usr/share/fonts/truetype/dejavu/" +
      font +
      " player/RenderSystem/DefaultFontData.cpp\n"
      "// Size 20, x spacing 1, line height 19; glyphs 31 to 128 rendered at 12 points, 96 dpi, into a\n"
      "// 256 x 128 luminance-alpha atlas, stored as a zlib UDI image.\n"
      "#include \"RenderSystem/DefaultFontData.h\"\n\n"
      "const char kDefaultFontName[] = \"[DefaultFont]\";\n\n";
  writeArray(source, "kDefaultFontMetrics", metrics);
  writeArray(source, "kDefaultFontTexture", texture);
  File out;
  const bool written = out.open(argv[2], "w") &&
                       out.write(source.data(), 1, static_cast<unsigned>(source.size())) == source.size() &&
                       out.close() == 1;
  if (!written) std::fprintf(stderr, "cannot write %s\n", argv[2]);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return written ? 0 : 1;
}
