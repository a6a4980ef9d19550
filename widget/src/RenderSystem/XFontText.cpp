// XFontManager's word splitting and text layout: box lines, line lists and
// the widest section of wrapped text.
#include <GLES/gl.h>

#include <algorithm>
#include <cstring>

#include "RenderSystem/XFontManager.h"
#include "RenderSystem/XFontMeasure.h"

using namespace XFontMeasure;

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Calls `emit(word, length)` for each word: the spaces before it, then up to
// a space or tab, or through a CR or LF. Stops when `emit` returns false.
template <class Emit>
void ForEachWord(const char* text, Emit emit) {
  // Joined together, the words give the text back except for its trailing spaces: "ab  cd\nef"
  // gives "ab", "  cd\n" and "ef".
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  size_t pos = 0;
  while (pos < length) {
    const size_t start = pos;
    while (pos < length && text[pos] == ' ') ++pos;
    if (pos == length) break;  // trailing spaces form no word
    // A tab or line break after the spaces is the word's first character.
    const bool lineEnd = IsLineEnd(text[pos]);
    // Taking one character unconditionally guarantees progress when the word starts with a tab,
    // which the loop below would stop at.
    ++pos;
    if (!lineEnd) {
      while (pos < length && text[pos] != ' ' && text[pos] != '\t') {
        if (IsLineEnd(text[pos++])) break;
      }
    }
    if (!emit(text + start, pos - start)) break;
  }
}

// Adds a line, without its leading space when it is not the first line.
void AppendLine(std::vector<std::string>& lines, const std::string& line) {
  if (!lines.empty() && !line.empty() && line[0] == ' ')
    lines.push_back(line.substr(1));
  else
    lines.push_back(line);
}

// Tabs, CR and LF do not end a word here, unlike in ForEachWord. The terminating NUL does, which
// keeps the scans inside the text.
bool EndsWord(char c) { return c == '\0' || c == ' ' || c == '\\'; }

}  // namespace

// Packs the words one after another, each with its own NUL, and stops at the first that does not
// fit whole. With outSize 8, "ab cd ef" stores "ab" and " cd" in 3 + 4 bytes and returns 2.
int XFontManager::breakToWordListA(const char* text, char* out, unsigned int outSize) {
  if (text == nullptr || out == nullptr || outSize == 0) return 0;
  int count = 0;
  size_t used = 0;
  ForEachWord(text, [&](const char* word, size_t length) {
    if (length + 1 > outSize - used) return false;
    std::memcpy(out + used, word, length);
    out[used + length] = '\0';
    used += length + 1;
    ++count;
    return true;
  });
  return count;
}

int XFontManager::breakToWordListA(const char* text, std::vector<std::string>& words) {
  int count = 0;
  ForEachWord(text, [&](const char* word, size_t length) {
    words.emplace_back(word, length);
    ++count;
    return true;
  });
  return count;
}

// Fills one line per outer pass, word by word, and hands it to emit in a local buffer that is
// valid only during the call. Empty text gives no line.
template <class Emit>
void XFontManager::forEachBoxLine(const XFontMetrics& font, const char* text, int width, Emit emit) const {
  const char* pos = text;
  while (*pos != '\0') {
    // The line buffer holds 511 characters; the rest of a longer line is
    // measured and passed over but not kept.
    char line[kLineBufferSize];
    size_t used = 0;
    int64_t lineWidth = 0;
    int64_t wordWidth = wordLength(font, pos);
    while (true) {
      if (*pos == '\\' || *pos == '\0') break;
      // The first word of a line is taken even when it is too wide; otherwise nothing would be
      // consumed and the outer loop would never end.
      const bool alone = used == 0 && lineWidth == 0 && wordWidth >= width;
      // A line must stay narrower than width: at width 50, a word of 20 after 30 pixels goes to
      // the next line.
      if (lineWidth + wordWidth >= width && !alone) break;
      const char* from = pos;
      if (*pos == ' ') ++pos;
      while (!EndsWord(*pos)) ++pos;
      const size_t take = std::min(static_cast<size_t>(pos - from), sizeof line - 1 - used);
      std::memcpy(line + used, from, take);
      used += take;
      lineWidth += wordWidth;
      wordWidth = *pos == '\\' ? 0 : wordLength(font, pos);
    }
    // Only one separator is dropped: the space where the line wrapped, or the '\' that ended it.
    // Two '\' in a row therefore give an empty line.
    if (*pos == ' ' || *pos == '\\') ++pos;
    line[used] = '\0';
    emit(line);
  }
}

// Adds the line height once per box line, so a gap passed to the drawing calls is not included:
// three lines of height 20 give 60.
int XFontManager::getTextHeight(int slot, const char* text, int width) const {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return 0;
  int64_t height = 0;
  forEachBoxLine(*font, text, width, [&](const char*) { height += font->lineHeight; });
  return ClampToInt(height);
}

void XFontManager::drawBoxLines(int slot, int x, int y, const char* text, int width, int lineGap, bool centre) {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return;
  // Kept in 64 bits so that many lines cannot overflow it; it is clamped only for drawing.
  int64_t lineY = y;
  forEachBoxLine(*font, text, width, [&](char* line) {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    if (!centre) std::replace(line, line + std::strlen(line), '|', ' ');
    const int lineX = centre ? x - getStringLenght(slot, line) / 2 : x;
    drawString(slot, lineX, ClampToInt(lineY), line, 0, -1, false);
    lineY += lineGap + font->lineHeight;
  });
}

void XFontManager::drawStringInBox(int slot, int x, int y, const char* text, int width, int lineGap) {
  drawBoxLines(slot, x, y, text, width, lineGap, false);
}

void XFontManager::drawStringCenterInBox(int slot, int x, int y, const char* text, int width, int lineGap) {
  drawBoxLines(slot, x, y, text, width, lineGap, true);
}

// `left` is the scroll distance still to be used up. With line height 20 and scroll 30, the first
// line is passed over, the second is drawn at y with a top clip of 10, and the third starts at y +
// 10.
void XFontManager::drawStringInScrollBox(int slot, int x, int y, const char* text, int width, int height, int scroll) {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return;
  const int lineHeight = font->lineHeight;
  int64_t lineY = y;
  int64_t left = scroll;
  bool done = false;
  forEachBoxLine(*font, text, width, [&](char* line) {
    // forEachBoxLine cannot be stopped from here, so the flag makes the remaining lines do nothing
    // once the box is full.
    if (done || lineY - y >= height) {
      done = true;
      return;
    }
    if (left < lineHeight) {
      const int clipTop = ClampToInt(left);
      drawString(slot, x, ClampToInt(lineY), line, clipTop, ClampToInt(static_cast<int64_t>(y) + height - lineY),
                 false);
      // A partly scrolled line takes up only its visible rest, which keeps the next line directly
      // below it.
      lineY += left >= 1 ? lineHeight - left : lineHeight;
    }
    left -= lineHeight;
  });
}

// Wraps the text word by word without building lines and returns the widest section. Words of 60,
// 50 and 30 at width 100 form sections of 60 and 80, giving 80. A single word wider than width
// makes the result exceed it.
int XFontManager::getMaxSectionLengthInString(int slot, const char* text, int width) const {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return 0;
  int64_t result = 0;
  int64_t running = 0;
  bool first = true;
  const char* pos = text;
  while (*pos != '\0') {
    if (*pos == '\\') {
      result = std::max(result, running);
      running = 0;
      ++pos;
      continue;
    }
    const int64_t word = wordLength(*font, pos);
    // An exact fit stays in the section here, whereas forEachBoxLine wraps on equality.
    if (!first && running + word > width) {
      // The word that does not fit opens the next section.
      result = std::max(result, running);
      running = word;
    } else {
      running += word;
    }
    first = false;
    if (*pos == ' ') ++pos;
    while (!EndsWord(*pos)) ++pos;
  }
  // The last section counts like every other.
  result = std::max(result, running);
  return ClampToInt(result);
}

// Works character by character under rule C, so an escape is measured as ordinary characters.
// Lines are appended to whatever the list already holds.
int XFontManager::makeTextLineList(int slot, int width, const char* text, std::vector<std::string>& lines) const {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || text == nullptr) return 0;
  int count = 0;
  std::string line;
  int64_t lineWidth = 0;
  auto finish = [&]() {
    AppendLine(lines, line);
    ++count;
    line.clear();
  };
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (IsLineEnd(*p)) {
      if (line.empty())
        lines.push_back(std::string());
      else
        finish();
      continue;
    }
    const int w = CharWidth(*font, c, kRuleC);
    if (line.empty()) {
      lineWidth = w;
      line += *p;
      continue;
    }
    lineWidth += w;
    // Width is tested only at a space, so words are never cut. That space opens the next line and
    // counts in its width, though AppendLine later removes it from the text.
    if (c == kSpace && lineWidth > width) {
      finish();
      lineWidth = w;
    }
    line += *p;
  }
  if (!line.empty()) finish();
  return count;
}

// Joins words into lines while they fit, and cuts a word that is too wide into hyphenated pieces.
// The words keep their leading spaces, so joining needs no separator.
int XFontManager::makeTextLineList(int slot, int width, const std::vector<std::string>& words,
                                   std::vector<std::string>& lines, bool splitAll) const {
  const XFontMetrics* font = getMetrics(slot);
  if (font == nullptr || words.empty()) return 0;
  int count = 0;
  int64_t lineWidth = 0;
  bool newLine = true;
  for (const std::string& word : words) {
    const int64_t wordWidth = Measure(*font, word.data(), word.size(), kRuleW, mEscapeChar);
    // newLine starts true, so the first word always adds a line; lines.back() is then a line of
    // this call, even when the list was not empty before.
    if (!newLine) {
      if (lineWidth + wordWidth <= width) {
        lines.back() += word;
        ++count;
        lineWidth += wordWidth;
        // A word ending in CR or LF closes its line, so the next word cannot join it.
        newLine = !word.empty() && IsLineEnd(word.back());
        continue;
      }
      // Too wide for the line: the word starts the next one, with the width
      // measured here.
    }
    // With splitAll, a word that starts a line goes through the cutting loop even when it fits,
    // and is then measured under rule C.
    if (wordWidth <= width && !splitAll) {
      AppendLine(lines, word);
      ++count;
      lineWidth = wordWidth;
    } else {
      // The first character of a piece is always taken, so pieces are never
      // empty and a width below one glyph still ends.
      std::string piece;
      int64_t pieceWidth = 0;
      for (char ch : word) {
        const int w = CharWidth(*font, static_cast<unsigned char>(ch), kRuleC);
        // The hyphen is not counted in the width. With 20-pixel characters and width 50, "abcde"
        // becomes "ab-", "cd-" and "e".
        if (!piece.empty() && pieceWidth + w > width) {
          lines.push_back(piece + '-');
          ++count;
          piece.clear();
          pieceWidth = 0;
        }
        piece += ch;
        pieceWidth += w;
      }
      AppendLine(lines, piece);
      ++count;
      // The last piece stays open, so the next word may join it if both fit.
      lineWidth = pieceWidth;
    }
    newLine = !word.empty() && IsLineEnd(word.back());
  }
  return count;
}
