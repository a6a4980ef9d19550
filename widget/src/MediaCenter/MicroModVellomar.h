#pragma once
#include <string>
#include <vector>

#include "MediaCenter/MicroMod.h"

// Music of the video app: its folder and the bare names of the files in it.
class MicroModVellomar : public MicroMod {
 public:
  MicroModVellomar() : MicroMod(eMMT_Vellomar) {}

  std::string mMusicFolder;
  std::vector<std::string> mMusicFiles;
};
