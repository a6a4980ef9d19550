/*
 * Loads fonts into a table of slots, each pairing glyph metrics with an atlas texture, either
 * prebuilt or rendered from a TrueType face with FreeType. Both ways look for a loaded font with
 * the same key before doing the work, and share it through the texture's reference count.
 * Rendering measures the glyphs to choose an atlas size, then packs and draws them while filling a
 * scratch glyph table that is copied into the new record. The atlas size and scratch table are
 * shared state, so two renders must not overlap. Fonts can also be queued and loaded one per step
 * ahead of use.
 */
#include "RenderSystem/XFontManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/File.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/sys.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageBytes.h"
#include "TitleFile.h"

char XFontManager::sPath[XFontManager::kPathSize] = "Data/Fonts";

namespace {
// The atlas chosen for the TrueType font being rendered; kept between fonts.
unsigned FontTextureWidth = 512;
unsigned FontTextureHeight = 512;
// Ascending, and parallel to kStartClassArea: the packer starts at the index found there and moves
// up until the glyphs fit.
const unsigned TEXTRUESIDESIZE[] = {64, 128, 256, 512, 1024};
const unsigned kSideCount = sizeof(TEXTRUESIDESIZE) / sizeof(TEXTRUESIDESIZE[0]);
// Total cell areas below which the packer starts at each side.
const unsigned kStartClassArea[] = {4096, 16384, 65536, 262144, 1048576};

const unsigned kSpace = 32;
const unsigned kLetterN = 'n';
// Characters drawn with typographic quotes in rendered fonts.
const unsigned kStraightDoubleQuote = 34;
const unsigned kApostrophe = 39;
// Code 31 is a control character in ASCII, so its glyph slot is free to carry the closing double
// quote.
const unsigned kClosingQuoteChar = 31;
const FT_ULong kLeftDoubleQuotationMark = 0x201C;
const FT_ULong kRightSingleQuotationMark = 0x2019;
const FT_ULong kRightDoubleQuotationMark = 0x201D;

const FT_Pos kEmboldenStrength = 64;   // one pixel in 26.6
const FT_Fixed kItalicShear = 0x5800;  // 0.34375 in 16.16
const FT_Fixed kFixedOne = 0x10000;
// Empty texels around each glyph keep linear filtering at its edge from blending in the
// neighbouring glyph.
const int kCellBorder = 1;
const unsigned kLuminanceFull = 255;
// Shifted right by column % 8, this covers a pixel and its right neighbour. At column 7 it is
// 0x01, so the neighbour in the next byte does not count.
const unsigned kMonoPairMask = 0xC0;

void traceError(const char* format, const char* value) {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(nullptr, 0, true, true, false, format, value);
}

// snprintf returns the length it wanted to write, so a result equal to the buffer size already
// means a truncated path.
bool buildPath(char (&path)[XFontManager::kKeySize], const char* file) {
  const int n = std::snprintf(path, sizeof(path), "%s/%s", XFontManager::sPath, file);
  if (n < 0 || n >= static_cast<int>(sizeof(path))) {
    traceError("ERROR : font path too long: %s\n", file);
    return false;
  }
  return true;
}

FT_ULong unicodeFor(unsigned code) {
  if (code == kStraightDoubleQuote) return kLeftDoubleQuotationMark;
  if (code == kApostrophe) return kRightSingleQuotationMark;
  if (code == kClosingQuoteChar) return kRightDoubleQuotationMark;
  return code;
}

// One glyph loaded, styled and converted to a bitmap glyph.
struct PreparedGlyph {
  FT_Glyph glyph = nullptr;
  int advance = 0;  // whole pixels
  // Frees the glyph on every way out, so the passes below can return early without cleanup.
  ~PreparedGlyph() {
    if (glyph) FT_Done_Glyph(glyph);
  }
  // The casts here and below hold only after prepareGlyph returned true, which includes a check
  // that the glyph is in bitmap format.
  const FT_Bitmap& bitmap() const { return reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap; }
  int left() const { return reinterpret_cast<FT_BitmapGlyph>(glyph)->left; }
  int top() const { return reinterpret_cast<FT_BitmapGlyph>(glyph)->top; }
  // The border counts on both sides: a bitmap 10 wide takes a cell 12 wide.
  unsigned cellWidth() const { return bitmap().width + 2 * kCellBorder; }
  unsigned cellHeight() const { return bitmap().rows + 2 * kCellBorder; }
};

// The measuring pass and the drawing pass both call this with the same style flags, so the cell
// sizes used to choose the atlas match those packed into it. Bold and italic work on outlines; a
// glyph that the face supplies as a bitmap keeps its plain shape.
bool prepareGlyph(FT_Face face, FT_UInt index, bool italic, bool bold, bool antialias, PreparedGlyph& out) {
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (bold) FT_Outline_Embolden(&slot->outline, kEmboldenStrength);
    if (italic) {
      FT_Matrix shear;
      shear.xx = kFixedOne;
      shear.xy = kItalicShear;
      shear.yx = 0;
      shear.yy = kFixedOne;
      // The shear moves a point right by 0.34375 of its height above the baseline: 32 pixels up
      // shifts by 11.
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  // The advance is in 64ths of a pixel and is rounded down: 650 becomes 10.
  out.advance = static_cast<int>(slot->advance.x >> 6);
  if (FT_Get_Glyph(slot, &out.glyph) != 0) {
    // Nulled so that the destructor does not free a glyph that was not obtained.
    out.glyph = nullptr;
    return false;
  }
  const FT_Render_Mode mode = antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  // The last argument frees the outline glyph once the bitmap replaces it. On failure the outline
  // stays in out.glyph and the destructor frees it.
  if (FT_Glyph_To_Bitmap(&out.glyph, mode, nullptr, 1) != 0) return false;
  return out.glyph->format == FT_GLYPH_FORMAT_BITMAP;
}

// The top row of a bitmap of either flow.
const unsigned char* bitmapRow(const FT_Bitmap& bitmap, unsigned row) {
  if (bitmap.pitch >= 0) return bitmap.buffer + static_cast<size_t>(row) * bitmap.pitch;
  // A negative pitch means that the bottom row comes first in memory: in a bitmap of 3 rows, row 0
  // starts at twice the row length.
  return bitmap.buffer + static_cast<size_t>(bitmap.rows - 1 - row) * static_cast<size_t>(-bitmap.pitch);
}

// Returns 0 to 255. Antialiased bitmaps hold a byte per pixel, mono ones a bit per pixel with the
// leftmost in the high bit: column 10 tests byte 1 with the mask 0x30. The column and row must lie
// inside the bitmap.
unsigned coverage(const FT_Bitmap& bitmap, unsigned column, unsigned row, bool antialias) {
  const unsigned char* bytes = bitmapRow(bitmap, row);
  if (antialias) return bytes[column];
  // A set pixel or its right neighbour in the same byte: mono glyphs come
  // out a touch heavier, as they always have on the device.
  return (bytes[column / 8] & (kMonoPairMask >> (column % 8))) ? 255u : 0u;
}

// Does nothing once the texture manager's pointer is null, so fonts can still be unloaded after it
// has gone.
void releaseTexture(GLTexture* texture) {
  if (texture && GLTextureManager::instance_) GLTextureManager::instance_->ReleaseTexture(texture);
}
}  // namespace

XFontManager::XFontManager() = default;

XFontManager::~XFontManager() { unloadAll(); }

// The atlas texture's name doubles as the font's key, so prebuilt names and rendered keys share
// one name space. Records without a texture or handle are passed over, which hides a slot whose
// load is not finished.
int XFontManager::findSlotByKey(const char* key) const {
  for (unsigned i = 0; i < kMaxFonts; ++i) {
    const FontInfo* info = mFonts[i];
    if (info && info->texture && info->handle && tStrcmp(info->texture->m_sName.c_str(), key) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

int XFontManager::findFreeSlot() const {
  for (unsigned i = 0; i < kMaxFonts; ++i)
    if (!mFonts[i]) return static_cast<int>(i);
  return -1;
}

// Last step of both kinds of load. The slot takes over the record, the new handle and the texture
// reference that the load obtained; the font count rises here, so a load that fails earlier has no
// count to undo.
XFont* XFontManager::takeSlot(unsigned slot, FontInfo* info, GLTexture* texture, bool makeDefault) {
  info->texture = texture;
  info->handle = new XFont(slot);
  mFonts[slot] = info;
  ++mFontCount;
  if (makeDefault) mDefaultFont = slot;
  return info->handle;
}

XFont* XFontManager::loadFont(const FontInitParam& param, bool makeDefault) {
  if (mFontCount >= kMaxFonts || !param.name) return nullptr;
  const int known = findSlotByKey(param.name);
  if (known >= 0) {
    // Each repeated load adds a texture reference, to be given back by one unloadFont call.
    mFonts[known]->texture->AddRef();
    return mFonts[known]->handle;
  }
  const int slot = findFreeSlot();
  if (slot < 0) return nullptr;

  int parsed = 0;
  // A metrics file takes precedence; the memory block is used only when no file is named.
  if (param.metricsFile) {
    char path[kKeySize];
    if (buildPath(path, param.metricsFile)) parsed = createFont(slot, path);
  } else {
    parsed = createFontFromMemory(slot, param.metricsData, param.metricsSize);
  }
  if (!parsed) {
    delete mFonts[slot];
    mFonts[slot] = nullptr;
    return nullptr;
  }

  GLTexture* texture = nullptr;
  GLTextureManager& textures = GLTextureManager::instance();
  if (param.textureFile) {
    char path[kKeySize];
    if (buildPath(path, param.textureFile)) texture = textures.LoadTextureNoExpand(path, param.name, nullptr, false);
  } else if (param.textureSize != 0 && param.textureData) {
    texture = textures.LoadTextureFromMemory(param.textureData, param.textureSize, param.name, false);
  }
  FontInfo* info = mFonts[slot];
  // Parsing left the record in the slot. Taking it out lets a missing texture free it and leave
  // the slot empty; takeSlot puts it back on success.
  mFonts[slot] = nullptr;
  if (!texture) {
    delete info;
    return nullptr;
  }
  return takeSlot(slot, info, texture, makeDefault);
}

int XFontManager::createFont(unsigned slot, const char* path) {
  File file;
  if (!file.open(path, "rb")) {
    traceError("ERROR : could not open file %s.\n", path);
    return 0;
  }
  File::FBuffer buffer;
  const bool read = file.readFile2Buf(&buffer);
  file.close();
  const int parsed = read ? createFontFromMemory(slot, buffer.data, buffer.size) : 0;
  // The parser copies the values into the record, so nothing points into this buffer afterwards.
  File::releaseFileBuf(&buffer);
  return parsed;
}

int XFontManager::createFontFromMemory(unsigned slot, const void* data, unsigned size) {
  if (!data || size == 0 || slot >= kMaxFonts) return 0;
  // A block shorter than the format leaves glyphs undefined: refuse it.
  if (size < kMetricsSize) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(nullptr, 0, true, true, false, "[ERROR] font metrics of %u bytes, %u needed.\n", size, kMetricsSize);
    return 0;
  }
  // The slot must not hold a live font: this frees just the record, not its handle or its texture
  // reference.
  delete mFonts[slot];
  FontInfo* info = new FontInfo();
  mFonts[slot] = info;

  const unsigned char* p = static_cast<const unsigned char*>(data);
  info->size = p[0];
  info->xSpace = p[1];
  info->lineHeight = p[2];
  // The atlas sides sit at the odd offsets 3 and 5, so they are read through ReadU16 instead of
  // through a struct laid over the block.
  info->atlasWidth = static_cast<uint16_t>(ImageBytes::ReadU16(p + 3));
  info->atlasHeight = static_cast<uint16_t>(ImageBytes::ReadU16(p + 5));
  p += kMetricsHeaderSize;
  for (unsigned c = 0; c < kGlyphCount; ++c, p += kMetricsRecordSize) {
    Glyph& g = info->glyphs[c];
    g.x = static_cast<int16_t>(ImageBytes::ReadU16(p));
    g.y = static_cast<int16_t>(ImageBytes::ReadU16(p + 2));
    g.width = p[4];
    g.height = p[5];
    // The offsets are signed bytes: 0xFE means -2, a glyph that starts left of the pen.
    g.left = static_cast<int8_t>(p[6]);
    g.top = static_cast<int8_t>(p[7]);
    g.advance = p[8];
    // A width of zero is how the block marks a character that the font lacks.
    g.present = g.width != 0;
  }
  // A space with no advance would run words together, so it borrows the advance of 'n', or the
  // font size when that is zero too.
  Glyph& space = info->glyphs[kSpace];
  if (space.advance == 0)
    space.advance = info->glyphs[kLetterN].advance != 0 ? info->glyphs[kLetterN].advance : info->size;
  return 1;
}

XFont* XFontManager::loadFont(FontParam& param, bool makeDefault) {
  if (!param.file || param.size == 0) return nullptr;
  return loadFont(param.file, param.size, param.xSpacing, param.ySpacing, param.italic, param.bold, param.antialias,
                  makeDefault);
}

// Builds the name under which a rendered font is shared: a.ttf at size 24, bold and antialiased
// without extra spacing gives "a.ttf Size24_bolden_Anti_X0_Y0". The file comes from its own
// argument; settings.file is not read. False means the key was cut off, and a cut key could match
// a different font.
bool XFontManager::fontKey(char (&key)[kKeySize], const char* file, const FontParam& settings) {
  const int n = std::snprintf(key, sizeof(key), "%s Size%u%s%s%s_X%d_Y%d", file, settings.size,
                              settings.italic ? "_italik" : "", settings.bold ? "_bolden" : "",
                              settings.antialias ? "_Anti" : "", settings.xSpacing, settings.ySpacing);
  return n >= 0 && n < static_cast<int>(sizeof(key));
}

// Replaces the queue with the given fonts. Entries with an unusable size or key and repeats are
// dropped, fonts already held are kept without a new load, and held fonts missing from the list
// are released.
void XFontManager::loadAhead(const std::vector<AheadFont>& fonts) {
  std::vector<std::string> keys;
  mAhead.clear();
  // Loading starts no earlier than the next frame, so the frame that makes the request does not
  // also pay for a render.
  mAheadFrom = sys::getFrameCount() + 1;
  for (const AheadFont& font : fonts) {
    char key[kKeySize];
    if (font.settings.size == 0 || font.settings.size > 255 || !fontKey(key, font.file.c_str(), font.settings) ||
        std::find(keys.begin(), keys.end(), key) != keys.end())
      continue;
    keys.emplace_back(key);
    const bool held = std::any_of(mHeldAhead.begin(), mHeldAhead.end(), [&](const Held& h) { return h.key == key; });
    if (!held) mAhead.push_back(font);
  }
  for (auto at = mHeldAhead.begin(); at != mHeldAhead.end();) {
    if (std::find(keys.begin(), keys.end(), at->key) != keys.end()) {
      ++at;
      continue;
    }
    // Gives back just the reference taken ahead; a font that someone else has loaded as well stays
    // in its slot.
    unloadFont(at->font);
    at = mHeldAhead.erase(at);
  }
}

// Handles at most one queued font per call, which spreads the cost of rendering over several
// calls. An entry leaves the queue even when it is not loaded, so a missing file is not tried
// again and again.
void XFontManager::loadAheadStep() {
  if (mAhead.empty() || sys::getFrameCount() < mAheadFrom) return;
  // A copy, because pop_front destroys the entry while settings.file below points into this string
  // during the load.
  const AheadFont font = mAhead.front();
  mAhead.pop_front();
  if (mHeldAhead.size() >= kMaxAhead) return;
  char key[kKeySize], path[kKeySize];
  // A font that is not there is left to the scene's load, and to its line.
  if (!fontKey(key, font.file.c_str(), font.settings) ||
      std::snprintf(path, sizeof path, "%s/%s", sPath, font.file.c_str()) >= static_cast<int>(sizeof path) ||
      !File::isFileExist(path))
    return;
  FontParam settings = font.settings;
  settings.file = font.file.c_str();
  XFont* loaded = loadFont(settings, false);
  // The handle stands for one reference, kept until loadAhead gets a list without this key.
  if (loaded) mHeldAhead.push_back({key, loaded});
}

// Renders a TrueType font, or shares one already loaded under the same key. Once FreeType is
// initialised, every way out has to release the library, and the face too if it was opened.
XFont* XFontManager::loadFont(const char* file, unsigned size, int xSpacing, int ySpacing, bool italic, bool bold,
                              bool antialias, bool makeDefault) {
  if (!file || size == 0) return nullptr;
  char key[kKeySize];
  if (!fontKey(key, file, FontParam{file, size, xSpacing, ySpacing, italic, bold, antialias})) {
    traceError("ERROR : font name too long: %s\n", file);
    return nullptr;
  }
  const int known = findSlotByKey(key);
  if (known >= 0) {
    FontInfo* info = mFonts[known];
    info->texture->AddRef();
    info->xSpace = static_cast<int16_t>(xSpacing);
    info->ySpace = static_cast<int16_t>(ySpacing);
    return info->handle;
  }
  // The size, line height and glyph metrics are bytes of the glyph records.
  if (size > 255) {
    traceError("ERROR : font size too large: %s\n", key);
    return nullptr;
  }

  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  char path[kKeySize];
  FT_Face face = nullptr;
  if (!buildPath(path, file)) {
    FT_Done_FreeType(library);
    return nullptr;
  }
  if (!TitleFile::Admit(path) || FT_New_Face(library, path, 0, &face) != 0) {
    traceError(" can't find your font file: %s\n", path);
    // A font the title holds that does not load leaves its texts in the
    // default font.
    if (File::isFileExist(path))
      TitleFile::Report(path, "not a font the player reads");
    else
      TitleFile::Missing(path, TitleFile::NamedIn(file));
    FT_Done_FreeType(library);
    return nullptr;
  }

  XFont* handle = nullptr;
  std::vector<uint16_t> atlas;
  unsigned width = 0;
  unsigned height = 0;
  // The character size is in 64ths of a point: 24 becomes 1536. A refused size, a failed render
  // and a full table all end as slot -1, so they share the cleanup at the end.
  const int slot = FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(size) * 64, 0, kRenderDpi, 0) == 0 &&
                           renderAtlas(face, static_cast<int>(size), italic, bold, antialias, atlas, width, height)
                       ? findFreeSlot()
                       : -1;
  // FreeType gives the descender as negative below the baseline, so subtracting it adds the two
  // parts: an ascender of 19 and a descender of -5 make a line of 24 pixels.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descender = static_cast<int>(face->size->metrics.descender >> 6);
  if (slot >= 0 && ascender - descender > 255) {
    traceError("ERROR : font line height too large: %s\n", key);
  } else if (slot >= 0) {
    FontInfo* info = new FontInfo();
    info->size = static_cast<uint8_t>(size);
    info->ascender = static_cast<int16_t>(ascender);
    info->descender = static_cast<int16_t>(descender);
    info->lineHeight = static_cast<uint8_t>(ascender - descender);
    // Emboldening thickens the outline but does not change the slot's advance, so bold text gets
    // its extra pixel through the spacing.
    info->xSpace = static_cast<int16_t>(bold ? xSpacing + 1 : xSpacing);
    info->ySpace = static_cast<int16_t>(ySpacing);
    info->atlasWidth = static_cast<uint16_t>(width);
    info->atlasHeight = static_cast<uint16_t>(height);
    // The scratch table was filled during the render and must be copied before clearGlyphScratch
    // below wipes it.
    std::copy(mGlyphScratch, mGlyphScratch + kGlyphCount, info->glyphs);

    GLTextureManager& textures = GLTextureManager::instance();
    // The filter is passed through the texture manager's default parameters, so they are changed
    // for this one load and restored right after; otherwise later textures would inherit linear
    // filtering.
    const GLTexture::TextureParam saved = textures.GetDefaultParam();
    GLTexture::TextureParam linear = saved;
    linear.filter = GL_LINEAR;
    textures.SetDefaultParam(linear);
    GLTexture* texture = textures.LoadTextureFromTextureData(atlas.data(), width, height, kAtlasBitsPerTexel, key,
                                                             kAtlasFormatL8A8, 0, false);
    textures.SetDefaultParam(saved);
    if (texture)
      handle = takeSlot(slot, info, texture, makeDefault);
    else
      delete info;
  }
  clearGlyphScratch();
  // The face belongs to the library and goes first; closing the library destroys any face still
  // open, and the pointer would then be stale.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return handle;
}

void XFontManager::clearGlyphScratch() { std::memset(mGlyphScratch, 0, sizeof(mGlyphScratch)); }

// Runs the measuring pass, then the drawing pass, and returns the atlas with its size. The size is
// read after preLoad because that is where it is chosen.
bool XFontManager::renderAtlas(FT_Face face, int topReference, bool italic, bool bold, bool antialias,
                               std::vector<uint16_t>& atlas, unsigned& width, unsigned& height) {
  std::list<CharInfo> glyphs;
  if (!preLoad(glyphs, face, italic, bold, antialias)) return false;
  width = FontTextureWidth;
  height = FontTextureHeight;
  atlas.assign(static_cast<size_t>(width) * height, 0);
  // Cleared first so that a character skipped in this render does not keep the glyph of an earlier
  // font.
  clearGlyphScratch();
  std::vector<TexturePos> shelves;
  for (const CharInfo& glyph : glyphs) {
    if (!createBitMap(shelves, reinterpret_cast<short*>(atlas.data()), face, glyph, topReference, italic, bold,
                      antialias)) {
      traceError("ERROR : glyphs do not fit the font atlas: %s\n", face->family_name ? face->family_name : "");
      return false;
    }
  }
  return true;
}

// Measures every rendered character, sorts the cells tallest first and simulates filling rows to
// find the smallest atlas side that holds them. Returns 0 when a glyph cannot be prepared or the
// largest side is too small.
int XFontManager::preLoad(std::list<CharInfo>& glyphs, FT_Face face, bool italic, bool bold, bool antialias) {
  glyphs.clear();
  unsigned long totalArea = 0;
  for (unsigned code = kFirstRenderedChar; code <= kLastRenderedChar; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, unicodeFor(code));
    PreparedGlyph prepared;
    if (!prepareGlyph(face, index, italic, bold, antialias, prepared)) {
      glyphs.clear();
      return 0;
    }
    glyphs.push_back(CharInfo{code, index, prepared.cellWidth(), prepared.cellHeight()});
    totalArea += static_cast<unsigned long>(prepared.cellWidth()) * prepared.cellHeight();
  }

  // Skips sides whose whole area is too small: a total of 20000 cannot fit 128 x 128, which is
  // 16384, so the search starts at 256. A total beyond the last limit leaves the start at 0 and
  // tries each side.
  unsigned startClass = 0;
  for (unsigned i = 0; i < kSideCount; ++i) {
    if (totalArea < kStartClassArea[i]) {
      startClass = i;
      break;
    }
  }
  // Stable: glyphs of equal height keep their code order.
  glyphs.sort([](const CharInfo& a, const CharInfo& b) { return a.height > b.height; });

  for (unsigned side = startClass; side < kSideCount; ++side) {
    const unsigned s = TEXTRUESIDESIZE[side];
    unsigned rowWidth = 0;
    // After the sort the first glyph is the tallest, so it sets the height of the first row.
    unsigned rowHeight = glyphs.front().height;
    unsigned estimate = rowHeight;
    bool fits = estimate <= s;
    for (const CharInfo& g : glyphs) {
      if (!fits) break;
      if (g.width > s) {
        fits = false;
      } else if (rowWidth + g.width > s) {
        // Adds the height of the row just finished, which is at least that of the row being
        // opened. Rows of 30, 28 and 25 are estimated as 30 + 30 + 28 = 88 against the 83 they
        // need, so the estimate errs on the large side.
        estimate += rowHeight;
        rowHeight = g.height;
        rowWidth = g.width;
        fits = estimate <= s;
      } else {
        rowWidth += g.width;
      }
    }
    if (fits) {
      FontTextureWidth = s;
      // Half the height is enough when the rows fit in it: an estimate of 200 on side 512 gives an
      // atlas of 512 x 256.
      FontTextureHeight = estimate <= s / 2 ? s / 2 : s;
      return 1;
    }
  }
  traceError("ERROR : glyphs do not fit the largest font atlas: %s\n", face->family_name ? face->family_name : "");
  return 0;
}

// Finds room for one cell and reserves it. A shelf uses x for its next free column and y for its
// bottom edge, and the shelves are stored from top to bottom. A returned width of 0 means that
// there is no room.
XFontManager::TexturePos XFontManager::findStartPoint(std::vector<TexturePos>& shelves, int width, int height) {
  const int atlasWidth = static_cast<int>(FontTextureWidth);
  const int atlasHeight = static_cast<int>(FontTextureHeight);
  if (width > atlasWidth) return TexturePos{0, 0, 0, 0};
  if (shelves.empty()) {
    if (height > atlasHeight) return TexturePos{0, 0, 0, 0};
    shelves.push_back(TexturePos{width, height, 0, 0});
    return TexturePos{0, 0, width, height};
  }
  int best = -1;
  int bestSpare = 0;
  int previousBottom = 0;
  for (size_t i = 0; i < shelves.size(); ++i) {
    const TexturePos& shelf = shelves[i];
    // A shelf's height is the gap between bottom edges: bottoms at 30 and 58 give heights of 30
    // and 28. This relies on the shelves staying in order.
    const int shelfHeight = shelf.y - previousBottom;
    previousBottom = shelf.y;
    if (shelf.x + width > atlasWidth || shelfHeight < height) continue;
    const int spare = shelfHeight - height;
    // The shelf that wastes the least height wins; on a tie the upper one is kept.
    if (best < 0 || spare < bestSpare) {
      best = static_cast<int>(i);
      bestSpare = spare;
    }
  }
  if (best >= 0) {
    TexturePos& shelf = shelves[best];
    // The cell stands on the shelf's bottom edge: 25 high on a first shelf of 30, it starts at row
    // 5.
    const TexturePos cell{shelf.x, shelf.y - height, width, height};
    shelf.x += width;
    return cell;
  }
  const int lastBottom = shelves.back().y;
  // No room below the last shelf: the caller fails the load.
  if (height > atlasHeight - lastBottom) return TexturePos{0, 0, 0, 0};
  shelves.push_back(TexturePos{width, lastBottom + height, 0, 0});
  return TexturePos{0, lastBottom, width, height};
}

// Draws one glyph into the atlas and records it in the scratch table. 0 fails the whole font,
// while a glyph that cannot be prepared is passed over with 1.
int XFontManager::createBitMap(std::vector<TexturePos>& shelves, short* atlas, FT_Face face, const CharInfo& glyph,
                               int size, bool italic, bool bold, bool antialias) {
  PreparedGlyph prepared;
  if (!prepareGlyph(face, glyph.index, italic, bold, antialias, prepared)) return 1;  // skipped: the glyph stays absent
  const FT_Bitmap& bitmap = prepared.bitmap();
  const unsigned cellWidth = prepared.cellWidth();
  const unsigned cellHeight = prepared.cellHeight();
  // FreeType measures top upwards from the baseline; here it becomes an offset downwards from a
  // line one font size above it. At size 24, a glyph reaching 18 up gets 6.
  const int top = size - prepared.top();
  const int advance = prepared.advance + (glyph.code == kSpace ? 1 : 0);
  // Every value must fit its field of the glyph record.
  if (cellWidth > 255 || cellHeight > 255 || prepared.left() < -128 || prepared.left() > 127 || top < -128 ||
      top > 127 || advance < 0 || advance > 255) {
    traceError("ERROR : glyph too large for the font atlas: %s\n", face->family_name ? face->family_name : "");
    return 0;
  }
  const TexturePos pos = findStartPoint(shelves, static_cast<int>(cellWidth), static_cast<int>(cellHeight));
  // The border makes a real cell at least 2 wide, so a width of 0 cannot be mistaken for an empty
  // glyph such as the space.
  if (pos.width == 0) return 0;

  for (unsigned row = 0; row < cellHeight; ++row) {
    // The stride is the shared atlas width, which must still be the value that preLoad chose for
    // this buffer.
    uint16_t* texel = reinterpret_cast<uint16_t*>(atlas) + static_cast<size_t>(pos.y + row) * FontTextureWidth + pos.x;
    for (unsigned column = 0; column < cellWidth; ++column) {
      // The check comes before the lookup because the border has no bitmap pixel: at column 0,
      // column - 1 would wrap to a huge index.
      const bool inside = row >= 1 && row <= bitmap.rows && column >= 1 && column <= bitmap.width;
      const unsigned alpha = inside ? coverage(bitmap, column - 1, row - 1, antialias) : 0;
      // Luminance fills the low byte and alpha the high one: a coverage of 128 gives 0x80FF.
      // Border texels are white with zero alpha, so filtering fades an edge without darkening it.
      texel[column] = static_cast<uint16_t>(kLuminanceFull | (alpha << 8));
    }
  }

  Glyph& g = mGlyphScratch[glyph.code];
  g.x = static_cast<int16_t>(pos.x);
  g.y = static_cast<int16_t>(pos.y);
  g.width = static_cast<uint8_t>(cellWidth);
  g.height = static_cast<uint8_t>(cellHeight);
  g.left = static_cast<int8_t>(prepared.left());
  g.top = static_cast<int8_t>(top);
  g.advance = static_cast<uint8_t>(advance);
  g.present = 1;
  return 1;
}

// Gives back one load. While other references remain, the record and handle stay valid; the last
// one frees both and empties the slot. Returns 0 for null or a handle not in the table, which is
// compared by address and not read.
int XFontManager::unloadFont(const XFont* handle) {
  if (!handle) return 0;
  for (unsigned i = 0; i < kMaxFonts; ++i) {
    FontInfo* info = mFonts[i];
    if (!info || info->handle != handle) continue;
    if (info->texture && info->texture->RefCount() > 1) {
      releaseTexture(info->texture);
      return 1;
    }
    // No other font steps in as the default, so getDefaultFont returns null until a load sets a
    // new one.
    if (mDefaultFont == i) mDefaultFont = kNoFont;
    releaseTexture(info->texture);
    delete info->handle;
    delete info;
    mFonts[i] = nullptr;
    --mFontCount;
    return 1;
  }
  return 0;
}

// Deletes the records whatever their reference counts, so handles that callers still hold are
// invalid afterwards.
void XFontManager::unloadAll() {
  mAhead.clear();
  // The held entries point to handles deleted in the loop below, so they are dropped instead of
  // being unloaded one by one.
  mHeldAhead.clear();
  for (FontInfo*& info : mFonts) {
    if (!info) continue;
    delete info->handle;
    delete info;
    info = nullptr;
  }
  mFontCount = 0;
  mDefaultFont = kNoFont;
}

// Adds no reference, so the caller must not match this with an unloadFont call. Returns null when
// no font has the key.
XFont* XFontManager::findFont(const char* name) {
  const int slot = findSlotByKey(name);
  return slot >= 0 ? mFonts[slot]->handle : nullptr;
}

// Returns null, after tracing a message, when the default slot is out of range or empty, so
// callers have to check the result.
const XFont* XFontManager::getDefaultFont() const {
  if (mDefaultFont >= kMaxFonts || !mFonts[mDefaultFont]) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("RenderSystem/FontManager", 163, true, true, false,
          "[XFontManager] assertion \"mDefaultFont < 32\" failed\n");
    return nullptr;
  }
  return mFonts[mDefaultFont]->handle;
}

const XFontManager::FontInfo* XFontManager::getFontInfo(unsigned slot) const { return font(slot); }

int XFontManager::getFontHeight(unsigned slot) const {
  const FontInfo* info = font(slot);
  return info ? info->lineHeight : 0;
}

// Two pixels less than the depth below the baseline: a descender of -5 gives 3. A descender of 0
// gives -2, so callers can get a negative value.
int XFontManager::getFontDescender(unsigned slot) const {
  const FontInfo* info = font(slot);
  return info ? std::abs(static_cast<int>(info->descender)) - 2 : 0;
}

int XFontManager::getFontlineSpaceAdjust(unsigned slot) const {
  const FontInfo* info = font(slot);
  return info ? info->ySpace : 0;
}

// The texture is lent without a new reference and may go away when the font is unloaded.
GLTexture* XFontManager::getFontTexture(unsigned slot) {
  const FontInfo* info = font(slot);
  return info ? info->texture : nullptr;
}

// Returns the old spacing so that a caller can restore it. The record is shared, so the change
// reaches everyone who holds this font; 0 is also the answer for a slot without a font.
int XFontManager::setXSpace(unsigned slot, int value) {
  FontInfo* info = font(slot);
  if (!info) return 0;
  const int previous = info->xSpace;
  info->xSpace = static_cast<int16_t>(value);
  return previous;
}

// Works like setXSpace, for the line adjustment that getFontlineSpaceAdjust reports.
int XFontManager::setYSpace(unsigned slot, int value) {
  FontInfo* info = font(slot);
  if (!info) return 0;
  const int previous = info->ySpace;
  info->ySpace = static_cast<int16_t>(value);
  return previous;
}

// The cast matters where char is signed: the byte 0xE9 would otherwise index the table at -23
// instead of 233.
bool XFontManager::doesCharExistInFont(unsigned slot, char c) const {
  const FontInfo* info = font(slot);
  return info && info->glyphs[static_cast<unsigned char>(c)].present;
}
