/*
 * An obstacle whose hits travel as messages. Each frame the entity is updated first, then its box
 * is tested against others; a collision message pushes the receiver back, halts its track and
 * starts a hit action. The end of the left action, reported through the animation callback, takes
 * it out of the world.
 */
#include "MiniGames/DerUvad/DerUvadBlockObject.h"

#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/MotionInstance.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo TypeInfoSupport<DerUvadBlockObject, BlockObject, Tag_Concrete_Class,
                                  DefaultObjectCreater<DerUvadBlockObject>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;

const unsigned kOtherLeftFlag = 1;
const unsigned kOtherRightFlag = 4;
const float kFlightStep = 40.0f;
// The push (two floats) and the other party's handle.
const int kCollisionPayload = 2 * static_cast<int>(sizeof(float)) + static_cast<int>(sizeof(XObjectID));

}  // namespace

void DerUvadBlockObject::InitializeHook() {
  bindObjectClass<DerUvadBlockObject, XEntity>(ScriptManager::instance().getBaseState(), "DerUvadBlockObject",
                                               "getDerUvadBlockObject");
}

int DerUvadBlockObject::initialize(const XInitialParams* params) {
  XEntity::initialize(params);
  // Without this registration HandleAnimationCallback() would not hear the hit action end, and a
  // struck obstacle would stay.
  mModel.setAnimationPlaybackEventHandler(this);
  return 1;
}

void DerUvadBlockObject::update(float dt) {
  // Runs before the pass so that contacts are tested at this frame's position.
  XEntity::update(dt);
  collisionPass();
}

void DerUvadBlockObject::collisionPass() {
  XCollisionData contact;
  detectBlockCollision(normalisedBox(), &contact);
}

bool DerUvadBlockObject::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_CollisionDetected) return BlockObject::dealMessage(msg);
  // A message without its push and handle is taken and does nothing.
  if (msg.mData.getCurPos() < kCollisionPayload) return true;
  // The payload is push x at byte 0, push y at 4 and the handle at 8, matching kCollisionPayload.
  const Vec2 push(msg.read<float>(0), msg.read<float>(4));
  const XEntity* other = msg.read<XObjectID>(8).getTypedObj2<XEntity>();
  // If the handle no longer leads to an entity, the message is consumed without a push or an
  // action.
  if (!other) return true;
  moveBox(-push.x, -push.y);
  if (mpMotion) {
    // Stopped for good: only a start message moves a waiting track again.
    mPauseTimer = kStopTime;
    setMotionFlags(0, 0);
  }
  // The side is judged after the push has moved this box; equal centres count as left.
  if (other->getBoxCentre().x > getBoxCentre().x) {
    mStatusFlags |= kOtherRightFlag;
    mModel.startAnimation(kRightHitAction, 0, 0);
  } else {
    mStatusFlags |= kOtherLeftFlag;
    mModel.startAnimation(kLeftHitAction, 0, 0);
  }
  return true;
}

// Sets the same bits as dealMessage() and clears neither, so an obstacle marked on both sides
// holds 1 | 4 = 5.
void DerUvadBlockObject::keepPlayerSide(bool right) { mStatusFlags |= right ? kOtherRightFlag : kOtherLeftFlag; }

int DerUvadBlockObject::HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event,
                                                const anim2d::AnimationTrack& track) {
  // The end of the right action is ignored, so an obstacle hit from the right stays in the world.
  if (event == anim2d::eAnimationEnded && track.mAction == kLeftHitAction) setValid(false);
  return 0;
}

void DerUvadBlockObject::getLocatedScreen(std::vector<int>& cells) {
  ChaseContact::gridCells(ChaseContact::around(getBoxCentre(), mUpdateRect), getDepth(), viewOffset(), cells);
  mScreenCell = projectedCell();
}

void DerUvadBlockObject::startToFly() {
  mModel.startAnimation(kLeftHitAction, 0, 0);
  moveBox(kFlightStep, 0);
}
