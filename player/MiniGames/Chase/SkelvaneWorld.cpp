#include "MiniGames/Chase/SkelvaneWorld.h"

#include "ConfigSystem/ConfigFile.h"

template TypeInfo TypeInfoSupport<SkelvaneWorld, VozOzerAderiWorld, Tag_Concrete_Class,
                                  DefaultObjectCreater<SkelvaneWorld>, 0>::mTypeInfo;

SkelvaneWorld::SkelvaneWorld() {
  mCutSceneCount = 0;
  int value = 0;
  mGameLength = gConfigFile.getProperty_Int("GameLength", value) ? value : 0;
  value = 0;
  mScoreRequired = gConfigFile.getProperty_Int("ScoreRequied", value) ? value : 0;
  getChaseHud().requireScore(mScoreRequired);
}

int SkelvaneWorld::isWinTheGame() {
  const int score = getHudManager()->getScore();
  return isPlayerArrive() && score >= mScoreRequired ? 1 : 0;
}
