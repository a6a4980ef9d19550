#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTexture.h"
#include "RenderSystem/AnimatedModel2DRender.h"
#include "RenderSystem/XFontManager.h"
#include "WidgetTestGL.h"

namespace {

// The test font: 'A' measures 10, a space 6, line height 20.
class XFontTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginWidgetTestFrame();
    if (!AnimatedModel2DRender::sExists()) AnimatedModel2DRender::sCreate();
    const std::vector<unsigned char> rgb = FontTexturePixels();
    mFixture.load(TestFont(), rgb.data());
  }
  XFontManager& fonts() { return mFixture.fonts(); }
  std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    XFontManager::breakToWordListA(text, out);
    return out;
  }

  FontFixture mFixture;
};

TEST_F(XFontTextTest, ALineAsWideAsTheBoxEndsItButFitsTheLineLists) {
  EXPECT_EQ(fonts().getTextHeight(0, "A A", 26), 40);
  EXPECT_EQ(fonts().getTextHeight(0, "A A", 27), 20);
  std::vector<std::string> lines;
  EXPECT_EQ(fonts().makeTextLineList(0, 26, words("A A"), lines, false), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"A A"}));
  lines.clear();
  EXPECT_EQ(fonts().makeTextLineList(0, 26, "A A", lines), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"A A"}));
}

TEST_F(XFontTextTest, AWordWiderThanTheBoxStandsAloneOrIsHyphenated) {
  EXPECT_EQ(fonts().getTextHeight(0, "A AAA A", 25), 60);
  std::vector<std::string> lines;
  EXPECT_EQ(fonts().makeTextLineList(0, 25, words("A AAA A"), lines, false), 4);
  EXPECT_EQ(lines, (std::vector<std::string>{"A", " A-", "AA", "A"}));
  // Split everything: each word is cut into pieces of at most the width.
  lines.clear();
  EXPECT_EQ(fonts().makeTextLineList(0, 25, words("AAA"), lines, true), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"AA-", "A"}));
  // Widths below one character still end, one character a line.
  lines.clear();
  EXPECT_EQ(fonts().makeTextLineList(0, -1, words("AA"), lines, false), 2);
  EXPECT_EQ(fonts().getTextHeight(0, "AA AA", -1), 40);
}

TEST_F(XFontTextTest, BackslashesAndLineFeedsBreakLines) {
  EXPECT_EQ(fonts().getTextHeight(0, "A\\", 100), 20);
  EXPECT_EQ(fonts().getTextHeight(0, "A\\A", 100), 40);
  EXPECT_EQ(fonts().getTextHeight(0, "", 100), 0);
  EXPECT_EQ(fonts().getTextHeight(0, nullptr, 100), 0);
  std::vector<std::string> lines;
  EXPECT_EQ(fonts().makeTextLineList(0, 100, "A\n\nA", lines), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "", "A"}));
  // A word ending in a line feed ends its line in the word-level list.
  lines.clear();
  EXPECT_EQ(fonts().makeTextLineList(0, 100, words("A\n A"), lines, false), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"A\n", "A"}));
  // A space past the width moves to the next line, where it is dropped.
  lines.clear();
  EXPECT_EQ(fonts().makeTextLineList(0, 20, "AA AA", lines), 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"AA", "AA"}));
}

TEST_F(XFontTextTest, WidestSection) {
  EXPECT_EQ(fonts().getMaxSectionLengthInString(0, "A A\\AA", 100), 26);
  EXPECT_EQ(fonts().getMaxSectionLengthInString(0, "A\\AAA", 100), 30);
  // Wrapping at 40: "AA", " AA", " AA" each alone.
  EXPECT_EQ(fonts().getMaxSectionLengthInString(0, "AA AA AA", 40), 26);
  EXPECT_EQ(fonts().getMaxSectionLengthInString(0, nullptr, 40), 0);
}

TEST_F(XFontTextTest, BoxesDrawLineByLine) {
  fonts().drawStringInBox(0, 100, 50, "A|A\\A", 200, 4);
  fonts().drawStringCenterInBox(0, 300, 150, "AA\\A", 200, 0);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 101, 52, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 117, 52, 255, 0, 0);  // '|' drawn as a space
  EXPECT_WIDGET_RGB(frame, 111, 52, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 101, 76, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 291, 152, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 290, 152, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 296, 172, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 295, 172, 0, 0, 0);
}

TEST_F(XFontTextTest, ScrollEqualToTheLineHeightSkipsTheFirstLine) {
  fonts().drawStringInScrollBox(0, 100, 100, "A\\B", 100, 100, 20);
  // Scrolled by 5: 'A' loses its first 3 rows and the next line sits 15 lower.
  fonts().drawStringInScrollBox(0, 300, 100, "A\\B", 100, 100, 5);
  // A window one line high draws only the first line.
  fonts().drawStringInScrollBox(0, 400, 100, "A\\B", 100, 20, 0);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 100, 100, 0, 255, 0);
  EXPECT_WIDGET_RGB(frame, 103, 103, 0, 255, 0);
  EXPECT_WIDGET_RGB(frame, 105, 105, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 301, 100, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 301, 106, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 301, 107, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 300, 115, 0, 255, 0);
  EXPECT_WIDGET_RGB(frame, 300, 114, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 401, 102, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 400, 120, 0, 0, 0);
}

TEST_F(XFontTextTest, LongBoxLinesAreCutAt511Characters) {
  const std::string text(2000, 'A');
  // One word wider than the box: alone on its line, kept to the buffer.
  EXPECT_EQ(fonts().getTextHeight(0, text.c_str(), 100), 20);
  fonts().drawStringInBox(0, 0, 0, text.c_str(), 100, 0);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 1, 2, 255, 0, 0);
}

}  // namespace
