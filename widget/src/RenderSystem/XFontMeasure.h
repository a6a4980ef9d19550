#pragma once
#include <cstddef>
#include <cstdint>

#include "RenderSystem/XFontManager.h"

// The three width rules of the bitmap fonts and the pixel escape, shared by
// the measuring, drawing and layout operations of XFontManager.
namespace XFontMeasure {

// W: string width and line lists; L: string and word length, pen steps and
// boxes; C: single characters and character splitting.
enum Rule { kRuleW, kRuleL, kRuleC };

const unsigned char kSpace = ' ';
const unsigned char kTab = '\t';

// At most nine digits are read, so N always fits an int.
const int kMaxEscapeDigits = 9;

// The number after an escape character, when it is positive; `skip` then
// receives how many characters it takes (its decimal digits). 0 otherwise:
// the escape character is then an ordinary character.
int ParseEscape(const char* afterEscape, int* skip);

// The space advance, or a third of the size when the font gives none.
int SpaceWidth(const XFontMetrics& font);

// One character's width under a rule, the escape not included.
int CharWidth(const XFontMetrics& font, unsigned char c, Rule rule);

// The width of `length` characters; the escape counts under W and L.
int64_t Measure(const XFontMetrics& font, const char* text, size_t length, Rule rule, char escape);

int ClampToInt(int64_t value);

}  // namespace XFontMeasure
