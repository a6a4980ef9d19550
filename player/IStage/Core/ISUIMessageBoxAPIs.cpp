/*
 * Asks the reader to choose a branch in a message box and reports the steps to the spread monitor.
 * ISUI_MessageBox_Branch opens the box, fills its pictures and texts and ties it to _bi; a press
 * then stores the choice there, announces it and halts input, and the close handler confirms it
 * and lets input go again. The transition handler counts boxes on screen, which hides and restores
 * the menu and bars a second box. The press and close handlers ignore a box whose user data is not
 * set.
 */
#include "IStage/Core/ISUIMessageBoxAPIs.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "BaseFramework/AppGameManager.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/ISSnd.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

// Raised when a box starts to come in and lowered when it has gone out, so a box in transition
// still counts as visible.
int GBranchSelectionCount = 0;
// -1 until a choice is pressed, then the number taken from the pressed element's id.
int _bi = -1;

namespace {

constexpr int kNumberedButtons = 10;
constexpr int kCuePackageBook = 0;
constexpr int kCuePackageHUD = 1;
constexpr char kPicture[] = "ImageIcon";
constexpr char kText[] = "ClickableText";
// The unit separator stands for a closing quote in a choice's text.
constexpr char kClosingQuote = 0x1F;

// The open box's user data: the address of _bi while set. The framework box
// frees the user data it owns, so the word stays with the engine.
_XUIOBJ* gUserDataBox = nullptr;
int* gUserData = nullptr;

// Another box, or one whose data has been cleared, gives null, and that is how the handlers tell
// that a call is not theirs to act on.
int* UserDataOf(_XUIOBJ* box) { return box && XuiGetOuter(box) == gUserDataBox ? gUserData : nullptr; }
void SetUserData(_XUIOBJ* box, int* data) {
  gUserDataBox = data ? XuiGetOuter(box) : nullptr;
  gUserData = data;
}

// The number after token in id: -1 without the token, `bare` when no digit
// follows. Ids are title data, so a long run of digits stays bounded.
int NumberAfter(char const* id, char const* token, int bare) {
  char const* at = id ? std::strstr(id, token) : nullptr;
  if (!at) return -1;
  at += std::strlen(token);
  if (!std::isdigit(static_cast<unsigned char>(*at))) return bare;
  int n = 0;
  // Digits past the bound are read but not added, so n never exceeds 9999999 and cannot overflow.
  for (; std::isdigit(static_cast<unsigned char>(*at)); ++at)
    if (n < 1000000) n = n * 10 + (*at - '0');
  return n;
}

bool IsButtonElement(char const* id) {
  int const n = Xui::XuiMessageBoxButtonNumber(id);
  return n >= 0 && n < kNumberedButtons;
}

// The choice a picture or text element stands for: -1 for none.
int ChoiceOf(char const* id, int bare) {
  // "ImageIcon2" gives 2. A plain "ImageIcon" gives `bare`; when that is -1 the text token is
  // tried, is not found, and the result is still -1.
  int const picture = NumberAfter(id, kPicture, bare);
  return picture != -1 ? picture : NumberAfter(id, kText, bare);
}

// Every descendant, an element before its children.
template <class F>
void EachDescendant(Xui::XuiElement* e, F const& f) {
  // The next sibling is read after f has run and the children are done, so f must not remove the
  // element it is given.
  for (Xui::XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    f(c);
    EachDescendant(c, f);
  }
}

void Notify(HUD_COMMAND command, int value) {
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  if (!monitor) return;
  ISMonitorNotify notify{nullptr, value, command, eControlType_HUDButton, 0};
  monitor->OnNotify(&notify);
}

void HaltInput(int halted) {
  if (AppGameManager* manager = Singleton<AppGameManager, Tag_Singleton_Manual>::instance_)
    manager->SetInputHalted(halted, 0);
}

std::string WithClosingQuotesMarked(std::string text) {
  // Quotes alternate between opening and closing: in "Yes" or "No" the second and fourth are
  // replaced. A last quote without a partner stays as an opening one, and the length of the text
  // does not change.
  bool closing = false;
  for (char& c : text) {
    if (c != '"') continue;
    if (closing) c = kClosingQuote;
    closing = !closing;
  }
  return text;
}

// The first text presenter among the children of the control's visual.
Xui::XuiTextPresenter* VisualPresenter(Xui::XuiControl* control) {
  Xui::XuiElement* visual = control->m_hVisual ? Xui::XuiElementFromHandle(control->m_hVisual) : nullptr;
  for (Xui::XuiElement* c = visual ? visual->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    _XUIOBJ* level = XuiDynamicCast(c->m_hObj, Xui::XuiTextPresenter::s_hClass);
    void* instance = nullptr;
    if (level && XuiObjectFromHandle(level, &instance) >= 0 && instance)
      return static_cast<Xui::XuiTextPresenter*>(instance);
  }
  return nullptr;
}

// The choice's text, then the element fitted to it around its old centre.
void SetChoiceText(Xui::XuiElement* e, std::string const& text) {
  Xui::XuiControl* control = Xui::XuiControlFromHandle(e->m_hObj);
  if (!control) return;
  control->SetText(WithClosingQuotesMarked(text).c_str());
  Xui::XuiTextPresenter* presenter = VisualPresenter(control);
  if (!presenter) return;
  float const width = presenter->m_aabb[2] - presenter->m_aabb[0];
  float const height = presenter->m_aabb[3] - presenter->m_aabb[1];
  float oldWidth = 0, oldHeight = 0;
  // The old size has to be read before the new bounds are set, as the centring below needs it.
  XuiElementGetBounds(e->m_hObj, &oldWidth, &oldHeight);
  XuiElementSetBounds(presenter->m_hObj, width, height);
  presenter->SetText(control->Text.c_str());
  XuiElementSetBounds(e->m_hObj, width, height);
  // With x 100, old width 200 and new width 120 the new x is 100 + 100 - 60 = 140, so the centre
  // stays at 200. Position[1] is kept, so a change of height is not centred.
  float position[3] = {e->Position[0] + oldWidth / 2 - width / 2, e->Position[1], e->Position[2]};
  XuiElementSetPosition(e->m_hObj, position);
}

void Prepare(_XUIOBJ* box, ISSpreadBranchSelectionParams const& params) {
  int const count = std::max(0, params.nPictureAndTextCount);
  EachDescendant(Xui::XuiElementFromHandle(box), [&](Xui::XuiElement* e) {
    char const* id = e->Id;
    if (!id) return;
    if (IsButtonElement(id)) {
      // The numbered buttons get show state 0 here and 1 from ShowChoice, once a choice has been
      // made.
      ISSendShowState(e->m_hObj, 0);
      return;
    }
    int const picture = NumberAfter(id, kPicture, 0);
    // The number must be below both the count and the list's size: with a count of 3 and two
    // pictures, "ImageIcon2" keeps what the scene gave it.
    if (picture >= 0 && picture < count && static_cast<std::size_t>(picture) < params.pictures.size()) {
      if (Xui::XuiControl* control = Xui::XuiControlFromHandle(e->m_hObj))
        control->SetImage(nullptr, params.pictures[static_cast<std::size_t>(picture)].c_str(), 0);
      return;
    }
    int const text = NumberAfter(id, kText, 0);
    if (text >= 0 && text < count && static_cast<std::size_t>(text) < params.texts.size())
      SetChoiceText(e, params.texts[static_cast<std::size_t>(text)]);
  });
}

// The choice's look in the scene that holds the pressed element.
void ShowChoice(_XUIOBJ* scene, _XUIOBJ* pressed, int choice) {
  EachDescendant(Xui::XuiElementFromHandle(scene), [&](Xui::XuiElement* e) {
    char const* id = e->Id;
    if (!id) return;
    if (IsButtonElement(id)) {
      ISSendShowState(e->m_hObj, 1);
      return;
    }
    int const k = ChoiceOf(id, -1);
    // The pressed element is left alone. After a press on "ClickableText1", "ImageIcon1" plays its
    // focus range and "ImageIcon0" its normal one.
    if (k == -1 || XuiGetOuter(e->m_hObj) == XuiGetOuter(pressed)) return;
    if (k == choice)
      XuiControlPlayVisualRange(e->m_hObj, "Focus", nullptr, "EndFocus");
    else
      XuiControlPlayVisualRange(e->m_hObj, "Normal", nullptr, "EndNormal");
  });
}

char const* VisualFor(int choices) {
  if (choices == 4) return "ISSpreadBranchSection_4";
  if (choices == 3) return "ISSpreadBranchSection_3";
  return "ISSpreadBranchSection";
}

}  // namespace

void ISBranchSelectionTransHandle(_XUIOBJ*, std::uint32_t kind, std::uint32_t end) {
  bool const incoming = kind == 1 || kind == 3;
  bool const outgoing = kind == 2 || kind == 4;
  if (incoming && !end) {
    if (++GBranchSelectionCount == 1) ISCore_ShowMenu(0);
    ISSnd_PlaySequence("UI_HUD_PopUp_Appears", 0, -1, kCuePackageBook, 0, nullptr, 0);
  } else if (incoming) {
    Notify(eHUD_BranchShown, 0);
  } else if (outgoing && end && GBranchSelectionCount != 0) {
    // The last box to leave gives the menu back and, if the book was being read to the reader,
    // switches to reading on their own. The test for a nonzero count above keeps an uncounted exit
    // from taking it below 0.
    if (--GBranchSelectionCount == 0) {
      if (ISCore_GetReadMode() == eReadMode_ReadToMe)
        ISCore_SetReadMode(eReadMode_ReadOnMyOwn, IStage::eReadToMeWish_Keep);
      ISCore_ShowMenu(1);
    }
  }
}

void ISBranchSelectionButtonsHandle(_XUIOBJ* box, std::int32_t button, _XUIOBJ* pressed) {
  // Only a press that is no numbered button (-1), on the tied box and before a choice is stored,
  // goes on; a second press is therefore ignored.
  if (button != -1 || !UserDataOf(box) || _bi != -1 || !pressed) return;
  char const* id = nullptr;
  XuiElementGetId(pressed, &id);
  int const choice = ChoiceOf(id, -1);
  if (choice == -1) {
    _bi = -1;
    Notify(eHUD_BranchCancel, -1);
    // Cleared before the box closes, so ISBranchSelectionHandle returns at once and sends no
    // confirmation. Input was not halted on this path, so nothing has to be released.
    SetUserData(box, nullptr);
    ISUI_Close(box);
    return;
  }
  _bi = choice;
  _XUIOBJ* scene = Xui::XuiFindParent(pressed, Xui::XuiScene::s_hClass);
  ShowChoice(scene, pressed, choice);
  Notify(eHUD_BranchChoice, choice);
  ISSendEnableState(scene, 0);
  // Input stays halted until the box closes and ISBranchSelectionHandle releases it.
  HaltInput(1);
}

void ISBranchSelectionHandle(_XUIOBJ* box, std::int32_t, void*, std::uint32_t) {
  if (!UserDataOf(box)) return;
  if (_bi != -1) {
    ISSnd_PlaySequence("UI_HUD_PageTurn", 0, -1, kCuePackageHUD, 0, nullptr, 0);
    Notify(eHUD_BranchConfirm, _bi);
  }
  HaltInput(0);
  // With the data gone, a repeated close call confirms nothing.
  SetUserData(box, nullptr);
}

}  // namespace IStage

int ISUI_MessageBox_Branch(IStage::ISSpreadBranchSelectionParams const* params) {
  using namespace IStage;
  if (GBranchSelectionCount != 0 || !params) return kISFail;
  int const buttons = std::clamp(params->nChoiceCount, 0, ISSpreadBranchSelectionParams::kMaxButtons);
  _XUIOBJ* box = nullptr;
  // A handler given by the caller replaces the default entirely. A custom close handler used with
  // the default press handler must release the halted input itself, and a custom transition
  // handler takes over the count and the menu.
  std::int32_t const status =
      XuiShowMessageBoxEx(VisualFor(params->nChoiceCount), 0, ISCore_GetPopupPage(), params->szTitle, params->szMessage,
                          static_cast<std::uint32_t>(buttons), params->szButtons, 0, 1, &box,
                          params->pfnClose ? params->pfnClose : &ISBranchSelectionHandle,
                          params->pfnPress ? params->pfnPress : &ISBranchSelectionButtonsHandle,
                          params->pfnTransition ? params->pfnTransition : &ISBranchSelectionTransHandle);
  if (status < 0) {
    // A box that could not come in is not left on the page unprepared.
    if (box) Xui::XuiMessageBox_Close(box);
    return status;
  }
  Prepare(box, *params);
  // The choice is reset before the box is tied to it; until SetUserData runs, the press handler
  // ignores the box, so it cannot meet an old choice.
  _bi = -1;
  SetUserData(box, &_bi);
  ISCore_KillUserTimerUICheck(IStage::eUITimer_IdleStart);
  return status;
}

int ISUI_IsSpreadBranchSelectePromptingVisible() { return IStage::GBranchSelectionCount != 0 ? 1 : 0; }
