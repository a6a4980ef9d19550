#pragma once
#include <string>
#include <vector>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tMatrix.h"
#include "Base/Math/float/tVector.h"

// A prebuilt font request: a metrics block and a glyph image, each from a
// file under "Data/Fonts" or from memory.
struct FontInitParam {
  const char* name;         // also the atlas texture's key
  const char* metricsFile;  // relative to "Data/Fonts", or null
  const char* textureFile;  // relative to "Data/Fonts", or null
  const void* metricsData;
  unsigned metricsSize;
  const void* textureData;  // a whole image file in memory
  unsigned textureSize;
};

// A TrueType request: the file under "Data/Fonts" rendered at a size.
struct FontParam {
  const char* file;
  unsigned size;
  int xSpacing;
  int ySpacing;
  bool italic;
  bool bold;
  bool antialias;
};

// The handle of one loaded font: callers hold it, the font manager owns it.
// Its members forward to the manager with the font's slot.
class XFont {
 public:
  explicit XFont(unsigned slot) : mSlot(slot) {}

  int getFontHeight() const;
  int setXSpace(int value);
  void draw(const char* text, std::vector<std::string>& lines, const tMath::tVector<Fixed, 2>& pos, unsigned flags,
            tMath::tMatrix<Fixed, 4, 4>* matrix) const;

  unsigned mSlot;
};
