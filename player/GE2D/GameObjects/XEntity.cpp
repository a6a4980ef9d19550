/*
 * Drives a game object's sprite, collision box, layer, camera binding, commands and sounds. The
 * collision box and its anchor hold the real x and y: initialize and forceSetPosition place the
 * model and read the box from it, while the frame moves the box and copies its position back to
 * the model. Each update runs the controllers, refreshes the model and its box, steps the state
 * machines, the motion and the layer switch, then corrects the box by collision and files the
 * entity under its screen cell. Messages and action scripts act through the same methods, and Lua
 * reaches many of them through bindings.
 */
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

// Accepts two opposite corners in either order, so a swapped edge cannot yield a box whose min
// exceeds its max: (30, 5, 10, 20) becomes min (10, 5) and max (30, 20).
Box ordered(float x0, float y0, float x1, float y1) {
  return Box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

Box shifted(const Box& box, const Vec2& by) {
  return Box(box.min.x + by.x, box.min.y + by.y, box.max.x + by.x, box.max.y + by.y);
}

// The index counts four-byte words, not bytes: index 1 reads the int at byte 4 of the payload.
int payloadWord(const XGameMsg& msg, int index) { return msg.read<int>(index * 4); }

// Parameters of a scripted command, at byte offsets of its stream.
float paramFloat(const ScriptCtrData& command, int offset) { return readCommandParam<float>(command.mParams, offset); }
int paramInt(const ScriptCtrData& command, int offset) { return readCommandParam<int>(command.mParams, offset); }

// Codes written into the XCtrCmd by the script translation below. The wait code must stay equal to
// eCCMD_WaitInteraction in the Lua table of InitializeHook, since both sides spell the number out.
const int kCommandIdle = 0x7FFF0000;
const int kCommandWaitInteraction = 0x7FFF0001;
const int kCommandJump = 0x7FFF0003;
// The entity state that a scripted jump has to reach before its translation reports true.
const unsigned kJumpState = 19;

}  // namespace

// Until initialize reads the real rectangle from the model, the entity counts as covering the
// whole plane.
XEntity::XEntity() : mRenderRect(XWholePlane()) {}

// The bound sound is stopped first, because the audio system would otherwise go on playing it
// after its entity is gone. The machines, motion, controller and command container belong to the
// entity and die with it.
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

// Publishes the entity to Lua. Order matters: class_add creates the class record that class_inh
// and class_def then fill in. The getEntity accessor is attached to XObjectID, which therefore has
// to be registered before this runs.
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
  // The basic directions take one hex digit each, so diagonals are sums: left 0x1 and up 0x10 give
  // 0x11. The layer change uses up and down together, 0x1010, a pair no real direction needs.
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
  // These become plain Lua globals, so a script that assigns to one of the names changes it for
  // every script of this state.
  for (const Number& number : kNumbers) lua_tinker::set(L, number.name, number.value);

  XController::InitializeHook();
  StateMachine::InitializeHook();
  lua_tinker::class_add<StateMachine>(L, "StateMachine");
}

int XEntity::initialize(const XInitialParams* params) {
  // Made before the parameters are checked, so the state machine and render controller exist even
  // when initialization returns 0. The null tests keep a second call from replacing them.
  if (!mpEntityState) mpEntityState = new StateMachine(this);
  if (!mpRenderController) mpRenderController = new XGeneralRenderController;
  if (!params || params->mKind != XInitialParams::eEntity) return 0;
  const XEntityInitParams& record = static_cast<const XEntityInitParams&>(*params);
  // Everything below needs a loaded sprite, so a failed load ends with 0 and leaves position,
  // boxes and layer untouched.
  if (!mModel.load(record.spriteName)) return 0;

  mInitialDepth = record.z;
  mModel.setZOffsetRatio(viewOffset());
  mHidden = record.isHide;
  mDepthOffset = record.Zoffset;
  mDirection = static_cast<eDirection>(record.directionFlags);
  mModel.mPosition = Vec3(record.x, record.y, record.z);
  const Box area =
      ordered(record.UpdateRectleft, record.UpdateRecttop, record.UpdateRectright, record.UpdateRectbottom);
  // Stored relative to the placement point so that it can travel with the entity: at x 100, an
  // area from 50 to 300 is kept as -50 to 200. getUpdaterParams moves it back into the world.
  mUpdateRect = shifted(area, Vec2(-record.x, -record.y));

  mModel.changeDirection(mDirection);
  mModel.startAnimation(static_cast<unsigned>(record.initialAnimation), 1, 0);
  // A step of zero time applies the position, direction and first animation without advancing it;
  // the rectangle and box read next depend on that.
  mModel.update(0.0f);
  mModel.getCurrentRenderRect(mRenderRect);
  mModel.getCurrentCollisionBox(mCurrentBox);
  mModel.setAnimationSFXHandler(this);
  // With both boxes equal, the first frame starts without any apparent movement.
  mPreviousBox = mCurrentBox;
  const anim2d::AnimationController* controller = mModel.getController();
  mOutlineAnimation =
      controller && controller->mSet ? static_cast<int>(controller->mSet->GetAnimIndexByName("outline")) : kNoOutline;

  // An empty name means no motion. The origin comes from getPosition, so this has to follow the
  // reading of the collision box. A motion that fails to initialize is dropped and the entity
  // lives on without it.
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
  // The hook runs last, so a derived class finds the model, boxes, motion and layer already set
  // up.
  initialIndividuality();
  return 1;
}

// x and y come from the box and only z from the model. With a left edge of 90 and an anchor of 10
// the entity stands at 100; shifting the box by 5 moves it to 105 without touching the model.
tMath::tVector<float, 3> XEntity::getPosition() const {
  return Vec3(mCurrentBox.mMinX + mCurrentBox.mAnchorX, mCurrentBox.mMinY + mCurrentBox.mAnchorY, mModel.mPosition.z);
}

// Gives null both when there is no controller and when the controller is of another kind; the
// command methods below rely on that to refuse.
ScriptController* XEntity::getScriptController() const { return dynamic_cast<ScriptController*>(mpController); }

tMath::tVector<float, 2> XEntity::getBoxCentre() const {
  const Box box = normalisedBox();
  return Vec2((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
}

// Shift on screen for one unit of depth. An entity outside a world gets no shift, and
// legalLayerIndex likewise falls back to layer 0.
tMath::tVector<float, 2> XEntity::viewOffset() const {
  XBaseGameWorld* world = getWorld();
  return world ? world->getTerrain().mViewOffset : Vec2(0, 0);
}

unsigned XEntity::legalLayerIndex(float z) const {
  XBaseGameWorld* world = getWorld();
  return world ? world->getTerrain().getLegalLayerIndex(z) : 0u;
}

// The raw box may have swapped edges, so code that compares or shifts bounds takes this ordered
// copy instead of mCurrentBox.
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
  // Stored before anything runs, because the steps below take no argument and read the frame time
  // from here. Each step also uses results of the ones before it, so the order has to stay.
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
  // Render effects and, in postStates, the animation run on the world's frame time, while
  // controllers, states and motion use the time passed to update. Without a world both are the
  // same.
  if (mpRenderController) mpRenderController->update(getWorld() ? getWorld()->getFrameTime() : mFrameTime);
}

// Copies the position held by the box into the model before prePostStates asks the model for a new
// box. The depth is that of the previous frame's layer switch, which advances only later, in
// updateLogic.
void XEntity::postStates() {
  const Vec3 position = getPosition();
  mModel.mPosition = Vec3(position.x, position.y, mLayerSwitcher.getCurrent());
  mModel.update(getWorld() ? getWorld()->getFrameTime() : mFrameTime);
}

void XEntity::prePostStates() {
  // Has to be saved before the box is replaced below; it holds where the entity stood at the end
  // of the last frame.
  mPreviousBox = mCurrentBox;
  const Vec3 anchor = getPosition();
  // The old box expressed around the entity's position: edges 90 and 130 with an anchor of 10
  // become -10 and 30. The model gets it before it is asked for the new box.
  anim2d::AnimBox reference = mCurrentBox;
  reference.mMinX -= anchor.x;
  reference.mMaxX -= anchor.x;
  reference.mMinY -= anchor.y;
  reference.mMaxY -= anchor.y;
  mModel.mReferenceBox = reference;
  mModel.getCurrentCollisionBox(mCurrentBox);
  // Cleared only after the box has been read, so alignment requested earlier lasts for this one
  // reading. The status flags likewise start from zero before states, logic and collision run.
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

// Runs after states and motion have moved the entity. Opposite edges get the same correction, so
// the size stays and the position moves along: a correction of 5 turns 90 to 130 into 95 to 135.
void XEntity::postCollision() {
  XCollisionData data;
  detectCollision(normalisedBox(), &data);
  mCurrentBox.mMinX += data.mCorrectionX;
  mCurrentBox.mMaxX += data.mCorrectionX;
  mCurrentBox.mMinY += data.mCorrectionY;
  mCurrentBox.mMaxY += data.mCorrectionY;
}

// The plain entity meets nothing: it leaves the collision data as constructed. Derived classes
// report their push-out through the two correction fields.
int XEntity::detectCollision(const tMath::tAABB<float, 2>&, XCollisionData*) { return 0; }

void XEntity::refreshScreenID() {
  // Most frames stay within one cell and end here. When the cell changes, an entity manager is
  // told by object ID; only without one is the new cell stored directly.
  if (projectedCell() == mScreenCell) return;
  XBaseGameWorld* world = getWorld();
  if (world && world->getEntityManager())
    world->getEntityManager()->refresh(getObjID());
  else
    mScreenCell = projectedCell();
}

// Records the cell as well as reporting it, so the comparison in refreshScreenID starts from the
// cell last handed out.
void XEntity::getLocatedScreen(std::vector<int>& cells) {
  mScreenCell = projectedCell();
  cells.push_back(mScreenCell);
}

// Drawing.

void XEntity::render() {
  mModel.changeDirection(mDirection);
  const Vec3 position = getPosition();
  // Synchronised again because collision may have moved the box since postStates, and the layer
  // switch may have advanced; otherwise the sprite would be drawn where it stood before the
  // correction.
  mModel.mPosition = Vec3(position.x, position.y, mLayerSwitcher.getCurrent());
  const anim2d::AnimationController* controller = mModel.getController();
  const unsigned action = controller ? controller->mTrack.mAction : anim2d::kNoAction;
  // Besides the render mode, the overlay needs a usable animation: an index of -1 falls back to
  // the plain path, where the effect covers the shadow and the whole sprite.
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
  // While the entity is hidden or invalid, depth and rectangle keep their last values, so they
  // mean something only together with the visible flag.
  mRenderVisible = isValid() && !mHidden ? 1 : 0;
  if (mRenderVisible) {
    const bool zSort = getWorld() && getWorld()->getZSortFlag();
    // With z-sorting the depth follows the layer switch; without it the depth of placement stays.
    // Placed at 10 with an offset of 2 and now at depth 30, the entity sorts at 32 or at 12.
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
  // The list holds 200 entries; an entity that finds it full is left out without notice.
  // getUpdateAble does the same.
  if (!list.full()) list.push_back(this);
}

XUpdaterParams XEntity::getUpdaterParams() {
  XUpdaterParams params;
  params.mActive = isValid() ? 1 : 0;
  const Vec2 centre = getBoxCentre();
  const Vec2 offset = viewOffset();
  const float z = mModel.mPosition.z;
  // Brings the relative area back into the world around the box centre, with the same depth shift
  // that the screen cell uses.
  params.mBox = shifted(mUpdateRect, Vec2(centre.x + z * offset.x, centre.y + z * offset.y));
  return params;
}

void XEntity::getUpdateAble(XSimpleArray<IUpdateAble*, 200>& list) {
  if (!list.full()) list.push_back(this);
}

// The collision box as it appears on screen: ordered first, then moved by the depth shift. The
// stored box stays unprojected.
tMath::tAABB<float, 2> XEntity::getProjectAABB() const {
  const Vec2 offset = viewOffset();
  const float z = mModel.mPosition.z;
  return shifted(normalisedBox(), Vec2(z * offset.x, z * offset.y));
}

// The camera and moves.

void XEntity::bindByCamera(XCamera& camera, int settleSteps) {
  // The camera is put on the entity and released, then run ahead so that it has settled before the
  // next frame. Fifty steps of 0.033 cover about 1.65 seconds of camera time, forty about 1.32.
  camera.placeAt(getBoxCentre());
  camera.unLock();
  for (int i = 0; i < settleSteps; ++i) camera.update(0.033f);
}

void XEntity::setCameraForcus(XCamera& camera) { camera.setFocus(getBoxCentre()); }

// Unlike the frame, this goes from the model to the box: the position is set, applied with a zero
// step and the box read back. The previous box is set equal so the jump does not count as
// movement, and the layer and screen cell follow the new depth.
void XEntity::forceSetPosition(const tMath::tVector<float, 3>& position) {
  mModel.mPosition = position;
  mModel.update(0.0f);
  mModel.getCurrentCollisionBox(mCurrentBox);
  mPreviousBox = mCurrentBox;
  mLayerSwitcher.initialize(position.z);
  mLayerIndex = static_cast<int>(legalLayerIndex(position.z));
  refreshScreenID();
}

// Refused with 0 while the entity state is timed, so such a state keeps its facing. The sprite
// itself turns at the next render.
int XEntity::changeDirection(eDirection direction) {
  if (mpEntityState && mpEntityState->isTimed()) return 0;
  mDirection = direction;
  return 1;
}

// The other entity decides, so its own override applies. It is asked about the caller's layer, or
// about this entity's current one when none is given.
bool XEntity::isEntityCollisionNeedDetect(const XEntity* other, unsigned* layer) const {
  if (!other) return false;
  return other->isEntityCollisionNeedDetect(layer ? *layer : static_cast<unsigned>(mLayerIndex));
}

bool XEntity::isEntityCollisionNeedDetect(unsigned layer) const { return layer == static_cast<unsigned>(mLayerIndex); }

bool XEntity::isTerrainCollisionNeedDetect(unsigned layer) const { return layer == static_cast<unsigned>(mLayerIndex); }

bool XEntity::setRenderMode(int mode, int milliseconds) {
  if (!mpRenderController) return false;
  // Callers give milliseconds, the render controller takes seconds: 1500 becomes 1.5.
  mpRenderController->setRenderMode(mode, 0, static_cast<float>(milliseconds) * 0.001f);
  return true;
}

// States.

int XEntity::getStateTransitionInfo(unsigned, unsigned) { return 0; }

// States not listed leave the running animation alone, as does state 10 with a parameter outside 1
// to 6.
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
  // A turn inside a motion writes the direction directly, so the timed-state refusal of
  // changeDirection does not apply. Facings other than left and right stay as they are.
  if (event != ChangeDirection) return;
  if (mDirection == eDIR_Left)
    mDirection = eDIR_Right;
  else if (mDirection == eDIR_Right)
    mDirection = eDIR_Left;
}

void XEntity::HandleMotionAnimation(int animation) {
  // A negative number hides the entity; a later valid one does not show it again here.
  if (animation < 0) {
    mHidden = 1;
    return;
  }
  // Starting the same animation again would throw it back to its beginning whenever the motion
  // repeats the request.
  if (static_cast<int>(mModel.getCurrentAnimationID()) == animation) return;
  mModel.startAnimation(static_cast<unsigned>(animation), 0, 0);
}

// Messages.

bool XEntity::dealMessage(const XGameMsg& msg) {
  XBaseGameWorld* world = getWorld();
  switch (msg.mType) {
    case XGM_Notify_LevelEnter:
    case XGM_Notify_PlayerIDChanged:
      // Of all entities that get this message, only the current player takes the camera. A
      // controller it already has is kept, so a derived class can install its own beforehand.
      if (world && isObjectIDEqual(world->getPlayerID(), getObjID())) {
        bindByCamera(*world->getCameraPtr(), 50);
        if (!mpController) mpController = new PlayerController(this, this);
      }
      break;
    case XGM_Notify_Active: {
      const anim2d::AnimationController* controller = mModel.getController();
      // On deactivation only a looping sound is cut, since it would never end by itself; a
      // one-shot may play out.
      if (msg.read<uint8_t>(0) == 0 && controller) {
        const WembSound::WembSoundFXInstance* instance = WembSound::sndFindInstInfo(controller->mSoundInstance);
        if (instance && instance->loop) WembSound::sndStopSound(controller->mSoundInstance);
      }
      break;
    }
    case XGM_Transmission: {
      if (!world) break;
      // The payload names the target by its entity ID. If it resolves to no living entity, neither
      // this one nor the camera moves.
      XEntity* target = world->getObjectIDFromEntityID(payloadWord(msg, 0)).getTypedObj2<XEntity>();
      if (!target) break;
      forceSetPosition(target->getPosition());
      bindByCamera(*world->getCameraPtr(), 40);
      break;
    }
    case XGM_SetPosition: {
      const float x = static_cast<float>(payloadWord(msg, 0));
      const float y = static_cast<float>(payloadWord(msg, 1));
      // The message carries no depth, so the entity lands at depth 0 and on the layer belonging to
      // it.
      forceSetPosition(Vec3(x, y, 0.0f));
      if (world) world->getCameraPtr()->jumpTo(Vec2(x, y));
      break;
    }
    case XGM_ChangeAnimation:
      mModel.startAnimation(static_cast<unsigned>(payloadWord(msg, 0)), 0, 0);
      break;
    case XGM_RunActionScript: {
      const int value = payloadWord(msg, 0);
      // One number packs three fields as script, two digits of first group and two digits of
      // count: 312 means script 0, first group 3, 12 groups. Only script 0, the common one, is run
      // here.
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
      // Only one sound can hang on the model's instance slot, so one still playing is stopped
      // before its handle is overwritten.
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
  // Only the two idle moves are handled here; for any other code the output stays as it came, and
  // the result is false either way.
  if (command.mCode == eSCMove_UnDefine || command.mCode == eSCMove_Idle) out.mCode = kCommandIdle;
  return false;
}

bool XEntity::SCActionCmd_translating(const ScriptCtrData& command, XCtrCmd& out) {
  switch (command.mCode) {
    case eSCAction_NoAction:
      return true;
    case eSCAction_Jump:
      out.mCode = kCommandJump;
      // The stream holds two floats and an int, four bytes each, hence the offsets 0, 4 and 8.
      // They must be written in the order in which the jump command reads them.
      out.mParams << paramFloat(command, 0) << paramFloat(command, 4) << paramInt(command, 8);
      return mpEntityState && mpEntityState->getCurrentState() == kJumpState;
    case eSCAction_Stop:
      out.mCode = kCommandIdle;
      out.mParams << paramFloat(command, 0);
      return true;
    case eSCAction_ChangeDir: {
      const int direction = paramInt(command, 0);
      // While a timed state refuses the turn the result is false. Directions other than left and
      // right are skipped and give true.
      if (direction == eDIR_Left || direction == eDIR_Right) return changeDirection(static_cast<eDirection>(direction));
      return true;
    }
    case eSCAction_Wait:
      out.mCode = kCommandWaitInteraction;
      return false;
    case eSCAction_Blink:
      // The third value is the depth, so a blink can also change the layer. The blink effect then
      // lasts 1.1 seconds.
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
  // Commands are built as beginPushCommand, any number of pushCommand, then endPushCommand. Only
  // this first step attaches the entity's own container, which matters after a common script has
  // put another one in its place.
  ScriptController* controller = getScriptController();
  if (!mpCommandContainer || !controller) return false;
  controller->mScriptManager.setSCDataContainer(mpCommandContainer);
  mpCommandContainer->mGroups.clear();
  return true;
}

bool XEntity::pushCommand(const SCmdGroup& group) {
  if (!mpCommandContainer) return false;
  mpCommandContainer->mGroups.push_back(group);
  // The caller's streams may stand at their end after writing; without the rewind the stored
  // group's parameters would be read from there.
  mpCommandContainer->mGroups.back().mMove.mParams.setCurPos(0);
  mpCommandContainer->mGroups.back().mAction.mParams.setCurPos(0);
  return true;
}

bool XEntity::endPushCommand() {
  ScriptController* controller = getScriptController();
  if (!mpCommandContainer || !controller) return false;
  // Starts at group 0 with the largest int as count, which takes in every group pushed.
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
  // Without restart the group replaces the container's contents, but the stack is not reloaded and
  // the executing flag keeps its value.
  if (restart) {
    controller->mScriptManager.reloadSCmdGroupStack(0, 0x7FFFFFFF);
    controller->mScriptManager.mExecuting = 1;
  }
  return true;
}

bool XEntity::clearCommand() {
  // The entity's own groups go even when there is no script controller; the false result then only
  // says that there was no stack to clear.
  if (mpCommandContainer) mpCommandContainer->mGroups.clear();
  ScriptController* controller = getScriptController();
  if (!controller) return false;
  return controller->mScriptManager.clearSCmdStack();
}

bool XEntity::stopCommand() {
  ScriptController* controller = getScriptController();
  if (!controller || !controller->mScriptManager.mExecuting) return false;
  // Only halts execution: groups and stack stay in place, unlike with clearCommand. A second call
  // returns false.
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
  // Points the script manager at the shared container instead of the entity's own, so groups
  // pushed earlier are kept but no longer the source of the run.
  controller->mScriptManager.setSCDataContainer(common);
  controller->mScriptManager.reloadSCmdGroupStack(firstGroup, groupCount);
  controller->mScriptManager.mExecuting = 1;
  return true;
}

// Sounds.

int XEntity::HandleSFXCallback(int& soundInstance, int sound, const anim2d::AnimationTrack& track) {
  // A stop key ends the sound and is the only case that returns 1.
  if (sound == kStopSoundKey) {
    WembSound::sndStopSound(soundInstance);
    return 1;
  }
  // A key from another animation cuts the running sound, while a repeat from the same one lets it
  // finish. If animation 3 fires twice during one sound, the second key is ignored; a key of
  // animation 5 then stops that sound and starts its own.
  if (track.mAction != sLastKeySoundAnimation)
    WembSound::sndStopSound(soundInstance);
  else if (!WembSound::sndIsCurrentSoundFinished(soundInstance))
    return 0;
  soundInstance = WembSound::sndPlay(sound, WembSound::eSoundType_Normal, nullptr, 0, 0, 0, 0, 0, -1, nullptr);
  // Remembered so that the destructor can stop it.
  mBoundSound = soundInstance;
  sLastKeySoundAnimation = track.mAction;
  return 0;
}

// Refuses looping effects, which playBindSFX2 allows; apart from that the two behave alike.
bool XEntity::playBindSFX(const char* name, int a, int b, int force) { return playBound(name, a, b, force, false); }

bool XEntity::playBindSFX2(const char* name, int a, int b, int force) { return playBound(name, a, b, force, true); }

bool XEntity::playBound(const char* name, int a, int b, int force, bool allowLooping) {
  anim2d::AnimationController* controller = mModel.getController();
  if (!name || !controller) return false;
  const bool playing = !WembSound::sndIsCurrentSoundFinished(controller->mSoundInstance);
  // Without force a sound still playing wins, and false tells the caller that the new one was not
  // started.
  if (playing && !force) return false;
  bool stopped = false;
  if (playing) {
    WembSound::sndStopSound(controller->mSoundInstance);
    stopped = true;
  }
  // The two calls share a name but differ: the first turns the name into an ID, the second the ID
  // into the effect record. A negative ID skips the lookup, and the null effect then fails the
  // test below.
  const WembSound::SoundFXID fx = WembSound::sndGetSFXID(name);
  const WembSound::WembSoundFX* effect = fx >= 0 ? WembSound::sndGetSFXID(fx) : nullptr;
  bool played = false;
  if (effect &&
      (effect->soundType == WembSound::eSoundType_Normal || effect->soundType == WembSound::eSoundType_Speech) &&
      (allowLooping || !effect->isLoop())) {
    WembSound::SFXInstID instance;
    // An effect with either distance set is played without a place. Any other gets the box centre,
    // with the flag before it set only when both a and b are non-zero.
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
  // After a forced stop with nothing new started, the slot would still name the stopped sound; -1
  // empties it and makes the result false.
  if (!played && stopped) controller->mSoundInstance = -1;
  return controller->mSoundInstance != -1;
}

void XEntity::stopBindSFX() {
  if (const anim2d::AnimationController* controller = mModel.getController())
    WembSound::sndStopSound(controller->mSoundInstance);
}
