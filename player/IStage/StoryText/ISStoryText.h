#pragma once
// The story text's model without the scene framework: splitting a text into
// word and separator pieces, the narration time list and the current word,
// the line layout of the pieces and the letter-highlight index table. The
// story text block and its words apply these to their elements; the tool and
// the fuzz target call them directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace IStage {

// Every maximal run of characters not in `filter` becomes one token, in
// order; an empty filter makes the whole (non-empty) source one token.
void SplitStringByFilter(const std::string& source, std::vector<std::string>& out, const std::string& filter);

namespace StoryText {

// One piece of a split text (the block's ActiveInfo).
struct ActiveInfo {
  std::string m_sText;
  std::int32_t m_nIsSeparator = 0;
  std::int32_t m_nCanBeDraged = 0;
  std::int32_t m_nLineBreak = 0;
  std::int32_t m_nIsVDWord = 0;
};

// Marks every second double quote of the text (the closing ones) as 0x1F.
std::string MarkClosingQuotes(const std::string& text);

// Splits text into words and separator runs. `dragWords` holds word numbers
// (from 1, "--" counted); `isVDWord` answers for the other words (may be empty).
void Split(const std::string& text, const std::vector<std::int32_t>& dragWords,
           const std::function<std::int32_t(std::int32_t)>& isVDWord, std::vector<ActiveInfo>& out);

// One time value in seconds per word, as milliseconds. A token that reads as
// no number is 0; a negative or not-a-number one 0, and one beyond the range
// of an int the largest int, so that no conversion goes out of range.
void ParseTimeList(const std::string& text, std::vector<std::int32_t>& out);

// The narration ordinal current at `t` ms: 0 before T[0], else the first k
// with t < T[k], else the last. The list must not be empty.
std::int32_t CurrentOrdinal(const std::vector<std::int32_t>& times, std::int64_t t);
// True once t has passed the last value.
bool NarrationEnded(const std::vector<std::int32_t>& times, std::int64_t t);

// What the layout needs of one element, and what it gives back.
struct LayoutPiece {
  std::int32_t width = 0;  // of its text in the block's font
  std::int32_t isDrag = 0;
  std::int32_t isVDWord = 0;
  std::int32_t lineBreak = 0;  // in: a "|" follows; out: the flag after any move
  char first = 0;              // first character of its text (0 when empty)
  std::int32_t x = 0, y = 0, line = 0;
};

struct LayoutRect {
  float left, top, right, bottom;
};

struct LayoutFrame {
  std::size_t piece;  // index of the drag word
  LayoutRect frame;
};

struct LayoutParams {
  std::int32_t width = 0, height = 0;  // the block's size
  std::int32_t fontHeight = 0;
  std::int32_t lineHeight = 0;  // font height + its line-spacing adjustment
  std::uint32_t textStyle = 0;
  std::int32_t firstLine = 0;
  std::int32_t blankWidth = 8;  // widest drag word + 8
  // Sum of the element widths measured before the layout's glyph spacing;
  // with centred text style a shorter text starts its first line centred.
  std::int64_t totalWidth = 0;
};

struct LayoutResult {
  std::int32_t lineCount = 0;
  std::vector<LayoutFrame> frames;  // one per drag word, in text order
  std::vector<LayoutRect> vdRects;  // one per visual-dictionary word
};

// Lines per text page: height / line height, 0 for a line height of 0 or less.
std::int32_t LinesPerPage(std::int32_t height, std::int32_t lineHeight);

// Places every piece; lines are only broken between pieces.
LayoutResult Layout(const LayoutParams& params, std::vector<LayoutPiece>& pieces);

// Whether a word on `line` starts a text page other than the one shown; a
// block lower than one line has no pages to turn to.
bool StartsOtherPage(std::int32_t line, std::int32_t linesPerPage, std::int32_t firstLine);

// Letter-highlight index table: 1 at the listed positions, 0 elsewhere, over
// the first min(length, 256) characters; other positions are ignored.
constexpr std::size_t kLetterTableSize = 256;
std::vector<std::uint16_t> LetterIndices(std::size_t length, const std::vector<std::int32_t>& letters);

// The colour of lit letters: the dark one on text whose luminance
// (3 r + 6 g + b) / 10 is at most 13, the light one otherwise. Colours are
// packed red in the lowest byte.
std::uint32_t LetterColour(std::uint32_t textColour, std::uint32_t onLight, std::uint32_t onDark);

// Alphas of an underline's three lines: the outer two fade with the font
// height against 48 pixels, the middle one is half the text's alpha.
struct UnderlineAlphas {
  float outer;
  float middle;
};
UnderlineAlphas UnderlineAlphasFor(float textAlpha, std::int32_t fontHeight);

// The drag words' flight: a tick every 10 ms over 300 ms, eased by the y of
// a cubic curve that first dips below 0 (the words swing away) and reaches 1
// at u = 1.
constexpr std::int32_t kFlyTickMs = 10;
constexpr double kFlyDurationMs = 300.0;
double FlyEase(double u);

}  // namespace StoryText
}  // namespace IStage
