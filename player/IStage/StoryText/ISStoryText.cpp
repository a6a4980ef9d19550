/*
 * Turns a story text into positioned pieces and answers timing questions about its narration.
 * Split cuts the text into words and separator runs, and Layout walks measured pieces once,
 * carrying a running x, y and line number from each piece to the next. The line-break flag has the
 * same meaning in both: the break comes after the piece that holds it. Apart from the character
 * table built on first use, the functions keep no state, so results depend only on the arguments.
 */
#include "IStage/StoryText/ISStoryText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace IStage {

namespace {

// Character classes of the splitting, built once for the process.
struct CharSets {
  std::array<bool, 256> separator{};
  std::array<bool, 256> dropped{};
  CharSets() {
    for (unsigned char c : std::string(",.?@#$%!;| \"()<>:{}[]+*")) separator[c] = true;
    // MarkClosingQuotes turns closing quotes into 0x1F, so it must separate too, or the mark would
    // stick to the word before it.
    separator[0x1F] = true;
    for (unsigned char c : std::string("\n\t\r")) dropped[c] = true;
  }
};

const CharSets& Sets() {
  static const CharSets sets;
  return sets;
}

// The cast keeps bytes above 127 from becoming negative indices where char is signed.
bool IsSeparator(char c) { return Sets().separator[static_cast<unsigned char>(c)]; }

constexpr char kLineBreak = '|';
constexpr char kClosingQuote = 0x1F;
constexpr char kJoiner = '&';
// Pieces that never start a line: they stay after the word they follow.
bool KeepsLine(char c) { return c == ',' || c == '.' || c == '?' || c == ' '; }

}  // namespace

void SplitStringByFilter(const std::string& source, std::vector<std::string>& out, const std::string& filter) {
  out.clear();
  if (filter.empty()) {
    if (!source.empty()) out.push_back(source);
    return;
  }
  // Searching for the next non-filter character skips whole runs, so leading, doubled or trailing
  // filter characters give no empty tokens.
  std::size_t start = source.find_first_not_of(filter);
  while (start != std::string::npos) {
    std::size_t const end = source.find_first_of(filter, start);
    out.push_back(source.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = source.find_first_not_of(filter, end);
  }
}

namespace StoryText {

std::string MarkClosingQuotes(const std::string& text) {
  std::string marked = text;
  bool closing = false;
  for (char& c : marked) {
    if (c != '"') continue;
    if (closing) c = kClosingQuote;
    closing = !closing;
  }
  return marked;
}

void Split(const std::string& text, const std::vector<std::int32_t>& dragWords,
           const std::function<std::int32_t(std::int32_t)>& isVDWord, std::vector<ActiveInfo>& out) {
  out.clear();
  // The appended space closes the last word, so the text always ends with a
  // separator piece.
  std::string copy;
  copy.reserve(text.size() + 1);
  for (char c : text) {
    // Dropped characters vanish before the splitting and separate nothing: "a\nb" becomes the
    // single word "ab".
    if (!Sets().dropped[static_cast<unsigned char>(c)]) copy += c;
  }
  copy += ' ';

  std::string word;
  std::int32_t wordNumber = 1;
  std::size_t i = 0;
  while (i < copy.size()) {
    char const c = copy[i];
    if (!IsSeparator(c)) {
      word += c;
      ++i;
      continue;
    }
    if (!word.empty()) {
      ActiveInfo info;
      if (std::find(dragWords.begin(), dragWords.end(), wordNumber) != dragWords.end()) {
        info.m_nCanBeDraged = 1;
      } else if (isVDWord) {
        info.m_nIsVDWord = isVDWord(wordNumber);
      }
      // Only a "|" directly after the word flags the word itself. In "a, |b" the run ", " carries
      // the flag instead.
      info.m_nLineBreak = c == kLineBreak;
      // Joiners become spaces only after the cut, so "ice&cream" stays one piece with one word
      // number.
      std::replace(word.begin(), word.end(), kJoiner, ' ');
      info.m_nIsSeparator = word == "--";
      info.m_sText = word;
      out.push_back(info);
      word.clear();
      ++wordNumber;
    }
    ActiveInfo run;
    run.m_nIsSeparator = 1;
    while (i < copy.size() && IsSeparator(copy[i])) {
      if (copy[i] == kLineBreak) {
        run.m_nLineBreak = 1;
        ++i;
        // Ending the run at the "|" puts separators behind it into a piece of their own, after the
        // break.
        break;
      }
      run.m_sText += copy[i++];
    }
    // In "a|b" the run holds no text and is dropped; the word "a" already has the flag.
    if (!run.m_sText.empty()) out.push_back(run);
  }
}

void ParseTimeList(const std::string& text, std::vector<std::int32_t>& out) {
  out.clear();
  std::vector<std::string> tokens;
  SplitStringByFilter(text, tokens, " ,\"");
  for (const std::string& token : tokens) {
    double const ms = std::atof(token.c_str()) * 1000.0;
    std::int32_t value = 0;
    // NaN fails every comparison, so without its own test it would reach the integer cast.
    if (std::isnan(ms) || ms <= 0) {
      value = 0;
    } else if (ms >= static_cast<double>(INT_MAX)) {
      value = INT_MAX;
    } else {
      value = static_cast<std::int32_t>(ms);
    }
    out.push_back(value);
  }
}

std::int32_t CurrentOrdinal(const std::vector<std::int32_t>& times, std::int64_t t) {
  std::size_t const n = times.size();
  if (n == 0 || t < times[0]) return 0;
  // Expects ascending times. With {1000, 2000, 3000}, t = 500 gives 0, 1500 gives 1, and both 2500
  // and 3500 give 2.
  for (std::size_t k = 1; k < n; ++k) {
    if (t < times[k]) return static_cast<std::int32_t>(k);
  }
  return static_cast<std::int32_t>(n - 1);
}

bool NarrationEnded(const std::vector<std::int32_t>& times, std::int64_t t) {
  return !times.empty() && t > times.back();
}

std::int32_t LinesPerPage(std::int32_t height, std::int32_t lineHeight) {
  if (lineHeight <= 0 || height <= 0) return 0;
  // Truncation leaves out a partly fitting line: height 100 with line height 30 gives 3.
  return static_cast<std::int32_t>(static_cast<float>(height) / static_cast<float>(lineHeight));
}

bool StartsOtherPage(std::int32_t line, std::int32_t linesPerPage, std::int32_t firstLine) {
  if (linesPerPage <= 0 || line == 0) return false;
  return line % linesPerPage == 0 && line != firstLine;
}

LayoutResult Layout(const LayoutParams& p, std::vector<LayoutPiece>& pieces) {
  LayoutResult result;
  std::int64_t const total = p.totalWidth;
  std::int32_t x = 0;
  if (total < p.width && (p.textStyle & 0x400)) x = static_cast<std::int32_t>((p.width - total) * 0.5);
  std::int32_t const blank = p.blankWidth;
  std::int32_t line = 0;
  std::int32_t y = 1;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    LayoutPiece& piece = pieces[i];
    LayoutPiece* prev = i > 0 ? &pieces[i - 1] : nullptr;
    std::int32_t const w = piece.width;
    std::int32_t const h = p.fontHeight;
    if (i == 0 && piece.isDrag) x += (blank - w) / 2;
    std::int64_t const right =
        piece.isDrag ? static_cast<std::int64_t>(x) + blank - 10 : static_cast<std::int64_t>(x) + w;
    // A piece that exactly reaches the width already wraps.
    bool const wanted = right >= p.width || (prev && prev->lineBreak);
    if (wanted && KeepsLine(piece.first)) {
      if (prev && prev->lineBreak) {
        // A kept piece takes over the pending break. For "a| b" the space stays behind "a" and
        // receives the flag, so "b" opens the new line.
        prev->lineBreak = 0;
        piece.lineBreak = 1;
      }
    } else if (wanted) {
      ++line;
      y = (line - p.firstLine) * p.lineHeight;
      x = piece.isDrag ? static_cast<std::int32_t>((blank - w) * 0.5) : 0;
    }
    piece.line = line;
    piece.x = x;
    piece.y = y;
    if (piece.isDrag) {
      // For a drag word x is where its text starts, centred in the blank, so the frame begins off
      // pixels further left. With blank 60 and width 40, x = 10 gives a frame from 0 to 60, and
      // the next piece starts at 60.
      std::int32_t const off = x == 0 ? 0 : static_cast<std::int32_t>((blank - w) * 0.5);
      float const left = static_cast<float>(x - off);
      result.frames.push_back(
          {i, {left, static_cast<float>(y), left + static_cast<float>(blank), static_cast<float>(y + h - 4)}});
      x = x + blank - off;
    } else if (piece.isVDWord) {
      float const left = static_cast<float>(x + 1);
      result.vdRects.push_back(
          {left, static_cast<float>(y - 4), left + static_cast<float>(w), static_cast<float>(y - 4 + h)});
      x += w;
    } else {
      x += w;
      // Adds the centring margin ahead of a drag word, which the frame calculation above subtracts
      // again.
      if (i + 1 < pieces.size() && pieces[i + 1].isDrag) x += (blank - pieces[i + 1].width) / 2;
    }
  }
  result.lineCount = line + 1;
  return result;
}

std::vector<std::uint16_t> LetterIndices(std::size_t length, const std::vector<std::int32_t>& letters) {
  std::vector<std::uint16_t> table(std::min(length, kLetterTableSize), 0);
  for (std::int32_t position : letters) {
    if (position >= 0 && static_cast<std::size_t>(position) < table.size()) table[position] = 1;
  }
  return table;
}

std::uint32_t LetterColour(std::uint32_t textColour, std::uint32_t onLight, std::uint32_t onDark) {
  std::uint32_t const r = textColour & 0xFF, g = (textColour >> 8) & 0xFF, b = (textColour >> 16) & 0xFF;
  std::uint32_t const lum = (3 * r + 6 * g + b) / 10;
  // The division truncates: 0x0A0A0A gives 100 / 10 = 10 and takes onDark, 0x101010 gives 16 and
  // takes onLight.
  return lum <= 13 ? onDark : onLight;
}

UnderlineAlphas UnderlineAlphasFor(float textAlpha, std::int32_t fontHeight) {
  constexpr float kReferenceHeight = 48.0f;
  return {textAlpha * (static_cast<float>(fontHeight) / kReferenceHeight), textAlpha * 0.5f};
}

double FlyEase(double u) {
  constexpr double kDip = -1.5318281650543213;
  // A cubic Bezier with control values 0, 0, kDip and 1. At u = 0.5 it gives 0.125 - 0.574, about
  // -0.45.
  return u * u * u + 3.0 * kDip * (1.0 - u) * u * u;
}

}  // namespace StoryText
}  // namespace IStage
