/*
 * Checks text measuring, wrapping, placing and drawing with a block font whose numbers can be
 * added up by hand: letters advance 7, a space 5, a tab 20, and a line is 20 high. Text goes from
 * words to lines to a start position, and then to glyphs whose pixels are read back from the
 * frame. The layout fixture loads the font and keeps its slot; the drawing fixture opens a frame
 * on top of it. The last fixture judges rendered and default glyphs by their amount of ink
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "RenderSystem/DefaultFontData.h"
#include "RenderSystem/Render2D.h"

using namespace fonttest;

namespace {

typedef std::vector<std::string> Lines;

class TextLayout : public FontTest {
 protected:
  unsigned slot = 0;
  void SetUp() override {
    FontTest::SetUp();
    XFont* font = loadBlockFont();
    ASSERT_NE(font, nullptr);
    slot = font->mSlot;
  }
  // Runs both steps of word wrapping: the text is cut into words, then the words are packed into
  // lines for the given width.
  Lines wrap(const char* text, int width) {
    Lines words;
    Lines lines;
    XFontManager::breakToWordListA(text, words);
    fm().makeTextLineList(slot, width, words, lines, false);
    return lines;
  }
};

// A string is as wide as its widest segment between bars: "AB|C" gives 21 for "AB|" against 7 for
// "C". An absent glyph such as '~' adds nothing inside a string, although asking for the character
// alone returns 5, as for a space.
TEST_F(TextLayout, StringWidths) {
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"A|BC", 14},  // the bar's own advance counts in the first segment
      {"AB|C", 21}, {"\t", 20}, {" a", 12}, {"a~b", 14}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(fm().getStringWidth(slot, c.text), c.width) << c.text;
  EXPECT_EQ(fm().getStringWidth(slot, nullptr), 0);
  EXPECT_EQ(fm().getCharacterWidth(slot, '~'), 5);
  EXPECT_EQ(fm().getCharacterWidth(slot, '\t'), 20);
  EXPECT_EQ(fm().getCharacterWidth(slot, 'x'), 7);
}

// Spaces go to the front of the word that follows and a newline stays at the end of its word, so
// joining the words gives the text back, except for trailing spaces, which are dropped.
TEST_F(TextLayout, WordsCarryTheirLeadingSpaces) {
  const struct {
    const char* text;
    Lines words;
  } cases[] = {
      {"Hi  there\nbye", {"Hi", "  there\n", "bye"}},
      {"a\tb c  ", {"a", "\tb", " c"}},
      {"  \n x", {"  \n", " x"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Lines words;
    EXPECT_EQ(XFontManager::breakToWordListA(c.text, words), static_cast<int>(c.words.size()));
    EXPECT_EQ(words, c.words) << c.text;
  }
  // The buffer form stores the words one after another, each with its terminator. "Hi" takes 3
  // bytes and " there" 7, so 10 bytes hold both and 9 only the first.
  char buffer[16];
  EXPECT_EQ(XFontManager::breakToWordListA("Hi there", buffer, 9), 1);
  EXPECT_STREQ(buffer, "Hi");
  EXPECT_EQ(XFontManager::breakToWordListA("Hi there", buffer, 10), 2);
  EXPECT_STREQ(buffer + 3, " there");
  EXPECT_EQ(XFontManager::breakToWordListA(nullptr, buffer, 10), 0);
}

// "Hello world" is 35 + 40 = 75 wide, so it stays whole at 75 and breaks at 40, where the second
// line loses its leading space. A word wider than the line is split with a hyphen that is not
// counted: at 20, two letters make 14 and a third would make 21, so the piece is "ab-".
TEST_F(TextLayout, WordsBreakIntoLines) {
  const struct {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"Hello world", 40, {"Hello", "world"}},
      {"Hello world", 75, {"Hello world"}},
      {"One two\nThree", 400, {"One two\n", "Three"}},
      {"abcdefghij", 20, {"ab-", "cd-", "ef-", "gh-", "ij"}},
      // Narrower than any glyph: one glyph a piece, never an empty one.
      {"abc", 1, {"a-", "b-", "c"}},
      {"abc", -5, {"a-", "b-", "c"}},
      // A split word keeps the space of its first piece.
      {"Hello world", 35, {"Hello", " worl-", "d"}},
      // After a split the next word starts a line of its own.
      {"abcdefghij x", 40, {"abcde-", "fghij", "x"}},
      {"", 40, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

// This overload takes the text without a word list and leaves the newline out of the line. "ab cd"
// measures 33 but stays whole at width 20; at 15 it breaks at the space, where 14 + 5 = 19 have
// been used.
TEST_F(TextLayout, CharactersBreakIntoLines) {
  Lines lines;
  EXPECT_EQ(fm().makeTextLineList(slot, 20, "ab cd\nef", lines), 2);
  EXPECT_EQ(lines, (Lines{"ab cd", "ef"}));
  lines.clear();
  fm().makeTextLineList(slot, 15, "ab cd\n\nef", lines);
  EXPECT_EQ(lines, (Lines{"ab", "cd", "", "ef"}));
}

// Three lines of 20 with 2 between them are 64 high, so bottom alignment puts the block at 100 -
// 64 = 36 and the pen at 34. Sideways the widest line counts: "Hello" is 35, giving 65 on the
// right, and a centred 32.5 comes out as 33. Single-line text leaves the line list empty.
TEST_F(TextLayout, BlocksArePlacedByTheFlags) {
  fm().setYSpace(slot, 2);
  // The pen starts |descender| - 2 below the block's top: -2 for a prebuilt font.
  const struct {
    const char* text;
    int left, top, right, bottom;
    unsigned flags;
    int x, penY;
    size_t lines;
  } cases[] = {
      {"Hello world", 0, 0, 40, 100, 0, 0, -2, 2},
      {"Hi\nHello", 0, 0, 100, 100, kTextAlignRight, 65, -2, 2},
      {"Hi\nHello", 0, 0, 100, 100, kTextAlignCentre, 33, -2, 2},
      {"Hi\nHello", 0, 0, 100, 100, kTextAlignRight | kTextNoWidestLine, 101, -2, 2},
      {"a\nb\nc", 0, 0, 100, 100, kTextVerticalCentre, 0, 16, 3},  // block 64 high at 18
      {"a\nb\nc", 0, 0, 100, 100, kTextAlignBottom, 0, 34, 3},
      {"a", 0, 0, 100, 100, kTextVerticalCentre, 0, 38, 1},
      {"AB|C", 0, 0, 100, 100, kTextSingleLine | kTextAlignRight, 79, -2, 0},
      {"AB|C", 0, 0, 100, 100, kTextSingleLineAlt | kTextVerticalCentre, 0, 38, 0},
  };
  for (const auto& c : cases) {
    Lines lines;
    const tMath::tVector<Fixed, 2> pos =
        fm().CalculateStartPos(slot, c.text, lines, c.left, c.top, c.right, c.bottom, c.flags);
    // Fixed has 12 fractional bits, so a whole pixel is 4096 in raw form.
    EXPECT_EQ(pos.x.raw(), c.x * 4096) << c.text << " flags " << c.flags;
    EXPECT_EQ(pos.y.raw(), c.penY * 4096) << c.text << " flags " << c.flags;
    EXPECT_EQ(lines.size(), c.lines) << c.text;
  }
}

TEST_F(TextLayout, BoxesOfLaidOutText) {
  fm().setYSpace(slot, 2);
  tMath::tAABB<float, 2> box;
  fm().getTextAABB(slot, "A|B", box, 0, 0, 100, 100, kTextSingleLine);
  EXPECT_EQ(box.min.x, 0.0f);
  EXPECT_EQ(box.min.y, -2.0f);
  EXPECT_EQ(box.max.x, 14.0f);  // "A|" with the bar's advance
  EXPECT_EQ(box.max.y, 18.0f);  // one line high although '|' breaks it
}

// The height is 3 x 20 = 60 although a spacing of 2 is set, which placement does count. The width
// is that of "bb", 14, starting at the right edge.
TEST_F(TextLayout, WrappedBoxesCountLinesWithoutSpacing) {
  fm().setYSpace(slot, 2);
  tMath::tAABB<float, 2> box;
  fm().getTextAABB(slot, "a\nbb\nc", box, 10, 0, 100, 100, kTextNoWidestLine | kTextAlignRight);
  // Placed as if 0 wide, but as wide as its widest line.
  EXPECT_EQ(box.min.x, 100.0f);
  EXPECT_EQ(box.max.x, 114.0f);
  EXPECT_EQ(box.max.y - box.min.y, 60.0f);
}

// Drawing, read back from the pbuffer.
class TextDrawing : public TextLayout {
 protected:
  void SetUp() override {
    TextLayout::SetUp();
    beginTestFrame();
    XFontManager::begin(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  }
  // Closes what begin opened before the base fixture tears down.
  void TearDown() override {
    XFontManager::end();
    FontTest::TearDown();
  }
};

// The first line fills rows 15 to 24 and the second, 20 lower, rows 35 to 44. The black pixel at
// (20, 20) shows that the bar itself is not drawn.
TEST_F(TextDrawing, BarBreaksASingleLine) {
  fm().drawSingleLine(slot, 10, 10, "A|BC", 0);
  const Frame frame;
  EXPECT_RGB(frame, 13, 20, 255, 255, 255);  // A: 7 x 10 from (10, 15)
  EXPECT_RGB(frame, 13, 40, 255, 255, 255);  // B a line lower, at the start again
  EXPECT_RGB(frame, 20, 40, 255, 255, 255);  // C
  EXPECT_RGB(frame, 20, 20, 0, 0, 0);
  EXPECT_RGB(frame, 13, 13, 0, 0, 0);  // above the glyph's top offset
  EXPECT_RGB(frame, 26, 40, 0, 0, 0);
}

// A last argument of 2 stops after two characters, absent ones included; 0 draws the whole string.
TEST_F(TextDrawing, CountAndAbsentGlyphs) {
  fm().drawSingleLine(slot, 10, 10, "A~B C", 2);
  fm().drawSingleLine(slot, 10, 50, "A~B C", 0);
  const Frame frame;
  EXPECT_RGB(frame, 13, 20, 255, 255, 255);
  EXPECT_RGB(frame, 20, 20, 0, 0, 0);        // the count stopped after '~'
  EXPECT_RGB(frame, 20, 60, 255, 255, 255);  // '~' takes no room: B right after A
  EXPECT_RGB(frame, 26, 60, 0, 0, 0);        // the space
  EXPECT_RGB(frame, 30, 60, 255, 255, 255);  // C after 5 pixels of space
}

TEST_F(TextDrawing, MatrixPathDrawsTheBarAsAGlyph) {
  tMath::tMatrix<Fixed, 4, 4> m;
  // Identity with a translation of (100, 50) in elements 12 and 13. A then covers columns 100 to
  // 106, the bar 107 to 113 and B 114 to 120.
  m[0] = m[5] = m[10] = m[15] = Fixed::FromRaw(4096);
  m[12] = Fixed::FromRaw(100 * 4096);
  m[13] = Fixed::FromRaw(50 * 4096);
  Render2D& render = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  render.begin(3);
  render.swapTexture(fm().getFontTexture(slot), 1, 0.0f);
  fm().CalculateVertex(slot, 0, 0, "A|B", 0, &m);
  render.end();
  const Frame frame;
  EXPECT_RGB(frame, 103, 60, 255, 255, 255);
  EXPECT_RGB(frame, 110, 60, 255, 255, 255);  // the bar
  EXPECT_RGB(frame, 117, 60, 255, 255, 255);
  EXPECT_RGB(frame, 103, 80, 0, 0, 0);
}

TEST_F(TextDrawing, WrappedTextDrawsLineByLine) {
  fm().draw(slot, "Hello world", 0, 0, 40, 100, 0, nullptr);
  const Frame frame;
  // The pen is at y -2, glyphs 5 lower; the second line 20 below the first.
  EXPECT_RGB(frame, 3, 5, 255, 255, 255);
  EXPECT_RGB(frame, 3, 25, 255, 255, 255);
  EXPECT_RGB(frame, 38, 25, 0, 0, 0);  // "world" is 35 wide, its space dropped
  EXPECT_RGB(frame, 3, 45, 0, 0, 0);
}

// Both strings must come out although one overruns a batch. The probe at 470 lies in a letter that
// starts at 67 x 7 = 469.
TEST_F(TextDrawing, StringLongerThanABatchFlushes) {
  const std::string text(10000, 'A');
  fm().drawSingleLine(slot, 0, 100, text.c_str(), 0);
  fm().drawSingleLine(slot, 0, 150, text.c_str(), 0);
  const Frame frame;
  EXPECT_RGB(frame, 3, 110, 255, 255, 255);
  EXPECT_RGB(frame, 470, 160, 255, 255, 255);
  EXPECT_RGB(frame, 3, 130, 0, 0, 0);
}

// The shadow is drawn first, so the text covers it except for one column and one row. The text
// fills columns 10 to 16 and rows 15 to 24, which leaves red at column 17 and row 25.
TEST_F(TextDrawing, DropShadowSitsOnePixelRightAndBelow) {
  const uint16_t indices[] = {0, 0};
  const uint32_t red = 0xFF0000FFu;    // bytes 255, 0, 0, 255
  const uint32_t green = 0xFF00FF00u;  // bytes 0, 255, 0, 255
  const FontColorBuffer shadow{indices, &red, 2, 1};
  const FontColorBuffer text{indices, &green, 2, 1};
  Lines none;
  fm().setColorBuffer(&shadow);
  XFont* font = fm().findFont("block");
  font->draw("A", none, tMath::tVector<Fixed, 2>(Fixed(11.0f), Fixed(11.0f)), kTextSingleLine, nullptr);
  fm().setColorBuffer(&text);
  font->draw("A", none, tMath::tVector<Fixed, 2>(Fixed(10.0f), Fixed(10.0f)), kTextSingleLine, nullptr);
  fm().setColorBuffer(nullptr);
  const Frame frame;
  EXPECT_RGB(frame, 14, 20, 0, 255, 0);
  EXPECT_RGB(frame, 17, 20, 255, 0, 0);  // the shadow's right column
  EXPECT_RGB(frame, 14, 25, 255, 0, 0);  // and its bottom row
  EXPECT_RGB(frame, 10, 25, 0, 0, 0);
  EXPECT_RGB(frame, 18, 20, 0, 0, 0);
}

// The first letter takes palette entry 0, green. The second has index 7 in a palette of one, and
// the third has no index in an array of two; both fall back to white.
TEST_F(TextDrawing, ColourIndicesAreBounded) {
  const uint16_t indices[] = {0, 7};
  const uint32_t green = 0xFF00FF00u;
  const FontColorBuffer colours{indices, &green, 2, 1};
  fm().setColorBuffer(&colours);
  fm().drawSingleLine(slot, 10, 10, "AAA", 0);
  fm().setColorBuffer(nullptr);
  const Frame frame;
  EXPECT_RGB(frame, 13, 20, 0, 255, 0);
  EXPECT_RGB(frame, 20, 20, 255, 255, 255);  // index past the palette
  EXPECT_RGB(frame, 27, 20, 255, 255, 255);  // past the index array
}

// Ink of a rendered TrueType font.
class GlyphInk : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    beginTestFrame();
  }
  // The manager's end comes before the Frame is made, so the picture is read back after the text
  // is finished.
  Frame drawn(XFont* font, int x, int y, const char* text) {
    beginTestFrame();
    XFontManager::begin(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
    fm().drawSingleLine(font->mSlot, x, y, text, 0);
    XFontManager::end();
    return Frame();
  }
  // Mean x of the ink in rows y0 to y1.
  static double inkCentre(const Frame& frame, int y0, int y1) {
    // Red above 128 counts as ink, which leaves out faint antialiased edges. Rows without ink give
    // -1, a value no mean of columns can take.
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 200; ++x)
        if (frame.at(x, y).r > 128) {
          sum += x;
          ++n;
        }
    return n ? sum / n : -1;
  }
};

// The text box must hold ink and the areas around it none, with 2 pixels of slack above and at the
// sides and 4 below the font height.
TEST_F(GlyphInk, InkOnlyWhereTheGlyphsAre) {
  for (bool antialias : {true, false}) {
    XFont* font = loadDejaVu(14, false, false, antialias);
    ASSERT_NE(font, nullptr);
    const int width = fm().getStringWidth(font->mSlot, "Hello");
    const int height = font->getFontHeight();
    const Frame frame = drawn(font, 50, 50, "Hello");
    EXPECT_GT(inkIn(frame, 50, 50, 50 + width, 50 + height + 4), 60) << antialias;
    EXPECT_EQ(inkIn(frame, 0, 0, 480, 48), 0);
    EXPECT_EQ(inkIn(frame, 0, 0, 48, 272), 0);
    EXPECT_EQ(inkIn(frame, 52 + width, 0, 480, 272), 0);
    EXPECT_EQ(inkIn(frame, 0, 54 + height, 480, 272), 0);
    fm().unloadFont(font);
  }
}

TEST_F(GlyphInk, DefaultFontInks) {
  XFont* font = fm().loadFont(DefaultFontInitParam(), true);
  ASSERT_NE(font, nullptr);
  const Frame frame = drawn(font, 50, 50, "Hello");
  const int width = fm().getStringWidth(font->mSlot, "Hello");
  EXPECT_GT(inkIn(frame, 50, 50, 50 + width, 50 + 20), 60);
  EXPECT_EQ(inkIn(frame, 0, 0, 480, 48), 0);
  EXPECT_EQ(inkIn(frame, 52 + width, 0, 480, 272), 0);
}

// The slant is the mean column near the top of the 'l' minus that near its foot. The two bands lie
// 15 rows apart, so 0.34 a row gives about 5, well over the limit of 3.
TEST_F(GlyphInk, BoldAndItalicChangeTheInk) {
  XFont* regular = loadDejaVu(20);
  XFont* bold = loadDejaVu(20, false, true);
  XFont* italic = loadDejaVu(20, true, false);
  ASSERT_TRUE(regular && bold && italic);
  const Frame plain = drawn(regular, 50, 50, "l");
  const int plainInk = inkIn(plain, 0, 0, 200, 120);
  const double plainSlant = inkCentre(plain, 50, 60) - inkCentre(plain, 65, 75);
  const Frame heavy = drawn(bold, 50, 50, "l");
  EXPECT_GT(inkIn(heavy, 0, 0, 200, 120), plainInk * 5 / 4);
  const Frame slanted = drawn(italic, 50, 50, "l");
  const double italicSlant = inkCentre(slanted, 50, 60) - inkCentre(slanted, 65, 75);
  EXPECT_NEAR(plainSlant, 0.0, 0.6);
  EXPECT_GT(italicSlant, 3.0);  // 0.34 pixels right per pixel up
}

}  // namespace
