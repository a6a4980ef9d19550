#pragma once
#include "MiniGames/DerUvad/DerUvadWorld.h"

// The race that is won only by arriving faster than the best time.
class DerUvadWorldSaveRecord : public TypeInfoSupport<DerUvadWorldSaveRecord, DerUvadWorld, Tag_Concrete_Class,
                                                      DefaultObjectCreater<DerUvadWorldSaveRecord>, 0> {
 public:
  int isWinTheGame() override { return isPlayerArrive() && getDerUvadHud().isNewRecord() ? 1 : 0; }
  int isBestEqualled() override { return isPlayerArrive() && getDerUvadHud().isBestEqualled() ? 1 : 0; }
};
