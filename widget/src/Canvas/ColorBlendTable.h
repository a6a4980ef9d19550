#pragma once

// gColorBlendTable[a][b] = a * b / 255, truncated: the multiplications of the
// display blend and the render as lookups. Built once by InitColorBlendTable.
extern unsigned char gColorBlendTable[256][256];

void InitColorBlendTable();
