#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "IStage/Elements/ISMonitorBinding.h"
#include "Base/Math/float/tMath.h"
#include "Xui/Core/XuiObjectImplBase.h"

class XFont;
struct XUIMessageRender;

namespace IStage {

// The glossary spread's scene: one word button for every text the monitor
// offers for text buttons, three to a line, several lines to a page; a
// pressed word is reported as a press of its text control.
class ISGlossaryManager : public XuiObjectImplBase<ISGlossaryManager> {
 public:
  static constexpr int kColumns = 3;
  static constexpr int kDefaultLines = 4;
  static constexpr int kCellPitch = 125;
  static constexpr int kCellWidth = 120;
  static constexpr int kLinePitch = 30;
  static constexpr int kButtonHeight = 25;

  ISMonitorBindingWords m_binding;
  // The word buttons (outer handles of "ISButton" elements, each bound to
  // its text control) in the order of the monitor's records, and their words.
  std::vector<_XUIOBJ*> m_buttons;
  std::vector<std::string> m_words;
  XFont* m_pFont = nullptr;
  std::uint32_t m_nTextStyle = 0;
  int m_nPage = 0;
  int m_nPageCount = 0;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISGlossaryManager* self, XUIMessage* message);

  std::int32_t BindMonitorControl();
  void InitGlossaryButton(std::vector<std::string> const& words);
  static void MakeWordOrder(std::vector<tMath::tVector<float, 3> >& cells, std::string const& order);
  void FindFontInfo();
  void TurnToPage(int page);
  // 1 after turning, 0 on the first (back) or last (forward) page.
  int TurnBack();
  int TurnForward();
  std::int32_t OnNotifyPress(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t Render(XUIMessageRender* render, int& handled);

 private:
  void DestroyButtons();
};

}  // namespace IStage
