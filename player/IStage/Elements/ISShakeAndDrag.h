#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "IStage/Core/ISShakeDragInfo.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUINotify;

namespace IStage {

class ISMediaText;

// The popup of a word-order question: its story text block shows the
// sentence, the shake flies the drag words out, the child drops them into
// the blanks and a button press checks them. It is a framework message box
// whose numbered buttons never close it.
class ISShakeAndDrag : public XuiObjectImplBase<ISShakeAndDrag> {
 public:
  // The user-data size tag of the show block.
  static constexpr std::uint32_t kUserDataSize = 44;

  std::int32_t m_nControlId = -1;
  std::int32_t m_nControlType = -1;
  ISMediaText* m_pMediaText = nullptr;
  std::string m_sText;
  std::vector<std::int32_t> m_nDragIndexList;
  std::vector<std::int32_t> m_nContainerIdList;
  std::vector<std::int32_t> m_nAnswerIdList;
  std::int32_t m_nCheckButton = 0;

  static std::int32_t DispatchMessage(ISShakeAndDrag* self, XUIMessage* message);

  std::int32_t PopUpButton();
  std::int32_t PopDownButton();
  std::int32_t PopDownShakeAndDrag();
  std::int32_t BindMonitorControl();

  void OnInit(ShakeDragInfo const* info);
  std::int32_t OnInitResources(std::int32_t& handled);
  std::int32_t OnNotifyPress(XUINotify const* notify, std::int32_t& handled);
  std::int32_t OnTimelineEnd(_XUIOBJ* source);

 private:
  std::int32_t PlayOwnRange(char const* start, char const* end);
  void Report(_XUIOBJ* source, std::int32_t id, std::int32_t type, std::int32_t press);
};

// Shows the popup of the visual on the owner; the integer is not used (the
// record holds the control id). 0 or a framework status.
std::int32_t ISShowShakeAndDrag(char const* visual, _XUIOBJ* owner, std::int32_t unused, ShakeDragInfo* info);

}  // namespace IStage
