/*
 * Sets the winning rule and the touch control of the letter chase on top of its base world. The
 * constructor reads length and score from the configuration, isWinTheGame joins arrival with the
 * HUD's score, and InputMsgHandler passes a touched arrow to the runner's pad controller as a tap.
 */
#include "MiniGames/Chase/SkelvaneWorld.h"

#include "Base/InputMessage.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/Chase/RuxenController.h"
#include "MiniGames/Chase/Skelvane.h"
#include "MiniGames/Base/MiniGameHud.h"

template TypeInfo TypeInfoSupport<SkelvaneWorld, VozOzerAderiWorld, Tag_Concrete_Class,
                                  DefaultObjectCreater<SkelvaneWorld>, 0>::mTypeInfo;

SkelvaneWorld::SkelvaneWorld() {
  // Replaces the count the base constructor read; at 0 the base's arrival test asks for no cut
  // scene.
  mCutSceneCount = 0;
  int value = 0;
  mGameLength = gConfigFile.getProperty_Int("GameLength", value) ? value : 0;
  value = 0;
  mScoreRequired = gConfigFile.getProperty_Int("ScoreRequied", value) ? value : 0;
  getChaseHud().requireScore(mScoreRequired);
}

int SkelvaneWorld::isWinTheGame() {
  const int score = getHudManager()->getScore();
  // Reaching the score exactly is enough: with 10 required, 10 wins and 9 does not.
  return isPlayerArrive() && score >= mScoreRequired ? 1 : 0;
}

int SkelvaneWorld::InputMsgHandler(const InputMessage& message) {
  if (message.type != InputMessage::eTouchHit) return 1;
  const float x = static_cast<float>(message.TouchPoint().x), y = static_cast<float>(message.TouchPoint().y);
  int move = 0;
  if (MiniGameHud_Shows("Up", x, y))
    move = RuxenController::kGoUp;
  else if (MiniGameHud_Shows("Down", x, y))
    move = RuxenController::kGoDown;
  Skelvane* runner = nullptr;
  if (!move || !mPlayerID.getTypedObj<Skelvane>(runner, true)) return 1;
  // A runner steered by another kind of controller, or by none, ignores the arrows.
  if (auto* pad = dynamic_cast<RuxenController*>(runner->getController())) pad->tap(move);
  return 1;
}
