#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageMessageBoxReturn;

namespace IStage {

// The root scene of the popup layers 2, 4 and 8: it reports the boxes shown
// on it to the spread monitor when they return, keeps page and spread
// changes from its popups, never takes focus itself, and on layer 4 carries
// the UI idle timers.
class ISRootPopupScene : public XuiObjectImplBase<ISRootPopupScene> {
 public:
  static std::int32_t DispatchMessage(ISRootPopupScene* self, XUIMessage* message);

  std::int32_t OnWantFocus();
  std::int32_t OnMsgReturn(XUIMessageMessageBoxReturn const* result, std::int32_t& handled);
  std::int32_t OnTimer(std::uint32_t id);
  std::int32_t OnDestroy();
};

// The UI timers' tables, by timer id 0..2 (engine times in ms).
constexpr int kUITimerCount = 3;
extern int const GTimerTickInterval[kUITimerCount];
extern int const GTimerTickMaxInterval[kUITimerCount];
extern int GTimerTickStart[kUITimerCount];
extern int GTimerTickCount[kUITimerCount];

}  // namespace IStage
