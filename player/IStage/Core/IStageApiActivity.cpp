/*
 * Turns the state of a page activity into what the child sees: the overlay's time and counts, the
 * word-order popup and the end-of-book question buttons. The overlay and popup calls look up the
 * scene shown at that moment and go through the function pointers of GApiElementOps, so an
 * unfilled row makes them do nothing or fail. The end-of-book calls gather their buttons afresh
 * from the scene's children and change them by messages; they need a spread monitor and, except
 * for hiding, a running activity.
 */
#include "IStage/Core/IStageApiActivity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageApiElements.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

using IStage::GApiElementOps;

namespace {
constexpr int kMaxMinutes = 99;
constexpr char kEOBButtonPrefix[] = "EOB_Question";

// Null both when there is no monitor and when it is not an ISSpreadMonitor, so callers test one
// pointer for either case.
IStage::ISSpreadMonitor* Monitor() { return dynamic_cast<IStage::ISSpreadMonitor*>(ISCore_GetSpreadMonitor(nullptr)); }

// The overlay when layer 3 shows it, else null.
_XUIOBJ* ActivityOverlay() {
  // All three setters must be filled before the scene counts as the overlay, which lets the text
  // functions call them untested.
  const IStage::ISActivityHUDOps& row = GApiElementOps.activityHUD;
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_ActivityMenu);
  bool const filled = row.SetTimeString && row.SetCorrectAnswerString && row.SetWrongAnswerString;
  return IStage::ISApiIsInstance(scene, row.szClass, filled) ? scene : nullptr;
}

// "%d", or empty below 1.
void CountText(char (&text)[16], int count) {
  text[0] = '\0';
  if (count >= 1) std::snprintf(text, sizeof text, "%d", count);
}

// The scene's end-of-book buttons in child order.
std::vector<_XUIOBJ*> EOBButtons(_XUIOBJ* scene) {
  std::vector<_XUIOBJ*> buttons;
  if (!scene) scene = ISCore_GetSpread();
  _XUICLASS* cls = XuiFindClass(GApiElementOps.button.szClass);
  if (!scene || !cls) return buttons;
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(scene, &child); child;) {
    char const* id = nullptr;
    // sizeof counts the closing zero, so one less compares just the 12 characters of the prefix,
    // and "EOB_Question3" matches.
    if (XuiIsInstanceOf(child, cls) && XuiElementGetId(child, &id) >= 0 && id &&
        std::strncmp(id, kEOBButtonPrefix, sizeof kEOBButtonPrefix - 1) == 0)
      buttons.push_back(child);
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) break;
    child = next;
  }
  return buttons;
}

char const* IdOf(_XUIOBJ* h) {
  char const* id = nullptr;
  XuiElementGetId(h, &id);
  return id ? id : "";
}

void Bind(_XUIOBJ* button, int id, int index, int type) {
  if (GApiElementOps.button.SetBinding) GApiElementOps.button.SetBinding(button, id, index, type);
}

}  // namespace

int ISActivity_IsRunning() {
  IStage::ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  return monitor ? monitor->IsInActivity() : 0;
}

int ISActivity_IsEnabled() {
  IStage::ISSpreadMonitor* monitor = Monitor();
  if (!monitor || ISCore_GetReadMode() == IStage::eReadMode_ReadToMe) return 0;
  // An end-of-book page is settled first, so neither IsActivityEnable nor the level comparison can
  // turn it off.
  if (monitor->hasEOB(monitor->GetPageId())) return 1;
  return monitor->IsActivityEnable() && ISCore_GetPlayerLevel() == ISCore_GetPlayerManualLevel() ? 1 : 0;
}

int ISActivity_SetTimerText(int ms) {
  _XUIOBJ* overlay = ActivityOverlay();
  if (!overlay) return 0;
  char text[16] = "";
  if (ms >= 1) {
    // 125000 ms gives 125 s and "02:05"; 6005000 ms gives 100 minutes, shown as "99:05" because
    // only the minutes are capped.
    int const seconds = ms / 1000;
    std::snprintf(text, sizeof text, "%02d:%02d", std::min(seconds / 60, kMaxMinutes), seconds % 60);
  }
  GApiElementOps.activityHUD.SetTimeString(overlay, text);
  return 0;
}

int ISActivity_SetCAText(int count) {
  _XUIOBJ* overlay = ActivityOverlay();
  if (!overlay) return 0;
  char text[16];
  CountText(text, count);
  GApiElementOps.activityHUD.SetCorrectAnswerString(overlay, text);
  return 0;
}

int ISActivity_SetWaText(int count) {
  _XUIOBJ* overlay = ActivityOverlay();
  if (!overlay) return 0;
  char text[16];
  CountText(text, count);
  GApiElementOps.activityHUD.SetWrongAnswerString(overlay, text);
  return 0;
}

int ISActivity_SD_DropTexts() {
  const IStage::ISShakeAndDragOps& row = GApiElementOps.shakeAndDrag;
  _XUICLASS* cls = row.DropTexts ? XuiFindClass(row.szClass) : nullptr;
  _XUIOBJ* popup = cls ? ISCore_GetCurrentPopupPage(cls) : nullptr;
  if (!popup) return IStage::kISFail;
  return row.DropTexts(popup);
}

int ISActivity_EOB_ShowTexts(int show, _XUIOBJ* scene) {
  IStage::ISSpreadMonitor* monitor = Monitor();
  // Hiding still works once the activity has ended; showing does not.
  if (!monitor || (show && !monitor->IsInActivity())) return IStage::kISFail;
  std::vector<_XUIOBJ*> const buttons = EOBButtons(scene);
  for (_XUIOBJ* button : buttons) IStage::ISSendShowState(button, show);
  XuiElementSetFocus(nullptr);
  return buttons.empty() ? IStage::kISFail : 0;
}

int ISActivity_EOB_ResetTexts(_XUIOBJ* scene) {
  IStage::ISSpreadMonitor* monitor = Monitor();
  if (!monitor || !monitor->IsInActivity()) return IStage::kISFail;
  std::vector<_XUIOBJ*> buttons = EOBButtons(scene);
  // Children may stand in any order, so sorting by id fixes which button gets which text; equal
  // ids keep their child order.
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](_XUIOBJ* a, _XUIOBJ* b) { return std::strcmp(IdOf(a), IdOf(b)) < 0; });
  std::vector<IStage::TextInfo*> const& texts = monitor->GetActivitySelectionTextTank();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    _XUIOBJ* button = buttons[i];
    // With four buttons and three texts the fourth gets null and is cleared below; a null entry in
    // the list is treated the same way.
    IStage::TextInfo const* text = i < texts.size() ? texts[i] : nullptr;
    if (text) {
      Bind(button, text->m_nId, -1, IStage::eControlType_Text);
      IStage::ISSendShowState(button, 1);
      IStage::ISSendControlText(button, text->m_sContent.c_str());
      IStage::ISSendEnableState(button, 1);
    } else {
      // A type of -1 keeps the control type the button has, so this clears just its id and index.
      Bind(button, -1, -1, -1);
      IStage::ISSendShowState(button, 0);
      IStage::ISSendEnableState(button, 0);
    }
    XuiControlPlayStandardVisual(button);
  }
  XuiElementSetFocus(nullptr);
  return buttons.empty() ? IStage::kISFail : 0;
}

int ISActivity_EOB_EnableTexts(int enable, int index, _XUIOBJ* scene) {
  IStage::ISSpreadMonitor* monitor = Monitor();
  if (!monitor || !monitor->IsInActivity()) return IStage::kISFail;
  std::vector<_XUIOBJ*> const buttons = EOBButtons(scene);
  // The index counts child order, not the id order of ISActivity_EOB_ResetTexts. With three
  // buttons, 0 to 2 pick one, while -1 or 3 reaches them all.
  if (index >= 0 && index < static_cast<int>(buttons.size())) {
    IStage::ISSendEnableState(buttons[static_cast<std::size_t>(index)], enable);
  } else {
    for (_XUIOBJ* button : buttons) IStage::ISSendEnableState(button, enable);
  }
  return buttons.empty() ? IStage::kISFail : 0;
}
