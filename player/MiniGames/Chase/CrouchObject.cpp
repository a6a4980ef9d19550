/*
 * Answers a touch by stepping back, pausing its track and starting action 9, without knocking the
 * character down here. dealMessage sets the pause flags and mPauseTimer together, and
 * BlockObject's logic later ends the hold. initialize registers the object as its model's playback
 * handler, which is what brings the end of action 9 to HandleAnimationCallback.
 */
#include "MiniGames/Chase/CrouchObject.h"

#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "GE2D/MotionInstance.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo
    TypeInfoSupport<CrouchObject, BlockObject, Tag_Concrete_Class, DefaultObjectCreater<CrouchObject>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;

}  // namespace

void CrouchObject::InitializeHook() {
  bindObjectClass<CrouchObject, XEntity>(ScriptManager::instance().getBaseState(), "CrouchObject", "getCrouchObject");
}

int CrouchObject::initialize(const XInitialParams* params) {
  XEntity::initialize(params);
  mModel.setAnimationPlaybackEventHandler(this);
  return 1;
}

void CrouchObject::getLocatedScreen(std::vector<int>& cells) {
  ChaseContact::gridCells(ChaseContact::around(getBoxCentre(), mUpdateRect), getDepth(), viewOffset(), cells);
  mScreenCell = projectedCell();
}

// The hold ends through BlockObject::updateLogic, whose search for nearby
// characters goes through the player filter, which passes nobody: the track
// moves on after two seconds whoever stands by it.
bool CrouchObject::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_CollisionDetected) return BlockObject::dealMessage(msg);
  Vec2 backOff;
  const XEntity* character = ChaseContact::collider(msg, backOff, true);
  if (!character) return true;
  keepSide(character->getBoxCentre().x > getBoxCentre().x);
  moveBox(-backOff.x, -backOff.y);
  // A zero back-off starts no hold, and a track already paused keeps its mPauseTimer, so repeated
  // touches do not lengthen the two seconds.
  if (mpMotion && (backOff.x != 0 || backOff.y != 0) && isMotionPlaying() && !isMotionPaused()) {
    setMotionFlags(1, 1);
    mPauseTimer = kHitPause;
  }
  mModel.startAnimation(kHitAction, 0, 0);
  return true;
}

int CrouchObject::HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event, const anim2d::AnimationTrack& track) {
  // The action is compared too, so the end of another animation does not set the object valid.
  if (event == anim2d::eAnimationEnded && track.mAction == kHitAction) setValid(true);
  return 0;
}
