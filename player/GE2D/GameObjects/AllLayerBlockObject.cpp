/*
 * Handles an obstacle that reacts to a hit by backing off, stopping its track and playing an
 * animation chosen by the side of the hit. The collision message drives all of this and also
 * forces the character into its hit state. The break animation reports its end through the
 * playback callback, which takes the obstacle out of the world. Separately, the frame logic
 * follows the track and, after a pause, holds it while the player is within reach.
 */
#include "GE2D/GameObjects/AllLayerBlockObject.h"

#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/MotionInstance.h"
#include "GE2D/XBaseGameWorld.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo TypeInfoSupport<AllLayerBlockObject, BlockObject, Tag_Concrete_Class,
                                  DefaultObjectCreater<AllLayerBlockObject>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

// A track stopped by a hit; only XGM_StartMotion moves it again.
const float kStopTime = 4.0f;
const float kTouchMargin = 3.0f;
const unsigned kHeldFlags = 0x3A;
const unsigned kRightHitAction = 2;
const unsigned kIdleAction = 0;
const unsigned kFollowUpState = 2;

}  // namespace

void AllLayerBlockObject::InitializeHook() {
  bindObjectClass<AllLayerBlockObject, BlockObject>(ScriptManager::instance().getBaseState(), "AllLayerBlockObject",
                                                    "getAllLayerBlockObject");
}

int AllLayerBlockObject::initialize(const XInitialParams* params) {
  const int made = BlockObject::initialize(params);
  mBlockKind = kBlockKind;
  // Without this registration the end of the break would not reach HandleAnimationCallback, and
  // the obstacle would stay in the world.
  mModel.setAnimationPlaybackEventHandler(this);
  return made;
}

bool AllLayerBlockObject::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_CollisionDetected) return BlockObject::dealMessage(msg);
  const Vec2 backOff(msg.read<float>(0), msg.read<float>(4));
  XEntity* character = msg.read<XObjectID>(8).getTypedObj2<XEntity>();
  if (!character) return true;
  moveBox(-backOff.x, -backOff.y);
  if (mpMotion && isMotionPlaying() && !isMotionPaused()) {
    mPauseTimer = kStopTime;
    // Neither playing nor paused: updateLogic then returns before it counts the timer down, unlike
    // the 1, 1 of BlockObject, which resumes after its pause.
    setMotionFlags(0, 0);
  }
  // With the obstacle's centre at 100, a character at 120 starts action 2; one at 100 or less
  // starts the break.
  if (character->getBoxCentre().x > getBoxCentre().x) {
    keepSide(true);
    mModel.startAnimation(kRightHitAction, 0, 0);
  } else {
    keepSide(false);
    mModel.startAnimation(kBreakAction, 0, 0);
  }
  // Invincibility spares the character only the hit state; the obstacle has already reacted. An
  // entity that is not an XCharacter has no such test and is hit.
  const XCharacter* typed = msg.read<XObjectID>(8).getTypedObj2<XCharacter>();
  if ((typed && typed->isInvincible()) || !character->getEntityState()) return true;
  const unsigned param = static_cast<unsigned>(mParameter);
  character->getEntityState()->setStateForce(kHitState, param, character->getStateTime(kHitState, param),
                                             kFollowUpState, 0, 0);
  return true;
}

void AllLayerBlockObject::onStateEnter(unsigned state, unsigned) {
  if (state == 0)
    mModel.startAnimation(kBreakAction, 0, 0);
  else if (state == 1)
    mModel.startAnimation(kIdleAction, 0, 0);
}

void AllLayerBlockObject::updateLogic() {
  if (!mpMotion || followMotion() || !isMotionPaused() || mPauseTimer < 0) return;
  mPauseTimer -= mFrameTime;
  XBaseGameWorld* world = getWorld();
  const XEntity* player = world ? world->getPlayerID().getTypedObj2<XEntity>() : nullptr;
  if (mpEntityState) mpEntityState->setState(0, 0, 0, 0, 0, 0);
  if (mPauseTimer >= 0) {
    mModel.mAlignFlags |= kHeldFlags;
    return;
  }
  // Without a player nothing holds it.
  if (player) {
    const Vec2 offset = viewOffset();
    // The box is shifted to the player's depth before the test. With depths 5 and 3 and an offset
    // of 10 per unit, dz * offset.x is 20, so a box from 100 to 150 reaches from 117 to 173.
    const float dz = getDepth() - player->getDepth();
    const Box own = normalisedBox();
    const Box reach(own.min.x - kTouchMargin + dz * offset.x, own.min.y - kTouchMargin + dz * offset.y,
                    own.max.x + kTouchMargin + dz * offset.x, own.max.y + kTouchMargin + dz * offset.y);
    const anim2d::AnimBox box = player->getAABB();
    if (reach.max.x >= box.mMinX && reach.min.x <= box.mMaxX && reach.max.y >= box.mMinY && reach.min.y <= box.mMaxY) {
      // The track stays paused and the count starts over; touching edges are enough.
      mPauseTimer = kHitPause;
      return;
    }
  }
  if (isMotionPlaying()) setMotionFlags(1, 0);
}

int AllLayerBlockObject::HandleAnimationCallback(anim2d::eAnimationPlaybackEvent event,
                                                 const anim2d::AnimationTrack& track) {
  // The break has played: the obstacle leaves the world.
  if (event == anim2d::eAnimationEnded && track.mAction == kBreakAction) setValid(false);
  return 0;
}
