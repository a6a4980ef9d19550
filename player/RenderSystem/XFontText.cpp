// Measuring, layout and drawing of text in the fonts of XFontManager.
#include <GLES/gl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Base/Math/fixed/FixedPoint.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/XFontManager.h"

namespace {
// The constants are unsigned char because text bytes are converted to unsigned char before they
// are compared or used as glyph indices; a plain char may be signed and would make bytes above 127
// negative.
const unsigned char kSpace = ' ';
const unsigned char kTab = '\t';
const unsigned char kBar = '|';
const unsigned kTabSpaces = 4;
// The stream mode given to Render2D::begin has to agree with what writeQuad fills: colours are
// written only when a colour pointer is passed.
const unsigned kModeTextured = Render2D::kStreamPositions | Render2D::kStreamTexCoords;
const unsigned kModeColoured = kModeTextured | Render2D::kStreamColors;
const unsigned kSwapFlags = 1;
const uint32_t kWhite = 0xFFFFFFFFu;
const int kFixedShift = Fixed::kFractionBits;
// The formats differ by four fraction bits, hence the factor 16: 1.0 is 4096 in 20.12 and 65536 in
// 16.16.
const int64_t kFixedToGL = 16;  // 20.12 to 16.16
const int64_t kPixelToGL = 65536;

typedef XFontManager::FontInfo FontInfo;

// Each of the two characters ends a line by itself, so "\r\n" counts as two line ends and leaves
// an empty line between its neighbours.
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
bool endsLine(const std::string& word) { return !word.empty() && isLineEnd(word.back()); }

// Widths and positions are summed in 64 bits and saturated here, so very long text ends at the int
// limits instead of wrapping round.
int clampToInt(long long value) {
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// Saturates a 16.16 value: pixel 40000 would be 2621440000, which does not fit 32 bits, and
// becomes 2147483647 rather than a negative coordinate.
int32_t toGL(int64_t value) {
  return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

int spaceWidth(const FontInfo& info) { return info.glyphs[kSpace].advance; }
// The character spacing is added once for the whole tab, not once per space: with a space of 5 and
// xSpace 1 a tab is 4 * 5 + 1 = 21.
int tabWidth(const FontInfo& info) { return static_cast<int>(kTabSpaces) * spaceWidth(info) + info.xSpace; }

// The width a character takes when a word is cut into pieces.
int splitWidth(const FontInfo& info, unsigned char c) {
  if (c == kTab) return tabWidth(info);
  const XFontManager::Glyph& g = info.glyphs[c];
  // A character without a glyph counts as a space here, whereas measure adds nothing for it, so
  // the two can give different widths for the same word.
  return g.present ? g.advance + info.xSpace : spaceWidth(info);
}

// The widest '|'-separated segment.
long long measure(const FontInfo& info, const char* text, size_t length) {
  long long running = 0;
  long long widest = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == kSpace)
      running += spaceWidth(info);
    else if (c == kTab)
      running += tabWidth(info);
    else if (info.glyphs[c].present)
      running += info.glyphs[c].advance + info.xSpace;
    // Tested after the width was added, so a '|' that has a glyph counts towards the segment it
    // closes.
    if (c == kBar) {
      widest = std::max(widest, running);
      running = 0;
    }
  }
  // The last segment has no '|' to close it, so it is compared here. As widest starts at 0, the
  // result is not negative even when a negative xSpace makes a sum so.
  return std::max(widest, running);
}

int measureInt(const FontInfo& info, const std::string& text) {
  return clampToInt(measure(info, text.data(), text.size()));
}

// Appends a line, dropping one leading space when it is not the first line.
void appendLine(std::vector<std::string>& lines, const std::string& line) {
  // Words carry their leading spaces, so a word moved to a new line would otherwise start it
  // indented. Just one space goes; further ones stay, as does the indent of the first line.
  // "First" refers to the list passed in, which may already hold lines.
  if (!lines.empty() && !line.empty() && line[0] == ' ')
    lines.push_back(line.substr(1));
  else
    lines.push_back(line);
}

// Cuts text into words that keep the spaces before them, so joining the words gives the text back
// without its trailing spaces. "ab  cd\tef" yields "ab", "  cd" and "\tef". The callback gets a
// pointer into the text and a length, without a terminator, and ends the walk by returning false.
template <class Emit>
void forEachWord(const char* text, Emit emit) {
  if (!text) return;
  const size_t length = std::strlen(text);
  size_t pos = 0;
  while (pos < length) {
    const size_t start = pos;
    while (pos < length && text[pos] == ' ') ++pos;
    if (pos == length) break;  // trailing spaces form no word
    // A tab or line break after the spaces is the word's first character.
    const bool lineEnd = isLineEnd(text[pos]);
    // The first character is taken unconditionally, so a leading tab does not stop the loop below
    // at once and each pass makes progress.
    ++pos;
    if (!lineEnd) {
      while (pos < length && text[pos] != ' ' && text[pos] != '\t') {
        // The increment comes before the break, so the line end stays as the last character of its
        // word: "ab\ncd" gives "ab\n" and "cd". endsLine depends on this.
        if (isLineEnd(text[pos++])) break;
      }
    }
    if (!emit(text + start, pos - start)) break;
  }
}

typedef FixedQuad Quad;

// Copies one quad, four vertices of two values per stream, and moves the cursors past it. Room for
// the quad must have been reserved first. Without a colour the colour cursor stays put, which
// suits a batch opened without that stream.
void writeQuad(Render2D::BatchBuffer& slot, const Quad& quad, const uint32_t* colour) {
  std::memcpy(slot.mPositionCursor, quad.position, sizeof(quad.position));
  slot.mPositionCursor += 8;
  std::memcpy(slot.mTexCoordCursor, quad.texCoord, sizeof(quad.texCoord));
  slot.mTexCoordCursor += 8;
  if (colour) {
    for (int v = 0; v < 4; ++v) {
      std::memcpy(slot.mColorCursor, colour, sizeof(*colour));
      slot.mColorCursor += sizeof(*colour);
    }
  }
}

// Corners in the batcher's order: (x0, y0), (x0, y1), (x1, y1), (x1, y0).
void setCorners(int32_t (&out)[8], int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t values[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
  std::memcpy(out, values, sizeof(values));
}

Render2D& batcher() { return Singleton<Render2D, Tag_Singleton_Manual>::instance(); }
}  // namespace

int XFontManager::getCharacterWidth(unsigned slot, unsigned char c) const {
  const FontInfo* info = font(slot);
  if (!info) return 0;
  if (c == kTab) return tabWidth(*info);
  return info->glyphs[c].present ? info->xSpace + info->glyphs[c].advance : spaceWidth(*info);
}

int XFontManager::getStringWidth(unsigned slot, const char* text) const {
  const FontInfo* info = font(slot);
  if (!info || !text) return 0;
  return clampToInt(measure(*info, text, std::strlen(text)));
}

// Appends to words without clearing it and returns the number added, which is 0 for null text.
int XFontManager::breakToWordListA(const char* text, std::vector<std::string>& words) {
  int count = 0;
  forEachWord(text, [&](const char* word, size_t length) {
    words.emplace_back(word, length);
    ++count;
    return true;
  });
  return count;
}

// Packs the words one after another, each with its own terminator. Nothing marks the end of the
// list, so the caller has to go by the returned count.
int XFontManager::breakToWordListA(const char* text, char* buffer, unsigned capacity) {
  if (!text || !buffer || capacity == 0) return 0;
  int count = 0;
  size_t used = 0;
  forEachWord(text, [&](const char* word, size_t length) {
    // The extra byte is for the terminator. used never exceeds capacity, so the subtraction cannot
    // wrap. With "ab cd" and capacity 6, "ab" takes 3 bytes, " cd" would need 4 of the 3 left, and
    // the result is 1.
    if (length + 1 > capacity - used) return false;
    std::memcpy(buffer + used, word, length);
    buffer[used + length] = '\0';
    used += length + 1;
    ++count;
    return true;
  });
  return count;
}

// Fills lines greedily: a word joins the current line while the sum of widths fits, otherwise it
// starts a new one, cut into pieces if it is too wide. Lines are appended to the caller's list.
// The result counts placed words, with each additional piece counted too, so it is not the number
// of lines.
int XFontManager::makeTextLineList(unsigned slot, int maxWidth, const std::vector<std::string>& words,
                                   std::vector<std::string>& lines, bool splitAll) const {
  const FontInfo* info = font(slot);
  if (!info) return 0;
  int placed = 0;
  long long lineWidth = 0;
  bool newLine = true;
  for (const std::string& word : words) {
    // The width includes the word's leading spaces, even the one appendLine may drop afterwards.
    const long long wordWidth = measure(*info, word.data(), word.size());
    if (!newLine) {
      // When the sum does not fit, the enlarged lineWidth is harmless: it is set afresh once the
      // word has been placed on a new line.
      lineWidth += wordWidth;
      if (lineWidth <= maxWidth) {
        lines.back() += word;
        ++placed;
        newLine = endsLine(word);
        continue;
      }
    }
    // With splitAll, a word that did not join the current line goes through the cutting loop even
    // if it fits; it then comes out as one piece without a hyphen.
    if (wordWidth <= maxWidth && !splitAll) {
      appendLine(lines, word);
      ++placed;
    } else {
      // The first character of a piece is always taken, so pieces are
      // never empty and a width below one glyph still ends.
      std::string piece;
      long long pieceWidth = 0;
      for (char ch : word) {
        const int w = splitWidth(*info, static_cast<unsigned char>(ch));
        // The limit is tested on the characters alone and the '-' is added on top. With maxWidth
        // 20 and characters 6 wide, "abcdefg" becomes "abc-", "def-" and "g", which adds 3 to
        // placed.
        if (!piece.empty() && pieceWidth + w > maxWidth) {
          lines.push_back(piece + '-');
          ++placed;
          piece.clear();
          pieceWidth = 0;
        }
        piece += ch;
        pieceWidth += w;
      }
      appendLine(lines, piece);
      ++placed;
    }
    // After a cut this is still the width of the whole word, not of its last piece. For a word
    // wider than maxWidth the next word therefore normally opens a new line instead of joining the
    // remainder.
    lineWidth = wordWidth;
    // A word ending in a line break closes its line, so the next word skips the joining step
    // however much room is left.
    newLine = endsLine(word);
    if (newLine) lineWidth = 0;
  }
  return placed;
}

// Walks the characters directly and never cuts inside a word. The result is the number of lines
// added to the list, unlike that of the word-list overload.
int XFontManager::makeTextLineList(unsigned slot, int maxWidth, const char* text,
                                   std::vector<std::string>& lines) const {
  const FontInfo* info = font(slot);
  if (!info || !text) return 0;
  const size_t before = lines.size();
  std::string line;
  long long width = 0;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (isLineEnd(*p)) {
      appendLine(lines, line);
      line.clear();
      width = 0;
      continue;
    }
    const int w = splitWidth(*info, c);
    // The limit is checked at spaces only, so a word following a space that still fits may run
    // past maxWidth. With widths of 6 and maxWidth 30, "abcd efg" stays one line: the space brings
    // the width to exactly 30.
    if (c == kSpace && width + w > maxWidth) {
      appendLine(lines, line);
      // The space that did not fit opens the next line and counts in its width; appendLine removes
      // it when that line is stored.
      line.assign(1, ' ');
      width = w;
      continue;
    }
    line += *p;
    width += w;
  }
  // Text that ends in a line break gets no empty last line, while a blank line in the middle is
  // kept: "a\n\nb" gives "a", "" and "b".
  if (!line.empty()) appendLine(lines, line);
  return static_cast<int>(lines.size() - before);
}

// Works out where the first line's pen starts, for drawing and for the bounding box. Single-line
// text is measured as it stands and leaves lines untouched; other text is wrapped to the
// rectangle's width and the result appended to lines when given. The block is aligned as a whole
// by its widest line, so all its lines share one x.
XFontManager::Placement XFontManager::placeText(unsigned slot, const FontInfo& info, const char* text,
                                                std::vector<std::string>* lines, int left, int top, int right,
                                                int bottom, unsigned flags, bool forBox) const {
  const int lh = info.lineHeight;
  const int ys = info.ySpace;
  Placement placed{0, 0, 0, 0};
  long long blockHeight = lh;
  long long width = 0;
  if (flags & (kTextSingleLine | kTextSingleLineAlt)) {
    width = text ? measure(info, text, std::strlen(text)) : 0;
    placed.widest = clampToInt(width);
    placed.lineCount = 1;
  } else {
    std::vector<std::string> words;
    std::vector<std::string> wrapped;
    breakToWordListA(text, words);
    makeTextLineList(slot, right - left, words, wrapped, false);
    const long long n = static_cast<long long>(wrapped.size());
    long long widest = 0;
    // A box needs the real width even under kTextNoWidestLine; for drawing the flag saves
    // measuring every line.
    if (forBox || !(flags & kTextNoWidestLine))
      for (const std::string& line : wrapped) widest = std::max<long long>(widest, measureInt(info, line));
    placed.lineCount = clampToInt(n);
    placed.widest = n == 0 ? 0 : clampToInt(widest);
    if (n == 0 || (flags & kTextNoWidestLine))
      width = forBox ? 0 : -1;
    else
      width = widest;
    // The spacing adjustment lies between lines, so it is added n - 1 times: three lines of 16
    // with ySpace 2 make 48 + 4 = 52. No lines give a height of 0.
    blockHeight = n <= 1 ? n * lh : n * lh + (n - 1) * ys;
    if (lines) lines->insert(lines->end(), wrapped.begin(), wrapped.end());
  }
  // If several alignment flags are set, vertical centring takes precedence over bottom, and right
  // over centre. Without any, the block stays at the top left.
  long long y = top;
  if (flags & kTextVerticalCentre)
    y = (static_cast<long long>(top) + bottom) / 2 - blockHeight / 2;
  else if (flags & kTextAlignBottom)
    y = bottom - blockHeight;
  long long x = left;
  if (flags & kTextAlignRight)
    x = right - width;
  else if (flags & kTextAlignCentre)
    x = (static_cast<long long>(left) + right) / 2 - width / 2;
  placed.x = clampToInt(x);
  // The descender's size is used whatever its sign: top 10 and descender -4 give 10 + 4 - 2 = 12.
  // Widening to int first lets even -32768 be negated.
  placed.penY = clampToInt(y + std::abs(static_cast<int>(info.descender)) - 2);
  return placed;
}

// First half of a two-step draw: the returned position and the filled lines go to the draw
// overload that takes both, with the same flags. Lines are appended, so a list used before must be
// emptied by the caller. Without a font the list is not touched.
tMath::tVector<Fixed, 2> XFontManager::CalculateStartPos(unsigned slot, const char* text,
                                                         std::vector<std::string>& lines, int left, int top, int right,
                                                         int bottom, unsigned flags) {
  const FontInfo* info = font(slot);
  if (!info) return tMath::tVector<Fixed, 2>();
  const Placement placed = placeText(slot, *info, text, &lines, left, top, right, bottom, flags, false);
  return tMath::tVector<Fixed, 2>(Fixed::FromWide(static_cast<int64_t>(placed.x) * Fixed::kOneRaw),
                                  Fixed::FromWide(static_cast<int64_t>(placed.penY) * Fixed::kOneRaw));
}

void XFontManager::getTextAABB(unsigned slot, const char* text, tMath::tAABB<float, 2>& box, int left, int top,
                               int right, int bottom, unsigned flags) const {
  const FontInfo* info = font(slot);
  if (!info) return;
  // Asking for a box makes placeText measure the widest line even under kTextNoWidestLine,
  // although alignment then works with a width of 0.
  const Placement placed = placeText(slot, *info, text, nullptr, left, top, right, bottom, flags, true);
  const bool single = (flags & (kTextSingleLine | kTextSingleLineAlt)) != 0;
  const float x0 = static_cast<float>(placed.x);
  const float y0 = static_cast<float>(placed.penY);
  const float x1 = x0 + static_cast<float>(placed.widest);
  const float y1 =
      y0 + (single ? static_cast<float>(info->lineHeight) : static_cast<float>(placed.lineCount) * info->lineHeight);
  box.min = tMath::tVector<float, 2>(std::min(x0, x1), std::min(y0, y1));
  box.max = tMath::tVector<float, 2>(std::max(x0, x1), std::max(y0, y1));
}

void XFontManager::draw(unsigned slot, const char* text, int left, int top, int right, int bottom, unsigned flags,
                        tMath::tMatrix<Fixed, 4, 4>* matrix) const {
  const FontInfo* info = font(slot);
  if (!info || !text) return;
  std::vector<std::string> lines;
  const Placement placed = placeText(slot, *info, text, &lines, left, top, right, bottom, flags, false);
  // Single-line text is drawn from the original string, as placeText leaves lines empty for it.
  // The count of 0 means up to the terminator.
  if (flags & (kTextSingleLine | kTextSingleLineAlt)) {
    drawString(slot, placed.x, placed.penY, text, 0, matrix);
    return;
  }
  const int step = info->lineHeight + info->ySpace;
  // Each line is a string of its own to drawString, so the indices of the colour buffer start
  // again at 0 on every line.
  for (size_t i = 0; i < lines.size(); ++i)
    drawString(slot, placed.x, clampToInt(placed.penY + static_cast<long long>(i) * step), lines[i].c_str(), 0, matrix);
}

// Second half of the two-step draw: text is used only with a single-line flag and lines only
// without one, so the flags must match those given to CalculateStartPos.
void XFontManager::draw(unsigned slot, const char* text, std::vector<std::string>& lines,
                        const tMath::tVector<Fixed, 2>& pos, unsigned flags,
                        tMath::tMatrix<Fixed, 4, 4>* matrix) const {
  const FontInfo* info = font(slot);
  if (!info) return;
  // The shift drops the fraction downwards, so -0.5 (raw -2048) becomes -1, not 0. Positions from
  // CalculateStartPos are whole pixels and lose nothing.
  const int x = pos.x.raw() >> kFixedShift;
  const int y = pos.y.raw() >> kFixedShift;
  if (flags & (kTextSingleLine | kTextSingleLineAlt)) {
    drawString(slot, x, y, text, 0, matrix);
    return;
  }
  const int step = info->lineHeight + info->ySpace;
  for (size_t i = 0; i < lines.size(); ++i)
    drawString(slot, x, clampToInt(y + static_cast<long long>(i) * step), lines[i].c_str(), 0, matrix);
}

// The two paths expect different batch states: without a matrix drawSingleLine opens and closes
// its own batch, while with one CalculateVertex adds to the batch the caller has open.
void XFontManager::drawString(unsigned slot, int x, int y, const char* text, int count,
                              tMath::tMatrix<Fixed, 4, 4>* matrix) const {
  if (matrix)
    CalculateVertex(slot, x, y, text, count, matrix);
  else
    drawSingleLine(slot, x, y, text, count);
}

namespace {
// The quads of one string: the single-line and the matrix path differ only
// in the batch handling, '|' and the corner transform.
struct GlyphRun {
  const FontInfo& info;
  const FontColorBuffer* colours;
  const tMath::tMatrix<Fixed, 4, 4>* matrix;
  unsigned textureName;  // swapped before each character; 0: the caller's batch
  int32_t scaleS;        // inverse texture size in 20.12
  int32_t scaleT;
  std::vector<Quad>* out = nullptr;  // gathers the quads in place of drawing them

  // i is the position in the string, not the number of quads drawn, so spaces, tabs and '|' use up
  // an index entry too.
  uint32_t colourAt(size_t i) const {
    if (!colours || !colours->mIndices || !colours->mColors || i >= colours->mIndexCount) return kWhite;
    const unsigned index = colours->mIndices[i];
    return index < colours->mColorCount ? colours->mColors[index] : kWhite;
  }

  // For an atlas 256 wide the scale is 16, so texel 64 gives 64 * 16 * 16 = 16384, which is 0.25
  // in 16.16.
  int32_t texCoord(int texel, int32_t scale) const { return toGL((static_cast<int64_t>(texel) * scale) * kFixedToGL); }

  // Turns a pixel position into 16.16. The matrix is applied as a 2D transform, with elements 12
  // and 13 as the translation. A product of two 20.12 values has 24 fraction bits, hence the
  // shift: scale 2.0 (8192) times pixel 10 (40960), shifted, is 81920, or 20.0, and times 16 it is
  // 1310720.
  void corner(int64_t px, int64_t py, int32_t& outX, int32_t& outY) const {
    if (!matrix) {
      outX = toGL(px * kPixelToGL);
      outY = toGL(py * kPixelToGL);
      return;
    }
    const tMath::tMatrix<Fixed, 4, 4>& m = *matrix;
    const int64_t cx = px * Fixed::kOneRaw;
    const int64_t cy = py * Fixed::kOneRaw;
    const int64_t x = ((m[0].raw() * cx + m[4].raw() * cy) >> kFixedShift) + m[12].raw();
    const int64_t y = ((m[1].raw() * cx + m[5].raw() * cy) >> kFixedShift) + m[13].raw();
    outX = toGL(x * kFixedToGL);
    outY = toGL(y * kFixedToGL);
  }

  // Walks the string with a 64-bit pen and emits one quad per visible glyph. text must not be
  // null; a count below 1 means the whole string.
  void run(int x, int y, const char* text, int count, bool barBreaks) const {
    Render2D& render = batcher();
    const size_t limit = count < 1 ? SIZE_MAX : static_cast<size_t>(count);
    int64_t penX = x;
    int64_t penY = y;
    for (size_t i = 0; text[i] && i < limit; ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (textureName) render.swapTexture(textureName, kSwapFlags, 0.0f);
      if (c == kSpace) {
        penX += spaceWidth(info);
        continue;
      }
      if (c == kTab) {
        penX += tabWidth(info);
        continue;
      }
      // A break goes back to the starting x and down by lineHeight alone, without ySpace. When
      // barBreaks is false, '|' falls through and is drawn like any other glyph.
      if (c == kBar && barBreaks) {
        penX = x;
        penY += info.lineHeight;
        continue;
      }
      const XFontManager::Glyph& g = info.glyphs[c];
      // A missing glyph leaves the pen where it is, in step with measure. This also swallows the
      // line-end characters that wrapped lines keep, unless the font has glyphs for them.
      if (!g.present) continue;
      // A string longer than a batch slot flushes and goes on.
      if (!out && !render.reserveQuads(1)) return;
      Quad quad;
      const int64_t x0 = penX + g.left;
      const int64_t y0 = penY + g.top;
      // Entries 0 and 1 are the opposite corners, which suffice for an upright quad; 2 and 3 are
      // computed only under a matrix.
      int32_t cx[4];
      int32_t cy[4];
      corner(x0, y0, cx[0], cy[0]);
      corner(x0 + g.width, y0 + g.height, cx[1], cy[1]);
      if (matrix) {
        // Under a rotation every corner moves on its own.
        corner(x0, y0 + g.height, cx[2], cy[2]);
        corner(x0 + g.width, y0, cx[3], cy[3]);
        const int32_t values[8] = {cx[0], cy[0], cx[2], cy[2], cx[1], cy[1], cx[3], cy[3]};
        std::memcpy(quad.position, values, sizeof(values));
      } else {
        setCorners(quad.position, cx[0], cy[0], cx[1], cy[1]);
      }
      setCorners(quad.texCoord, texCoord(g.x, scaleS), texCoord(g.y, scaleT), texCoord(g.x + g.width, scaleS),
                 texCoord(g.y + g.height, scaleT));
      const uint32_t colour = colourAt(i);
      if (out)
        out->push_back(quad);
      else
        writeQuad(render.getCurrentBuffer(), quad, colours ? &colour : nullptr);
      // The advance is independent of the cell's width, so neighbouring cells may overlap or leave
      // a gap.
      penX += info.xSpace + g.advance;
    }
  }
};
}  // namespace

// Draws one string in a batch of its own. Whatever can fail is checked before Render2D::begin, so
// a batch that was opened is always closed by the end call below.
void XFontManager::drawSingleLine(unsigned slot, int x, int y, const char* text, int count) const {
  const FontInfo* info = font(slot);
  if (!info || !info->texture || !text) return;
  const unsigned name = info->texture->Prefetch();
  if (!name) return;
  Render2D& render = batcher();
  // The mode and the GlyphRun below must both follow mColorBuffer; otherwise the colour stream
  // would not match the other two.
  if (!render.begin(mColorBuffer ? kModeColoured : kModeTextured)) return;  // a batch of someone else's is open
  const GlyphRun glyphs{*info,
                        mColorBuffer,
                        nullptr,
                        name,
                        tMath::tFloatToFixedPoint(info->texture->InvWidth(), Fixed::kOneRaw),
                        tMath::tFloatToFixedPoint(info->texture->InvHeight(), Fixed::kOneRaw)};
  glyphs.run(x, y, text, count, true);
  render.end();
}

bool XFontManager::glyphQuads(unsigned slot, const char* text, int left, int top, int right, int bottom, unsigned flags,
                              std::vector<FixedQuad>& quads) const {
  // Cleared before any check, so a false result leaves no quads from an earlier call.
  quads.clear();
  const FontInfo* info = font(slot);
  if (!info || !info->texture || !text) return false;
  std::vector<std::string> lines;
  const Placement placed = placeText(slot, *info, text, &lines, left, top, right, bottom, flags, false);
  // No colours and no texture name: with out set, run stores the quads there and neither reserves
  // room nor swaps a texture in the batcher.
  GlyphRun glyphs{*info,
                  nullptr,
                  nullptr,
                  0,
                  tMath::tFloatToFixedPoint(info->texture->InvWidth(), Fixed::kOneRaw),
                  tMath::tFloatToFixedPoint(info->texture->InvHeight(), Fixed::kOneRaw)};
  glyphs.out = &quads;
  if (flags & (kTextSingleLine | kTextSingleLineAlt)) {
    glyphs.run(placed.x, placed.penY, text, 0, true);
    // True does not promise quads: text made of spaces alone gives an empty list.
    return true;
  }
  const int step = info->lineHeight + info->ySpace;
  for (size_t i = 0; i < lines.size(); ++i)
    glyphs.run(placed.x, clampToInt(placed.penY + static_cast<long long>(i) * step), lines[i].c_str(), 0, true);
  return true;
}

// Adds transformed quads to a batch the caller has already opened and will close; the texture must
// be set by the caller as well, since the name 0 keeps run from swapping it. The batch needs a
// colour stream exactly when a colour buffer is set.
void XFontManager::CalculateVertex(unsigned slot, int x, int y, const char* text, int count,
                                   tMath::tMatrix<Fixed, 4, 4>* matrix) const {
  const FontInfo* info = font(slot);
  if (!info || !info->texture || !text || !matrix) return;
  if (!info->texture->Prefetch()) return;
  const GlyphRun glyphs{*info,
                        mColorBuffer,
                        matrix,
                        0,
                        tMath::tFloatToFixedPoint(info->texture->InvWidth(), Fixed::kOneRaw),
                        tMath::tFloatToFixedPoint(info->texture->InvHeight(), Fixed::kOneRaw)};
  glyphs.run(x, y, text, count, false);
}

// Draws text with its own line breaks, without wrapping. Here '|' is an ordinary glyph, the colour
// buffer is ignored, and the pen starts lower than y by the descender's size.
void XFontManager::drawMultiLine(unsigned slot, int x, int y, const char* text, int count) const {
  const FontInfo* info = font(slot);
  if (!info || !info->texture || !text) return;
  const unsigned name = info->texture->Prefetch();
  const int64_t width = info->texture->Width();
  const int64_t height = info->texture->Height();
  // The sizes are divisors in the texCoord lambda below, so a zero must be turned away here.
  if (!name || width == 0 || height == 0) return;
  Render2D& render = batcher();
  if (!render.begin(kModeTextured)) return;
  render.swapTexture(name, kSwapFlags, 0.0f);
  const size_t limit = count < 1 ? SIZE_MAX : static_cast<size_t>(count);
  const auto texCoord = [](int texel, int64_t size) {
    // Dividing by the size avoids the rounding of a stored inverse: texel 50 of 100 gives 50 *
    // 4096 / 100 = 2048, times 16 is 32768, exactly 0.5.
    return toGL(static_cast<int64_t>(texel) * Fixed::kOneRaw / size * kFixedToGL);
  };
  int64_t penX = x;
  int64_t penY = static_cast<int64_t>(y) + std::abs(static_cast<int>(info->descender));
  for (size_t i = 0; text[i] && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (isLineEnd(text[i])) {
      penX = x;
      penY += info->ySpace + info->lineHeight;
      continue;
    }
    if (c == kSpace) {
      penX += spaceWidth(*info);
      continue;
    }
    if (c == kTab) {
      penX += tabWidth(*info);
      continue;
    }
    const Glyph& g = info->glyphs[c];
    // A character without a glyph, or one for which no quad can be reserved, is skipped without
    // moving the pen.
    if (!g.present || !render.reserveQuads(1)) continue;
    Quad quad;
    const int64_t x0 = penX + g.left;
    const int64_t y0 = penY + g.top;
    setCorners(quad.position, toGL(x0 * kPixelToGL), toGL(y0 * kPixelToGL), toGL((x0 + g.width) * kPixelToGL),
               toGL((y0 + g.height) * kPixelToGL));
    setCorners(quad.texCoord, texCoord(g.x, width), texCoord(g.y, height), texCoord(g.x + g.width, width),
               texCoord(g.y + g.height, height));
    writeQuad(render.getCurrentBuffer(), quad, nullptr);
    penX += info->xSpace + g.advance;
  }
  render.end();
}

// Must be paired with end, which pops one matrix from each stack.
void XFontManager::begin(int left, int top, int right, int bottom) { RH_Push2DMode(left, top, right, bottom); }

// Pops the projection first and the modelview last, so the matrix mode is left at GL_MODELVIEW.
// Blending is switched off whatever its state was before begin.
void XFontManager::end() {
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
