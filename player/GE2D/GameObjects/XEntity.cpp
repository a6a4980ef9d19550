#include "GE2D/GameObjects/XEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "AudioSystem/WembSoundFX.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundInterface.h"
#include "Base/ScreenSize.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/StateMachine.h"
#include "Base/Math/float/tMath.h"
#include "Base/Math/float/ttyper.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/Collision2D.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/GameObjects/DynamicTerrain.h"
#include "GE2D/Map/GeoShape.h"
#include "GE2D/Map/TerrainInfo.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/Controller/PlayerController.h"
#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/Controller/ScriptController.h"
#include "GE2D/MotionInstance.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "GE2D/XGeneralRenderController.h"
#include "RenderSystem/AnimationController.h"
#include "RenderSystem/AnimationSet.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

// Only the class record: entities are not copyable.
template TypeInfo TypeInfoSupport<XEntity, XObject, Tag_Concrete_Class, DefaultObjectCreater<XEntity>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;
typedef tMath::tAABB<float, 2> Box;

// The animation of the track that last started a key sound, one for every
// entity: two entities whose keys alternate cut each other's sounds.
uint8_t sLastKeySoundAnimation = 255;

Box ordered(float x0, float y0, float x1, float y1) {
  return Box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

Box shifted(const Box& box, const Vec2& by) {
  return Box(box.min.x + by.x, box.min.y + by.y, box.max.x + by.x, box.max.y + by.y);
}

int payloadWord(const XGameMsg& msg, int index) { return msg.read<int>(index * 4); }

// Parameters of a scripted command, at byte offsets of its stream.
float paramFloat(const ScriptCtrData& command, int offset) { return readCommandParam<float>(command.mParams, offset); }
int paramInt(const ScriptCtrData& command, int offset) { return readCommandParam<int>(command.mParams, offset); }

const int kCommandIdle = 0x7FFF0000;
const int kCommandWaitInteraction = 0x7FFF0001;
const int kCommandJump = 0x7FFF0003;
const unsigned kJumpState = 19;

}  // namespace

XEntity::XEntity() : mRenderRect(XWholePlane()) {}

XEntity::~XEntity() {
  if (mBoundSound != 0) WembSound::sndStopSound(mBoundSound);
  delete mpPhysicsMachine;
  delete mpMotion;
  delete mpEntityState;
  delete mpController;
  delete mpCommandContainer;
  delete mpRenderController;
  mModel.release();
}

void XEntity::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_def<XObjectID>(L, "getEntity", &XObjectID::getTypedObj2<XEntity>);
  lua_tinker::class_add<XEntity>(L, "XEntity");
  lua_tinker::class_inh<XEntity, XObject>(L);
  lua_tinker::class_def<XEntity>(L, "isHide", &XEntity::isHide);
  lua_tinker::class_def<XEntity>(L, "setShow", &XEntity::setShow);
  lua_tinker::class_def<XEntity>(L, "setLayerIndex", &XEntity::setLayerIndex);
  lua_tinker::class_def<XEntity>(L, "getLayerIndex", &XEntity::getLayerIndex);
  lua_tinker::class_def<XEntity>(L, "setRenderMode", &XEntity::setRenderMode);
  lua_tinker::class_def<XEntity>(L, "getController", &XEntity::getScriptController);
  lua_tinker::class_def<XEntity>(L, "getDirection", &XEntity::getDirection);
  lua_tinker::class_def<XEntity>(L, "clearCommand", &XEntity::clearCommand);
  lua_tinker::class_def<XEntity>(L, "stopCommand", &XEntity::stopCommand);
  lua_tinker::class_def<XEntity>(L, "beginPushCommand", &XEntity::beginPushCommand);
  lua_tinker::class_def<XEntity>(L, "endPushCommand", &XEntity::endPushCommand);
  lua_tinker::class_def<XEntity>(L, "isCmdExecuting", &XEntity::isCmdExecuting);
  lua_tinker::class_def<XEntity>(L, "getCmdNum", &XEntity::getCmdNum);
  lua_tinker::class_def<XEntity>(L, "getEntityState", &XEntity::getEntityState);

  struct Number {
    const char* name;
    int value;
  };
  static const Number kNumbers[] = {
      {"eCCMD_UnDefine", 0},
      {"eCCMD_GoLeft", 0x1},
      {"eCCMD_GoUp", 0x10},
      {"eCCMD_GoRight", 0x100},
      {"eCCMD_GoDown", 0x1000},
      {"eCCMD_GoLeftUp", 0x11},
      {"eCCMD_GoLeftDown", 0x1001},
      {"eCCMD_GoRightUp", 0x110},
      {"eCCMD_GoRightDown", 0x1100},
      {"eCCMD_ChangeLayer", 0x1010},
      {"eCCMD_WaitInteraction", 0x7FFF0001},
      {"eCCMD_Interaction", 0x7FFF0002},
      {"eDIR_Left", eDIR_Left},
      {"eDIR_Up", eDIR_Up},
      {"eDIR_Right", eDIR_Right},
      {"eDIR_Down", eDIR_Down},
      {"eDIR_LeftUp", eDIR_LeftUp},
      {"eDIR_LeftDown", eDIR_LeftDown},
      {"eDIR_RightUp", eDIR_RightUp},
      {"eDIR_RightDown", eDIR_RightDown},
  };
  for (const Number& number : kNumbers) lua_tinker::set(L, number.name, number.value);

  XController::InitializeHook();
  StateMachine::InitializeHook();
  lua_tinker::class_add<StateMachine>(L, "StateMachine");
}

int XEntity::initialize(const XInitialParams* params) {
  if (!mpEntityState) mpEntityState = new StateMachine(this);
  if (!mpRenderController) mpRenderController = new XGeneralRenderController;
  if (!params || params->mKind != XInitialParams::eEntity) return 0;
  const XEntityInitParams& record = static_cast<const XEntityInitParams&>(*params);
  if (!mModel.load(record.spriteName)) return 0;

  mInitialDepth = record.z;
  mModel.setZOffsetRatio(viewOffset());
  mHidden = record.isHide;
  mDepthOffset = record.Zoffset;
  mDirection = static_cast<eDirection>(record.directionFlags);
  mModel.mPosition = Vec3(record.x, record.y, record.z);
  const Box area =
      ordered(record.UpdateRectleft, record.UpdateRecttop, record.UpdateRectright, record.UpdateRectbottom);
  mUpdateRect = shifted(area, Vec2(-record.x, -record.y));

  mModel.changeDirection(mDirection);
  mModel.startAnimation(static_cast<unsigned>(record.initialAnimation), 1, 0);
  mModel.update(0.0f);
  mModel.getCurrentRenderRect(mRenderRect);
  mModel.getCurrentCollisionBox(mCurrentBox);
  mModel.setAnimationSFXHandler(this);
  mPreviousBox = mCurrentBox;
  const anim2d::AnimationController* controller = mModel.getController();
  mOutlineAnimation =
      controller && controller->mSet ? static_cast<int>(controller->mSet->GetAnimIndexByName("outline")) : kNoOutline;

  if (record.motionName[0]) {
    mpMotion = new MotionInstance(this);
    const Vec3 position = getPosition();
    mpMotion->setOrigin(Vec2(position.x, position.y));
    if (!mpMotion->init(record.motionName, 0)) {
      delete mpMotion;
      mpMotion = nullptr;
    } else if (mpMotion->getCurve() && *mpMotion->getMotionInfo() == 0) {
      mpMotion->setStatus(0.0f, 1, 0);
    }
  }

  mLayerSwitcher.initialize(record.z);
  mFrameTime = 0;
  mLayerIndex = static_cast<int>(legalLayerIndex(record.z));
  initialIndividuality();
  return 1;
}

tMath::tVector<float, 3> XEntity::getPosition() const {
  return Vec3(mCurrentBox.mMinX + mCurrentBox.mAnchorX, mCurrentBox.mMinY + mCurrentBox.mAnchorY, mModel.mPosition.z);
}

ScriptController* XEntity::getScriptController() const { return dynamic_cast<ScriptController*>(mpController); }

tMath::tVector<float, 2> XEntity::getBoxCentre() const {
  const Box box = normalisedBox();
  return Vec2((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
}

tMath::tVector<float, 2> XEntity::viewOffset() const {
  XBaseGameWorld* world = getWorld();
  return world ? world->getTerrain().mViewOffset : Vec2(0, 0);
}

unsigned XEntity::legalLayerIndex(float z) const {
  XBaseGameWorld* world = getWorld();
  return world ? world->getTerrain().getLegalLayerIndex(z) : 0u;
}

tMath::tAABB<float, 2> XEntity::normalisedBox() const {
  return ordered(mCurrentBox.mMinX, mCurrentBox.mMinY, mCurrentBox.mMaxX, mCurrentBox.mMaxY);
}

int XEntity::projectedCell() const {
  const Vec3 position = getPosition();
  const Vec2 offset = viewOffset();
  return IEntityManager::getScreenCell(Vec2(position.x + position.z * offset.x, position.y + position.z * offset.y));
}

// The frame.

void XEntity::update(float dt) {
  mFrameTime = dt;
  updateController();
  postStates();
  prePostStates();
  updateStates();
  updateLogic();
  postCollision();
  refreshScreenID();
}

void XEntity::updateController() {
  if (mpController) mpController->update(mFrameTime);
  if (mpRenderController) mpRenderController->update(getWorld() ? getWorld()->getFrameTime() : mFrameTime);
}

void XEntity::postStates() {
  const Vec3 position = getPosition();
  mModel.mPosition = Vec3(position.x, position.y, mLayerSwitcher.getCurrent());
  mModel.update(getWorld() ? getWorld()->getFrameTime() : mFrameTime);
}

void XEntity::prePostStates() {
  mPreviousBox = mCurrentBox;
  const Vec3 anchor = getPosition();
  anim2d::AnimBox reference = mCurrentBox;
  reference.mMinX -= anchor.x;
  reference.mMaxX -= anchor.x;
  reference.mMinY -= anchor.y;
  reference.mMaxY -= anchor.y;
  mModel.mReferenceBox = reference;
  mModel.getCurrentCollisionBox(mCurrentBox);
  mModel.mAlignFlags = 0;
  mStatusFlags = 0;
}

void XEntity::updateStates() {
  if (mpPhysicsMachine) mpPhysicsMachine->update(mFrameTime);
  if (mpEntityState) mpEntityState->updateMachine(mFrameTime);
}

void XEntity::updateLogic() {
  if (mpMotion) mpMotion->update(mFrameTime);
  mLayerSwitcher.update(mFrameTime);
}

void XEntity::postCollision() {
  XCollisionData data;
  detectCollision(normalisedBox(), &data);
  mCurrentBox.mMinX += data.mCorrectionX;
  mCurrentBox.mMaxX += data.mCorrectionX;
  mCurrentBox.mMinY += data.mCorrectionY;
  mCurrentBox.mMaxY += data.mCorrectionY;
}

int XEntity::detectCollision(const tMath::tAABB<float, 2>&, XCollisionData*) { return 0; }

void XEntity::refreshScreenID() {
  if (projectedCell() == mScreenCell) return;
  XBaseGameWorld* world = getWorld();
  if (world && world->getEntityManager())
    world->getEntityManager()->refresh(getObjID());
  else
    mScreenCell = projectedCell();
}

void XEntity::getLocatedScreen(std::vector<int>& cells) {
  mScreenCell = projectedCell();
  cells.push_back(mScreenCell);
}

// Drawing.

void XEntity::render() {
  mModel.changeDirection(mDirection);
  const Vec3 position = getPosition();
  mModel.mPosition = Vec3(position.x, position.y, mLayerSwitcher.getCurrent());
  const anim2d::AnimationController* controller = mModel.getController();
  const unsigned action = controller ? controller->mTrack.mAction : anim2d::kNoAction;
  const bool outlined =
      mpRenderController && mpRenderController->getRenderMode() == kOutlineRenderMode && mOutlineAnimation != -1;
  if (!outlined) {
    if (mpRenderController) mpRenderController->beginRender();
    renderShadow();
    mModel.render(anim2d::eImageLayer0, action, anim2d::kCurrentFrame);
    if (mpRenderController) mpRenderController->endRender();
  } else {
    // Only the overlay takes the effect.
    renderShadow();
    mModel.render(anim2d::eImageLayer0, action, anim2d::kCurrentFrame);
    mpRenderController->beginRender();
    if (mOutlineAnimation == kNoOutline)
      mModel.render(anim2d::eImageLayer0, action, anim2d::kCurrentFrame);
    else
      mModel.render(anim2d::eImageLayer0, static_cast<unsigned>(mOutlineAnimation), 0);
    mpRenderController->endRender();
  }
  if (mpMotion) mpMotion->render();
}

XRenderParams XEntity::getRenderParams() {
  mRenderVisible = isValid() && !mHidden ? 1 : 0;
  if (mRenderVisible) {
    const bool zSort = getWorld() && getWorld()->getZSortFlag();
    mRenderDepth = zSort ? mDepthOffset + mLayerSwitcher.getCurrent() : mInitialDepth + mDepthOffset;
    mModel.getCurrentRenderRect(mRenderRect);
  }
  XRenderParams params;
  params.mVisible = mRenderVisible;
  params.mDepth = mRenderDepth;
  params.mBox = ordered(mRenderRect.min.x, mRenderRect.min.y, mRenderRect.max.x, mRenderRect.max.y);
  return params;
}

void XEntity::getRenderAble(XSimpleArray<IRenderAble*, 200>& list) {
  if (!list.full()) list.push_back(this);
}

XUpdaterParams XEntity::getUpdaterParams() {
  XUpdaterParams params;
  params.mActive = isValid() ? 1 : 0;
  const Vec2 centre = getBoxCentre();
  const Vec2 offset = viewOffset();
  const float z = mModel.mPosition.z;
  params.mBox = shifted(mUpdateRect, Vec2(centre.x + z * offset.x, centre.y + z * offset.y));
  return params;
}

void XEntity::getUpdateAble(XSimpleArray<IUpdateAble*, 200>& list) {
  if (!list.full()) list.push_back(this);
}

tMath::tAABB<float, 2> XEntity::getProjectAABB() const {
  const Vec2 offset = viewOffset();
  const float z = mModel.mPosition.z;
  return shifted(normalisedBox(), Vec2(z * offset.x, z * offset.y));
}

// The camera and moves.

void XEntity::bindByCamera(XCamera& camera, int settleSteps) {
  camera.placeAt(getBoxCentre());
  camera.unLock();
  for (int i = 0; i < settleSteps; ++i) camera.update(0.033f);
}

void XEntity::setCameraForcus(XCamera& camera) { camera.setFocus(getBoxCentre()); }

void XEntity::forceSetPosition(const tMath::tVector<float, 3>& position) {
  mModel.mPosition = position;
  mModel.update(0.0f);
  mModel.getCurrentCollisionBox(mCurrentBox);
  mPreviousBox = mCurrentBox;
  mLayerSwitcher.initialize(position.z);
  mLayerIndex = static_cast<int>(legalLayerIndex(position.z));
  refreshScreenID();
}

int XEntity::changeDirection(eDirection direction) {
  if (mpEntityState && mpEntityState->isTimed()) return 0;
  mDirection = direction;
  return 1;
}

bool XEntity::isEntityCollisionNeedDetect(const XEntity* other, unsigned* layer) const {
  if (!other) return false;
  return other->isEntityCollisionNeedDetect(layer ? *layer : static_cast<unsigned>(mLayerIndex));
}

bool XEntity::isEntityCollisionNeedDetect(unsigned layer) const { return layer == static_cast<unsigned>(mLayerIndex); }

bool XEntity::isTerrainCollisionNeedDetect(unsigned layer) const { return layer == static_cast<unsigned>(mLayerIndex); }

bool XEntity::setRenderMode(int mode, int milliseconds) {
  if (!mpRenderController) return false;
  mpRenderController->setRenderMode(mode, 0, static_cast<float>(milliseconds) * 0.001f);
  return true;
}

// States.

int XEntity::getStateTransitionInfo(unsigned, unsigned) { return 0; }

void XEntity::onStateEnter(unsigned state, unsigned param) {
  int animation = -1;
  if (state == 1 || state == 22)
    animation = 1;
  else if (state == 2)
    animation = 2;
  else if (state == 10 && param >= 1 && param <= 6)
    animation = 1;
  if (animation >= 0) mModel.startAnimation(static_cast<unsigned>(animation), 0, 0);
}

void XEntity::HandleMotionEvent(eMotionEvent event, const char*) {
  if (event != ChangeDirection) return;
  if (mDirection == eDIR_Left)
    mDirection = eDIR_Right;
  else if (mDirection == eDIR_Right)
    mDirection = eDIR_Left;
}

void XEntity::HandleMotionAnimation(int animation) {
  if (animation < 0) {
    mHidden = 1;
    return;
  }
  if (static_cast<int>(mModel.getCurrentAnimationID()) == animation) return;
  mModel.startAnimation(static_cast<unsigned>(animation), 0, 0);
}

// Messages.

bool XEntity::dealMessage(const XGameMsg& msg) {
  XBaseGameWorld* world = getWorld();
  switch (msg.mType) {
    case XGM_Notify_LevelEnter:
    case XGM_Notify_PlayerIDChanged:
      if (world && isObjectIDEqual(world->getPlayerID(), getObjID())) {
        bindByCamera(*world->getCameraPtr(), 50);
        if (!mpController) mpController = new PlayerController(this, this);
      }
      break;
    case XGM_Notify_Active: {
      const anim2d::AnimationController* controller = mModel.getController();
      if (msg.read<uint8_t>(0) == 0 && controller) {
        const WembSound::WembSoundFXInstance* instance = WembSound::sndFindInstInfo(controller->mSoundInstance);
        if (instance && instance->loop) WembSound::sndStopSound(controller->mSoundInstance);
      }
      break;
    }
    case XGM_Transmission: {
      if (!world) break;
      XEntity* target = world->getObjectIDFromEntityID(payloadWord(msg, 0)).getTypedObj2<XEntity>();
      if (!target) break;
      forceSetPosition(target->getPosition());
      bindByCamera(*world->getCameraPtr(), 40);
      break;
    }
    case XGM_SetPosition: {
      const float x = static_cast<float>(payloadWord(msg, 0));
      const float y = static_cast<float>(payloadWord(msg, 1));
      forceSetPosition(Vec3(x, y, 0.0f));
      if (world) world->getCameraPtr()->jumpTo(Vec2(x, y));
      break;
    }
    case XGM_ChangeAnimation:
      mModel.startAnimation(static_cast<unsigned>(payloadWord(msg, 0)), 0, 0);
      break;
    case XGM_RunActionScript: {
      const int value = payloadWord(msg, 0);
      const int script = (value / 10000) % 256;
      const int first = ((value / 100) % 100) % 256;
      const int count = (value % 100) % 256;
      if (script == 0) executeSCommonCommand(first, count);
      break;
    }
    case XGM_SetRenderMode:
      if (mpRenderController) mpRenderController->setRenderMode(payloadWord(msg, 0), 0, 1000 * 0.001f);
      break;
    case XGM_BindSFXSound: {
      anim2d::AnimationController* controller = mModel.getController();
      if (!controller) break;
      if (!WembSound::sndIsCurrentSoundFinished(controller->mSoundInstance))
        WembSound::sndStopSound(controller->mSoundInstance);
      const Vec2 centre = getBoxCentre();
      controller->mSoundInstance =
          WembSound::sndPlay(payloadWord(msg, 0), WembSound::eSoundType_Normal, nullptr, 1, static_cast<int>(centre.x),
                             static_cast<int>(centre.y), GScreenWidth, GScreenHeight, -1, nullptr);
      break;
    }
    default:
      break;
  }
  return true;
}

// Action scripts.

bool XEntity::SCMoveCmd_translating(const ScriptCtrData& command, XCtrCmd& out) {
  if (command.mCode == eSCMove_UnDefine || command.mCode == eSCMove_Idle) out.mCode = kCommandIdle;
  return false;
}

bool XEntity::SCActionCmd_translating(const ScriptCtrData& command, XCtrCmd& out) {
  switch (command.mCode) {
    case eSCAction_NoAction:
      return true;
    case eSCAction_Jump:
      out.mCode = kCommandJump;
      out.mParams << paramFloat(command, 0) << paramFloat(command, 4) << paramInt(command, 8);
      return mpEntityState && mpEntityState->getCurrentState() == kJumpState;
    case eSCAction_Stop:
      out.mCode = kCommandIdle;
      out.mParams << paramFloat(command, 0);
      return true;
    case eSCAction_ChangeDir: {
      const int direction = paramInt(command, 0);
      if (direction == eDIR_Left || direction == eDIR_Right) return changeDirection(static_cast<eDirection>(direction));
      return true;
    }
    case eSCAction_Wait:
      out.mCode = kCommandWaitInteraction;
      return false;
    case eSCAction_Blink:
      forceSetPosition(Vec3(paramFloat(command, 0), paramFloat(command, 4), paramFloat(command, 8)));
      if (mpRenderController) mpRenderController->setRenderMode(kBlinkRenderMode, 0, 1100 * 0.001f);
      return true;
    case 14:
      mHidden = 1;
      return true;
    default:
      return false;
  }
}

bool XEntity::beginPushCommand() {
  ScriptController* controller = getScriptController();
  if (!mpCommandContainer || !controller) return false;
  controller->mScriptManager.setSCDataContainer(mpCommandContainer);
  mpCommandContainer->mGroups.clear();
  return true;
}

bool XEntity::pushCommand(const SCmdGroup& group) {
  if (!mpCommandContainer) return false;
  mpCommandContainer->mGroups.push_back(group);
  mpCommandContainer->mGroups.back().mMove.mParams.setCurPos(0);
  mpCommandContainer->mGroups.back().mAction.mParams.setCurPos(0);
  return true;
}

bool XEntity::endPushCommand() {
  ScriptController* controller = getScriptController();
  if (!mpCommandContainer || !controller) return false;
  controller->mScriptManager.reloadSCmdGroupStack(0, 0x7FFFFFFF);
  controller->mScriptManager.mExecuting = 1;
  return true;
}

bool XEntity::postSCommand(const SCmdGroup& group, int restart) {
  ScriptController* controller = getScriptController();
  if (!mpCommandContainer || !controller) return false;
  controller->mScriptManager.setSCDataContainer(mpCommandContainer);
  mpCommandContainer->mGroups.clear();
  pushCommand(group);
  if (restart) {
    controller->mScriptManager.reloadSCmdGroupStack(0, 0x7FFFFFFF);
    controller->mScriptManager.mExecuting = 1;
  }
  return true;
}

bool XEntity::clearCommand() {
  if (mpCommandContainer) mpCommandContainer->mGroups.clear();
  ScriptController* controller = getScriptController();
  if (!controller) return false;
  return controller->mScriptManager.clearSCmdStack();
}

bool XEntity::stopCommand() {
  ScriptController* controller = getScriptController();
  if (!controller || !controller->mScriptManager.mExecuting) return false;
  controller->mScriptManager.mExecuting = 0;
  return true;
}

bool XEntity::isCmdExecuting() const {
  const ScriptController* controller = getScriptController();
  return controller && controller->mScriptManager.mExecuting != 0;
}

int XEntity::getCmdNum() const {
  const ScriptController* controller = getScriptController();
  return controller ? static_cast<int>(controller->mScriptManager.getStack().size()) : 0;
}

bool XEntity::executeSCommonCommand(int firstGroup, int groupCount) {
  ScriptController* controller = getScriptController();
  if (!controller) return false;
  SCDataManager& scripts = SCDataManager::instance();
  const ScriptCtrDataContainer* common = scripts.getContainer(scripts.findID(SCDataManager::Common));
  if (!common) return false;
  controller->mScriptManager.setSCDataContainer(common);
  controller->mScriptManager.reloadSCmdGroupStack(firstGroup, groupCount);
  controller->mScriptManager.mExecuting = 1;
  return true;
}

// Sounds.

int XEntity::HandleSFXCallback(int& soundInstance, int sound, const anim2d::AnimationTrack& track) {
  if (sound == kStopSoundKey) {
    WembSound::sndStopSound(soundInstance);
    return 1;
  }
  if (track.mAction != sLastKeySoundAnimation)
    WembSound::sndStopSound(soundInstance);
  else if (!WembSound::sndIsCurrentSoundFinished(soundInstance))
    return 0;
  soundInstance = WembSound::sndPlay(sound, WembSound::eSoundType_Normal, nullptr, 0, 0, 0, 0, 0, -1, nullptr);
  mBoundSound = soundInstance;
  sLastKeySoundAnimation = track.mAction;
  return 0;
}

bool XEntity::playBindSFX(const char* name, int a, int b, int force) { return playBound(name, a, b, force, false); }

bool XEntity::playBindSFX2(const char* name, int a, int b, int force) { return playBound(name, a, b, force, true); }

bool XEntity::playBound(const char* name, int a, int b, int force, bool allowLooping) {
  anim2d::AnimationController* controller = mModel.getController();
  if (!name || !controller) return false;
  const bool playing = !WembSound::sndIsCurrentSoundFinished(controller->mSoundInstance);
  if (playing && !force) return false;
  bool stopped = false;
  if (playing) {
    WembSound::sndStopSound(controller->mSoundInstance);
    stopped = true;
  }
  const WembSound::SoundFXID fx = WembSound::sndGetSFXID(name);
  const WembSound::WembSoundFX* effect = fx >= 0 ? WembSound::sndGetSFXID(fx) : nullptr;
  bool played = false;
  if (effect &&
      (effect->soundType == WembSound::eSoundType_Normal || effect->soundType == WembSound::eSoundType_Speech) &&
      (allowLooping || !effect->isLoop())) {
    WembSound::SFXInstID instance;
    if (effect->maxDist != 0 || effect->minDist != 0) {
      instance = WembSound::sndPlay(fx, WembSound::eSoundType_Normal, nullptr, 0, 0, 0, 0, 0, -1, nullptr);
    } else {
      const Vec2 centre = getBoxCentre();
      instance =
          WembSound::sndPlay(fx, WembSound::eSoundType_Normal, nullptr, a && b ? 1 : 0, static_cast<int>(centre.x),
                             static_cast<int>(centre.y), GScreenWidth, GScreenHeight, -1, nullptr);
    }
    controller->mSoundInstance = instance;
    played = true;
  }
  if (!played && stopped) controller->mSoundInstance = -1;
  return controller->mSoundInstance != -1;
}

void XEntity::stopBindSFX() {
  if (const anim2d::AnimationController* controller = mModel.getController())
    WembSound::sndStopSound(controller->mSoundInstance);
}

// Terrain contact.

namespace {

const float kNoFloor = ttyper<float>::LimitMax;

float signOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

float minByAbs(float p, float q) { return std::fabs(p) < std::fabs(q) ? p : q; }

// How B = [b1, b2] lies against A = [a1, a2]: 7 inside A, 3 from inside past
// A's end, 1 touching A's end, 6 from before A into it, 2 covering A, 4
// touching A's start, 0 apart. 2, 3, 6 and 7 overlap inside.
int intervalRelation(float a1, float a2, float b1, float b2) {
  if (a1 <= b1 && b1 <= a2) return b2 <= a2 ? 7 : (b1 < a2 ? 3 : 1);
  if (b1 < a1 && a1 < b2) return b2 <= a2 ? 6 : 2;
  if (b2 == a1 && b1 < a1) return 4;
  return 0;
}

bool overlapsInside(int relation) { return relation == 2 || relation == 3 || relation == 6 || relation == 7; }

bool closedOverlap(const Box& a, const Box& b) {
  return a.max.x >= b.min.x && a.min.x <= b.max.x && a.max.y >= b.min.y && a.min.y <= b.max.y;
}

Box normalised(const Box& box) { return ordered(box.min.x, box.min.y, box.max.x, box.max.y); }

tMath::tLineSeg2<float> segmentOf(const Terrain2D::LineSegment& s) {
  return tMath::tLineSeg2<float>(s.x1, s.y1, s.x2, s.y2);
}

TerrainInfo freshFloor() {
  TerrainInfo info;
  info.mFloorHeight = kNoFloor;
  info.mDirection = Vec2(1, 0);
  return info;
}

}  // namespace

anim2d::AnimBox XEntity::getAABB() const {
  anim2d::AnimBox box = mCurrentBox;
  box.mMinX = std::min(mCurrentBox.mMinX, mCurrentBox.mMaxX);
  box.mMaxX = std::max(mCurrentBox.mMinX, mCurrentBox.mMaxX);
  box.mMinY = std::min(mCurrentBox.mMinY, mCurrentBox.mMaxY);
  box.mMaxY = std::max(mCurrentBox.mMinY, mCurrentBox.mMaxY);
  return box;
}

void XEntity::moveBox(float dx, float dy) {
  mCurrentBox.mMinX += dx;
  mCurrentBox.mMaxX += dx;
  mCurrentBox.mMinY += dy;
  mCurrentBox.mMaxY += dy;
}

void XEntity::blockObjectsIn(int cell, XSimpleArray<XObjectID, 200>& out) const {
  XBaseGameWorld* world = getWorld();
  if (!world || !world->getEntityManager() || cell < 0) return;
  // The walk of the obstacle classes' lists admits only valid obstacles: no
  // filter need look each one up again.
  world->getEntityManager()->getSpecialKindOfObject(VisitKey{static_cast<unsigned>(cell), true},
                                                    &BlockObject::mTypeInfo, out);
  // The entity itself, when it is an obstacle, blocks nothing of its own.
  unsigned kept = 0;
  for (unsigned i = 0; i < out.size(); ++i)
    if (!isObjectIDEqual(out[i], getObjID())) out[kept++] = out[i];
  out.setSize(kept);
}

void XEntity::dynamicTerrainsIn(int cell, XSimpleArray<DynamicTerrain*, 200>& out) const {
  XBaseGameWorld* world = getWorld();
  if (!world || !world->getEntityManager() || cell < 0) return;
  XSimpleArray<XObjectID, 200> ids;
  world->getEntityManager()->getSpecialKindOfObject(VisitKey{static_cast<unsigned>(cell), true},
                                                    &DynamicTerrain::mTypeInfo, ids);
  for (unsigned i = 0; i < ids.size(); ++i) {
    DynamicTerrain* terrain = ids[i].getTypedObj2<DynamicTerrain>();
    if (terrain && terrain != this && isEntityCollisionNeedDetect(terrain, nullptr)) out.push_back(terrain);
  }
}

bool XEntity::obstacleBox(const BlockObject& obstacle, unsigned layer, float depth, tMath::tAABB<float, 2>& box) const {
  box = obstacle.normalisedBox();
  if (obstacle.isKindOfByTypeInfo(&AllLayerBlockObject::mTypeInfo)) {
    const Vec2 offset = viewOffset();
    const float dz = obstacle.getDepth() - depth;
    box = shifted(box, Vec2(dz * offset.x, dz * offset.y));
    return true;
  }
  return isEntityCollisionNeedDetect(&obstacle, &layer);
}

void XEntity::obstacleBoxesIn(int cell, unsigned layer, float depth,
                              XSimpleArray<tMath::tAABB<float, 2>, 200>& out) const {
  out.clear();
  XSimpleArray<XObjectID, 200> ids;
  blockObjectsIn(cell, ids);
  for (unsigned i = 0; i < ids.size(); ++i) {
    const BlockObject* obstacle = ids[i].getTypedObj2<BlockObject>();
    Box b;
    if (obstacle && obstacleBox(*obstacle, layer, depth, b)) out.push_back(b);
  }
}

void XEntity::floorFromTerrain(const tMath::tAABB<float, 2>& box, unsigned layer,
                               const tMath::tVector<float, 2>* motion, TerrainInfo& found) {
  XBaseGameWorld* world = getWorld();
  if (!world) return;
  std::vector<Terrain2D::GeoShape*> shapes;
  world->getTerrain().getTerrainCollisionData(box, layer, motion, shapes);
  float& best = found.mFloorHeight;

  // Rectangles: a top is the floor when the box meets it more from above than
  // from the side; a side contact turns the direction into a wall.
  Box q = box;
  if (motion) {
    const float nudge = 0.5f * signOf(motion->x);
    q.min.x += nudge;
    q.max.x += nudge;
  }
  q.max.y += 1.0f;
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_Rectangle) continue;
    const auto& r = *static_cast<const Terrain2D::Rectangle*>(shape);
    const int h = intervalRelation(q.min.x, q.max.x, r.x1, r.x2);
    float dh = 0;
    if (q.min.x <= r.x1 && r.x1 <= q.max.x)
      dh = minByAbs(r.x1 - q.max.x, q.min.x - r.x2);
    else if (r.x1 < q.min.x && q.min.x < r.x2)
      dh = r.x2 - q.min.x;
    float dv;
    if (q.min.y <= r.y1 && q.max.y >= r.y1)
      dv = minByAbs(r.y1 - q.max.y, q.min.y - r.y2);
    else if (r.y1 < q.min.y && q.min.y < r.y2)
      dv = r.y2 - q.min.y;
    else if (q.min.y == r.y2)
      dv = 0;
    else
      continue;
    if (h == 0 || !(best > r.y1)) continue;
    found.mAttribute = shape->attribute;
    if (std::fabs(dv) - 1.0f < std::fabs(dh)) {
      best = r.y1;
      found.mDirection = Vec2(1, 0);
    } else if (dh != 0) {
      found.mDirection = Vec2(0, -1);
    }
  }

  // Segments: the height at the box's two edges; beyond an end the side
  // counts as above or below everything by the slope.
  q = motion ? shifted(box, *motion) : box;
  q.max.y += 10.0f;
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_LineSegment) continue;
    const auto& s = *static_cast<const Terrain2D::LineSegment*>(shape);
    if (!tMath::tIntersectDetail2D<float>(q, segmentOf(s), nullptr, nullptr, nullptr, nullptr)) continue;
    const float slope = s.getSlope();
    const float left = s.getHeightAt(slope, q.min.x);
    const float right = s.getHeightAt(slope, q.max.x);
    const bool leftAbove = left == -kNoFloor, rightAbove = right == -kNoFloor;
    if (leftAbove && rightAbove) continue;
    if (leftAbove || rightAbove) {
      const float floor = std::min(std::min(s.y1, s.y2), leftAbove ? right : left);
      if (best > floor) {
        best = floor;
        found.mDirection = Vec2(1, 0);
        found.mAttribute = shape->attribute;
      }
    } else {
      const float floor = std::min(left, right);
      if (best > floor) {
        best = floor;
        found.mAttribute = shape->attribute;
        const Vec2 along(s.x1 - s.x2, s.y1 - s.y2);
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        found.mDirection = length > 0 ? Vec2(along.x / length, along.y / length) : Vec2(1, 0);
      }
    }
  }
}

void XEntity::floorFromDynamicTerrain(const tMath::tAABB<float, 2>& box, const tMath::tVector<float, 2>* motion,
                                      TerrainInfo& found) {
  XSimpleArray<DynamicTerrain*, 200> terrains;
  dynamicTerrainsIn(IEntityManager::getScreenCell(box.getCenter()), terrains);
  for (unsigned i = 0; i < terrains.size(); ++i) {
    TerrainInfo answer = found;
    if (terrains[i]->getSpecialFloorInfo(box, motion, answer)) found = answer;
  }
}

void XEntity::mergeFloor(const tMath::tVector<float, 2>* motion, TerrainInfo* previous, const TerrainInfo& found,
                         TerrainInfo* result) {
  TerrainInfo fresh;
  fresh.mAttribute = found.mAttribute;
  fresh.mFloorHeight = found.mFloorHeight;
  fresh.mDirection = found.mDirection;
  if (!previous || !motion) {
    if (result) *result = fresh;
    return;
  }
  // Both directions are turned to face along the motion; a pair that bends
  // up (their y adding below 0) takes the new floor.
  Vec2& before = previous->mDirection;
  if (motion->x > 0) {
    if (before.x > 0) before = Vec2(-before.x, -before.y);
    if (fresh.mDirection.x < 0) fresh.mDirection = Vec2(-fresh.mDirection.x, -fresh.mDirection.y);
  } else if (motion->x < 0) {
    if (before.x < 0) before = Vec2(-before.x, -before.y);
    if (fresh.mDirection.x > 0) fresh.mDirection = Vec2(-fresh.mDirection.x, -fresh.mDirection.y);
  }
  if (before.y + fresh.mDirection.y < 0) {
    *previous = fresh;
    if (result) *result = fresh;
    return;
  }
  previous->mReserved[0] = previous->mReserved[1] = 0;
  previous->mReservedWord = 0;
  if (result) *result = *previous;
}

void XEntity::getFloorInfo(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>* motion,
                           TerrainInfo* previous, TerrainInfo* result) {
  const Box query = normalised(box);
  TerrainInfo found = freshFloor();
  floorFromTerrain(query, layer, motion, found);
  floorFromDynamicTerrain(query, motion, found);
  mergeFloor(motion, previous, found, result);
}

void XEntity::getWallInfo(const tMath::tAABB<float, 2>& box, unsigned layer, tMath::tVector<float, 2>& motion,
                          TerrainInfo* info) {
  XBaseGameWorld* world = getWorld();
  if (!world) return;
  const Box query = normalised(box);
  const Box q(query.min.x - 1.0f, query.min.y - 1.0f, query.max.x + 1.0f, query.max.y + 1.0f);
  const Vec2 wall(0, 1.0f);
  std::vector<Terrain2D::GeoShape*> shapes;
  world->getTerrain().getTerrainCollisionData(query, layer, &motion, shapes);
  // The first shape or obstacle in contact ends the query, even at an edge.
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_Rectangle) continue;
    const auto& r = *static_cast<const Terrain2D::Rectangle*>(shape);
    const int h = intervalRelation(r.x1, r.x2, q.min.x, q.max.x);
    const int v = intervalRelation(r.y1, r.y2, q.min.y, q.max.y);
    if (h == 0 || v == 0) continue;
    if (info && overlapsInside(h)) info->mDirection = wall;
    return;
  }
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type != Terrain2D::eGST_LineSegment) continue;
    if (!tMath::tIntersectDetail2D<float>(q, segmentOf(*static_cast<const Terrain2D::LineSegment*>(shape)), nullptr,
                                          nullptr, nullptr, nullptr))
      continue;
    if (info) info->mDirection = wall;
    return;
  }
  const int cell = IEntityManager::getScreenCell(query.getCenter());
  XSimpleArray<Box, 200> obstacles;
  obstacleBoxesIn(cell, layer, getDepth(), obstacles);
  for (unsigned i = 0; i < obstacles.size(); ++i) {
    const Box& b = obstacles[i];
    const int h = intervalRelation(b.min.x, b.max.x, q.min.x, q.max.x);
    const int v = intervalRelation(b.min.y, b.max.y, q.min.y, q.max.y);
    if (h == 0 || v == 0) continue;
    if (info && overlapsInside(h)) info->mDirection = wall;
    return;
  }
  XSimpleArray<DynamicTerrain*, 200> terrains;
  dynamicTerrainsIn(cell, terrains);
  for (unsigned i = 0; i < terrains.size(); ++i) {
    Vec2 direction = info ? info->mDirection : Vec2(1, 0);
    if (terrains[i]->getSpecialWallInfo(query, motion, direction) && info) info->mDirection = direction;
  }
}

bool XEntity::onGroundTest(const tMath::tAABB<float, 2>& box, unsigned layer, tMath::tVector<float, 2>* offset) {
  XBaseGameWorld* world = getWorld();
  if (!world) return false;
  Box q = normalised(box);
  q.max.y += 1.0f;
  std::vector<Terrain2D::GeoShape*> shapes;
  world->getTerrain().getTerrainCollisionData(q, layer, nullptr, shapes);
  for (Terrain2D::GeoShape* shape : shapes) {
    if (shape->type == Terrain2D::eGST_Rectangle) {
      // A band one unit thick at the top.
      const auto& r = *static_cast<const Terrain2D::Rectangle*>(shape);
      if (q.max.y >= r.y1 && q.min.y <= r.y1 + 1.0f && q.max.x >= r.x1 && q.min.x <= r.x2) return true;
    } else if (shape->type == Terrain2D::eGST_LineSegment) {
      const auto& s = *static_cast<const Terrain2D::LineSegment*>(shape);
      const Box bounds = ordered(s.x1, s.y1, s.x2, s.y2);
      if (!closedOverlap(q, bounds)) continue;
      // The segment's line separates two opposite corners of the box.
      const float dx = s.x2 - s.x1, dy = s.y2 - s.y1;
      const Vec2 first(dy < 0 ? q.min.x : q.max.x, dx > 0 ? q.min.y : q.max.y);
      const Vec2 second(dy < 0 ? q.max.x : q.min.x, dx > 0 ? q.max.y : q.min.y);
      const float s1 = dy * (first.x - s.x1) - dx * (first.y - s.y1);
      const float s2 = dy * (second.x - s.x1) - dx * (second.y - s.y1);
      if ((s1 >= 0 && s2 <= 0) || (s1 <= 0 && s2 >= 0)) return true;
    }
  }
  const int cell = IEntityManager::getScreenCell(normalised(box).getCenter());
  XSimpleArray<Box, 200> obstacles;
  obstacleBoxesIn(cell, layer, getDepth(), obstacles);
  for (unsigned i = 0; i < obstacles.size(); ++i) {
    const Box& b = obstacles[i];
    if (q.max.y >= b.min.y && q.min.y <= b.min.y + 1.0f && q.max.x >= b.min.x && q.min.x <= b.max.x) return true;
  }
  XSimpleArray<DynamicTerrain*, 200> terrains;
  dynamicTerrainsIn(cell, terrains);
  for (unsigned i = 0; i < terrains.size(); ++i)
    if (terrains[i]->onSpecialGroudTest(q, offset)) return true;
  return false;
}

// Depth layers.

unsigned XEntity::getLayerCount() const {
  XBaseGameWorld* world = getWorld();
  return world ? static_cast<unsigned>(world->getTerrain().mLayerZValues.size()) : 0u;
}

int XEntity::getTerrainLayerSwitchable(int from, int to, const tMath::tAABB<float, 2>& box,
                                       const tMath::tVector<float, 2>& motion, LayerSwitchInfo* info) {
  LayerSwitchInfo reason = eLSI_NoLayer;
  XBaseGameWorld* world = getWorld();
  if (world && to >= 0 && static_cast<unsigned>(to) < getLayerCount()) {
    TerrainManager& terrain = world->getTerrain();
    const float here = terrain.getTerrainHeight(box, static_cast<unsigned>(from), motion);
    const float there = terrain.getTerrainHeight(box, static_cast<unsigned>(to), motion);
    if (there == kNoFloor)
      reason = eLSI_NoTerrain;
    else if (std::fabs(here - there) < 1.0f)
      reason = eLSI_Switchable;
    else
      reason = eLSI_HeightStep;
  }
  if (info) *info = reason;
  return reason == eLSI_Switchable ? 1 : 0;
}

int XEntity::getEntityLayerSwitchable(int to, const tMath::tAABB<float, 2>&, const Collision2DInput& input,
                                      LayerSwitchInfo* info) {
  // A layer that does not exist has no depth to project obstacles to.
  if (to < 0 || static_cast<unsigned>(to) >= getLayerCount()) {
    if (info) *info = eLSI_NoLayer;
    return 0;
  }
  const float targetDepth = getWorld()->getTerrain().getLegalLayerZValue(static_cast<unsigned>(to));
  const Box own = normalisedBox();
  XSimpleArray<Box, 200> obstacles;
  obstacleBoxesIn(projectedCell(), static_cast<unsigned>(to), targetDepth, obstacles);
  for (unsigned i = 0; i < obstacles.size(); ++i) {
    if (collision_AABB_AABB(own, obstacles[i], input, nullptr)) {
      if (info) *info = eLSI_Blocked;
      return 0;
    }
  }
  return 1;
}

int XEntity::getLayerSwitchInfo(int, int to, LayerSwitchInfo* info) {
  Collision2DInput input;
  input.mMotionA = getOffset();
  input.mTime = mFrameTime;
  if (!getEntityLayerSwitchable(to, normalisedBox(), input, info)) return 0;
  return getTerrainLayerSwitchable(mLayerIndex, to, normalisedBox(), input.mMotionA, info);
}

int XEntity::startLayerSwitch(unsigned to, eSwitchWay way, float amount) {
  XBaseGameWorld* world = getWorld();
  if (!world) return 0;
  const float from = mLayerSwitcher.getCurrent();
  const float target = world->getTerrain().getLegalLayerZValue(to);
  // A start the switcher refuses (no speed, a negative time) would leave the
  // layer index on a layer the depth never reaches.
  if (way == eSwitchByTime && !mLayerSwitcher.switchLayerByTime(from, target, amount)) return 0;
  if (way == eSwitchByVelocity && !mLayerSwitcher.switchLayerByVelocity(from, target, amount)) return 0;
  mLayerIndex = static_cast<int>(to);
  return 1;
}

int XEntity::switchToLayer(unsigned from, unsigned to, eSwitchWay way, float amount, int direct) {
  if (mLayerSwitcher.isSwitching() || from == to) return 0;
  if (!getLayerSwitchInfo(static_cast<int>(from), static_cast<int>(to), nullptr)) return 0;
  if (!direct) {
    // Layers without terrain may be crossed, steps and obstacles not.
    const int step = to > from ? 1 : -1;
    for (long long k = static_cast<long long>(from) + step; k != static_cast<long long>(to); k += step) {
      LayerSwitchInfo reason = eLSI_Switchable;
      if (!getLayerSwitchInfo(static_cast<int>(from), static_cast<int>(k), &reason) && reason != eLSI_NoTerrain)
        return 0;
    }
  }
  return startLayerSwitch(to, way, amount);
}

int XEntity::switchToPreLayer(unsigned layer, eSwitchWay way, float amount) {
  if (mLayerSwitcher.isSwitching()) return 0;
  const long long count = getLayerCount();
  long long k = static_cast<long long>(layer) + 1;
  if (k >= count) return 0;
  LayerSwitchInfo reason = eLSI_Switchable;
  while (!getLayerSwitchInfo(static_cast<int>(layer), static_cast<int>(k), &reason)) {
    if (reason != eLSI_NoTerrain || ++k >= count) return 0;
  }
  return startLayerSwitch(static_cast<unsigned>(k), way, amount);
}

int XEntity::switchToBackLayer(unsigned layer, eSwitchWay way, float amount) {
  if (mLayerSwitcher.isSwitching()) return 0;
  long long k = static_cast<long long>(layer) - 1;
  if (k < 0) return 0;
  LayerSwitchInfo reason = eLSI_Switchable;
  while (!getLayerSwitchInfo(static_cast<int>(layer), static_cast<int>(k), &reason)) {
    if (reason != eLSI_NoTerrain || --k < 0) return 0;
  }
  return startLayerSwitch(static_cast<unsigned>(k), way, amount);
}

// Obstacles.

bool XEntity::detectBlockCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data) {
  XBaseGameWorld* world = getWorld();
  if (!data || !world || !world->getEntityManager()) return false;
  Box moved =
      shifted(ordered(box.min.x, box.min.y, box.max.x, box.max.y), Vec2(data->mCorrectionX, data->mCorrectionY));
  const int cell = projectedCell();
  if (cell < 0) return false;
  XSimpleArray<XObjectID, 200> ids;
  blockObjectsIn(cell, ids);
  const Vec2 offset = viewOffset();
  bool hit = false;
  for (unsigned i = 0; i < ids.size(); ++i) {
    // An obstacle by its class; looked up again, as a handler of an earlier
    // contact may have removed it.
    const XEntity* other = static_cast<const BlockObject*>(XObjectPool::lookUp(ids[i], true));
    if (!other) continue;
    Collision2DInput input;
    input.mMotionA = getOffset();
    input.mMotionB = other->getOffset();
    input.mTime = mFrameTime;
    const anim2d::AnimBox& current = other->getCurrentBox();
    Box theirs = ordered(current.mMinX, current.mMinY, current.mMaxX, current.mMaxY);
    Box ours = moved;
    if (!other->isKindOfByTypeInfo(&AllLayerBlockObject::mTypeInfo)) {
      if (!isEntityCollisionNeedDetect(other, nullptr)) continue;
    } else {
      // Both on the screen: an all-layer obstacle blocks every layer.
      if (mLayerSwitcher.isSwitching()) {
        const float dz = mLayerSwitcher.getVelocity() * mFrameTime;
        input.mMotionA = Vec2(input.mMotionA.x + dz * offset.x, input.mMotionA.y + dz * offset.y);
      }
      theirs = shifted(theirs, Vec2(other->getDepth() * offset.x, other->getDepth() * offset.y));
      ours = shifted(ours, Vec2(getDepth() * offset.x, getDepth() * offset.y));
    }
    Collision2DOutput output;
    if (!collision_AABB_AABB(ours, theirs, input, &output)) continue;
    Vec2 backOff = output.mBackOffA;
    const Vec2 theirBackOff = output.mBackOffB;
    ours = shifted(ours, Vec2(-backOff.x, -backOff.y));
    theirs = shifted(theirs, Vec2(-theirBackOff.x, -theirBackOff.y));
    // Still inside at the moment of contact: out along the shallower axis.
    const BoxPenetration contact = boxPenetration(ours, theirs);
    if (contact.horizontal && contact.vertical) {
      float h = contact.h, v = contact.v;
      if (std::fabs(h) > std::fabs(v))
        h = 0;
      else
        v = 0;
      backOff = Vec2(backOff.x - h, backOff.y - v);
    }
    moved = shifted(moved, Vec2(-backOff.x, -backOff.y));
    data->mCorrectionX -= backOff.x;
    data->mCorrectionY -= backOff.y;
    data->mObjectHit = ids[i];
    // Handed at once to the world's handlers, not posted.
    XGameMsg msg;
    msg.mType = XGM_CollisionDetected;
    msg.mSender = getObjID();
    msg.mReceiver = ids[i];
    msg.write(theirBackOff.x);
    msg.write(theirBackOff.y);
    msg.write(getObjID());
    world->publishMessage(msg);
    hit = true;
  }
  return hit;
}
