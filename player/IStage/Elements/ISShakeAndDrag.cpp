/*
 * Runs a popup in which drag words are put into the blanks of a sentence and then checked.
 * ISShowShakeAndDrag creates the box, sends it the caller's record, has it load its resources and
 * opens it, in that order, because the resource step works on the text block that the init step
 * found and filled. From then on a shake, a button press or a finished timeline arrives through
 * DispatchMessage, and the last two are reported to the spread monitor. The engine reaches the
 * popup through function tables filled during static initialisation.
 */
#include "IStage/Elements/ISShakeAndDrag.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiActivity.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISMediaText.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiGroup.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiFocus.h"
#include "Xui/XuiObjectFromData.h"

namespace IStage {

namespace {

// The monitor sets the control the popup's timeline plays for through the
// helper families' row.
void SetControlId(_XUIOBJ* obj, int id, int kind) {
  // Handles that are not this popup are ignored. The values replace those set by OnInit and go
  // into the reports sent afterwards, so this has to come after the init message, which resets the
  // type.
  if (ISShakeAndDrag* popup = ISShakeAndDrag::FromHandle(obj)) {
    popup->m_nControlId = id;
    popup->m_nControlType = kind;
  }
}

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISShakeAndDrag::BuiltInClass("ISShakeAndDrag", "XuiMessageBox"));

// The shake flies the popup's drag words out (the engine's UI helpers).
int DropTexts(_XUIOBJ* popup) {
  ISShakeAndDrag* self = ISShakeAndDrag::FromHandle(popup);
  if (!self || !self->m_pMediaText) return kISFail;
  self->m_pMediaText->DropText();
  return 0;
}

bool FillRows() {
  GApiElementOps.popups.ShowShakeAndDrag = &ISShowShakeAndDrag;
  GApiElementOps.shakeAndDrag.DropTexts = &DropTexts;
  GApiElementOps.shakeAndDrag.SetControlId = &SetControlId;
  return true;
}
// Exists so that its initialiser runs FillRows during static initialisation; its value is not read
// here.
[[maybe_unused]] bool const kRowFilled = FillRows();

constexpr std::int32_t kControlTypeAnimation = 0;
constexpr std::int32_t kHudCommandBoxTransition = 5;

// The first direct child of the element's visual that is a group, or null.
_XUIOBJ* VisualGroup(_XUIOBJ* word) {
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(word, &visual) < 0 || !visual) return nullptr;
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(visual, &child); child;) {
    if (XuiIsInstanceOf(child, Xui::XuiGroup::s_hClass)) return child;
    _XUIOBJ* next = nullptr;
    XuiElementGetNext(child, &next);
    child = next;
  }
  return nullptr;
}

}  // namespace

std::int32_t ISShakeAndDrag::PlayOwnRange(char const* start, char const* end) {
  std::int32_t frame = 0;
  // The frame numbers are not used: the lookups only make sure that both names exist, so a visual
  // lacking either one fails before anything is played.
  if (XuiElementFindNamedFrame(m_hObj, start, &frame) < 0 || XuiElementFindNamedFrame(m_hObj, end, &frame) < 0) {
    return XUI_E_FAIL;
  }
  return Xui::XuiElementPlayTimelineB(XuiGetOuter(m_hObj), start, end, 0, 1);
}

std::int32_t ISShakeAndDrag::PopUpButton() {
  std::int32_t const status = PlayOwnRange("CheckBegin", "EndCheckBegin");
  // Set whatever the status, so the field tells which way the button was last sent, even when the
  // visual has no such range.
  m_nCheckButton = 1;
  return status;
}

std::int32_t ISShakeAndDrag::PopDownButton() {
  std::int32_t const status = PlayOwnRange("CheckFinish", "EndCheckFinish");
  m_nCheckButton = 0;
  return status;
}

std::int32_t ISShakeAndDrag::PopDownShakeAndDrag() { return Xui::XuiMessageBox_Close(XuiGetOuter(m_hObj)); }

// Stores nothing: it only tells whether a monitor exists, and Report fetches the monitor again for
// each notification.
std::int32_t ISShakeAndDrag::BindMonitorControl() { return ISCore_GetSpreadMonitor(nullptr) ? XUI_S_OK : kISFail; }

void ISShakeAndDrag::OnInit(ShakeDragInfo const* info) {
  // The values are copied into the popup, so the later steps do not go back to the record. A null
  // record keeps the current values, and the text block is still looked up and filled.
  if (info) {
    m_nControlId = info->m_nControlId;
    m_sText = info->m_sText;
    m_nDragIndexList = info->m_nDragIndexList;
    m_nContainerIdList = info->m_nContainerIdList;
    m_nAnswerIdList = info->m_nAnswerIdList;
  }
  m_nControlType = kControlTypeAnimation;
  m_pMediaText = nullptr;
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(m_hObj, &child); child;) {
    // The assignment is also the test: when no child matches, the last one tried leaves the
    // pointer null, and the popup goes on without a text block.
    if ((m_pMediaText = ISMediaText::FromHandle(child))) break;
    _XUIOBJ* next = nullptr;
    XuiElementGetNext(child, &next);
    child = next;
  }
  if (!m_pMediaText) return;
  // The drag indexes go in first so that they are already set when the content is rebuilt.
  m_pMediaText->SetDragIndex(m_nDragIndexList);
  m_pMediaText->ReflushContent(m_sText);
}

std::int32_t ISShakeAndDrag::OnInitResources(std::int32_t& handled) {
  // The base levels act first because the code below needs the words' visuals. Since they have had
  // the message by then, it is marked handled at the end; otherwise they would get it a second
  // time.
  std::int32_t const status = ISSendToBaseLevel(m_hObj, XM_INIT_RESOURCES);
  if (status < 0) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("IStage/ISShakeAndDrag", __LINE__, false, false, false, "[ISShakeAndDrag] OnInitResources failed");
    return status;
  }
  if (m_pMediaText) {
    // The word visuals' groups turn about the middle of their words.
    for (ISActiveText* word : m_pMediaText->m_nWordList) {
      _XUIOBJ* group = VisualGroup(word->m_hObj);
      float w = 0, h = 0;
      if (!group || XuiElementGetBounds(word->m_hObj, &w, &h) < 0) continue;
      float position[3] = {};
      XuiElementGetPosition(group, position);
      // Half the word's size is added to the group's current position: a group at (10, 0) in a
      // word of 80 by 40 moves to (50, 20). Running this again on the same visual would shift it
      // further.
      position[0] += w / 2;
      position[1] += h / 2;
      XuiElementSetPosition(group, position);
    }
    // Answer ids go to the drag words in word order; a list shorter than
    // the other leaves the rest as they are.
    std::size_t k = 0;
    for (ISActiveText* word : m_pMediaText->m_nWordList) {
      if (k >= m_nAnswerIdList.size()) break;
      // The index moves on only for a drag word. With ids {7, 9} and the words drag, plain, drag,
      // the first gets 7, the plain one keeps its id and the third gets 9.
      if (word->m_nCanBeDraged) word->m_nControlId = m_nAnswerIdList[k++];
    }
    m_pMediaText->SetContainerIds(m_nContainerIdList);
  }
  handled = 1;
  return XUI_S_OK;
}

void ISShakeAndDrag::Report(_XUIOBJ* source, std::int32_t id, std::int32_t type, std::int32_t press) {
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  // An id of -1 silences every report, including the box transition, which does not carry that id.
  // The record lives on the stack, so its pointer is good only during the call.
  if (m_nControlId == -1 || !monitor) return;
  ISMonitorNotify notify{source, 0, id, type, press};
  monitor->OnNotify(&notify);
}

std::int32_t ISShakeAndDrag::OnNotifyPress(XUINotify const* notify, std::int32_t& handled) {
  _XUIOBJ* source = notify ? notify->hObjSource : nullptr;
  // Presses from anything but a button stay unhandled and go on to the box.
  if (!source || !XuiIsInstanceOf(source, Xui::XuiButton::s_hClass)) return XUI_S_OK;
  PopDownButton();
  // Handled here, so the box neither answers its owner nor closes.
  handled = 1;
  if (m_pMediaText) m_pMediaText->CheckAnswer();
  Report(source, m_nControlId, m_nControlType, 1);
  return XUI_S_OK;
}

std::int32_t ISShakeAndDrag::OnTimelineEnd(_XUIOBJ* source) {
  Xui::XuiMessageBox* box = Xui::XuiMessageBoxFromHandle(m_hObj);
  // Outside the idle state the finished timeline is taken as the box's own transition and reported
  // as a HUD command. In the idle state, or without a box, it is reported under the popup's
  // control id and type.
  if (box && box->m_state != Xui::XuiMessageBox::eIdle) {
    Report(source, kHudCommandBoxTransition, kISMonitorNotifyHUDCommand, 0);
  } else {
    Report(source, m_nControlId, m_nControlType, 0);
  }
  return XUI_S_OK;
}

std::int32_t ISShakeAndDrag::DispatchMessage(ISShakeAndDrag* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_SHAKE:
      ISActivity_SD_DropTexts();
      return XUI_S_OK;
    case XM_TIMELINE_END: {
      _XUIOBJ* const* owner = static_cast<_XUIOBJ* const*>(data);
      // The message data points to the handle whose timeline ended; without one the popup itself
      // counts as the source.
      return self->OnTimelineEnd(owner && *owner ? *owner : self->m_hObj);
    }
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      if (!notify || notify->dwNotify != XUI_NOTIFY_PRESS) return XUI_S_OK;
      return self->OnNotifyPress(notify, message->bHandled);
    }
    case XM_INIT: {
      auto const* init = data ? static_cast<XUIMessageInit const*>(data) : nullptr;
      // The record is nested three deep: init message, box parameters, then user data. A null at
      // any level reaches OnInit as a null record.
      auto const* box = init ? static_cast<XuiMessageBoxInit const*>(init->pvInitData) : nullptr;
      // The user-data size is a tag; the data is the caller's record.
      self->OnInit(box ? static_cast<ShakeDragInfo const*>(box->pvUserData) : nullptr);
      return XUI_S_OK;
    }
    case XM_INIT_RESOURCES:
      return self->OnInitResources(message->bHandled);
    case XM_WANT_FOCUS:
      // Refuses the focus and marks the message handled, so that no base level can change the
      // answer.
      if (auto* answer = static_cast<XUIMessageEnableState*>(data)) answer->bEnabled = 0;
      message->bHandled = 1;
      return XUI_S_OK;
    default:
      // XM_SHAKE_STOP and XM_DESTROY have nothing to do here.
      return XUI_S_OK;
  }
}

std::int32_t ISShowShakeAndDrag(char const* visual, _XUIOBJ* owner, std::int32_t, ShakeDragInfo* info) {
  if (!info) return kISFail;
  _XUIOBJ* box = nullptr;
  std::int32_t status = Xui::XuiMessageBoxCreate(visual, owner, &box, "ShakeAndDrag");
  if (status < 0) return status;

  XuiMessageBoxInit params{};
  params.cbSize = kXuiMessageBoxInitSize;
  params.cbUserData = ISShakeAndDrag::kUserDataSize;
  params.pvUserData = info;
  Xui::XuiMessageBoxBroadcastInit(box, &params);
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiSendMessage(box, &resources);

  status = Xui::XuiMessageBoxOpen(box);
  // The owner is set only once the box has opened. The returned status is that of opening; the
  // result of the resource message is not looked at.
  if (status >= 0) {
    if (Xui::XuiMessageBox* frame = Xui::XuiMessageBoxFromHandle(box)) frame->m_hOwner = owner;
  }
  return status;
}

}  // namespace IStage
