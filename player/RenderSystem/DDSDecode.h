#pragma once

// Expands width x height texels into 32-bit R, G, B, A texels at *out, which
// holds width * height * 4 bytes: kind 0 three-byte texels, kind 1 four-byte
// texels, kind 4 DXT3 blocks, kind 6 DXT5 blocks, any other DXT1 blocks.
// A pure function compiled into both deliverables: it includes nothing of
// either, so it builds the same under both include roots.
int DECODEDDSFormat(int kind, unsigned char* data, int width, int height, char** out);
