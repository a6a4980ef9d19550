#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

// The overlay of a page activity on layer 3: the activity's time and its
// counts of right and wrong answers, and the buttons that leave it
// ("ButtonExit", HUD command 9) or restart it ("ButtonRestart", HUD command
// 10, the first time after an instruction voice).
class ActivityHUD : public XuiObjectImplBase<ActivityHUD> {
 public:
  _XUIOBJ* m_hActivityTime = nullptr;
  _XUIOBJ* m_hCorrectAnswer = nullptr;
  _XUIOBJ* m_hWrongAnswer = nullptr;
  _XUIOBJ* m_hRestart = nullptr;

  static std::int32_t DispatchMessage(ActivityHUD* self, XUIMessage* message);

  // The labels' texts; a null text or a missing label is ignored.
  void SetTimeString(char const* text);
  void SetCorrectAnswerString(char const* text);
  void SetWrongAnswerString(char const* text);

  std::int32_t OnInit();
  std::int32_t OnNotifyPress(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled);
};
