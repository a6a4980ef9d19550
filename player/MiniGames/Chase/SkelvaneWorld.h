#pragma once
#include "MiniGames/Chase/VozOzerAderiWorld.h"

// The letter chase: no cut scenes, won by arriving with "ScoreRequied"
// points.
class SkelvaneWorld : public TypeInfoSupport<SkelvaneWorld, VozOzerAderiWorld, Tag_Concrete_Class,
                                             DefaultObjectCreater<SkelvaneWorld>, 0> {
 public:
  SkelvaneWorld();

  int isWinTheGame() override;
  int getScoreRequired() const { return mScoreRequired; }

 private:
  int mScoreRequired = 0;
};
