// The story text's model: splitting, the narration time list, the line
// layout and the letter-highlight tables, without the scene framework.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "IStage/StoryText/ISStoryText.h"

namespace {

using namespace IStage::StoryText;

// Piece texts, with each separator shown in brackets.
std::vector<std::string> Texts(const std::vector<ActiveInfo>& pieces) {
  std::vector<std::string> out;
  for (const ActiveInfo& p : pieces) out.push_back(p.m_nIsSeparator ? "[" + p.m_sText + "]" : p.m_sText);
  return out;
}

// Marks the quotes before splitting, so Split sees closing quotes as \x1f. The drag list holds
// word numbers, and vd is asked with a word number; left out, it is an empty function and no word
// becomes a dictionary word.
std::vector<ActiveInfo> SplitOf(const std::string& text, std::vector<std::int32_t> drag = {},
                                std::function<std::int32_t(std::int32_t)> vd = nullptr) {
  std::vector<ActiveInfo> out;
  Split(MarkClosingQuotes(text), drag, vd, out);
  return out;
}

TEST(StoryTextSplit, PiecesOfTypicalTexts) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  // The ampersand turns into a blank inside one piece, so "ice&cream" stays a single word.
  // Newline, tab and carriage return vanish without separating, which joins "a\nb" into "ab". The
  // dashes form a piece of their own that counts as a separator, and even an empty text yields one
  // blank separator.
  const std::vector<Case> cases = {
      {"Hello, world.", {"Hello", "[, ]", "world", "[. ]"}},
      {"The cat", {"The", "[ ]", "cat", "[ ]"}},  // a final word still ends with a separator
      {"ice&cream -- yes", {"ice cream", "[ ]", "[--]", "[ ]", "yes", "[ ]"}},
      {"a\nb", {"ab", "[ ]"}},
      {"a\t\rb c", {"ab", "[ ]", "c", "[ ]"}},
      {"say \"hi\" now", {"say", "[ \"]", "hi", "[\x1f ]", "now", "[ ]"}},
      {"", {"[ ]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(SplitOf(c.text)), c.pieces) << c.text;
}

TEST(StoryTextSplit, OnlyEverySecondQuoteIsMarked) {
  // Of the five quotes the second and fourth become \x1f. The fifth is odd and has no partner, so
  // it stays an opening quote.
  EXPECT_EQ(MarkClosingQuotes("\"a\" \"b\" \""), "\"a\x1f \"b\x1f \"");
}

TEST(StoryTextSplit, ABarBreaksAfterTheWordAndStartsANewRun) {
  std::vector<ActiveInfo> const p = SplitOf("Hi|there, |x");
  ASSERT_EQ(Texts(p), (std::vector<std::string>{"Hi", "there", "[, ]", "x", "[ ]"}));
  // The bar itself appears in no piece. It survives only as the line-break flag on the piece in
  // front of it.
  EXPECT_EQ(p[0].m_nLineBreak, 1);
  EXPECT_EQ(p[1].m_nLineBreak, 0);
  EXPECT_EQ(p[2].m_nLineBreak, 1);  // the run ends at the bar
}

TEST(StoryTextSplit, WordNumbersCountTheDashesForDragAndDictionaryWords) {
  std::vector<std::int32_t> asked;
  // The words number from 1 and the dashes take a number too: one is 1, -- is 2, two is 3, three
  // is 4. The callback accepts 4 only, so a count that skipped the dashes would flag nothing.
  std::vector<ActiveInfo> const p = SplitOf("one -- two three", {3}, [&](std::int32_t n) {
    asked.push_back(n);
    return n == 4 ? 1 : 0;
  });
  ASSERT_EQ(Texts(p), (std::vector<std::string>{"one", "[ ]", "[--]", "[ ]", "two", "[ ]", "three", "[ ]"}));
  EXPECT_EQ(p[4].m_nCanBeDraged, 1);  // "two" is word 3
  EXPECT_EQ(p[6].m_nIsVDWord, 1);     // "three" is word 4
  // Drag words are never asked for; "--" is asked as word 2.
  EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2, 4}));
}

TEST(StoryTextFilter, TokensAreRunsOutsideTheFilter) {
  // The old entry shows that a call replaces the list instead of appending to it.
  std::vector<std::string> out{"stale"};
  IStage::SplitStringByFilter(" 0.5,,1.2 \"2\"", out, " ,\"");
  EXPECT_EQ(out, (std::vector<std::string>{"0.5", "1.2", "2"}));
  // With an empty filter nothing separates, so the whole text is one token. An empty text still
  // gives no token at all.
  IStage::SplitStringByFilter("abc", out, "");
  EXPECT_EQ(out, (std::vector<std::string>{"abc"}));
  IStage::SplitStringByFilter("", out, "");
  EXPECT_TRUE(out.empty());
  IStage::SplitStringByFilter(",,,", out, ",");
  EXPECT_TRUE(out.empty());
}

TEST(StoryTextTimes, TokensBecomeMillisecondsAndOutOfRangeValuesAreClamped) {
  std::vector<std::int32_t> out;
  ParseTimeList("0.5,1.2 2", out);
  EXPECT_EQ(out, (std::vector<std::int32_t>{500, 1200, 2000}));
  // Text that is no number and nan both give 0, as do negative values. 3000000 seconds would be
  // 3000000000 ms, above INT_MAX, and is clamped to it. 0.0019 seconds is 1.9 ms, cut to 1 and not
  // rounded to 2.
  ParseTimeList("abc,-3,nan,inf,-inf,1e300,3000000,0.0019", out);
  EXPECT_EQ(out, (std::vector<std::int32_t>{0, 0, 0, INT_MAX, 0, INT_MAX, INT_MAX, 1}));
  ParseTimeList("", out);
  EXPECT_TRUE(out.empty());
}

TEST(StoryTextTimes, TheCurrentWordFollowsTheTimeList) {
  // Each time is the end of its word: word 0 is current up to 499 ms and word 1 takes over at
  // exactly 500. The last word keeps its ordinal however late it gets, and the narration counts as
  // ended only after 2000, not at it.
  std::vector<std::int32_t> const t = {500, 1200, 2000};
  struct Case {
    std::int64_t ms;
    std::int32_t ordinal;
    bool ended;
  };
  for (const Case& c : std::vector<Case>{{0, 0, false},
                                         {499, 0, false},
                                         {500, 1, false},
                                         {1199, 1, false},
                                         {1200, 2, false},
                                         {2000, 2, false},
                                         {2001, 2, true}}) {
    EXPECT_EQ(CurrentOrdinal(t, c.ms), c.ordinal) << c.ms;
    EXPECT_EQ(NarrationEnded(t, c.ms), c.ended) << c.ms;
  }
}

// Pieces of the given widths; "," starts a piece that keeps its line.
std::vector<LayoutPiece> Pieces(const std::vector<std::pair<std::int32_t, char>>& widths) {
  std::vector<LayoutPiece> out;
  for (auto const& s : widths) {
    LayoutPiece p;
    p.width = s.first;
    p.first = s.second;
    out.push_back(p);
  }
  return out;
}

// The default block has a font of 20 in lines of 24. Tests that need another blank width, style or
// total width change those fields on the returned copy.
LayoutParams Block(std::int32_t width, std::int32_t height = 100) {
  LayoutParams p;
  p.width = width;
  p.height = height;
  p.fontHeight = 20;
  p.lineHeight = 24;
  p.blankWidth = 8;
  return p;
}

TEST(StoryTextLayout, WordsWrapBetweenPiecesAndPunctuationStaysOnItsLine) {
  // The first three pieces take 40 + 10 + 40 = 90 of the 100 units. The comma fills the line
  // exactly, so the last word would begin at 100 and has to wrap.
  std::vector<LayoutPiece> p = Pieces({{40, 'a'}, {10, ' '}, {40, 'b'}, {10, ','}, {40, 'c'}});
  LayoutResult const r = Layout(Block(100), p);
  // 'b' ends at 90; ',' would end at 100 (the edge) but stays; 'c' wraps.
  EXPECT_EQ(p[2].line, 0);
  EXPECT_EQ(p[3].line, 0);
  EXPECT_EQ(p[3].x, 90);
  EXPECT_EQ(p[4].line, 1);
  EXPECT_EQ(p[4].x, 0);
  EXPECT_EQ(p[4].y, 24);
  // The first line sits at y 1, while the second is at 24, the plain line height.
  EXPECT_EQ(p[0].y, 1);
  EXPECT_EQ(r.lineCount, 2);
}

TEST(StoryTextLayout, AWordAfterABarStartsANewLineThoughItFits) {
  std::vector<LayoutPiece> p = Pieces({{20, 'H'}, {50, 't'}, {5, ' '}});
  // The flag alone causes the wrap here: 20 + 50 is far below the width of 400.
  p[0].lineBreak = 1;  // "Hi|there"
  LayoutResult const r = Layout(Block(400), p);
  EXPECT_EQ(p[1].line, 1);
  EXPECT_EQ(p[1].x, 0);
  EXPECT_EQ(p[2].line, 1);
  EXPECT_EQ(r.lineCount, 2);
}

TEST(StoryTextLayout, AForcedBreakBeforePunctuationMovesAfterIt) {
  std::vector<LayoutPiece> p = Pieces({{30, 'H'}, {10, ','}, {30, 't'}});
  // Left where it is, this break would put the comma at the start of a line. Layout therefore
  // clears it on the word and sets it on the comma, which changes the caller's pieces, and 't'
  // becomes the one that wraps.
  p[0].lineBreak = 1;
  Layout(Block(400), p);
  EXPECT_EQ(p[1].line, 0);
  EXPECT_EQ(p[0].lineBreak, 0);
  EXPECT_EQ(p[1].lineBreak, 1);
  EXPECT_EQ(p[2].line, 1);
}

TEST(StoryTextLayout, AFirstWordWiderThanTheBlockLandsOnLineOne) {
  std::vector<LayoutPiece> p = Pieces({{150, 'w'}, {10, ' '}, {20, 'x'}});
  LayoutResult const r = Layout(Block(100), p);
  EXPECT_EQ(p[0].line, 1);
  EXPECT_EQ(p[2].line, 2);  // after an overflowing word the next starts a line
  EXPECT_EQ(r.lineCount, 3);
}

TEST(StoryTextLayout, DragWordsSitCentredInBlanksAndDictionaryWordsGetBoxes) {
  std::vector<LayoutPiece> p = Pieces({{20, 'a'}, {10, ' '}, {30, 'd'}, {10, ' '}, {20, 'v'}});
  p[2].isDrag = 1;
  p[4].isVDWord = 1;
  LayoutParams b = Block(400);
  // The blank is the drag word's width of 30 plus 8 of slack, so half the slack is 4.
  b.blankWidth = 30 + 8;
  LayoutResult const r = Layout(b, p);
  // ' ' ends at 30, then half the blank's slack: the word at 34 in a blank from 30.
  EXPECT_EQ(p[2].x, 34);
  ASSERT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.frames[0].piece, 2u);
  // The frame covers the blank and not the word: it runs from 30 to 30 + 38 = 68, and its bottom
  // is at 17.
  EXPECT_FLOAT_EQ(r.frames[0].frame.left, 30);
  EXPECT_FLOAT_EQ(r.frames[0].frame.right, 68);
  EXPECT_FLOAT_EQ(r.frames[0].frame.bottom, 1 + 20 - 4);
  // The next piece follows the blank's right edge at 68. The word itself already ends at 34 + 30 =
  // 64.
  EXPECT_EQ(p[3].x, 68);
  ASSERT_EQ(r.vdRects.size(), 1u);
  // The separator ends at 68 + 10 = 78 and the box begins one unit further right.
  EXPECT_FLOAT_EQ(r.vdRects[0].left, 79);
  EXPECT_FLOAT_EQ(r.vdRects[0].bottom, 1 - 4 + 20);
}

TEST(StoryTextLayout, CentredTextStartsItsFirstLineInTheMiddle) {
  std::vector<LayoutPiece> p = Pieces({{40, 'a'}, {10, ' '}});
  LayoutParams b = Block(200);
  b.textStyle = 0x400;
  // The space left over is 200 - 50 = 150, and half of it goes in front of the text, giving x 75.
  b.totalWidth = 50;
  Layout(b, p);
  EXPECT_EQ(p[0].x, 75);
}

TEST(StoryTextPages, ABlockLowerThanOneLineHasNoPagesToTurnTo) {
  // Only whole lines count: 100 / 24 gives 4, and a block of 23 holds none. A line height of zero
  // or less also gives 0 and is not divided by.
  EXPECT_EQ(LinesPerPage(23, 24), 0);
  EXPECT_EQ(LinesPerPage(100, 24), 4);
  EXPECT_EQ(LinesPerPage(100, 0), 0);
  EXPECT_EQ(LinesPerPage(100, -3), 0);
  EXPECT_FALSE(StartsOtherPage(3, 0, 0));
  EXPECT_TRUE(StartsOtherPage(4, 4, 0));
  EXPECT_FALSE(StartsOtherPage(4, 4, 4));
  EXPECT_FALSE(StartsOtherPage(5, 4, 0));
  EXPECT_FALSE(StartsOtherPage(0, 4, 4));
}

TEST(StoryTextLetters, PositionsOutsideTheWordOrTheTableAreIgnored) {
  // The table has one entry for each of the four letters, with 1 at the listed positions 0 and 2.
  // Positions -1, 4 and 300 lie outside the word and write nothing.
  std::vector<std::uint16_t> const t = LetterIndices(4, {0, 2, -1, 4, 300});
  EXPECT_EQ(t, (std::vector<std::uint16_t>{1, 0, 1, 0}));
  // A longer word does not enlarge the table beyond kLetterTableSize. The size is asserted first
  // because the next check indexes entry 255.
  std::vector<std::uint16_t> const big = LetterIndices(1000, {255, 256});
  ASSERT_EQ(big.size(), kLetterTableSize);
  EXPECT_EQ(big[255], 1);
}

TEST(StoryTextLetters, DarkTextTakesTheColourForDarkText) {
  // The names tell which text each colour is for; the values only have to differ. Blue sits in the
  // third byte from the right, so the cases below place the limit between a luminance of 13 and
  // one of 14.
  std::uint32_t const white = 0xFF00FF00u, black = 0xFF0000FFu;
  EXPECT_EQ(LetterColour(0xFF000000u, white, black), black);
  EXPECT_EQ(LetterColour(0xFF8C0000u, white, black), white);  // blue 140: lum 14
  EXPECT_EQ(LetterColour(0xFF820000u, white, black), black);  // blue 130: lum 13
  EXPECT_EQ(LetterColour(0xFFFFFFFFu, white, black), white);
}

}  // namespace

namespace {
// The factor grows with the font height: 24 gives a half, so 0.8 becomes 0.4, and 12 gives a
// quarter.
TEST(StoryTextUnderlines, FontHeight24GivesHalfTheAlphaToAllThreeLines) {
  UnderlineAlphas const a = UnderlineAlphasFor(0.8f, 24);
  EXPECT_FLOAT_EQ(a.outer, 0.4f);
  EXPECT_FLOAT_EQ(a.middle, 0.4f);
  EXPECT_FLOAT_EQ(UnderlineAlphasFor(1.0f, 12).outer, 0.25f);
}
}  // namespace
