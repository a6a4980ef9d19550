/*
 * Computes text widths for the bitmap fonts: Measure walks a string and adds up escape pixels and
 * CharWidth results in 64 bits, and ClampToInt brings such a sum back into int range.
 */
#include "RenderSystem/XFontMeasure.h"

#include <climits>

namespace XFontMeasure {

int ParseEscape(const char* p, int* skip) {
  int value = 0;
  for (int i = 0; i < kMaxEscapeDigits && p[i] >= '0' && p[i] <= '9'; ++i) value = value * 10 + (p[i] - '0');
  if (value <= 0) return 0;
  int digits = 0;
  for (int v = value; v > 0; v /= 10) ++digits;
  *skip = digits;
  return value;
}

int SpaceWidth(const XFontMetrics& font) {
  const int advance = font.glyphs[kSpace].advance;
  return advance != 0 ? advance : font.size / 3;
}

int CharWidth(const XFontMetrics& font, unsigned char c, Rule rule) {
  const XFontGlyph& glyph = font.glyphs[c];
  const int spaceAdvance = font.glyphs[kSpace].advance;
  // Only rule L replaces a zero space advance by a third of the size; W and C add it as it is.
  if (c == kSpace) return font.spacing + (rule == kRuleL ? SpaceWidth(font) : spaceAdvance);
  if (c == kTab && rule != kRuleL) return 4 * spaceAdvance + font.spacing;
  if (glyph.exists) return font.spacing + glyph.advance;
  return rule == kRuleC ? font.spacing + spaceAdvance : 0;
}

int64_t Measure(const XFontMetrics& font, const char* text, size_t length, Rule rule, char escape) {
  int64_t width = 0;
  for (size_t i = 0; i < length; ++i) {
    int skip = 0;
    const int pixels = rule != kRuleC && text[i] == escape ? ParseEscape(text + i + 1, &skip) : 0;
    if (pixels > 0) {
      width += pixels;
      // The loop's own step passes the escape character, so only the digits are added, capped at
      // the range: "^12" measured with length 2 still adds 12 pixels and ends there.
      i += static_cast<size_t>(skip) < length - i - 1 ? static_cast<size_t>(skip) : length - i - 1;
      continue;
    }
    width += CharWidth(font, static_cast<unsigned char>(text[i]), rule);
  }
  return width;
}

int ClampToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace XFontMeasure
