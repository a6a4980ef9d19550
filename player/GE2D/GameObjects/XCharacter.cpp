/*
 * Ties a character's parts together: it builds the physics machine and the player controller,
 * limits which behaviour state may follow which, and answers floor queries that the physics states
 * ask while they move the box. Collisions are gathered in one shared record, where the terrain
 * correction is added to those found before it. Script commands are translated into the move codes
 * that CPhxState_OnGround reads, until the translation reports that the goal is reached. Reserved
 * physics states switch the object and terrain checks off.
 */
#include "GE2D/GameObjects/XCharacter.h"

#include <cfloat>
#include <cmath>

#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectFilterFunction.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/Collision2D.h"
#include "GE2D/Controller/PlayerController.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/CPhxState_InAir.h"
#include "GE2D/GameObjects/CPhxState_InWater.h"
#include "GE2D/GameObjects/CPhxState_OnGround.h"
#include "GE2D/Map/TerrainInfo.h"
#include "GE2D/XBaseGameWorld.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo
    TypeInfoSupport<XCharacter, XEntity, Tag_Concrete_Class, DefaultObjectCreater<XCharacter>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;
typedef tMath::tAABB<float, 2> Box;

const unsigned kLayerChangeState = 10;

// Direction masks of a move command, and the flags of a layer change.
const int kMoveLeft = 0x1;
const int kMoveUp = 0x10;
const int kMoveRight = 0x100;
const int kMoveDown = 0x1000;
const int kMoveChangeLayer = 0x1010;
const int kLayerBack = 2;
const int kLayerFront = 8;
const int kWalkGait = 2;
// A scripted vertical move is close enough within this many units.
const float kReachY = 10.0f;

Box sortedBox(const Box& box) {
  return Box(std::fmin(box.min.x, box.max.x), std::fmin(box.min.y, box.max.y), std::fmax(box.min.x, box.max.x),
             std::fmax(box.min.y, box.max.y));
}

Box shifted(const Box& box, float dx, float dy) {
  return Box(box.min.x + dx, box.min.y + dy, box.max.x + dx, box.max.y + dy);
}

// The direction of a walk, run or sprint: the script loader writes its number
// as a float, a game may write the bits; 0 for neither.
int walkDirection(const ScriptCtrData& command) {
  // Bits come first: the float 2.0 read as an integer is 0x40000000 and matches no small direction
  // number, while the integer 2 read as a float is almost 0 and would match nothing below.
  const int word = readCommandParam<int>(command.mParams, 0);
  if (word == eDIR_Left || word == eDIR_Up || word == eDIR_Right || word == eDIR_Down) return word;
  const float number = readCommandParam<float>(command.mParams, 0);
  for (int direction : {eDIR_Left, eDIR_Up, eDIR_Right, eDIR_Down})
    if (number == static_cast<float>(direction)) return direction;
  return 0;
}

int moveCodeOf(int direction) {
  switch (direction) {
    case eDIR_Left:
      return kMoveLeft;
    case eDIR_Up:
      return kMoveUp;
    case eDIR_Right:
      return kMoveRight;
    case eDIR_Down:
      return kMoveDown;
    default:
      return 0;
  }
}

struct TransitionTable {
  bool allowed[XCharacter::kStateCount][XCharacter::kStateCount] = {};
};

// Row 0 allows each target, the other rows just those listed: 1 to 3 is allowed, 1 to 24 is not,
// and 19 leads through 20 and 21 back to 1. A state without a row, such as 12, allows nothing.
TransitionTable buildTransitions() {
  struct Row {
    unsigned from;
    std::initializer_list<unsigned> to;
  };
  static const Row kRows[] = {
      {1, {2, 3, 13, 17, 19, 28, 31}},
      {2, {1, 2, 3, 10, 11, 13, 19, 24, 27, 31}},
      {3, {1, 2, 3, 13, 19, 31}},
      {10, {2, 11, 27}},
      {11, {11}},
      {13, {13, 20, 31}},
      {17, {17, 19}},
      {19, {20}},
      {20, {21}},
      {21, {1}},
      {24, {2, 10, 11}},
      {27, {2, 10, 11}},
      {28, {1}},
      {31, {1}},
  };
  TransitionTable table;
  for (unsigned to = 0; to < XCharacter::kStateCount; ++to) table.allowed[0][to] = true;
  for (const Row& row : kRows)
    for (unsigned to : row.to) table.allowed[row.from][to] = true;
  return table;
}

}  // namespace

void XCharacter::InitializeHook() {
  bindObjectClass<XCharacter, XEntity>(ScriptManager::instance().getBaseState(), "XCharacter", "getCharacter");
}

int XCharacter::initialize(const XInitialParams* params) { return XEntity::initialize(params); }

int XCharacter::initialIndividuality() {
  // Both parts are built once, so a repeated call keeps the existing machine and controller. The
  // machine's default is the air state, which finds the ground by itself.
  if (!mpPhysicsMachine) {
    FSMMachine* machine = new FSMMachine(0);
    CPhxState_InAir* air = new CPhxState_InAir(this);
    machine->addState(air);
    machine->addState(new CPhxState_OnGround(this));
    machine->addState(new CPhxState_InWater(this));
    machine->setDefaultState(air);
    mpPhysicsMachine = machine;
  }
  if (mpController) return 1;
  PlayerController* controller = new PlayerController(this, this);
  mpCommandContainer = new ScriptCtrDataContainer;
  controller->mScriptManager.setSCDataContainer(mpCommandContainer);
  mpController = controller;
  return 1;
}

int XCharacter::getPhysicsStateID() const {
  const FSMState* state = mpPhysicsMachine ? mpPhysicsMachine->getCurrentState() : nullptr;
  return state ? state->getStateID() : -1;
}

bool XCharacter::isInReservedPhysicsState() const {
  const int id = getPhysicsStateID();
  return id >= kFirstReservedPhysicsState && id <= kLastReservedPhysicsState;
}

bool XCharacter::isEntityCollisionNeedDetect(const XEntity* other, unsigned* layer) const {
  return !isInReservedPhysicsState() && XEntity::isEntityCollisionNeedDetect(other, layer);
}

bool XCharacter::isTerrainCollisionNeedDetect(unsigned layer) const {
  return !isInReservedPhysicsState() && XEntity::isTerrainCollisionNeedDetect(layer);
}

int XCharacter::getStateTransitionInfo(unsigned from, unsigned to) {
  // Built at the first call and shared by all characters. Numbers outside the table are refused
  // before they can index it.
  static const TransitionTable table = buildTransitions();
  if (from >= kStateCount || to >= kStateCount) return 0;
  return table.allowed[from][to] ? 1 : 0;
}

int XCharacter::changeDirection(eDirection direction) {
  // A timed state locks the facing, except while the layer changes.
  if (mpEntityState && mpEntityState->isTimed() && mpEntityState->getCurrentState() != kLayerChangeState) return 0;
  mDirection = direction;
  return 1;
}

// Collision.

int XCharacter::detectCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data) {
  // Kept in separate variables, as one short-circuit expression would skip the later detectors
  // after a first hit and lose their corrections.
  const bool objects = detectEntityCollision(box, data);
  const bool camera = detectCameraCollision(box, data);
  const bool terrain = detectTerrainCollision(box, data);
  return objects || camera || terrain ? 1 : 0;
}

bool XCharacter::detectEntityCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data) {
  return !isInReservedPhysicsState() && detectBlockCollision(box, data);
}

bool XCharacter::detectTerrainCollision(const tMath::tAABB<float, 2>& box, XCollisionData* data) {
  XBaseGameWorld* world = getWorld();
  if (!data || !world || !isTerrainCollisionNeedDetect(static_cast<unsigned>(mLayerIndex))) return false;
  // Terrain is tested where the earlier corrections put the box, so its own correction comes on
  // top of them.
  const Box moved = shifted(sortedBox(box), data->mCorrectionX, data->mCorrectionY);
  Collision2DInput input;
  input.mMotionA = getOffset();
  input.mTime = mFrameTime;
  Collision2DOutput output;
  if (!world->getTerrain().detectTerrainCollision(moved, static_cast<unsigned>(mLayerIndex), &input, &output))
    return false;
  data->mCorrectionX -= output.mBackOffA.x;
  data->mCorrectionY -= output.mBackOffA.y;
  return true;
}

void XCharacter::getFloorInfo(const tMath::tAABB<float, 2>& box, unsigned layer, const tMath::tVector<float, 2>* motion,
                              TerrainInfo* previous, TerrainInfo* result) {
  const Box query = sortedBox(box);
  TerrainInfo found;
  // The largest height stands for no floor yet, so the first top found lies above it; a flat
  // direction is the default.
  found.mFloorHeight = ttyper<float>::LimitMax;
  found.mDirection = Vec2(1, 0);
  floorFromTerrain(query, layer, motion, found);

  // Tops of obstacles in the cell of the box centre, unprojected.
  XSimpleArray<Box, 200> obstacles;
  obstacleBoxesIn(IEntityManager::getScreenCell(query.getCenter()), layer, getDepth(), obstacles);
  Box w = query;
  if (motion) {
    // Half a unit towards the motion makes a side that is merely touched count as met: a right
    // edge at 100 reaches into a crate that starts at 100.
    const float nudge = motion->x > 0 ? 0.5f : motion->x < 0 ? -0.5f : 0.0f;
    w.min.x += nudge;
    w.max.x += nudge;
  }
  // One unit below the feet: a box resting on a top finds it.
  w.max.y += 1.0f;
  for (unsigned i = 0; i < obstacles.size(); ++i) {
    const Box& b = obstacles[i];
    const BoxPenetration contact = boxPenetration(w, b);
    if (!contact.horizontal || !contact.vertical || !(b.min.y < found.mFloorHeight)) continue;
    found.mAttribute = 1;
    // The smaller overlap decides, less the unit added below. Resting on a top with 1 down and 10
    // across gives 0 < 10, a floor; walking into a side with 30 down and 0.5 across gives a wall,
    // whose upright direction yields no step for a level motion in CPhxState_OnGround.
    if (std::fabs(contact.v) - 1.0f < std::fabs(contact.h)) {
      found.mFloorHeight = b.min.y;
      found.mDirection = Vec2(1, 0);
    } else if (contact.h != 0) {
      // mFloorHeight stays as it was, so a later obstacle with a top can still replace this
      // direction.
      found.mDirection = Vec2(0, -1);
    }
  }

  floorFromDynamicTerrain(query, motion, found);
  mergeFloor(motion, previous, found, result);
}

// The camera.

void XCharacter::setCameraForcus(XCamera& camera) {
  camera.setFocus(getProjectAABB().getCenter());
  // At 4 units a frame or more the look-ahead stays as it was.
  const float moved = std::fabs(getOffset().x);
  if (!(moved < 4.0f)) return;
  // The fraction is cut off: 1.9 units use the slow distance, 2.9 the medium and 3.9 the fast one.
  const int speed = static_cast<int>(moved);
  const float distance = speed < 2 ? mCameraOffsetSlow : speed == 2 ? mCameraOffsetMedium : mCameraOffsetFast;
  Vec2 lookAhead(0, 0);
  if (mDirection == eDIR_Right)
    lookAhead = Vec2(distance, 0);
  else if (mDirection == eDIR_Left)
    lookAhead = Vec2(-distance, 0);
  camera.setFocusOffset(1, lookAhead);
}

// Messages and scripts.

bool XCharacter::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_Wait) return XEntity::dealMessage(msg);
  SCmdGroup group;
  group.mAction.mCode = eSCAction_Wait;
  group.mAction.Period = static_cast<float>(msg.read<int>(0));
  group.mAction.OverTime = FLT_MAX;
  postSCommand(group, 1);
  // The world's default handler sees it too.
  return false;
}

// True tells that the command has reached its goal; false that it goes on, with the move to make
// in out.
bool XCharacter::SCMoveCmd_translating(const ScriptCtrData& command, XCtrCmd& out) {
  switch (command.mCode) {
    case eSCMove_Walk:
    case eSCMove_Run:
    case eSCMove_Sprint: {
      const int code = moveCodeOf(walkDirection(command));
      // An unknown direction leaves the code alone, though the gait parameter is still added.
      if (code) out.mCode = code;
      out.mParams << command.mCode;
      return false;
    }
    case eSCMove_WalkTo:
    case eSCMove_RunTo:
    case eSCMove_SprintTo: {
      const float target = readCommandParam<float>(command.mParams, 0);
      const float x = mCurrentBox.mMinX + mCurrentBox.mAnchorX;
      const float before = mPreviousBox.mMinX + mPreviousBox.mAnchorX;
      // Passed during this frame, or there: put exactly on the target.
      if ((before < target && target < x) || (x < target && target < before) || x == target) {
        // From 90 to 104 with the target at 100, the box is moved back by 4.
        moveBox(target - x, 0);
        return true;
      }
      out.mCode = target > x ? kMoveRight : kMoveLeft;
      out.mParams << kWalkGait;
      return false;
    }
    case 8: {
      const float target = readCommandParam<float>(command.mParams, 0);
      const float y = mCurrentBox.mMaxY;
      const float before = mPreviousBox.mMaxY;
      // The bottom edge is compared but not moved onto the target. At target 200 a bottom of 192
      // is near enough, except in physics state 6, which must pass the target or have stood on it
      // the frame before.
      if ((before < target && target < y) || (y < target && target < before) || before == target ||
          (getPhysicsStateID() != 6 && std::fabs(y - target) < kReachY))
        return true;
      out.mCode = y < target ? kMoveDown : kMoveUp;
      out.mParams << kWalkGait;
      return false;
    }
    case eSCMove_ChangeLayer: {
      const int flags = readCommandParam<int>(command.mParams, 0);
      if (flags & kLayerBack) {
        out.mCode = kMoveChangeLayer;
        out.mParams << kLayerBack;
      } else if (flags & kLayerFront) {
        out.mCode = kMoveChangeLayer;
        out.mParams << kLayerFront;
      }
      return false;
    }
    case eSCMove_ChangeLayerTo: {
      const int target = readCommandParam<int>(command.mParams, 0);
      int flags = readCommandParam<int>(command.mParams, 4);
      const unsigned state = mpEntityState ? mpEntityState->getCurrentState() : 0;
      // On the target layer the command still goes on while the change runs, so it does not end
      // before the change does.
      if (mLayerIndex == target && state != kLayerChangeState) return true;
      // A lower index than the target goes to the front: from layer 0 to 2 adds flag 8.
      if (mLayerIndex < target)
        flags |= kLayerFront;
      else if (mLayerIndex > target)
        flags |= kLayerBack;
      out.mCode = kMoveChangeLayer;
      out.mParams << flags;
      return false;
    }
    default:
      return XEntity::SCMoveCmd_translating(command, out);
  }
}
