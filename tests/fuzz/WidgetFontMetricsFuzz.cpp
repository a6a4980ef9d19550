// The widget's bitmap font metrics, then every measure and layout over them
// with a text from the input, at widths from -1 to 480.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RenderSystem/XFontManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Two bytes of text length, the text, then the font file.
  size_t textLength = static_cast<size_t>(data[0] | data[1] << 8) % 1024;
  data += 2;
  size -= 2;
  if (textLength > size) textLength = size;
  std::string text(reinterpret_cast<const char*>(data), textLength);
  text = text.c_str();  // up to its first 0
  XFontManager fonts;
  fonts.createFontFromMemory(0, data + textLength, static_cast<unsigned>(size - textLength));
  fonts.getStringWidth(0, text.c_str());
  fonts.getStringLenght(0, text.c_str());
  fonts.getWordLenght(0, text.c_str());
  std::vector<std::string> words;
  XFontManager::breakToWordListA(text.c_str(), words);
  char buffer[256];
  XFontManager::breakToWordListA(text.c_str(), buffer, sizeof buffer);
  for (int width = -1; width <= 480; width += width < 40 ? 1 : 37) {
    fonts.getTextHeight(0, text.c_str(), width);
    fonts.getMaxSectionLengthInString(0, text.c_str(), width);
    std::vector<std::string> lines;
    fonts.makeTextLineList(0, width, text.c_str(), lines);
    fonts.makeTextLineList(0, width, words, lines, false);
    fonts.makeTextLineList(0, width, words, lines, true);
  }
  return 0;
}
