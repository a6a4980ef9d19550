/*
 * Runs the chase frame by frame: clock, HUD, camera and nearby objects advance until the runner
 * passes the game length or the time is up, and after that a touch asks to leave. Both update and
 * render call isPlayerArrive, which is more than a query, since it also marks the arrival on the
 * HUD and triggers cut scenes.
 */
#include "MiniGames/Chase/VozOzerAderiWorld.h"

#include <cmath>
#include <cstdio>

#include "Base/InputMessage.h"
#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "MiniGames/Chase/Ruxen.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo TypeInfoSupport<VozOzerAderiWorld, XBaseGameWorld, Tag_Concrete_Class,
                                  DefaultObjectCreater<VozOzerAderiWorld>, 0>::mTypeInfo;

namespace {

const float kUpdateMargin = 50.0f;
const uint32_t kDodgeKey = 5;

int configInt(const char* key) {
  int value = 0;
  return gConfigFile.getProperty_Int(key, value) ? value : 0;
}

}  // namespace

void VozOzerAderiWorld::InitializeHook() { ScriptManager::instance(); }

VozOzerAderiWorld::VozOzerAderiWorld() {
  mHud.init(this);
  mGameLength = configInt("GameLength");
  const int count = configInt("CutScenePageTotalNum");
  // Bounds the loop below, which has no check of its own: a negative count becomes 0 and one above
  // kMaxCutScenes is cut to it.
  mCutSceneCount = count > kMaxCutScenes ? kMaxCutScenes : count < 1 ? 0 : count;
  for (int i = 0; i < mCutSceneCount; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "CutScenePos%d", i);
    mCutScenePositions[i] = configInt(key);
  }
}

VozOzerAderiWorld::~VozOzerAderiWorld() { releaseLevel(); }

void VozOzerAderiWorld::update(float dt) {
  if (mPaused) return;
  if (isPlayerArrive() || mHud.isTimeUp()) {
    if (InputManager::instance().getTouchScreen().current().pressed) mExitGame = 1;
    return;
  }
  advanceClock(dt);
  mHud.update(dt);
  advanceCamera(dt);
  // Comes after the camera's step, so the box is this frame's view; objects more than 50 units
  // outside it are not reached by this call.
  updateNearby(marginBox(kUpdateMargin), dt);
  focusPlayer(true);
}

void VozOzerAderiWorld::render() {
  renderLevel();
  mHud.render();
  // The arrival test also asks for cut scenes, so it runs in every state.
  if (mHud.isTimeUp()) showGameEnd(false);
  if (isPlayerArrive()) showGameEnd(true);
}

int VozOzerAderiWorld::isPlayerArrive() {
  const XCharacter* player = mPlayerID.getTypedObj2<XCharacter>();
  if (!player) return 0;
  const anim2d::AnimBox box = player->getAABB();
  // The runner's place is the middle of its box in whole units: edges 90 and 131 give 110. The
  // test below is strict, so a length of 110 is not yet passed there.
  const int x = ChaseHud::truncated(std::trunc((box.mMinX + box.mMaxX) * 0.5f));
  if (x > mGameLength) {
    mHud.setArrived();
    return 1;
  }
  // Only the position under the counter is compared, so the configured positions take effect in
  // their order, and a later one waits until the counter has come to it.
  if (mCutSceneCount >= 1 && mCutSceneCounter >= 0 && mCutSceneCounter < mCutSceneCount &&
      x > mCutScenePositions[mCutSceneCounter])
    TriggerCutScene(1);
  return 0;
}

int VozOzerAderiWorld::InputMsgHandler(const InputMessage& message) {
  const bool dodgeKey = message.type == InputMessage::eKeyDown && message.a == kDodgeKey;
  if (!dodgeKey && message.type != InputMessage::eTouchHit) return 1;
  Ruxen* runner = nullptr;
  // The typed lookup fails for a player of another class, and the input then has no effect.
  if (mPlayerID.getTypedObj<Ruxen>(runner, true)) runner->dodge();
  return 1;
}
