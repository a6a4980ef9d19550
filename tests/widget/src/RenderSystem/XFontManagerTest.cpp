/*
 * Loads bitmap font files into XFontManager and checks what it reads, measures and draws.
 * Measuring tests load a font without texture pixels, while XFontDrawTest adds them, draws text
 * and then reads the screen back through a WidgetFrame, so the draw calls have to come before the
 * frame is built. Two measures are compared throughout: getStringWidth, called rule W here, and
 * getStringLenght, called rule L. They agree on plain glyphs and escapes but differ on tabs and on
 * a space without an advance. The final test needs no font, since word splitting is static.
 */
#include "RenderSystem/XFontManager.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "FontTexture.h"
#include "RenderSystem/AnimatedModel2DRender.h"
#include "RenderSystem/GLTexture.h"
#include "WidgetTestGL.h"

namespace {

// gtest builds a new fixture for each test, so no loaded font carries over. The renderer is
// different: it is created once, if absent, and nothing here destroys it, so later tests reuse it.
// mFixture is constructed before SetUp runs, but fonts are loaded after BeginWidgetTestFrame.
class XFontManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginWidgetTestFrame();
    if (!AnimatedModel2DRender::sExists()) AnimatedModel2DRender::sCreate();
  }
  FontFixture mFixture;
};

TEST_F(XFontManagerTest, MetricsAreReadFieldByField) {
  FontFileBytes font = TestFont();
  // The values show each field's range. 300 does not fit in a byte and must come back whole as x,
  // 200 is read as a signed byte in offsetX (200 - 256 = -56), and 128 stays 128 in offsetY.
  font.glyphs['C'] = {300, 2, 3, 4, 200, 128, 7};
  mFixture.load(font, nullptr);
  const XFontMetrics* metrics = mFixture.fonts().getMetrics(0);
  ASSERT_NE(metrics, nullptr);
  EXPECT_EQ(metrics->lineHeight, 20);
  EXPECT_EQ(metrics->spacing, 1);
  EXPECT_EQ(metrics->size, 18);
  const XFontGlyph& c = metrics->glyphs['C'];
  EXPECT_EQ(c.x, 300);
  EXPECT_EQ(c.offsetX, -56);
  EXPECT_EQ(c.offsetY, 128);
  EXPECT_EQ(c.advance, 7);
  EXPECT_EQ(mFixture.fonts().getFontHeight(0), 20);
  // Slots 1 to 3 have no files here; 4 to 6 are never loaded.
  EXPECT_NE(mFixture.fonts().getMetrics(1), nullptr);
  EXPECT_EQ(mFixture.fonts().getFontHeight(1), 0);
  EXPECT_EQ(mFixture.fonts().getMetrics(4), nullptr);
  // A slot that was never loaded and a negative index both measure 0.
  EXPECT_EQ(mFixture.fonts().getStringWidth(5, "A"), 0);
  EXPECT_EQ(mFixture.fonts().getStringWidth(-1, "A"), 0);
}

TEST_F(XFontManagerTest, MissingGlyphIsZeroUnderWButASpaceUnderC) {
  FontFileBytes font = TestFont();
  // A zero width is what marks a glyph as absent; its advance is left as it was.
  font.glyphs['A'].width = 0;
  mFixture.load(font, nullptr);
  XFontManager& fonts = mFixture.fonts();
  EXPECT_FALSE(fonts.doesCharExistInFont(0, 'A'));
  EXPECT_TRUE(fonts.doesCharExistInFont(0, 'B'));
  EXPECT_EQ(fonts.getStringWidth(0, "A"), 0);
  EXPECT_EQ(fonts.getStringLenght(0, "A"), 0);
  // The single-character measure puts a space in place of the absent glyph: spacing 1 plus the
  // space's advance 5, where both string measures give 0.
  EXPECT_EQ(fonts.getCharacterWidth(0, 'A'), 1 + 5);
  EXPECT_EQ(fonts.getCharacterWidth(0, 'B'), 1 + 4);
}

TEST_F(XFontManagerTest, SpaceWithoutAdvanceCountsAThirdOfTheSizeUnderL) {
  FontFileBytes font = TestFont();
  font.glyphs[' '].advance = 0;
  font.size = 18;
  font.spacing = 2;
  mFixture.load(font, nullptr);
  XFontManager& fonts = mFixture.fonts();
  // Rule L replaces the zero advance with size / 3 = 18 / 3 = 6 and adds the spacing of 2. Rule W
  // keeps the zero, leaving just the spacing.
  EXPECT_EQ(fonts.getStringLenght(0, " "), 6 + 2);
  EXPECT_EQ(fonts.getStringWidth(0, " "), 2);
  EXPECT_EQ(fonts.getCharacterWidth(0, ' '), 2);
  // A tab is four space advances under W and an ordinary code under L.
  EXPECT_EQ(fonts.getStringWidth(0, "\t"), 2);
  EXPECT_EQ(fonts.getStringLenght(0, "\t"), 0);
}

TEST_F(XFontManagerTest, MeasuresFollowTheirRules) {
  mFixture.load(TestFont(), nullptr);
  XFontManager& fonts = mFixture.fonts();
  // Each glyph counts its advance plus the spacing of 1, so 'A' is 9 + 1 = 10, 'B' 4 + 1 = 5 and a
  // space 5 + 1 = 6. A tab under W is 4 * 5 + 1 = 21. An escape such as "^12" adds its number
  // alone, without spacing.
  const struct {
    const char* text;
    int width, length;
  } cases[] = {
      {"AB", 10 + 5, 10 + 5},
      {"A B", 10 + 6 + 5, 10 + 6 + 5},
      {"A\tB", 10 + 21 + 5, 10 + 5},
      {"^12", 12, 12},
      {"A^3B", 10 + 3 + 5, 10 + 3 + 5},
      // No positive number after the escape: an ordinary code, with no glyph here.
      {"^", 0, 0},
      {"^0A", 10, 10},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fonts.getStringWidth(0, c.text), c.width) << c.text;
    EXPECT_EQ(fonts.getStringLenght(0, c.text), c.length) << c.text;
  }
  EXPECT_EQ(fonts.getStringWidth(0, nullptr), 0);
  // The first word, with its leading space, up to a space or backslash.
  EXPECT_EQ(fonts.getWordLenght(0, " AB A"), 6 + 15);
  EXPECT_EQ(fonts.getWordLenght(0, "AB\\A"), 15);
  // The first space belongs to the word and the second one ends it, so the result is one space
  // wide.
  EXPECT_EQ(fonts.getWordLenght(0, "  A"), 6);
}

TEST_F(XFontManagerTest, ShortOrMissingFontFilesGiveEmptyMetrics) {
  // One byte short is enough for the file to be refused as a whole: createFont returns 0, yet the
  // slot still gets metrics, all empty, so getMetrics is not null.
  WriteAll("short.bin", TestFont().bytes().substr(0, XFontManager::kFontFileSize - 1));
  XFontManager& fonts = mFixture.fonts();
  EXPECT_EQ(fonts.createFont(5, "short.bin"), 0);
  ASSERT_NE(fonts.getMetrics(5), nullptr);
  EXPECT_EQ(fonts.getFontHeight(5), 0);
  EXPECT_FALSE(fonts.doesCharExistInFont(5, 'A'));
  EXPECT_EQ(fonts.createFont(6, "absent.bin"), 0);
  EXPECT_EQ(fonts.getFontHeight(6), 0);
  WriteAll("whole.bin", TestFont().bytes());
  // A slot whose load failed can be loaded again.
  EXPECT_EQ(fonts.createFont(6, "whole.bin"), 1);
  EXPECT_EQ(fonts.getFontHeight(6), 20);
  // The file is good here, so the refusal comes from the index: 6 is the last slot.
  EXPECT_EQ(fonts.createFont(7, "whole.bin"), 0);
}

class XFontDrawTest : public XFontManagerTest {
 protected:
  // The base SetUp goes first so that the frame and renderer exist before the texture is made. The
  // pixel vector dies when SetUp returns, so load must be finished with it by then.
  void SetUp() override {
    XFontManagerTest::SetUp();
    const std::vector<unsigned char> rgb = FontTexturePixels();
    mFixture.load(TestFont(), rgb.data());
  }
  XFontManager& fonts() { return mFixture.fonts(); }
};

// An 'A' drawn with its pen at (x, y): red over [x+1, x+9) x [y+2, y+12).
void ExpectA(const WidgetFrame& frame, int x, int y) {
  EXPECT_WIDGET_RGB(frame, x + 1, y + 2, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, x + 8, y + 11, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, x, y + 2, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, x + 9, y + 2, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, x + 1, y + 1, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, x + 1, y + 12, 0, 0, 0);
}

TEST_F(XFontDrawTest, GlyphQuadsCoverTheirPixels) {
  // One of the two references is the manager's; UnloadGivesTheTexturesBack sees the count fall to
  // 1.
  EXPECT_EQ(fonts().getTexture(0)->GetRefCount(), 2u);
  fonts().drawSingleLine(0, 100, 50, "AB", -1);
  fonts().drawString(0, 100, 100, "AB", false);
  WidgetFrame frame;
  ExpectA(frame, 100, 50);
  // 'B' starts at the pen without an offset, 100 + 10 = 110, and is 4 pixels wide, so 113 is green
  // and 114 black.
  EXPECT_WIDGET_RGB(frame, 110, 50, 0, 255, 0);
  EXPECT_WIDGET_RGB(frame, 113, 53, 0, 255, 0);
  EXPECT_WIDGET_RGB(frame, 114, 50, 0, 0, 0);
  ExpectA(frame, 100, 100);
  EXPECT_WIDGET_RGB(frame, 110, 100, 0, 255, 0);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(XFontDrawTest, EscapeAdvancesWithoutDrawing) {
  fonts().drawString(0, 100, 100, "A^12A", false);
  fonts().drawSingleLine(0, 100, 150, "A^12A", -1);
  WidgetFrame frame;
  for (int y : {100, 150}) {
    ExpectA(frame, 100, y);
    // Without the escape's 12 pixels the second 'A' would cover this point.
    EXPECT_WIDGET_RGB(frame, 111, y + 5, 0, 0, 0);
    ExpectA(frame, 100 + 10 + 12, y);
  }
}

TEST_F(XFontDrawTest, CentredAndRightAlignedStrings) {
  // Rule L: 10 per 'A', so ten of them and a 'A' of advance... use 101 = 10 x 'A' + "^1".
  const char* text = "AAAAAAAAAA^1";
  // 101 is odd on purpose: half of it is cut to 50, which puts the centred text's pen at 200 - 50
  // = 150.
  ASSERT_EQ(fonts().getStringLenght(0, text), 101);
  fonts().drawStringCenter(0, 200, 100, text);
  fonts().drawStringRight(0, 200, 150, "A");
  WidgetFrame frame;
  ExpectA(frame, 150, 100);
  ExpectA(frame, 190, 150);
}

TEST_F(XFontDrawTest, DrawAlignsInItsRectangle) {
  // Right-aligned by rule W (10) and centred: y = (100 + 200) / 2 - 20 / 2.
  fonts().draw(0, "A", 100, 100, 300, 200, XFontManager::eDrawRight | XFontManager::eDrawCenterY);
  // Here x = (0 + 100) / 2 - 10 / 2 = 45 and y = 260 - 20 = 240.
  fonts().draw(0, "A", 0, 200, 100, 260, XFontManager::eDrawCenterX | XFontManager::eDrawBottom);
  WidgetFrame frame;
  ExpectA(frame, 290, 140);
  ExpectA(frame, 45, 240);
}

TEST_F(XFontDrawTest, LineFeedStartsTheNextLineAtX) {
  fonts().drawMultiLine(0, 100, 50, "A\nA", -1);
  // The last argument limits the characters drawn: with 2, the third 'A', which would cover x 321
  // to 328, stays out. -1 draws them all.
  fonts().drawSingleLine(0, 300, 50, "AAAA", 2);
  WidgetFrame frame;
  ExpectA(frame, 100, 50);
  ExpectA(frame, 100, 70);
  EXPECT_WIDGET_RGB(frame, 115, 52, 0, 0, 0);
  ExpectA(frame, 310, 50);
  EXPECT_WIDGET_RGB(frame, 325, 55, 0, 0, 0);
}

TEST_F(XFontDrawTest, BackslashBreaksAndClippingCutsRows) {
  fonts().drawString(0, 100, 50, "A\\A", 0, -1, false);
  // Clipped above at 5: the first 3 rows (offset 2) are cut and the rest
  // drawn from the pen; below at 8: rows up to 6 (8 - offset 2).
  fonts().drawString(0, 200, 50, "A", 5, 8, false);
  WidgetFrame frame;
  ExpectA(frame, 100, 50);
  ExpectA(frame, 100, 70);
  // Of the glyph's 10 rows, the top cut removes 5 - 2 = 3 and the bottom cut keeps those below 6,
  // so rows 3 to 5 remain and land on y 50 to 52.
  EXPECT_WIDGET_RGB(frame, 201, 50, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 201, 52, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 201, 53, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 201, 49, 0, 0, 0);
}

TEST_F(XFontDrawTest, UnloadGivesTheTexturesBack) {
  // The pointer is fetched before unloading because getTexture returns null afterwards. The other
  // reference keeps the texture alive for the count check.
  GLTexture* texture = fonts().getTexture(0);
  fonts().unloadAll();
  EXPECT_EQ(texture->GetRefCount(), 1u);
  EXPECT_EQ(fonts().getTexture(0), nullptr);
  EXPECT_EQ(fonts().getMetrics(0), nullptr);
  // Drawing with an empty slot draws nothing.
  fonts().drawSingleLine(0, 100, 50, "A", -1);
  fonts().drawString(0, 100, 100, "A", false);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 102, 53, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 102, 103, 0, 0, 0);
}

TEST(XFontManagerWords, BreakToWordList) {
  std::vector<std::string> words;
  // Leading spaces and tabs stay with the word that follows, a line feed ends a word and stays on
  // it, and trailing spaces make no word.
  EXPECT_EQ(XFontManager::breakToWordListA("  ab cd\nef\tgh  ", words), 4);
  EXPECT_EQ(words, (std::vector<std::string>{"  ab", " cd\n", "ef", "\tgh"}));
  EXPECT_EQ(XFontManager::breakToWordListA(nullptr, words), 0);
  char buffer[10];
  // Words are packed one after another, each with its terminator: 5 + 5 bytes fill the buffer, so
  // "ef" no longer fits and is not counted.
  EXPECT_EQ(XFontManager::breakToWordListA("  ab cd\nef", buffer, sizeof buffer), 2);
  EXPECT_EQ(std::string(buffer), "  ab");
  EXPECT_EQ(std::string(buffer + 5), " cd\n");
  EXPECT_EQ(XFontManager::breakToWordListA("ab", buffer, 0), 0);
  EXPECT_EQ(XFontManager::breakToWordListA("ab", nullptr, 4), 0);
}

}  // namespace
