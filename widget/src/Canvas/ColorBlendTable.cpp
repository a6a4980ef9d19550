/*
 * Until InitColorBlendTable has run, the zero-initialised table makes each lookup 0.
 */
#include "Canvas/ColorBlendTable.h"

unsigned char gColorBlendTable[256][256];

void InitColorBlendTable() {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) gColorBlendTable[a][b] = static_cast<unsigned char>(a * b / 255);
}
