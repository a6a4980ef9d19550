// The prebuilt font metrics reader, then measuring and layout over the glyph
// records it built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RenderSystem/XFontManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XFontManager manager;
  if (!manager.createFontFromMemory(0, data, static_cast<unsigned>(size))) return 0;
  // Every byte value, tabs, bars and line breaks, at a few widths.
  std::string text = "Hello world\tA|BC\nOne two  three ";
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  manager.getStringWidth(0, text.c_str());
  for (int width : {-1, 0, 1, 40, 480}) {
    std::vector<std::string> lines;
    manager.CalculateStartPos(0, text.c_str(), lines, 0, 0, width, 272, 0x1000 | 0x400);
    lines.clear();
    manager.makeTextLineList(0, width, text.c_str(), lines);
    tMath::tAABB<float, 2> box;
    manager.getTextAABB(0, text.c_str(), box, 0, 0, width, 272, 0x10 | 0x200);
  }
  return 0;
}
