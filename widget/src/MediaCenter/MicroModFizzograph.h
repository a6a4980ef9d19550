#pragma once
#include <cstdint>
#include <string>

#include "MediaCenter/MicroMod.h"

// Brushes, stamps and frames of the drawing app, counted by the module's
// "MicroModsConfig.xml" under "MicroMods".
class MicroModFizzograph : public MicroMod {
 public:
  MicroModFizzograph() : MicroMod(eMMT_Fizzograph) {}

  int32_t GetBrushNum() const { return mBrushNum; }
  int32_t GetStampNum() const { return mStampNum; }
  int32_t GetFrameNum() const { return mFrameNum; }
  std::string GetMicroModPath() const { return mMicroModPath; }
  // The content folder with a trailing "/".
  void SetMicroModPath(const std::string& path) { mMicroModPath = path; }
  // Reads the three counts; a missing count keeps its value. False, with
  // every count as it was, when the file is missing, malformed or has no
  // "MicroMods".
  bool LoadMicroModFromFile();

  std::string mMicroModPath;
  int32_t mBrushNum = 0;
  int32_t mStampNum = 0;
  int32_t mFrameNum = 0;
};
