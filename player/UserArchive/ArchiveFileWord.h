#pragma once
#include <string>

// What one 32-bit word of a save-file section holds, for readers of the file
// (the save dump): its name and whether it is a bit set.
struct ArchiveFileWord {
  std::string name;
  bool isBitSet = false;
};
