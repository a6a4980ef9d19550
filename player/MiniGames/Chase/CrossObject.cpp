/*
 * Reacts to a collision by knocking the character down, shifting the obstacle by the reverse of
 * the contact's back-off, stopping its track and playing the hit actions. The optional effect
 * sprite comes from the entity record in initialize, which leaves mpEffectModel null when there is
 * none, so update, render and dealMessage test it first. Messages other than a detected collision
 * go to BlockObject.
 */
#include "MiniGames/Chase/CrossObject.h"

#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/MotionInstance.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "ScriptManager/ScriptManager.h"

template TypeInfo
    TypeInfoSupport<CrossObject, BlockObject, Tag_Concrete_Class, DefaultObjectCreater<CrossObject>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;

}  // namespace

void CrossObject::InitializeHook() {
  bindObjectClass<CrossObject, XEntity>(ScriptManager::instance().getBaseState(), "CrossObject", "getCrossObject");
}

CrossObject::~CrossObject() {
  if (mpEffectModel) mpEffectModel->release();
  delete mpEffectModel;
}

int CrossObject::initialize(const XInitialParams* params) {
  BlockObject::initialize(params);
  // The kind is checked before the cast, since the cast itself checks nothing at run time.
  if (params && params->mKind == XInitialParams::eEntity) {
    const XEntityInitParams& record = static_cast<const XEntityInitParams&>(*params);
    if (record.param3[0]) {
      mpEffectModel = new anim2d::AnimatedModel2D;
      mEffectAction = record.param2;
      if (!mpEffectModel->load(record.param3)) {
        delete mpEffectModel;
        mpEffectModel = nullptr;
      } else {
        // Placed once: a track moves the obstacle, not its effect.
        const Vec3 at = getPosition();
        const Vec2 ratio = viewOffset();
        // Depth shifts the effect by the view ratio: x 100, z 50 and ratio 0.2 give 110.
        mpEffectModel->mPosition = Vec3(at.x + at.z * ratio.x, at.y + at.z * ratio.y, 0.0f);
        mpEffectModel->update(0.0f);
      }
    }
  }
  mModel.setAnimationPlaybackEventHandler(this);
  return 1;
}

void CrossObject::update(float dt) {
  XEntity::update(dt);
  if (mpEffectModel) mpEffectModel->update(dt);
}

void CrossObject::render() {
  XEntity::render();
  if (mpEffectModel) mpEffectModel->render(anim2d::eImageLayer0, 255, anim2d::kCurrentFrame);
}

void CrossObject::getLocatedScreen(std::vector<int>& cells) {
  ChaseContact::gridCells(ChaseContact::around(getBoxCentre(), mUpdateRect), getDepth(), viewOffset(), cells);
  mScreenCell = projectedCell();
}

bool CrossObject::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_CollisionDetected) return BlockObject::dealMessage(msg);
  Vec2 backOff;
  XEntity* character = ChaseContact::collider(msg, backOff, false);
  if (!character) return true;
  // The side is taken before moveBox, while both boxes still stand where they met.
  keepSide(character->getBoxCentre().x > getBoxCentre().x);
  const XCharacter* typed = character->isKindOf(&XCharacter::mTypeInfo) ? static_cast<XCharacter*>(character) : nullptr;
  // Invincibility spares the knock-down alone: the obstacle still moves, stops and plays its hit.
  // A collider that is not an XCharacter has no such check and is knocked down.
  if (!typed || !typed->isInvincible())
    ChaseContact::knockDown(*character, kHitState, static_cast<unsigned>(mParameter));
  moveBox(-backOff.x, -backOff.y);
  // Stopped for good: a looping track too is never started again.
  if (mpMotion) setMotionFlags(0, 0);
  if (mpEffectModel) mpEffectModel->startAnimation(static_cast<unsigned>(mEffectAction), 0, 0);
  mModel.startAnimation(kHitAction, 0, 0);
  return true;
}

void CrossObject::startToFly() {
  mModel.startAnimation(kHitAction, 0, 0);
  moveBox(40.0f, 0);
}
