#pragma once
#include <string>

#include "MediaCenter/MicroMod.h"

// Backgrounds and ships of the shooting game.
class MicroModBlorvex : public MicroMod {
 public:
  MicroModBlorvex() : MicroMod(eMMT_Blorvex) {}

  std::string mBackgroundPath;
  std::string mUserShipPath;
  std::string mEnemyShipPath;
};
