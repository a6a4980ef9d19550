/*
 * Runs an obstacle that may move along a track and stops when a character hits it. A collision
 * message moves it back and pauses the track; the frame logic then counts the pause down, renews
 * it while a character on the same layer is near, and finally lets the track go on. The track's
 * playing and paused flags, together with the pause timer, hold this state between frames. A start
 * message restarts or resumes a track that waits for one.
 */
#include "GE2D/GameObjects/BlockObject.h"

#include "Base/ScreenSize.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/IEntityManager.h"
#include "GE2D/BaseObject/XObjectFilterFunction.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/MotionInstance.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo
    TypeInfoSupport<BlockObject, XEntity, Tag_Concrete_Class, DefaultObjectCreater<BlockObject>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

// How close a character must stand to renew the stop.
const float kTouchMargin = 10.0f;

bool closedOverlap(const Box& a, const Box& b) {
  return a.max.x >= b.min.x && a.min.x <= b.max.x && a.max.y >= b.min.y && a.min.y <= b.max.y;
}

}  // namespace

void BlockObject::InitializeHook() {
  bindObjectClass<BlockObject, XEntity>(ScriptManager::instance().getBaseState(), "BlockObject", "getBlockObject");
}

int BlockObject::initialize(const XInitialParams* params) {
  const int made = XEntity::initialize(params);
  mBlockKind = kBlockKind;
  // The cast holds for entity parameters alone; with others, or with null, mParameter keeps its
  // value.
  if (params && params->mKind == XInitialParams::eEntity)
    mParameter = static_cast<const XEntityInitParams*>(params)->param1;
  return made;
}

void BlockObject::getLocatedScreen(std::vector<int>& cells) {
  const Vec2 centre = getBoxCentre();
  const Vec2 offset = viewOffset();
  const float z = getDepth();
  // A level's rectangle may be of any size: past the number of cells, or
  // where a screen step no longer moves a huge coordinate, sampling stops.
  unsigned samples = 0;
  // The update rectangle is sampled one screen apart: 2.5 screens of width give columns at 0, 1
  // and 2 screen widths from its left edge. Each point is shifted by the depth offset before its
  // cell is looked up, and a cell may be added more than once.
  for (float x = centre.x + mUpdateRect.min.x;
       x <= centre.x + mUpdateRect.max.x && samples < IEntityManager::kCellCount; x += GScreenWidth) {
    // Columns count as well as points, so the outer loop ends even when the inner one adds
    // nothing.
    ++samples;
    for (float y = centre.y + mUpdateRect.min.y;
         y <= centre.y + mUpdateRect.max.y && samples < IEntityManager::kCellCount; y += GScreenHeight) {
      ++samples;
      cells.push_back(IEntityManager::getScreenCell(Vec2(x + z * offset.x, y + z * offset.y)));
    }
  }
  mScreenCell = projectedCell();
}

// Needs a motion: callers test mpMotion first, as they must for isMotionPaused and setMotionFlags.
bool BlockObject::isMotionPlaying() const {
  float time;
  int playing, paused;
  mpMotion->getStatus(time, playing, paused);
  return playing != 0;
}

bool BlockObject::isMotionPaused() const {
  float time;
  int playing, paused;
  mpMotion->getStatus(time, playing, paused);
  return paused != 0;
}

void BlockObject::setMotionFlags(int playing, int paused) {
  float time;
  int wasPlaying, wasPaused;
  mpMotion->getStatus(time, wasPlaying, wasPaused);
  mpMotion->setStatus(time, playing, paused);
}

// A track paused at 1.5 goes on from 1.5; one that is not paused starts again from 0.
void BlockObject::restartMotion() {
  if (!mpMotion || !mpMotion->getCurve()) return;
  float time;
  int playing, paused;
  mpMotion->getStatus(time, playing, paused);
  if (paused)
    paused = 0;
  else
    time = 0;
  mpMotion->setStatus(time, 1, paused);
}

void BlockObject::keepPlayerSide(bool right) { keepSide(right); }

void BlockObject::keepSide(bool right) {
  mModel.mAlignFlags |= right ? anim2d::kAlignKeepRight : anim2d::kAlignKeepLeft;
}

bool BlockObject::dealMessage(const XGameMsg& msg) {
  switch (msg.mType) {
    case XGM_CollisionDetected: {
      const Vec2 backOff(msg.read<float>(0), msg.read<float>(4));
      const XEntity* character = msg.read<XObjectID>(8).getTypedObj2<XEntity>();
      // A hit whose character is gone has no side to keep.
      if (!character) return true;
      // The side is taken before moveBox shifts this box, while both still stand as they touched.
      keepSide(character->getBoxCentre().x > getBoxCentre().x);
      // Back to where it stood when the character touched it.
      moveBox(-backOff.x, -backOff.y);
      if (!mpMotion || (backOff.x == 0 && backOff.y == 0)) return true;
      // A second hit during the stop keeps the first one's timer.
      if (isMotionPlaying() && !isMotionPaused()) {
        mPauseTimer = kHitPause;
        // Playing and paused together make followMotion stand still but let updateLogic count the
        // timer down.
        setMotionFlags(1, 1);
      }
      return true;
    }
    case XGM_StartMotion:
      // Only a track of kind 1 waits for this message; kind 0 loops by itself in followMotion.
      if (!mpMotion || *mpMotion->getMotionInfo() != 1) return false;
      restartMotion();
      mPauseTimer = -1;
      return true;
    default:
      return XEntity::dealMessage(msg);
  }
}

// Returns true when the track moved the obstacle in this frame, which tells updateLogic that there
// is no pause to handle.
bool BlockObject::followMotion() {
  if (!isMotionPlaying() || isMotionPaused()) return false;
  const Vec2 base = mpMotion->getOrigin();
  mpMotion->update(mFrameTime);
  Vec2 offset;
  if (!mpMotion->getPosValue(offset)) {
    // A looping track starts again, a waiting one stops at its end.
    if (*mpMotion->getMotionInfo() == 0)
      restartMotion();
    else
      setMotionFlags(0, 0);
  }
  mModel.mPosition.x = base.x + offset.x;
  mModel.mPosition.y = base.y + offset.y;
  // The position was set directly, so the collision box has to be taken from the model again.
  mModel.getCurrentCollisionBox(mCurrentBox);
  if (mpEntityState) mpEntityState->setState(1, 0, 0, 0, 0, 0);
  return true;
}

void BlockObject::updateLogic() {
  // The order matters: the null test guards followMotion, and followMotion must run each frame
  // because it advances the track. A negative timer means that no pause is being counted.
  if (!mpMotion || followMotion() || !isMotionPaused() || mPauseTimer < 0) return;
  mPauseTimer -= mFrameTime;
  if (mpEntityState) mpEntityState->setState(0, 0, 0, 0, 0, 0);
  XBaseGameWorld* world = getWorld();
  // With 0.1 left and frames of 0.04 the timer goes 0.06, 0.02, -0.02: two frames return here and
  // the third looks for characters.
  if (mPauseTimer >= 0) {
    // Without a player there is no side to keep.
    const XEntity* player = world ? world->getPlayerID().getTypedObj2<XEntity>() : nullptr;
    if (player) keepPlayerSide(player->getPosition().x > getPosition().x);
    return;
  }
  // The stop is renewed while a character still touches the obstacle.
  IEntityManager* index = world ? world->getEntityManager() : nullptr;
  const int cell = projectedCell();
  if (index && cell >= 0) {
    XSimpleArray<XObjectID, 200> ids;
    index->getSpecialKindOfObject(VisitKey{static_cast<unsigned>(cell), true}, gDefaultPlayerFilterFunction,
                                  &XCharacter::mTypeInfo, ids);
    const Box own = normalisedBox();
    const Box reach(own.min.x - kTouchMargin, own.min.y - kTouchMargin, own.max.x + kTouchMargin,
                    own.max.y + kTouchMargin);
    for (unsigned i = 0; i < ids.size(); ++i) {
      const XCharacter* character = ids[i].getTypedObj2<XCharacter>();
      // An id whose object is gone or is no XCharacter gives null; characters on other layers do
      // not hold the obstacle.
      if (!character || character->getLayerIndex() != mLayerIndex) continue;
      const anim2d::AnimBox box = character->getAABB();
      if (closedOverlap(Box(box.mMinX, box.mMinY, box.mMaxX, box.mMaxY), reach)) {
        mPauseTimer = kHitPause;
        return;
      }
    }
  }
  // Clears the pause and keeps the track's time, so the next update moves on from where it
  // stopped.
  if (isMotionPlaying()) setMotionFlags(1, 0);
}
