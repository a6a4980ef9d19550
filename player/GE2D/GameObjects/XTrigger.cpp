/*
 * Sends one game message when a watched entity starts to overlap a rectangle and another when it
 * stops. The level record is first copied into an area and two commands; the entity ids in it
 * become object ids later, when a level-enter or player-change message arrives. Each update
 * compares the present overlap with the one remembered from the update before, and a change leads
 * through triggerIn or triggerOut to send, which plays, posts or publishes depending on the
 * message type. The count of exits limits how often this happens and is saved with the valid flag.
 */
#include "GE2D/GameObjects/XTrigger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AudioSystem/WembSoundInterface.h"
#include "Base/ScreenSize.h"
#include "Base/Trace.h"
#include "GE2D/BaseObject/IEntityManager.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XTriggerInitParams.h"

// Explicit instantiation of the static type record; its arguments have to match those of the base
// class in the class declaration.
template TypeInfo TypeInfoSupport<XTrigger, XObject, Tag_Concrete_Class, DefaultObjectCreater<XTrigger>, 0>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tAABB<float, 2> Box;

bool unresolved(const XObjectID& id) { return id.mSlot == XObjectID::kInvalidSlot; }

// The first screen step from `from` that lies at or past `low`, in steps of
// `step`; `from` itself when it does.
double firstStepFrom(double from, double low, double step) {
  if (from >= low) return from;
  // Whole steps are added so the result stays in phase with `from`: from -2500, low -799 and step
  // 800 give ceil(2.13) = 3 steps, hence -100.
  return from + std::ceil((low - from) / step) * step;
}

}  // namespace

int XTrigger::initialize(const XInitialParams* params) {
  // The kind is checked before the cast below, which is only valid for a trigger record; a refused
  // record leaves every field as it was.
  if (!params || params->mKind != XInitialParams::eTrigger) return 0;
  const XTriggerInitParams& record = static_cast<const XTriggerInitParams&>(*params);
  mPosition = tMath::tVector<float, 3>(record.x, record.y, record.z);
  const float x0 = static_cast<float>(record.trigAreaStartX), y0 = static_cast<float>(record.trigAreaStartY);
  const float x1 = static_cast<float>(record.trigAreaEndX), y1 = static_cast<float>(record.trigAreaEndY);
  // The level may give the corners in either order, but touches() needs min <= max on both axes.
  mArea = Box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
  mUpdateBox = mArea;
  // The same area measured from the position: with x = 100, an area from 80 to 140 becomes -20 to
  // 40.
  mRelativeArea = Box(mArea.min.x - record.x, mArea.min.y - record.y, mArea.max.x - record.x, mArea.max.y - record.y);

  mEventId = record.trigEventID;
  mTotalCount = record.trigTotalCnt;
  mBoundEntityId = record.trigBindEntityID;
  mWatchedEntityId = record.trigTrigEntityID;
  mTargetEntityId = record.trigToEntityID;
  mSaveFlag = record.isNeedSave;
  mGlobal = record.globle;
  mIn = Command{GameMessage::getGameMessageFromName(record.trigInCommand), record.trigInParam1, record.trigInParam2,
                record.trigInStr, record.delayIn};
  mOut = Command{GameMessage::getGameMessageFromName(record.trigOutCommand), record.trigOutParam1, record.trigOutParam2,
                 record.trigOutStr, record.delayOut};
  // The layer comes from the depth through the world's terrain, so without a world at this point
  // the trigger stays in layer 0.
  mLayer = getWorld() ? getWorld()->getTerrain().getLegalLayerIndex(mPosition.z) : 0u;
  return 1;
}

XRenderParams XTrigger::getRenderParams() {
  XRenderParams params;
  params.mVisible = 1;
  params.mDepth = mPosition.z;
  params.mBox = XWholePlane();
  return params;
}

void XTrigger::getRenderAble(XSimpleArray<IRenderAble*, 200>& list) {
  if (!list.full()) list.push_back(this);
}

XUpdaterParams XTrigger::getUpdaterParams() {
  XUpdaterParams params;
  params.mActive = 1;
  params.mBox = XWholePlane();
  return params;
}

void XTrigger::getUpdateAble(XSimpleArray<IUpdateAble*, 200>& list) {
  // When the list is already full the trigger is left out without any report.
  if (!list.full()) list.push_back(this);
}

void XTrigger::update(float) {
  // A total of zero or less means no limit. Exits are what is counted, so a total of 1 still
  // allows one entry and the exit that follows it.
  if (mTotalCount > 0 && mFiredCount >= mTotalCount) return;
  updateAAbb();
  testTrigger();
}

bool XTrigger::touches(const tMath::tAABB<float, 2>& area, const tMath::tAABB<float, 2>& box) {
  // Negates the four ways to lie apart. The comparisons are strict, so an area ending at x = 10
  // touches a box starting at 10.
  return !(box.max.x < area.min.x || box.min.x > area.max.x || box.max.y < area.min.y || box.min.y > area.max.y);
}

bool XTrigger::watchedInside(const XEntity& entity) const {
  const bool sameLayer = static_cast<unsigned>(entity.getLayerIndex()) == mLayer;
  // mGlobal lifts only the layer condition; the overlap is required either way.
  return touches(mArea, entity.getProjectAABB()) && (sameLayer || mGlobal != 0);
}

void XTrigger::testTrigger() {
  XEntity* entity = mWatchedObject.getTypedObj2<XEntity>();
  if (!entity) {
    // With no entity to test, the last known state is kept and nothing is sent. An entity lost
    // while inside therefore still counts as inside, and if the next one found is outside, that
    // raises an exit.
    mInsideBefore = mInsideNow;
    return;
  }
  mInsideNow = watchedInside(*entity) ? 1 : 0;
  if (!mInsideBefore && mInsideNow)
    triggerIn();
  else if (mInsideBefore && !mInsideNow)
    triggerOut();
  // Remembering the state is what makes each message go out once per crossing instead of on every
  // update.
  mInsideBefore = mInsideNow;
}

void XTrigger::triggerIn() { send(mIn); }

void XTrigger::triggerOut() {
  send(mOut);
  // Counted even when send returns early, so a trigger without an out command still uses up its
  // total.
  ++mFiredCount;
}

void XTrigger::send(const Command& command) {
  XBaseGameWorld* world = getWorld();
  if (command.mType == XGM_UnDefine || !world) return;
  const char* text = command.mText.c_str();
  XGameMsg* msg = nullptr;
  switch (command.mType) {
    case XGM_SFXSound: {
      const WembSound::SoundFXID fx = WembSound::sndGetSFXID(text);
      if (fx < 0) return;
      // The sound counts as placed only if both parameters are nonzero; a zero in either one plays
      // it unplaced.
      const int placed = command.mParam1 != 0 && command.mParam2 != 0 ? 1 : 0;
      WembSound::sndPlay(fx, WembSound::eSoundType_Normal, nullptr, placed, command.mParam1, command.mParam2,
                         GScreenWidth, GScreenWidth / 2, -1, nullptr);
      return;
    }
    case XGM_AmbientSound: {
      int fade = 0;
      // A fade is used only while an ambient sound is still running; otherwise the change is
      // immediate.
      if (!WembSound::sndIsCurrentAmbientFinished() && command.mParam1 > 0) fade = command.mParam1;
      WembSound::sndFadeAmbientTo(0, fade);
      const WembSound::SoundFXID fx = WembSound::sndGetSFXID(text);
      // The new sound is posted to arrive when the fade ends: a fade of 1500 gives a delay of 1.5.
      // The fade has already been requested by now, so an unknown sound name still fades the
      // current one out.
      if (fx < 0 || !world->postMessage(&msg, static_cast<float>(fade) / 1000.0f)) return;
      msg->mType = XGM_AmbientSound;
      msg->write(static_cast<int>(fx));
      return;
    }
    case XGM_BindSFXSound: {
      const WembSound::SoundFXID fx = WembSound::sndGetSFXID(text);
      if (fx < 0 || !world->postMessage(&msg, command.mDelay)) return;
      msg->mType = XGM_BindSFXSound;
      msg->mReceiver = mTargetObject;
      msg->write(static_cast<int>(fx));
      return;
    }
    default:
      break;
  }

  // The payload cannot hold a longer string; the level's text is cut.
  std::string payloadText = command.mText;
  if (payloadText.size() > kMaxPayloadString) {
    trace(__FILE__, __LINE__, true, false, false, "[XTrigger] Trigger message %s: string cut to %u characters\n",
          GameMessage::getGameMessageName(command.mType), kMaxPayloadString);
    payloadText.resize(kMaxPayloadString);
  }
  // A script launch is built in this local message and published before send returns, so its delay
  // is not used. For other types postMessage points msg at the message to fill in.
  XGameMsg immediate;
  if (command.mType == XGM_LaunchScript)
    msg = &immediate;
  else if (!world->postMessage(&msg, command.mDelay))
    return;
  msg->mType = command.mType;
  msg->mReceiver = mTargetObject;
  // Number, number, string is the payload order, and whoever reads the message has to take them in
  // the same order.
  msg->write(command.mParam1);
  msg->write(command.mParam2);
  msg->writeString(payloadText.c_str());
  if (msg == &immediate) world->publishMessage(immediate);
}

bool XTrigger::dealMessage(const XGameMsg& msg) {
  if (msg.mType != XGM_Notify_LevelEnter && msg.mType != XGM_Notify_PlayerIDChanged) return true;
  XBaseGameWorld* world = getWorld();
  if (!world) return true;
  // All three ids are looked up afresh each time, which also drops a player id put in by an
  // earlier pass, so the fallback below picks up the new player.
  mBoundObject = world->getObjectIDFromEntityID(mBoundEntityId);
  mWatchedObject = world->getObjectIDFromEntityID(mWatchedEntityId);
  mTargetObject = world->getObjectIDFromEntityID(mTargetEntityId);
  const XObjectID player = world->getPlayerID();
  if (player.mPoolIndex != -1 && player.mSlot != XObjectID::kInvalidSlot) {
    // An id that names no object falls back to the player; the bound object has no such fallback.
    if (unresolved(mWatchedObject)) mWatchedObject = player;
    if (unresolved(mTargetObject)) mTargetObject = player;
  }
  return true;
}

int XTrigger::positionCell() const {
  const Vec2 offset = getWorld() ? getWorld()->getTerrain().mViewOffset : Vec2(0, 0);
  // The view offset shifts the point in proportion to depth: z = 2 and an offset of 10 move x by
  // 20.
  return IEntityManager::getScreenCell(
      Vec2(mPosition.x + mPosition.z * offset.x, mPosition.y + mPosition.z * offset.y));
}

void XTrigger::getLocatedScreen(std::vector<int>& cells) {
  const Vec2 offset = getWorld() ? getWorld()->getTerrain().mViewOffset : Vec2(0, 0);
  const double dx = mPosition.z * offset.x, dy = mPosition.z * offset.y;
  const double width = GScreenWidth, height = GScreenHeight;
  // Points left of or above the grid lie in no cell, nor do those past it.
  const double right = IEntityManager::kCellsPerRow * width;
  const double bottom = (IEntityManager::kCellCount / IEntityManager::kCellsPerRow) * height;
  // A zero screen size would divide by zero in firstStepFrom and leave the loops without a step.
  if (width > 0 && height > 0) {
    // Samples the box one screen apart, starting from its minimum corner. Steps far before the
    // grid are jumped over and the loop ends at its far edge, so the work is bounded by the grid
    // however large the area is.
    for (double y = firstStepFrom(mUpdateBox.min.y, -dy - height + 1, height); y <= mUpdateBox.max.y && y + dy < bottom;
         y += height)
      for (double x = firstStepFrom(mUpdateBox.min.x, -dx - width + 1, width); x <= mUpdateBox.max.x && x + dx < right;
           x += width) {
        const int cell = IEntityManager::getScreenCell(Vec2(static_cast<float>(x + dx), static_cast<float>(y + dy)));
        if (cell >= 0) cells.push_back(cell);
      }
  }
  // Taken from the trigger's position, not its area, so it may differ from the cells listed above.
  mScreenCell = positionCell();
}

void XTrigger::saveStatus(XObjectStatusSaveData& data) const {
  if (!mSaveFlag) {
    data.mSize = 0;
    return;
  }
  // The size is set before the buffer is checked, so a call with a null buffer just learns how
  // much room is needed.
  data.mSize = kStatusSize;
  if (!data.mpBuffer) return;
  const std::int32_t words[2] = {isValid() ? 1 : 0, mFiredCount};
  unsigned char* out = static_cast<unsigned char*>(data.mpBuffer);
  for (int w = 0; w < 2; ++w)
    for (int b = 0; b < 4; ++b)
      out[w * 4 + b] = static_cast<unsigned char>(static_cast<std::uint32_t>(words[w]) >> (8 * b));
}

void XTrigger::loadStatus(const XObjectStatusSaveData& data) {
  // Any other size, including the 0 written for a trigger that is not saved, leaves the current
  // state untouched.
  if (data.mSize != kStatusSize || !data.mpBuffer) return;
  const unsigned char* in = static_cast<const unsigned char*>(data.mpBuffer);
  std::uint32_t words[2] = {0, 0};
  for (int w = 0; w < 2; ++w)
    for (int b = 0; b < 4; ++b) words[w] |= static_cast<std::uint32_t>(in[w * 4 + b]) << (8 * b);
  setValid(words[0] != 0);
  mFiredCount = static_cast<int>(words[1]);
}
