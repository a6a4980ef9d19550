#pragma once
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tMatrix.h"
#include "Base/Math/float/tVector.h"
#include "Base/Singleton.h"
#include "RenderSystem/QuadIndices.h"
#include "RenderSystem/XFont.h"

class GLTexture;
typedef struct FT_FaceRec_* FT_Face;

// Per-character colours for the following draws: character i of each drawn
// string takes colour mColors[mIndices[i]] on its four vertices. The counts
// bound both arrays; characters past them, or indices past the palette, are
// drawn white.
struct FontColorBuffer {
  const uint16_t* mIndices;
  const uint32_t* mColors;  // bytes red, green, blue, alpha
  unsigned mIndexCount;
  unsigned mColorCount;
};

// Text-style flags of the layout operations.
const unsigned kTextDropShadow = 0x1;
const unsigned kTextItalic = 0x2;
const unsigned kTextBold = 0x4;
const unsigned kTextSingleLine = 0x10;
const unsigned kTextSingleLineAlt = 0x20;
const unsigned kTextNoWidestLine = 0x100;
const unsigned kTextAlignRight = 0x200;
const unsigned kTextAlignCentre = 0x400;
const unsigned kTextVerticalCentre = 0x1000;
const unsigned kTextAlignBottom = 0x8000;

// The player's font store: 32 slots of fonts, each a glyph atlas texture of
// the texture manager with the metrics of its 256 glyphs, prebuilt or
// rendered from a TrueType file; and the measuring, layout and drawing of
// 8-bit text in those fonts.
class XFontManager : public Singleton<XFontManager, Tag_Singleton_Manual> {
 public:
  static constexpr unsigned kMaxFonts = 32;
  static constexpr unsigned kGlyphCount = 256;
  static constexpr unsigned kNoFont = 0xFFFFFFFFu;
  static constexpr unsigned kPathSize = 256;
  static constexpr unsigned kKeySize = 260;

  // Prebuilt metrics: a 7-byte header, then 256 records of 9 bytes.
  static constexpr unsigned kMetricsHeaderSize = 7;
  static constexpr unsigned kMetricsRecordSize = 9;
  static constexpr unsigned kMetricsSize = kMetricsHeaderSize + kGlyphCount * kMetricsRecordSize;

  // TrueType rendering: the glyphs 31 to 128, at 96 dots per inch.
  static constexpr unsigned kFirstRenderedChar = 31;
  static constexpr unsigned kLastRenderedChar = 128;
  static constexpr unsigned kRenderDpi = 96;
  static constexpr unsigned kAtlasFormatL8A8 = 5;
  static constexpr unsigned kAtlasBitsPerTexel = 16;

  struct Glyph {
    int16_t x;  // top-left texel of the cell
    int16_t y;
    uint8_t width;
    uint8_t height;
    int8_t left;  // pen position to the cell's top-left corner, y downwards
    int8_t top;
    uint8_t advance;
    uint8_t present;
  };

  struct FontInfo {
    uint16_t atlasWidth;
    uint16_t atlasHeight;
    uint8_t lineHeight;
    uint8_t size;
    int16_t xSpace;
    int16_t ySpace;  // line-spacing adjustment
    int16_t descender;
    int16_t ascender;
    GLTexture* texture;
    XFont* handle;
    Glyph glyphs[kGlyphCount];
  };

  struct CharInfo {
    unsigned code;
    unsigned index;  // FreeType glyph index
    unsigned width;  // cell
    unsigned height;
  };

  struct TexturePos {
    int x;
    int y;
    int width;
    int height;
  };

  static char sPath[kPathSize];

  XFontManager();
  ~XFontManager();
  XFontManager(const XFontManager&) = delete;
  XFontManager& operator=(const XFontManager&) = delete;

  // Loading and unloading.
  XFont* loadFont(const FontInitParam& param, bool makeDefault);
  XFont* loadFont(FontParam& param, bool makeDefault);
  XFont* loadFont(const char* file, unsigned size, int xSpacing, int ySpacing, bool italic, bool bold, bool antialias,
                  bool makeDefault);
  int unloadFont(const XFont* font);
  void unloadAll();
  XFont* findFont(const char* name);
  // A font a scene about to open will load, as loadFont(FontParam&) takes
  // it; the file named here, not by the settings' pointer.
  struct AheadFont {
    std::string file;
    FontParam settings;
  };
  // The fonts of the scenes about to open, loaded ahead, one a call of
  // loadAheadStep (a frame), and each held as a scene's load holds it, so
  // that the scene finds it loaded and renders no atlas in the frame it
  // opens; not in the frame that asked, which has loaded a scene already.
  // A new list replaces the last: a held font it names stays held,
  // the others are let go. At most kMaxAhead are held.
  static constexpr unsigned kMaxAhead = 8;
  void loadAhead(const std::vector<AheadFont>& fonts);
  void loadAheadStep();
  std::size_t loadAheadPending() const { return mAhead.size(); }
  std::size_t heldAhead() const { return mHeldAhead.size(); }

  // Null, with an error trace, when no default font is set.
  const XFont* getDefaultFont() const;
  unsigned getFontCount() const { return mFontCount; }

  // Metrics and settings; a slot without a font answers 0 and changes nothing.
  int getFontHeight(unsigned slot) const;
  int getFontDescender(unsigned slot) const;
  int getFontlineSpaceAdjust(unsigned slot) const;
  GLTexture* getFontTexture(unsigned slot);
  int setXSpace(unsigned slot, int value);
  int setYSpace(unsigned slot, int value);
  bool doesCharExistInFont(unsigned slot, char c) const;
  const FontInfo* getFontInfo(unsigned slot) const;

  // Measuring and colours.
  void setColorBuffer(const FontColorBuffer* buffer) { mColorBuffer = buffer; }
  const FontColorBuffer* colorBuffer() const { return mColorBuffer; }
  int getCharacterWidth(unsigned slot, unsigned char c) const;
  int getStringWidth(unsigned slot, const char* text) const;

  // Layout.
  static int breakToWordListA(const char* text, std::vector<std::string>& words);
  static int breakToWordListA(const char* text, char* buffer, unsigned capacity);
  int makeTextLineList(unsigned slot, int maxWidth, const std::vector<std::string>& words,
                       std::vector<std::string>& lines, bool splitAll) const;
  int makeTextLineList(unsigned slot, int maxWidth, const char* text, std::vector<std::string>& lines) const;
  tMath::tVector<Fixed, 2> CalculateStartPos(unsigned slot, const char* text, std::vector<std::string>& lines, int left,
                                             int top, int right, int bottom, unsigned flags);
  void getTextAABB(unsigned slot, const char* text, tMath::tAABB<float, 2>& box, int left, int top, int right,
                   int bottom, unsigned flags) const;

  // Drawing.
  void draw(unsigned slot, const char* text, int left, int top, int right, int bottom, unsigned flags,
            tMath::tMatrix<Fixed, 4, 4>* matrix) const;
  void draw(unsigned slot, const char* text, std::vector<std::string>& lines, const tMath::tVector<Fixed, 2>& pos,
            unsigned flags, tMath::tMatrix<Fixed, 4, 4>* matrix) const;
  void drawSingleLine(unsigned slot, int x, int y, const char* text, int count) const;
  // The quads the rectangle's draw without a matrix sends GL, in the order
  // it sends them, on the font's atlas; false, with none, when it draws
  // nothing for want of a font or its texture.
  bool glyphQuads(unsigned slot, const char* text, int left, int top, int right, int bottom, unsigned flags,
                  std::vector<FixedQuad>& quads) const;
  void CalculateVertex(unsigned slot, int x, int y, const char* text, int count,
                       tMath::tMatrix<Fixed, 4, 4>* matrix) const;
  void drawMultiLine(unsigned slot, int x, int y, const char* text, int count) const;
  static void begin(int left, int top, int right, int bottom);
  static void end();

  // Read by the scene framework's text elements, not by the manager.
  unsigned mImmediateDraw = 1;

  // Rasterises the glyphs 31 to 128 of a face whose character size is set
  // into a new luminance-alpha atlas (low byte luminance, high byte alpha),
  // placing each glyph's top `topReference` pixels above the baseline; the
  // glyph scratch table then holds their records. False, with a trace, when
  // a glyph cannot be rendered, its metrics do not fit a glyph record, or
  // the set does not fit the largest atlas. The built-in font's generator
  // uses it too.
  bool renderAtlas(FT_Face face, int topReference, bool italic, bool bold, bool antialias, std::vector<uint16_t>& atlas,
                   unsigned& width, unsigned& height);
  const Glyph* glyphScratch() const { return mGlyphScratch; }
  // Parses prebuilt metrics into the slot's record (no texture, no handle):
  // 1, or 0 for null, short or empty data.
  int createFontFromMemory(unsigned slot, const void* data, unsigned size);
  void clearGlyphScratch();

 private:
  int createFont(unsigned slot, const char* path);
  int preLoad(std::list<CharInfo>& glyphs, FT_Face face, bool italic, bool bold, bool antialias);
  int createBitMap(std::vector<TexturePos>& shelves, short* atlas, FT_Face face, const CharInfo& glyph, int size,
                   bool italic, bool bold, bool antialias);
  TexturePos findStartPoint(std::vector<TexturePos>& shelves, int width, int height);

  FontInfo* font(unsigned slot) const { return slot < kMaxFonts ? mFonts[slot] : nullptr; }
  int findSlotByKey(const char* key) const;
  int findFreeSlot() const;
  XFont* takeSlot(unsigned slot, FontInfo* info, GLTexture* texture, bool makeDefault);

  // Layout steps shared by the rectangle operations.
  struct Placement {
    int x;
    int penY;
    int lineCount;
    int widest;  // -1 when unmeasured or without lines
  };
  Placement placeText(unsigned slot, const FontInfo& info, const char* text, std::vector<std::string>* lines, int left,
                      int top, int right, int bottom, unsigned flags, bool forBox) const;
  void drawString(unsigned slot, int x, int y, const char* text, int count, tMath::tMatrix<Fixed, 4, 4>* matrix) const;

  // The key a font of these settings is found by; false when too long.
  static bool fontKey(char (&key)[kKeySize], const char* file, const FontParam& settings);

  struct Held {
    std::string key;
    XFont* font;
  };
  std::deque<AheadFont> mAhead;
  std::vector<Held> mHeldAhead;
  int mAheadFrom = 0;  // the frame count from which loadAheadStep loads
  unsigned mFontCount = 0;
  FontInfo* mFonts[kMaxFonts] = {};
  unsigned mDefaultFont = kNoFont;
  Glyph mGlyphScratch[kGlyphCount] = {};
  const FontColorBuffer* mColorBuffer = nullptr;
};
