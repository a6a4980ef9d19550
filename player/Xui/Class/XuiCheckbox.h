#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessagePlayVisual;

namespace Xui {

// A control whose check state steps through its visual's timeline messages:
// a check runs 0 to 1 at the start of the "FocusCheck" range and 1 to 2 at
// its end, an uncheck 2 to 3 to 0 over the "Focus" range.
class XuiCheckbox : public XuiObjectImplBase<XuiCheckbox> {
 public:
  enum eCheckState : std::uint32_t { eUnchecked = 0, eChecking = 1, eChecked = 2, eUnchecking = 3 };

  std::uint32_t m_checkState = eUnchecked;
  std::uint8_t m_bTogglePending = 0;
  std::uint8_t m_bVisualDeferred = 0;

  static std::int32_t DispatchMessage(XuiCheckbox* self, XUIMessage* message);

  // One step of the check state, 3 wrapping to 0.
  void StateTransfer();
  std::int32_t OnMouseDown();
  std::int32_t OnSetCheckState(std::uint32_t check);
  std::int32_t OnTimelineStart();
  std::int32_t OnTimelineEnd();
  std::int32_t OnPlayVisual(XUIMessagePlayVisual const* play);

 private:
  bool Enabled() const;
  std::int32_t PlayOnce(char const* start, char const* end);
};

}  // namespace Xui
