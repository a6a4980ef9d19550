#pragma once
#include <cstdint>

#include "HUD/HUDMsg.h"
#include "MessageService/XMessageDaemon.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageInput;
struct XUIMessageTransition;

// The page overlay on the HUD layer: the two page-turn arrows, the menu
// arrow and the repeat, activity and read-the-story buttons. Buttons appear
// through its own delayed messages once a page has settled; presses and keys
// become HUD commands; its 200-ms timer drives the HUD action queue.
class StoryloomHUD_Mini : public XMessageDaemon<HUDMsg>, public XuiObjectImplBase<StoryloomHUD_Mini> {
 public:
  static constexpr unsigned kMessagePool = 32;
  static constexpr std::uint32_t kTimerId = 0;
  static constexpr std::uint32_t kTimerPeriodMs = 200;
  // A delayed show or arrow update waits this long.
  static constexpr float kShowDelay = 1.5f;

  StoryloomHUD_Mini();
  ~StoryloomHUD_Mini() override;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(StoryloomHUD_Mini* self, XUIMessage* message);

  // Drops the pending messages undelivered.
  void flush() override;

  int IsLeftArrrowEnableAndShow();
  int IsRightArrrowEnableAndShow();
  void UpdateUI();
  int UpdateUIEx();
  void UpdateArrowButtonEnableState(int ready);
  void OnHudEnterActivity();

  _XUIOBJ* m_hLeftArrow = nullptr;
  _XUIOBJ* m_hRightArrow = nullptr;
  _XUIOBJ* m_hMenuArrow = nullptr;
  _XUIOBJ* m_hRepeat = nullptr;
  _XUIOBJ* m_hActivity = nullptr;
  _XUIOBJ* m_hReadTheStory = nullptr;

 private:
  BOOL MessageHandle(const HUDMsg& msg);
  int OnSeqStop(unsigned long callerId);
  std::int32_t OnInit();
  std::int32_t OnDestroy();
  std::int32_t OnTimer(std::int32_t& handled);
  std::int32_t OnKeyDown(XUIMessageInput const* input, std::int32_t& handled);
  std::int32_t OnNotifyPress(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnSetShowState(std::int32_t show, std::int32_t& handled);
  std::int32_t OnTransitionStart(XUIMessageTransition const* transition);
  std::int32_t OnTransitionEnd(XUIMessageTransition const* transition);
  void OnStagePageChanged();
  void OnStageReadModeChanged(int mode);
  void OnStageLevelChanged();

  void DelayedShow(_XUIOBJ* control);
  bool PostArrowUpdate(int value);
};

// The overlay's instance in the current scene of the HUD layer, or null.
StoryloomHUD_Mini* StoryloomHUD_MiniOnHUDLayer();
