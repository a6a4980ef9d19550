#pragma once
#include "MiniGames/Chase/VozOzerAderiWorld.h"

// The letter chase: no cut scenes, won by arriving with "ScoreRequied"
// points. Skelvane changes lanes with the pad or the HUD's arrows.
class SkelvaneWorld : public TypeInfoSupport<SkelvaneWorld, VozOzerAderiWorld, Tag_Concrete_Class,
                                             DefaultObjectCreater<SkelvaneWorld>, 0> {
 public:
  SkelvaneWorld();

  int isWinTheGame() override;
  // A touch on the HUD's drawn arrow "Up" or "Down" changes lanes as the
  // pad's up and down buttons do; other input changes nothing.
  int InputMsgHandler(const InputMessage& message) override;
  int getScoreRequired() const { return mScoreRequired; }

 private:
  int mScoreRequired = 0;
};
