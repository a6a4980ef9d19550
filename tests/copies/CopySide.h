#pragma once
#include <cstddef>

// The C entry points of one copy of the image loaders and the usage log: the
// player's or the widget's, each built into a module of its own (CopySide.cpp)
// so that the two copies, which share their names, never meet in one link.
extern "C" {

// What a loader left: its result and the decoded picture (zero without one).
struct SideImage {
  int code;
  unsigned width;
  unsigned height;
  unsigned bits;
  unsigned format;
  unsigned palette;
  std::size_t bytes;            // pixel bytes hashed
  unsigned long long checksum;  // FNV-1a of those bytes
};

// The loader names the test asks for: "image" (LoadImageFromFile), "tga"
// (LoadTGAFile), "udi" (LoadUDIFile) and "bmp" (LoadBMPFile into a BMPData)
// take a path; "tga-memory" and "bmp-memory" (into a BMPFile) the bytes.
// nullOut passes a null record.
typedef SideImage (*SideLoadFile)(char const* loader, char const* path, int nullOut);
typedef SideImage (*SideLoadMemory)(char const* loader, void const* data, std::size_t size, int nullOut);
// Runs the script on a new logger: one call a line, "name arg...".
typedef void (*SideLog)(char const* script);
}
