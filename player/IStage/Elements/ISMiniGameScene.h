#pragma once
#include <cstdint>
#include <string>

#include "IStage/Elements/ISMonitorBinding.h"
#include "Xui/Core/XuiObjectImplBase.h"

class IMiniGameBase;
struct XUIMessageRender;
struct XUIMessageDragDrop;
struct XUIMessageTransition;
struct XUINotify;

namespace IStage {

class ISMiniGameFactory;
class ISStepbyStepMGMonitor;

// The scene of layer 6 that hosts one built-in mini-game: it makes the game
// from the parameters the engine sends, ticks it every frame, lets it draw
// under the scene's own elements, passes it input and notifications, turns
// the mini-game HUD's state messages into pause and state switches, and for
// the step-by-step game owns and feeds that game's monitor. It leaves the
// game (the outro follows) when the game or its monitor is over, or on "Exit".
class ISMiniGameScene : public XuiObjectImplBase<ISMiniGameScene> {
 public:
  static constexpr std::uint32_t kFrameTimer = 1;

  ISMonitorBindingWords m_binding;
  IMiniGameBase* m_pGame = nullptr;
  // The factory that made the game, which deletes it.
  ISMiniGameFactory* m_pFactory = nullptr;
  ISStepbyStepMGMonitor* m_pStepMonitor = nullptr;
  std::string m_sSkin;
  std::string m_sSkin2;
  // One set of parameters per scene, and one leave however many ends come.
  bool m_bParamsSet = false;
  bool m_bLeft = false;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISMiniGameScene* self, XUIMessage* message);

  std::int32_t OnSetMiniGameParams(XUIMessage* message);
  std::int32_t OnTimer();
  std::int32_t OnMiniGameStateChanged(int state, std::int32_t& handled);
  std::int32_t OnNotifyPress(XUINotify* notify, std::int32_t& handled);
  std::int32_t OnNotifyPressRelease(XUINotify* notify, std::int32_t& handled);
  std::int32_t OnNotifyTimelineStateChanged(XUINotify* notify, std::int32_t& handled);
  std::int32_t OnSoundStateChanged(XUIMessage* message, std::int32_t& handled);
  std::int32_t OnDragDrop(XUIMessageDragDrop* drop, std::int32_t& handled);
  std::int32_t OnMouseDown(XUIMessage* message);
  std::int32_t OnTransitionStart(XUIMessageTransition* transition, std::int32_t& handled);
  std::int32_t OnTimelineEnd(XUIMessage* message, std::int32_t& handled);
  std::int32_t OnInit(XUIMessage* message);
  std::int32_t OnDestroy();
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t BindMonitorControl();

  // Leaves the mini-game to its outro, once.
  void Leave();

 private:
  void Report(_XUIOBJ* source, int value, int controlId, int controlType, int press);
};

}  // namespace IStage
