#pragma once
#include <cstdio>
#include <string>
#include <vector>

// A catch game's configuration file as the catch games read it, with the
// mistakes that would make a game behave oddly pointed out.
class CatchDump {
 public:
  // The dump of the file to `out`: 0, or 1 when the file does not load.
  // `warnings` gets its warnings, each "FILE:LINE: warning: ..." at the key
  // it is about: values the games read otherwise than written or that make
  // nothing, keys the file holds that no catch game reads, and those a game
  // needs that it lacks.
  static int Write(const std::string& path, std::FILE* out, std::vector<std::string>* warnings);
};
