#pragma once
#include <fstream>
#include <string>

// The indented block of a document from the line that starts with `heading`
// (its indent included) up to the first line of text outside it, without its
// indent: a walk-through as a script.
inline std::string DocumentBlock(const std::string& document, const std::string& heading) {
  std::ifstream in(document);
  std::string block, line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.rfind(heading, 0) == 0;
      if (!inside) continue;
    } else if (!line.empty() && line.rfind("    ", 0) != 0) {
      break;
    }
    block += (line.size() > 4 ? line.substr(4) : std::string()) + "\n";
  }
  return block;
}
