#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "RenderSystem/XSimpleArray.h"

class GLTexture;

// One glyph of a bitmap font: where it lies in the font texture, its size,
// its offset from the pen and its advance.
struct XFontGlyph {
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t width = 0;
  uint8_t height = 0;
  int16_t offsetX = 0;
  int16_t offsetY = 0;
  uint8_t advance = 0;
  bool exists = false;
};

// The metrics of one font, read from its ".bin" file.
struct XFontMetrics {
  uint16_t lineHeight = 0;
  uint16_t size = 0;
  uint16_t spacing = 0;
  uint16_t reserved[2] = {0, 0};
  XFontGlyph glyphs[256];
};

// The widget's bitmap fonts for OpenGL text: up to seven slots, each a
// metrics file and a glyph texture, measured and drawn as quads through the
// sprite batcher. Text may carry the pixel escape ('^' and a number N > 0:
// advance N pixels), '\' line breaks and, for drawMultiLine, CR and LF.
class XFontManager : public Singleton<XFontManager, Tag_Singleton_Manual> {
 public:
  static const int kSlotCount = 7;
  // 7 header bytes and 9 bytes for each of the 256 codes.
  static const unsigned kFontFileSize = 7 + 256 * 9;
  // The box operations build each line in a buffer of this size.
  static const unsigned kLineBufferSize = 512;

  // Horizontal and vertical placement flags of draw().
  enum EDrawFlags {
    eDrawRight = 1,
    eDrawBottom = 2,
    eDrawCenterX = 4,
    eDrawCenterY = 8,
  };

  XFontManager();
  ~XFontManager();
  XFontManager(const XFontManager&) = delete;
  XFontManager& operator=(const XFontManager&) = delete;

  // Loads the built-in fonts into slots 0 to 3.
  void initialize();
  // 1 read; 0 when the file does not open or is too short, leaving the slot
  // with empty metrics.
  int createFont(int slot, const char* file);
  // The same from a whole ".bin" file in memory.
  int createFontFromMemory(int slot, const unsigned char* data, unsigned int size);
  void unloadAll();
  void render() {}
  void registerMenuTextures() {}

  bool doesCharExistInFont(int slot, char c) const;
  int getFontHeight(int slot) const;
  int getCharacterWidth(int slot, unsigned char c) const;
  int getStringWidth(int slot, const char* text) const;
  int getStringLenght(int slot, const char* text) const;
  int getWordLenght(int slot, const char* text) const;

  void drawString(int slot, int x, int y, const char* text, int clipTop, int clipBottom, bool);
  void drawString(int slot, int x, int y, const char* text, bool flag);
  void drawStringRight(int slot, int x, int y, const char* text);
  void drawStringCenter(int slot, int x, int y, const char* text);
  void drawSingleLine(int slot, int x, int y, const char* text, int count);
  void drawMultiLine(int slot, int x, int y, const char* text, int count);
  void draw(int slot, const char* text, int left, int top, int right, int bottom, unsigned int flags);

  static int breakToWordListA(const char* text, char* out, unsigned int outSize);
  static int breakToWordListA(const char* text, std::vector<std::string>& words);

  // Text layout in a width.
  int getTextHeight(int slot, const char* text, int width) const;
  void drawStringInBox(int slot, int x, int y, const char* text, int width, int lineGap);
  void drawStringCenterInBox(int slot, int x, int y, const char* text, int width, int lineGap);
  void drawStringInScrollBox(int slot, int x, int y, const char* text, int width, int height, int scroll);
  int getMaxSectionLengthInString(int slot, const char* text, int width) const;
  int makeTextLineList(int slot, int width, const char* text, std::vector<std::string>& lines) const;
  int makeTextLineList(int slot, int width, const std::vector<std::string>& words, std::vector<std::string>& lines,
                       bool splitAll) const;

  const XFontMetrics* getMetrics(int slot) const;
  GLTexture* getTexture(int slot) const;
  char getEscapeChar() const { return mEscapeChar; }

 private:
  // Calls `emit` with each box line of `text` (at most 511 characters).
  template <class Emit>
  void forEachBoxLine(const XFontMetrics& font, const char* text, int width, Emit emit) const;
  // The box lines left-aligned at x ('|' drawn as a space) or centred on x.
  void drawBoxLines(int slot, int x, int y, const char* text, int width, int lineGap, bool centre);
  void drawLine(int slot, int x, int y, const char* text, int count, bool lineFeeds);
  // The width of the word at `text` under the word-length rule.
  int64_t wordLength(const XFontMetrics& font, const char* text) const;

  XFontMetrics* mFonts[kSlotCount] = {};
  char mEscapeChar = '^';
  XSimpleArray<GLTexture*, kSlotCount> mTextures;
};
