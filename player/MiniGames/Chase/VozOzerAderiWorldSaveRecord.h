#pragma once
#include "MiniGames/Chase/VozOzerAderiWorld.h"

// The chase world that is won only by beating the best time.
class VozOzerAderiWorldSaveRecord
    : public TypeInfoSupport<VozOzerAderiWorldSaveRecord, VozOzerAderiWorld, Tag_Concrete_Class,
                             DefaultObjectCreater<VozOzerAderiWorldSaveRecord>, 0> {
 public:
  int isWinTheGame() override { return isPlayerArrive() && getChaseHud().isNewRecord() ? 1 : 0; }
  int isBestEqualled() override { return isPlayerArrive() && getChaseHud().isBestEqualled() ? 1 : 0; }
};
