/*
 * Turns pointer and key input into one of the turnstile's position states. A pointer position
 * becomes an angle around the pivot, then a sector, then a state, while a key steps the current
 * state by one. Both ways stop at Locked(), which reads the stun timer and the riders that the
 * scene sets, and at mPause.
 */
#include "MiniGames/CatchObject/Gantrix/GantrixVehicle.h"

#include "MiniGames/CatchObject/CatchDescriptions.h"
#include <cmath>

#include "Base/Math/float/tMath.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectSceneBase.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiInput.h"

namespace {
IStage::ISClassRegistration const kClass(GantrixVehicle::BuiltInClass("ISGantrixVehicle", "XuiControl"));
constexpr std::uint32_t kKeyUp = 1;
constexpr std::uint32_t kKeyDown = 2;
constexpr std::int32_t kRefused = static_cast<std::int32_t>(0x80004005);
}  // namespace

bool GantrixVehicle::AngleOf(float x, float y, float& degrees) {
  return AngleOf(CatchObjectParamReader::Get().mGame, x, y, degrees);
}

// Screen y grows downward, so dy is flipped to be positive above the pivot, and -dx puts 0 degrees
// on the left. With the pivot at (400, 500), the point (300, 400) gives dx -100, dy 100, cosine
// 0.707 and 45 degrees.
bool GantrixVehicle::AngleOf(CatchObjectParamGame const& game, float x, float y, float& degrees) {
  float const dx = x - game.mRadioPoint.x, dy = game.mRadioPoint.y - y;
  // Also keeps the root below from being 0.
  if (dy <= 0) return false;
  float const cosine = -dx / std::sqrt(dx * dx + dy * dy);
  degrees = tMath::tACos(cosine) * kDegrees;
  return true;
}

int GantrixVehicle::SectorOf(float x, float y) { return SectorOf(CatchObjectParamReader::Get().mGame, x, y); }

int GantrixVehicle::SectorOf(CatchObjectParamGame const& game, float x, float y) {
  float a = 0;
  if (!AngleOf(game, x, y, a)) return -1;
  for (std::size_t i = 0; i + 1 < game.mRadio.size(); ++i)
    if (game.mRadio[i] < a && a < game.mRadio[i + 1]) return static_cast<int>(i);
  return -1;
}

std::int32_t GantrixVehicle::OnCreate() {
  OnBaseCreate(&m_hObj);
  return 0;
}

std::int32_t GantrixVehicle::OnInitResources() {
  CatchObjectParamGame const& game = CatchObjectParamReader::Get().mGame;
  mHotPoint.x = static_cast<float>(game.mStartPosX);
  mHotPoint.y = static_cast<float>(game.mStartPosY);
  // Leaves the opening action to the first timer message.
  mFirstTick = 1;
  OnBaseInitResources();
  return 0;
}

std::int32_t GantrixVehicle::OnTimer() {
  if (mFirstTick) {
    ChangeAction(10);
    mFirstTick = 0;
  }
  return 0;
}

int GantrixVehicle::ChangeStateAction(int n) {
  int const before = GetState();
  CatchObjectVehicleBase::ChangeStateAction(n);
  // The base decides whether n is taken, so the cue depends on the state having really changed.
  if (GetState() != before) CatchObjectSceneBase::PlayCue(GantrixCues::kTurnstile);
  return 0;
}

std::int32_t GantrixVehicle::OnKeyDown(XUIMessageInput* input, std::int32_t& handled) {
  handled = 1;
  if (Locked()) return kRefused;
  if (mPause || !input) return 0;
  if (input->dwKeyCode == kKeyDown) ChangeStateAction(GetState() - 1);
  if (input->dwKeyCode == kKeyUp) ChangeStateAction(GetState() + 1);
  return 0;
}

std::int32_t GantrixVehicle::OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  if (mouse) ChangeDirection(mouse->x, mouse->y);
  return 0;
}

void GantrixVehicle::ChangeDirection(float x, float y) {
  // Tested here because OnMouseMove passes moves on unchecked.
  if (Locked() || mPause) return;
  // Sector 2 gives 8 + 2 = state 10; -1 leaves the turnstile as it is.
  int const sector = SectorOf(x, y);
  // Sectors past the fifth face no position.
  if (sector >= 0 && sector <= eAction_State5 - eAction_State1) ChangeStateAction(eAction_State1 + sector);
}

void GantrixVehicle::Reset() {
  EndCurrentAction();
  mRiders.clear();
  // A round's last rock would otherwise stun the next round's start: the
  // timer stands still while the result card pauses the game.
  mStunTimer.Set(0);
  // Calls the base version directly, so a reset sounds no turning cue.
  CatchObjectVehicleBase::ChangeStateAction(10);
}

std::int32_t GantrixVehicle::DispatchMessage(GantrixVehicle* self, XUIMessage* message) {
  // A reference into the message: what the handlers write is what the sender sees.
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_DESTROY:
      self->OnBaseDestroy();
      return 0;
    case XM_TIMER:
      return self->OnTimer();
    case XM_INIT_RESOURCES:
      return self->OnInitResources();
    case XM_KEY_DOWN:
      return self->OnKeyDown(static_cast<XUIMessageInput*>(message->pvData), handled);
    case XM_MOUSE_DOWN:
    case XM_PLAY_VISUAL:
      handled = 1;
      return 0;
    case XM_MOUSE_MOVE:
      return self->OnMouseMove(static_cast<XUIMessageMouse*>(message->pvData), handled);
    case XM_TIMELINE_END:
      self->OnBaseTimelineEnd();
      return 0;
    default:
      return 0;
  }
}
