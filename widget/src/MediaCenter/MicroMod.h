#pragma once
#include <cstdint>
#include <string>

// The built-in app a content package belongs to.
enum EMicroModType {
  eMMT_CutOut = 1,       // card templates
  eMMT_Application = 2,  // an add-on application
  eMMT_Blorvex = 3,      // shooting-game backgrounds and ships
  eMMT_Vellomar = 4,     // music of the video app
  eMMT_Lumbrisk = 5,     // photo missions
  eMMT_Talvenor = 6,     // stories
  eMMT_Fizzograph = 7,   // brushes, stamps and frames of the drawing app
};

// One downloaded content package of a built-in app: where its files are and
// the status word kept for it in the module-state file.
class MicroMod {
 public:
  virtual ~MicroMod() = default;
  MicroMod(const MicroMod&) = delete;
  MicroMod& operator=(const MicroMod&) = delete;

  EMicroModType mType;
  std::string mPackageId;
  int32_t mState = 0;

 protected:
  explicit MicroMod(EMicroModType type) : mType(type) {}
};
