/*
 * Shows a book's glossary as pages of word buttons. Binding reads the words from the spread
 * monitor and creates one hidden button per word; the end of the scene's timeline then shows page
 * 0, and page turns lay out another slice of the same buttons. Book parameters decide the number
 * of lines, the offsets and which cells of the grid hold words. A press on a button is reported to
 * the monitor with the id of its text record. The button list and the word list run in parallel,
 * so they must grow and shrink together.
 */
#include "IStage/Elements/ISGlossaryManager.h"

#include <algorithm>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Elements/ISButton.h"
#include "IStage/Elements/ISElementSupport.h"
#include "IStage/Elements/ISPopupSupport.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "RenderSystem/XFontManager.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// The book's page turns reach the glossary's own pages first (the HUD entry
// turns them through the row).
Xui::XuiBuiltInClass Glue() {
  ISPageTurnOps& row = GApiElementOps.glossaryPages;
  row.TurnBack = [](_XUIOBJ* h) {
    ISGlossaryManager* glossary = ISGlossaryManager::FromHandle(h);
    // A handle that is not a glossary answers 0, the same as a page that could not be turned.
    return glossary ? glossary->TurnBack() : 0;
  };
  row.TurnForward = [](_XUIOBJ* h) {
    ISGlossaryManager* glossary = ISGlossaryManager::FromHandle(h);
    return glossary ? glossary->TurnForward() : 0;
  };
  return ISGlossaryManager::BuiltInClass("ISGlossaryManager", "ISScene");
}
ISClassRegistration const kClass(Glue());

int BookInt(char const* key, int fallback) {
  // Starts as the fallback, so that is what comes back when the lookup leaves the value untouched.
  int value = fallback;
  StoryloomConfig::GetBookParam<int>(value, key, ISCore_GetBookName());
  return value;
}

}  // namespace

std::int32_t ISGlossaryManager::OnCreate() {
  m_pFont = nullptr;
  m_nTextStyle = 0;
  // The glossary's look only lends the buttons its name and its font: the
  // scene draws its children, not the look.
  XuiRenderDelegate d = XuiRenderDelegate::Bind<ISGlossaryManager, &ISGlossaryManager::Render>(this);
  return XuiSetRenderDelegate(m_hObj, &d);
}

std::int32_t ISGlossaryManager::Render(XUIMessageRender* render, int& handled) {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  return e ? e->OnRender(render, handled) : XUI_S_OK;
}

void ISGlossaryManager::DestroyButtons() {
  for (_XUIOBJ* button : m_buttons) {
    // A button may already have been destroyed elsewhere, so its handle is checked before use.
    if (!XuiHandleIsValid(button)) continue;
    XuiElementUnlink(button);
    XuiDestroyObject(button);
  }
  m_buttons.clear();
  m_words.clear();
}

std::int32_t ISGlossaryManager::BindMonitorControl() {
  m_binding.mControlType = kControlTypeText;
  ISSMonitorInterface* found = ISCore_GetSpreadMonitor(m_hObj);
  // Without a monitor for this scene, the one answered for a null handle is tried.
  if (!found) found = ISCore_GetSpreadMonitor(nullptr);
  ISSpreadMonitor* monitor = dynamic_cast<ISSpreadMonitor*>(found);
  // Binding goes on just for the glossary's own spread. Otherwise it reports success and leaves
  // existing buttons as they are.
  if (!monitor || !g_pIStageContext || monitor->GetSpreadId() != g_pIStageContext->m_nGlossarySpreadId) return XUI_S_OK;
  std::vector<std::string> words;
  std::vector<std::int32_t> ids;
  for (TextInfo const* record : monitor->GetTextTankForTextButton()) {
    if (!record) continue;
    std::string word = record->m_sContent;
    // Changes the local copy, not the record: "ice&cream" is shown as "ice cream".
    std::replace(word.begin(), word.end(), '&', ' ');
    words.push_back(word);
    ids.push_back(record->m_nId);
  }
  InitGlossaryButton(words);
  for (std::size_t i = 0; i < m_buttons.size() && i < ids.size(); ++i) {
    // OnNotifyPress later reads the control id and type back from this binding.
    if (ISButton* button = ISButton::FromHandle(m_buttons[i])) button->m_binding = {ids[i], -1, kControlTypeText};
  }
  return XUI_S_OK;
}

void ISGlossaryManager::InitGlossaryButton(std::vector<std::string> const& words) {
  // A rebind makes a fresh set; the earlier buttons go with their list.
  DestroyButtons();
  _XUIOBJ* const self = XuiGetOuter(m_hObj);
  Xui::XuiControl const* look = Xui::XuiControlFromHandle(m_hObj);
  for (std::string const& word : words) {
    _XUIOBJ* button = nullptr;
    if (XuiCreateObject("ISButton", &button) < 0 || !button) continue;
    if (XuiElementAddChild(self, button) < 0) {
      XuiDestroyObject(button);
      continue;
    }
    XUIMessageInit init{nullptr};
    // The order matters: the button joins the tree, is initialised, receives its look and text,
    // and then initialises its resources with both in place.
    ISSendPlain(button, XM_INIT, &init, sizeof(init));
    if (Xui::XuiControl* control = Xui::XuiControlFromHandle(button)) {
      if (look) control->Visual = look->Visual;
      control->SetText(word.c_str());
    }
    ISButton* book = ISButton::FromHandle(button);
    if (book) book->m_sText = word;
    ISSendPlain(button, XM_INIT_RESOURCES);
    // Stays hidden until TurnToPage gives it a cell.
    XuiElementSetShow(button, 0);
    m_buttons.push_back(button);
    m_words.push_back(word);
    // Taken after the push, so the first button counts as 1.
    if (book) book->m_binding.mIndex = static_cast<std::int32_t>(m_buttons.size());
  }
}

// Reads groups such as "<1,0,1><0,1,0>" into one vector per line, here (1, 0, 1) and (0, 1, 0).
// Characters outside the brackets are skipped, and inside them anything but 0, 1, the comma and
// the brackets is ignored.
void ISGlossaryManager::MakeWordOrder(std::vector<tMath::tVector<float, 3> >& cells, std::string const& order) {
  float numbers[3] = {0, 0, 0};
  int closed = 0;
  bool open = false;
  std::string digits;
  // Nine digits of 0 and 1 come to at most 111111111, which fits an int, so std::stoi cannot
  // overflow. An empty field counts as 0.
  auto value = [&] { return digits.empty() ? 0.0f : static_cast<float>(std::stoi(digits.substr(0, 9))); };
  for (char const c : order) {
    if (c == '<') {
      open = true;
      closed = 0;
      digits.clear();
    } else if (!open) {
      continue;
    } else if (c == '0' || c == '1') {
      digits += c;
    } else if (c == ',') {
      // Commas fill the first two numbers and the closing bracket fills the third; values before
      // further commas are dropped.
      if (closed < 2) numbers[closed++] = value();
      digits.clear();
    } else if (c == '>') {
      numbers[2] = value();
      digits.clear();
      open = false;
      cells.push_back(tMath::tVector<float, 3>(numbers[0], numbers[1], numbers[2]));
    }
  }
}

void ISGlossaryManager::FindFontInfo() {
  ISVisualText text;
  // Without a text child, the font found earlier is kept.
  if (!ISFindVisualText(m_hObj, text)) return;
  m_pFont = text.mFont;
  m_nTextStyle = text.mTextStyle;
}

void ISGlossaryManager::TurnToPage(int page) {
  FindFontInfo();
  // Word widths cannot be measured without a font, so the current page is left as it is.
  if (!m_pFont) return;
  std::string order;
  StoryloomConfig::GetBookParam<std::string>(order, "GlossaryWordOrder", ISCore_GetBookName());
  int lines = BookInt("GlossaryLineCount", kDefaultLines);
  // No page size to divide by: the default number of lines.
  if (lines < 1) lines = kDefaultLines;
  int const offsetX = BookInt("GlossaryPanelOffsetX", 0);
  int const offsetY = BookInt("GlossaryPanelOffsetY", 0);
  std::vector<tMath::tVector<float, 3> > groups;
  MakeWordOrder(groups, order);
  bool const ordered = !order.empty();
  // Which cells of a page hold a word, in placing order.
  std::vector<std::pair<int, int> > cells;  // {column, line}
  for (int line = 0; line < lines; ++line) {
    for (int column = 0; column < kColumns; ++column) {
      // With no order given, each cell is used. With one, lines beyond its last group stay empty:
      // "<1,0,1>" over two lines marks two cells, both on the first. A group holds three floats,
      // so kColumns must not exceed 3.
      bool const marked = !ordered || (static_cast<std::size_t>(line) < groups.size() &&
                                       groups[static_cast<std::size_t>(line)][column] != 0.0f);
      if (marked) cells.push_back({column, line});
    }
  }
  // A page holds as many words as it has cells, so every word shows on
  // some page.
  int const perPage = static_cast<int>(cells.size());
  int const count = static_cast<int>(m_buttons.size());
  // With 10 words and 4 cells, page 2 starts at word 8 and is accepted, while page 3 would start
  // at 12 and is refused. Page 0 is refused too when there are no buttons. The wide product avoids
  // int overflow, and the zero test protects the division below.
  if (page < 0 || perPage == 0 || static_cast<long long>(perPage) * page >= count) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[ISGlossaryManager] Glossary page is out of range.\n");
    return;
  }
  float width = 0, height = 0;
  if (XuiElementGetBounds(m_hObj, &width, &height) < 0) width = height = 0;
  // Rounds up so a part-filled last page counts: (10 + 3) / 4 gives 3 pages.
  m_nPageCount = (count + perPage - 1) / perPage;
  m_nPage = page;
  // Hides the previous page's buttons, since the loop below shows just the new ones.
  for (_XUIOBJ* button : m_buttons) XuiElementSetShow(button, 0);
  // Half of the space the grid leaves over goes before it, which centres it before the book's
  // offset is added. The result is negative when the panel is smaller than the grid.
  int const x0 = static_cast<int>((width - kColumns * kCellPitch - 5) * 0.5f) + offsetX;
  int const y0 = static_cast<int>((height - kLinePitch * lines - 5) * 0.5f) + offsetY;
  XFontManager& fonts = XFontManager::instance();
  int index = perPage * page;
  for (auto const& cell : cells) {
    // The last page may run out of words before cells: page 2 of those 10 words fills two cells
    // and stops.
    if (index >= count) break;
    _XUIOBJ* button = m_buttons[static_cast<std::size_t>(index)];
    int const w = fonts.getStringWidth(m_pFont->mSlot, m_words[static_cast<std::size_t>(index)].c_str());
    if (ISButton* book = ISButton::FromHandle(button)) book->SetBounder(static_cast<float>(w), kButtonHeight);
    // Centres the word in its cell. A word 20 wider than the cell starts 10 to the left of it and
    // sticks out equally on both sides.
    float const position[3] = {static_cast<float>(x0 + kCellPitch * cell.first + (kCellWidth - w) / 2),
                               static_cast<float>(y0 + kLinePitch * cell.second), 0.0f};
    XuiElementSetPosition(button, position);
    XuiElementSetShow(button, 1);
    ++index;
  }
}

int ISGlossaryManager::TurnBack() {
  if (m_nPage <= 0) return 0;
  TurnToPage(m_nPage - 1);
  return 1;
}

int ISGlossaryManager::TurnForward() {
  // The page count comes from the last successful TurnToPage. With 3 pages, turning from page 2
  // answers 0 and changes nothing.
  if (m_nPage >= m_nPageCount - 1) return 0;
  TurnToPage(m_nPage + 1);
  return 1;
}

std::int32_t ISGlossaryManager::OnNotifyPress(_XUIOBJ* source, std::int32_t& handled) {
  // The button list holds outer handles, so the source is converted before the search.
  _XUIOBJ* const outer = source ? XuiGetOuter(source) : nullptr;
  auto found = std::find(m_buttons.begin(), m_buttons.end(), outer);
  // Presses from other controls stay unhandled.
  if (found == m_buttons.end()) return XUI_S_OK;
  ISButton const* button = ISButton::FromHandle(outer);
  if (!button) return XUI_S_OK;
  handled = 1;
  ISNotifyMonitor(ISMonitorNotify{outer, 0, button->m_binding.mControlId, button->m_binding.mControlType, 1});
  return XUI_S_OK;
}

std::int32_t ISGlossaryManager::DispatchMessage(ISGlossaryManager* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_INIT_RESOURCES: {
      message->bHandled = 1;
      // The base levels initialise before the buttons are made, and theirs is the status returned;
      // the result of binding is not used.
      std::int32_t const status = ISSendToBaseLevel(self->m_hObj, XM_INIT_RESOURCES);
      self->BindMonitorControl();
      return status;
    }
    case IStage::XM_REBIND_MONITOR_OBJECT:
      message->bHandled = 1;
      return self->BindMonitorControl();
    case XM_TIMELINE_END:
      // The first page appears here, because binding leaves the buttons hidden.
      self->TurnToPage(0);
      return XUI_S_OK;
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      if (notify && notify->dwNotify == XUI_NOTIFY_PRESS)
        return self->OnNotifyPress(notify->hObjSource, message->bHandled);
      return XUI_S_OK;
    }
    case XM_DESTROY:
      // The buttons are children and die with the scene.
      self->m_buttons.clear();
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
