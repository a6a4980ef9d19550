/*
 * Runs a collectible through two states. In the normal state it compares its box with the player's
 * and starts the effect sprite on contact; startFlyIntoBackpack records a track from the drawn
 * place to the backpack and switches state. From there the position is in screen coordinates, so
 * updating, culling and drawing use the camera's view and a screen projection until the flight
 * time runs out and the item becomes invalid. The effect sprite is drawn in world space in both
 * states.
 */
#include "GE2D/GameObjects/PickAbleItem.h"

#include <GLES/gl.h>

#include <algorithm>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/ScreenSize.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "RenderSystem/SpriteInstanceCommon.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

template TypeInfo
    TypeInfoSupport<PickAbleItem, XEntity, Tag_Concrete_Class, DefaultObjectCreater<PickAbleItem>, 0>::mTypeInfo;

const tMath::tVector<float, 2> PickAbleItem::gConstScreenDestPosi(0.0f, 20.0f);

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;
typedef tMath::tAABB<float, 2> Box;

// Edges may come in swapped, as x from 30 to 10; the overlap test needs them as 10 to 30.
Box sorted(const anim2d::AnimBox& box) {
  return Box(std::min(box.mMinX, box.mMaxX), std::min(box.mMinY, box.mMaxY), std::max(box.mMinX, box.mMaxX),
             std::max(box.mMinY, box.mMaxY));
}

GLfixed fixed(float value) { return tMath::FloatToGLFixed(value); }

}  // namespace

PickAbleItem::~PickAbleItem() {
  if (mpEffectModel) mpEffectModel->release();
  delete mpEffectModel;
}

void PickAbleItem::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<PickAbleItem>(L, "PickAbleItem");
  lua_tinker::class_inh<PickAbleItem, XEntity>(L);
}

int PickAbleItem::initialize(const XInitialParams* params) {
  const int made = XEntity::initialize(params);
  if (!made) return 0;
  const XEntityInitParams& record = static_cast<const XEntityInitParams&>(*params);
  if (!record.param3[0]) return made;
  mpEffectModel = new anim2d::AnimatedModel2D;
  mEffectAction = record.param2;
  if (!mpEffectModel->load(record.param3)) {
    delete mpEffectModel;
    // Back to null, which the other methods take as an item without an effect.
    mpEffectModel = nullptr;
    return made;
  }
  const Vec3 anchor = getPosition();
  const Vec2 ratio = viewOffset();
  // Depth is folded into the flat position: anchor (100, 50, 20) with ratio (0.5, 0) gives (110,
  // 50, 0).
  mpEffectModel->mPosition = Vec3(anchor.x + anchor.z * ratio.x, anchor.y + anchor.z * ratio.y, 0.0f);
  mpEffectModel->update(0.0f);
  return made;
}

// The frame.

void PickAbleItem::update(float dt) {
  XEntity::update(dt);
  // An override of updateNormal that starts the flight changes mState too late for the second
  // branch, so the flight advances from the next frame.
  if (mState == eNormal)
    updateNormal(dt);
  else if (mState == eFlyIntoBackpack)
    updateFlyIntoBackpack(dt);
  if (mpEffectModel) mpEffectModel->update(dt);
}

void PickAbleItem::updateNormal(float) {
  XBaseGameWorld* world = getWorld();
  const XEntity* player = world ? world->getPlayerID().getTypedObj2<XEntity>() : nullptr;
  if (!player || player->getLayerIndex() != getLayerIndex()) return;
  const Box mine = sorted(mCurrentBox), theirs = sorted(player->getCurrentBox());
  // Strict comparisons, so boxes that share just an edge count as touching.
  const bool apart =
      theirs.max.y < mine.min.y || theirs.min.y > mine.max.y || mine.min.x > theirs.max.x || mine.max.x < theirs.min.x;
  if (!apart && mpEffectModel && mEffectAction >= 0)
    mpEffectModel->startAnimation(static_cast<unsigned>(mEffectAction), 0, 0);
}

void PickAbleItem::startFlyIntoBackpack() {
  // The test also keeps addSample from adding a second set of keys to the tracks.
  if (mState != eNormal) return;
  addSample();
  mDirection = eDIR_Left;
  mFlightTime = 0;
  mState = eFlyIntoBackpack;
}

void PickAbleItem::addSample() {
  const Box view = cameraView();
  const anim2d::AnimOutput& frame = mModel.mFrame;
  const float x = mModel.mPosition.x + static_cast<float>(mModel.mFlip ? -frame.mOffsetX : frame.mOffsetX);
  const float y = mModel.mPosition.y + static_cast<float>(frame.mOffsetY);
  const Vec3 drawn = anim2d::depthShifted(Vec3(x, y, mModel.mPosition.z), mModel.mZOffsetOn != 0, mModel.mZOffsetRatio);
  // Taking off the view's corner turns the world position into a screen one: drawn at x 500 in a
  // view that starts at 420, the flight begins at 80.
  mPositionTrack.addKey(Vec2(drawn.x - view.min.x, drawn.y - view.min.y), 0.0f);
  mPositionTrack.addKey(gConstScreenDestPosi, mFlightDuration);
  mSizeTrack.addKey(1.0f, 0.0f);
  mSizeTrack.addKey(1.0f, mFlightDuration);
  mPositionTrack.mInterpolation = PositionTrack::kLinear;
  mSizeTrack.mInterpolation = SizeTrack::kLinear;
}

void PickAbleItem::updateFlyIntoBackpack(float dt) {
  mFlightTime += dt;
  Vec2 at;
  mPositionTrack.getValue(mFlightTime, at, nullptr);
  forceSetPosition(Vec3(at.x, at.y, 0.0f));
  if (mFlightTime >= mFlightDuration) setValid(false);
}

XUpdaterParams PickAbleItem::getUpdaterParams() {
  if (mState != eFlyIntoBackpack) return XEntity::getUpdaterParams();
  XUpdaterParams params;
  params.mActive = isValid() ? 1 : 0;
  params.mBox = isValid() ? cameraView() : XWholePlane();
  return params;
}

// Drawing.

tMath::tAABB<float, 2> PickAbleItem::cameraView() const {
  XBaseGameWorld* world = getWorld();
  if (!world) return XWholePlane();
  Box view;
  world->getCameraPtr()->getViewFrustum(view);
  return Box(std::min(view.min.x, view.max.x), std::min(view.min.y, view.max.y), std::max(view.min.x, view.max.x),
             std::max(view.min.y, view.max.y));
}

XRenderParams PickAbleItem::getRenderParams() {
  if (mState != eFlyIntoBackpack) return XEntity::getRenderParams();
  // Depth and rectangle are renewed just for a visible item; a hidden one returns the last values
  // with visibility 0.
  mRenderVisible = isValid() && !mHidden ? 1 : 0;
  if (mRenderVisible) {
    const bool zSort = getWorld() && getWorld()->getZSortFlag();
    mRenderDepth = zSort ? getDepth() : mDepthOffset;
    mRenderRect = cameraView();
  }
  XRenderParams params;
  params.mVisible = mRenderVisible;
  params.mDepth = mRenderDepth;
  params.mBox = mRenderRect;
  return params;
}

void PickAbleItem::render() {
  if (mState == eNormal)
    XEntity::render();
  else if (mState == eFlyIntoBackpack)
    renderFlyIntoBackpack();
  // Drawn after endRender has put the world's projection back, so the effect is not placed by the
  // flight's screen coordinates.
  if (mpEffectModel) mpEffectModel->render(anim2d::eImageLayer0, 255, anim2d::kCurrentFrame);
}

void PickAbleItem::renderFlyIntoBackpack() {
  beginRender();
  float size = 1.0f;
  mSizeTrack.getValue(mFlightTime, size, nullptr);
  glScalex(fixed(size), fixed(size), fixed(1.0f));
  XEntity::render();
  endRender();
}

// Passing the height as the bottom edge puts the origin at the top left with y downwards. The
// projection is overwritten, not pushed, so each call needs an endRender to rebuild it and to pop
// the modelview matrix.
void PickAbleItem::beginRender() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthox(fixed(0.0f), fixed(static_cast<float>(GScreenWidth)), fixed(static_cast<float>(GScreenHeight)), fixed(0.0f),
           fixed(-1.0f), fixed(1.0f));
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void PickAbleItem::endRender() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  XBaseGameWorld* world = getWorld();
  const Box view =
      world ? world->getViewFrustum() : Box(0, 0, static_cast<float>(GScreenWidth), static_cast<float>(GScreenHeight));
  glOrthox(fixed(view.min.x), fixed(view.max.x), fixed(view.max.y), fixed(view.min.y), fixed(-1.0f), fixed(1.0f));
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
