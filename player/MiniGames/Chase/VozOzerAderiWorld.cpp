#include "MiniGames/Chase/VozOzerAderiWorld.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>

#include "Base/InputMessage.h"
#include "Base/Math/fixed/FixedPoint.h"
#include "Base/ScreenSize.h"
#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/BaseObject/IEntityManager.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/Map/XMap.h"
#include "MiniGames/Chase/Ruxen.h"
#include "RenderSystem/TDepthGrid.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo TypeInfoSupport<VozOzerAderiWorld, XBaseGameWorld, Tag_Concrete_Class,
                                  DefaultObjectCreater<VozOzerAderiWorld>, 0>::mTypeInfo;

namespace {

const float kUpdateMargin = 50.0f;
const float kUnsetDepth = 1000.0f;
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
  mCutSceneCount = count > kMaxCutScenes ? kMaxCutScenes : count < 1 ? 0 : count;
  for (int i = 0; i < mCutSceneCount; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "CutScenePos%d", i);
    mCutScenePositions[i] = configInt(key);
  }
}

VozOzerAderiWorld::~VozOzerAderiWorld() { releaseLevel(); }

int VozOzerAderiWorld::cameraScreenCell() const { return IEntityManager::getScreenCell(mCamera.getPosition()); }

void VozOzerAderiWorld::update(float dt) {
  if (mPaused) return;
  if (isPlayerArrive() || mHud.isTimeUp()) {
    if (InputManager::instance().getTouchScreen().current().pressed) mExitGame = 1;
    return;
  }
  mFrameTime = dt;
  tickMsg(dt);
  mHud.update(dt);
  mCamera.update(dt);
  if (mpMap) mpMap->update(dt);

  const tMath::tAABB<float, 2> box(mViewFrustum.min.x - kUpdateMargin, mViewFrustum.min.y - kUpdateMargin,
                                   mViewFrustum.max.x + kUpdateMargin, mViewFrustum.max.y + kUpdateMargin);
  mCurrentScreenCell = cameraScreenCell();
  mUpdateCollector.mItems.clear();
  mUpdateCollector.mVisibleRect = box;
  if (mpEntityManager && mCurrentScreenCell >= 0)
    mpEntityManager->getUpdateAble(VisitKey{static_cast<unsigned>(mCurrentScreenCell), true}, mUpdateCollector);
  mUpdateCollector.update(dt);

  if (mCamera.getMode() == XCamera::eFollow || mCamera.getMode() == XCamera::eCentred) {
    XEntity* player = nullptr;
    if (mPlayerID.getTypedObj<XEntity>(player, true)) player->setCameraForcus(mCamera);
  }
}

void VozOzerAderiWorld::render() {
  mCamera.getViewFrustum(mViewFrustum);
  mRenderCollector.mVisibleRect = mViewFrustum;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthox(tMath::FloatToGLFixed(mViewFrustum.min.x), tMath::FloatToGLFixed(mViewFrustum.max.x),
           tMath::FloatToGLFixed(mViewFrustum.max.y), tMath::FloatToGLFixed(mViewFrustum.min.y),
           tMath::FloatToGLFixed(-1.0f), tMath::FloatToGLFixed(1.0f));
  glMatrixMode(GL_MODELVIEW);
  for (int row = 0; row < TDepthBuf.height; ++row)
    for (int column = 0; column < TDepthBuf.width; ++column) TDepthBuf.rows[row][column] = kUnsetDepth;

  mRenderCollector.mItems.clear();
  if (mpMap) {
    mpMap->getRenderAble(mRenderCollector);
    mpMap->updateViewFrustum(mViewFrustum);
  }
  mCurrentScreenCell = cameraScreenCell();
  if (mpEntityManager && mCurrentScreenCell >= 0)
    mpEntityManager->getRenderAble(VisitKey{static_cast<unsigned>(mCurrentScreenCell), true}, mRenderCollector);
  mRenderCollector.render();
  mTerrain.render();
  mHud.render();
  // The arrival test also asks for cut scenes, so it runs in every state.
  if (mHud.isTimeUp()) showGameEnd(false);
  if (isPlayerArrive()) showGameEnd(true);
}

int VozOzerAderiWorld::isPlayerArrive() {
  const XCharacter* player = mPlayerID.getTypedObj2<XCharacter>();
  if (!player) return 0;
  const anim2d::AnimBox box = player->getAABB();
  const int x = ChaseHud::truncated(std::trunc((box.mMinX + box.mMaxX) * 0.5f));
  if (x > mGameLength) {
    mHud.setArrived();
    return 1;
  }
  if (mCutSceneCount >= 1 && mCutSceneCounter >= 0 && mCutSceneCounter < mCutSceneCount &&
      x > mCutScenePositions[mCutSceneCounter])
    TriggerCutScene(1);
  return 0;
}

int VozOzerAderiWorld::InputMsgHandler(const InputMessage& message) {
  const bool dodgeKey = message.type == InputMessage::eKeyDown && message.a == kDodgeKey;
  if (!dodgeKey && message.type != InputMessage::eTouchHit) return 1;
  Ruxen* runner = nullptr;
  if (mPlayerID.getTypedObj<Ruxen>(runner, true)) runner->dodge();
  return 1;
}
