/*
 * Turns a collision into the obstacle's break and removal. dealMessage gets the runner through
 * ChaseContact::collider, which also fails its dodge, then shifts the box, stops the track and
 * starts the break action. startToFly starts the same action without a collision. Both ways end in
 * HandleAnimationCallback, which invalidates the object once that action has ended.
 */
#include "MiniGames/Chase/BreakAbleObject.h"

#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "GE2D/MotionInstance.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo TypeInfoSupport<BreakAbleObject, BlockObject, Tag_Concrete_Class,
                                  DefaultObjectCreater<BreakAbleObject>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;

}  // namespace

void BreakAbleObject::InitializeHook() {
  bindObjectClass<BreakAbleObject, XEntity>(ScriptManager::instance().getBaseState(), "BreakAbleObject",
                                            "getBreakAbleObject");
}

int BreakAbleObject::initialize(const XInitialParams* params) {
  XEntity::initialize(params);
  // Without this registration the end of the break action would never reach
  // HandleAnimationCallback, and a broken obstacle would stay valid.
  mModel.setAnimationPlaybackEventHandler(this);
  return 1;
}

void BreakAbleObject::getLocatedScreen(std::vector<int>& cells) {
  ChaseContact::gridCells(ChaseContact::around(getBoxCentre(), mUpdateRect), getDepth(), viewOffset(), cells);
  mScreenCell = projectedCell();
}

bool BreakAbleObject::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_CollisionDetected) return BlockObject::dealMessage(msg);
  Vec2 backOff;
  const XEntity* character = ChaseContact::collider(msg, backOff, true);
  // The character is already gone: the message counts as handled, but nothing breaks.
  if (!character) return true;
  keepSide(character->getBoxCentre().x > getBoxCentre().x);
  // The obstacle moves against the push in the message: a push of (3, 0) shifts its box by (-3,
  // 0).
  moveBox(-backOff.x, -backOff.y);
  // Stopped for good: a looping track too is never started again.
  if (mpMotion) setMotionFlags(0, 0);
  mModel.startAnimation(kBreakAction, 0, 0);
  return true;
}

void BreakAbleObject::startToFly() {
  mModel.startAnimation(kBreakAction, 0, 0);
  moveBox(kFlyShift, 0);
}

int BreakAbleObject::HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event,
                                             const anim2d::AnimationTrack& track) {
  if (event == anim2d::eAnimationEnded && track.mAction == kBreakAction) setValid(false);
  return 0;
}
