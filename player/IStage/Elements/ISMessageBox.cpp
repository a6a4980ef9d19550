/*
 * Shows the book's popups and takes them from creation to destruction. A show function puts its
 * arguments in a user data block and passes it to ISShowMessageBox, which creates the box,
 * broadcasts the init block, sends XM_INIT_RESOURCES and opens it, in that order. DispatchMessage
 * receives what follows: init keeps what the kind needs, resource loading applies it and registers
 * the box under an instance id, and timeline ends move the framework box's state on until the box
 * is destroyed. The spread monitor hears of a popup through ISNotifyMonitor and finds its handle
 * through the id map.
 */
#include "IStage/Elements/ISMessageBox.h"

#include <cstring>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/tStringID.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Data/ISSpreadRecords.h"
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISMediaText.h"
#include "IStage/Elements/ISPopupSupport.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "IStage/Elements/ISTimelineStateChanged.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "IStage/ISSnd.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace IStage {

// Holds outer handles: OnInitResources adds an entry once loading has succeeded and OnDestroy
// removes it.
std::map<std::int32_t, _XUIOBJ*> GISMessageBoxIdSet;
std::int32_t GISMessageBoxIdGen = 0;
// Set to -1 at the start of a show and to the new id when resources load. Destroying a box does
// not reset it, so look the id up in the map before relying on it.
std::int32_t GISCurMessageBoxId = 0;

namespace {

ISClassRegistration const kClass(ISMessageBox::BuiltInClass("ISMessageBox", "XuiMessageBox"));

// The engine's UI helpers show the book's boxes through their row, and the
// spread monitor finds them by instance id through its calls.
bool FillPopupRow() {
  ISPopupOps& row = GApiElementOps.popups;
  row.ShowMessageBoxGP = &ISShowMessageBoxGP;
  row.ShowMessageBoxYesNo = &ISShowMessageBoxYesNo;
  row.ShowVisualDictionary = &ISShowVisualDictionary;
  GMonitorCalls.CurrentMessageBoxInstanceId = &ISGetCurrentMessageBoxInstanceId;
  GMonitorCalls.MessageBoxFromInstanceId = &ISGetMessageBoxHandleFromId;
  return true;
}
// Exists for its initialiser: the pointers are filled in during static initialisation, without a
// setup call.
[[maybe_unused]] bool const kRowFilled = FillPopupRow();

constexpr char kAppearCue[] = "UI_HUD_PopUp_Appears";
constexpr char kButtonCue[] = "UI_HUD_Icon_RedX_RedX";

// Visits every descendant of h, depth first.
template <class F>
void EachDescendant(_XUIOBJ* h, F&& f) {
  // h itself is not visited. The next sibling is read only after f and the recursion return, so f
  // must not unlink or destroy the element it is given.
  Xui::XuiElement* e = Xui::XuiElementFromHandle(h);
  for (Xui::XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    f(c);
    EachDescendant(c->m_hObj, f);
  }
}

bool IdIs(Xui::XuiElement const* e, char const* id) { return e->Id && std::strcmp(e->Id, id) == 0; }

// The size field serves as the tag of a book popup's block. It is compared with the constant 24,
// which is not sizeof the struct, so whoever fills the block must write that constant. Any other
// block gives null, and OnInit then leaves the members at their defaults.
ISMessageBoxUserData const* UserDataOf(XuiMessageBoxInit const* init) {
  if (!init || init->cbUserData != kISMessageBoxUserDataSize || !init->pvUserData) return nullptr;
  return static_cast<ISMessageBoxUserData const*>(init->pvUserData);
}

void SetPresenterText(Xui::XuiElement* e, std::string const& text) {
  // An element that is not a text presenter casts to null and is left as it is, so callers may
  // match by id alone.
  _XUIOBJ* presenter = XuiDynamicCast(e->m_hObj, Xui::XuiTextPresenter::s_hClass);
  void* instance = nullptr;
  if (presenter && XuiObjectFromHandle(presenter, &instance) >= 0 && instance)
    static_cast<Xui::XuiTextPresenter*>(instance)->SetText(text.c_str());
}

// Position and size of an element, false when it does not answer its size.
bool Frame(_XUIOBJ* h, float position[3], float& width, float& height) {
  // position may already be written when the size query fails, so use the outputs only after true.
  if (XuiElementGetPosition(h, position) < 0) return false;
  return XuiElementGetBounds(h, &width, &height) >= 0;
}

}  // namespace

void ISPlayPopupCue(char const* name, bool exclusive) {
  ISSnd_PlaySequence(name, 0, -1, 0, exclusive ? 1 : 0, nullptr, 0);
}

Xui::XuiMessageBox* ISMessageBox::Box() const { return Xui::XuiMessageBoxFromHandle(m_hObj); }

// Runs before resources are loaded. The block sits on the show function's stack, so whatever
// OnInitResources needs later is copied into members here.
std::int32_t ISMessageBox::OnInit(XuiMessageBoxInit const* init) {
  ISMessageBoxUserData const* data = UserDataOf(init);
  if (!data) return XUI_S_OK;
  if (data->szVisualPrefix) {
    XUIMessage message;
    XUIMessageGetSetVisualPrefix prefix;
    XuiMessageVisualPrefix(&message, &prefix, XM_SET_VISUAL_PREFIX, data->szVisualPrefix);
    XuiSendMessage(XuiGetOuter(m_hObj), &message);
  }
  m_nControlId = data->nControlId;
  m_nKind = data->nKind;
  if (m_nKind == eMessageBox_Reward) {
    m_sRewardTitle = data->szTitle ? data->szTitle : "";
    m_sRewardMessage = data->szMessage ? data->szMessage : "";
  } else if (m_nKind == eMessageBox_YesNo) {
    // Replaces the caller's id, so OnTimelineEnd reports nothing when a yes/no box has come in.
    // The answer ids take slots 0 and 1; the other slots keep -1.
    m_nControlId = -1;
    m_nAnswerIds[0] = data->nYesId;
    m_nAnswerIds[1] = data->nNoId;
  } else if (m_nKind == eMessageBox_VisualDictionary) {
    VDInfo const* entry = data->pEntry;
    EachDescendant(m_hObj, [&](Xui::XuiElement* c) {
      if (IdIs(c, "MediaText")) {
        ISMediaText* text = ISMediaText::FromHandle(c->m_hObj);
        if (!text || !entry || !entry->m_pWordText) return;
        m_sDictionaryWord = entry->m_pWordText->m_sContent;
        // The id is also kept on the text itself, because OnInitResources must give it to the word
        // again after setting the content.
        text->m_nControlId = entry->m_pWordText->m_nId;
        if (ISActiveText* word = text->FindWord(-1)) word->m_nControlId = entry->m_pWordText->m_nId;
      } else if (IdIs(c, "Animation")) {
        if (Xui::XuiControl* control = Xui::XuiControlFromHandle(c->m_hObj)) {
          if (data->szPicture) control->Visual = tStringID<char, 1, 512>::AddString(data->szPicture);
        }
        ISTouchAnimation* animation = ISTouchAnimation::FromHandle(c->m_hObj);
        // OnNotifyTimelineStateChanged reads this id back to report the picture's finished
        // timeline under the picture's own id, not the popup's.
        if (animation && entry && entry->m_pAnimation) animation->m_binding.mControlId = entry->m_pAnimation->m_nId;
      }
    });
  }
  return XUI_S_OK;
}

// Scales the visual by one factor for both axes and centres it along the axis with room to spare.
// It starts from the visual's current position, which it then overwrites, so run it once per
// visual.
void ISMessageBox::FitDictionaryPicture(_XUIOBJ* animation) {
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(animation, &visual) < 0 || !visual) return;
  float at[3] = {}, v[3] = {};
  float W = 0, H = 0, vw = 0, vh = 0;
  if (!Frame(animation, at, W, H) || !Frame(visual, v, vw, vh)) return;
  // The offset is taken off the size once, whatever its sign: at 20 with width 220 this gives 20 +
  // 220 - 40 = 200, and at -20 it gives -20 + 220 = 200.
  float const cw = v[0] + vw - 2 * (v[0] > 0 ? v[0] : 0);
  float const ch = v[1] + vh - 2 * (v[1] > 0 ? v[1] : 0);
  // A picture or a box without extent has no proportions to keep.
  if (W <= 0 || H <= 0 || cw <= 0 || ch <= 0) return;
  float const r = cw / ch;
  float s = 0, dx = 0, dy = 0;
  // The picture is relatively wider than the control, so width limits the scale. For a 200 by 100
  // picture in a 400 by 300 control, r is 2 against 1.33, s is 2 and dy is (300 - 200) / 2 = 50.
  // In a 400 by 100 control the other branch gives s 1 and dx 100.
  if (r > W / H) {
    s = W / cw;
    dy = (H - W / r) * 0.5f;
  } else {
    s = H / ch;
    dx = (W - r * H) * 0.5f;
  }
  // z stays 1: a flat z scale would leave the picture's matrix without an
  // inverse for picking.
  float const scale[3] = {s, s, 1};
  // The visual's own offset is scaled too: with s 2, dy 50 and an offset of (20, 10) it lands at
  // (40, 70). Only z comes from the control's position.
  float const position[3] = {s * v[0] + dx, s * v[1] + dy, at[2]};
  XuiElementSetScale(visual, scale);
  XuiElementSetPosition(visual, position);
}

std::int32_t ISMessageBox::OnInitResources(std::int32_t& handled) {
  // The base level goes first, and its failure returns before the box is registered, so a box that
  // could not load gets no instance id and leaves the current id at -1.
  std::int32_t const status = ISSendToBaseLevel(m_hObj, XM_INIT_RESOURCES);
  if (status < 0) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[ISMessageBox] OnInitResources failed");
    return status;
  }
  handled = 1;
  if (m_nKind == eMessageBox_Reward) {
    EachDescendant(m_hObj, [&](Xui::XuiElement* c) {
      if (IdIs(c, "Title")) SetPresenterText(c, m_sRewardTitle);
      if (IdIs(c, "MessageText")) SetPresenterText(c, m_sRewardMessage);
      // Sent to every descendant, not just the two texts, and only after the element's own text is
      // set, so that it loads with the new text.
      ISSendPlain(c->m_hObj, XM_INIT_RESOURCES);
    });
  }
  // Without a spread monitor the type stays -1. The dictionary step below tests the type and not
  // the kind, so it is skipped as well.
  if (ISCore_GetSpreadMonitor(nullptr)) {
    m_nControlType = m_nKind == eMessageBox_VisualDictionary ? kControlTypeVDPage
                     : m_nKind == eMessageBox_Reward         ? kControlTypeRewardPage
                                                             : 0;
  }
  if (m_nControlType == kControlTypeVDPage) {
    EachDescendant(m_hObj, [&](Xui::XuiElement* c) {
      if (IdIs(c, "Animation")) {
        FitDictionaryPicture(c->m_hObj);
      } else if (IdIs(c, "MediaText")) {
        ISMediaText* text = ISMediaText::FromHandle(c->m_hObj);
        if (!text) return;
        text->ReflushContent(m_sDictionaryWord);
        // The word elements come from the content just set, so the id given in OnInit has to be
        // given again.
        if (ISActiveText* word = text->FindWord(-1)) word->m_nControlId = text->m_nControlId;
      }
    });
  }
  // Ids count up from 0 and are not handed out again after a box is gone. The map stores the outer
  // handle, the one that callers can use as the whole box.
  m_nInstanceId = GISMessageBoxIdGen++;
  GISCurMessageBoxId = m_nInstanceId;
  GISMessageBoxIdSet[m_nInstanceId] = XuiGetOuter(m_hObj);
  if (m_nKind != eMessageBox_Reward) ISPlayPopupCue(kAppearCue, false);
  return status;
}

// Moves the box on when a transition has finished: opening reports the control id and goes idle,
// closing destroys the box, and any other state just goes idle.
std::int32_t ISMessageBox::OnTimelineEnd(_XUIOBJ* owner) {
  Xui::XuiMessageBox* box = Box();
  if (!box) return XUI_S_OK;
  _XUIOBJ* const outer = XuiGetOuter(m_hObj);
  if (box->m_state == Xui::XuiMessageBox::eOpening) {
    if (m_nControlId != -1) {
      ISMonitorNotify notify{owner ? owner : outer, 0, m_nControlId, m_nControlType, 0};
      ISNotifyMonitor(notify);
    }
    // Idle is set before the close call, or it would overwrite the state that closing sets. A box
    // with no button among its descendants would have nothing to dismiss it, so it closes as soon
    // as it has come in.
    box->m_state = Xui::XuiMessageBox::eIdle;
    if (!Xui::XuiFindChildAll(outer, nullptr, Xui::XuiButton::s_hClass)) Xui::XuiMessageBox_Close(outer);
  } else if (box->m_state == Xui::XuiMessageBox::eClosing) {
    Xui::XuiScene const* scene = Xui::XuiSceneFromHandle(outer);
    if (!scene) return XUI_S_OK;
    box->m_state = Xui::XuiMessageBox::eIdle;
    box->m_bClosed = 1;
    // The focus is released while the scene can still name its user. Destruction comes last
    // because box and this object belong to outer; nothing after it may touch a member.
    XuiElementSetUserFocus(nullptr, scene->FocusUser());
    XuiElementUnlink(outer);
    XuiDestroyObject(outer);
  } else {
    box->m_state = Xui::XuiMessageBox::eIdle;
  }
  return XUI_S_OK;
}

std::int32_t ISMessageBox::OnNotifyPress(_XUIOBJ* source, std::int32_t& handled) {
  Xui::XuiMessageBox* box = Box();
  // Presses count only while the box is idle, so one made during the opening or closing transition
  // has no effect here.
  if (!box || box->m_state != Xui::XuiMessageBox::eIdle || !source) return XUI_S_OK;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(source);
  if (m_nKind == eMessageBox_VisualDictionary && e && (IdIs(e, "Animation") || IdIs(e, "Replay"))) {
    handled = 1;
    ISCore_HUDEventNotify(eHUD_ReplayVD);
    return XUI_S_OK;
  }
  // The id only has to contain "Button", with that capital. handled stays unset, so the cue is an
  // addition and the press is still passed on.
  if (e && e->Id && std::strstr(e->Id, "Button") && XuiIsInstanceOf(source, Xui::XuiButton::s_hClass) &&
      m_nKind != eMessageBox_YesNo)
    ISPlayPopupCue(kButtonCue, false);
  return XUI_S_OK;
}

std::int32_t ISMessageBox::OnNotifyTimelineStateChanged(ISTimelineStateChanged const* change, std::int32_t& handled) {
  if (!change || change->mState != kISTimelineFinished) return XUI_S_OK;
  ISTouchAnimation* animation = ISTouchAnimation::FromHandle(change->mElement);
  if (!animation) return XUI_S_OK;
  handled = 1;
  ISMonitorNotify notify{change->mElement, 0, animation->m_binding.mControlId, animation->m_binding.mControlType, 0};
  ISNotifyMonitor(notify);
  return XUI_S_OK;
}

std::int32_t ISMessageBox::OnDestroy() {
  // A box destroyed before its resources loaded still has id -1 and is not in the map, hence the
  // check.
  auto found = GISMessageBoxIdSet.find(m_nInstanceId);
  if (found != GISMessageBoxIdSet.end()) GISMessageBoxIdSet.erase(found);
  return XUI_S_OK;
}

std::int32_t ISMessageBox::DispatchMessage(ISMessageBox* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify->hObjSource, message->bHandled);
      if (notify->dwNotify == XUI_NOTIFY_TIMELINE_STATE_CHANGED)
        return self->OnNotifyTimelineStateChanged(static_cast<ISTimelineStateChanged const*>(notify->pvData),
                                                  message->bHandled);
      return XUI_S_OK;
    }
    case XM_INIT:
      return self->OnInit(data ? static_cast<XuiMessageBoxInit const*>(static_cast<XUIMessageInit*>(data)->pvInitData)
                               : nullptr);
    case XM_TIMELINE_END:
      // Set whatever the outcome, because OnTimelineEnd does the framework box's state changes
      // itself.
      message->bHandled = 1;
      return self->OnTimelineEnd(ISTimelineOwnerOf(data));
    case XM_INIT_RESOURCES:
      return self->OnInitResources(message->bHandled);
    case XM_DESTROY:
      return self->OnDestroy();
    default:
      return XUI_S_OK;
  }
}

// The current id is cleared before anything can fail, so after an early failure it cannot name an
// older box.
std::int32_t ISShowMessageBox(ISMessageBoxParams* params, _XUIOBJ** out) {
  GISCurMessageBoxId = -1;
  if (!params) return XUI_E_FAIL;
  _XUIOBJ* box = nullptr;
  std::int32_t status = Xui::XuiMessageBoxCreate(params->szVisual, params->mInit.hOwner, &box);
  if (status < 0) return status;
  // Must precede XM_INIT_RESOURCES: loading depends on the kind and texts that OnInit stores.
  Xui::XuiMessageBoxBroadcastInit(box, &params->mInit);
  // The box's own level hands resources on to everything below it.
  ISSendPlain(box, XM_INIT_RESOURCES);
  status = Xui::XuiMessageBoxOpen(box);
  // Filled even when opening gave an error, since the box exists by then. The early returns leave
  // *out untouched, so callers should initialise it.
  if (out) *out = box;
  return status;
}

namespace {

// The parameter block of a book popup over its user data.
void FillParams(ISMessageBoxParams& params, char const* visual, _XUIOBJ* owner, ISMessageBoxUserData& data) {
  params.szVisual = visual;
  params.mInit.cbSize = kXuiMessageBoxInitSize;
  params.mInit.hOwner = owner;
  params.mInit.cbUserData = kISMessageBoxUserDataSize;
  // Only the address is stored, so data must outlive the show call; the callers keep both as
  // locals of one function.
  params.mInit.pvUserData = &data;
}

}  // namespace

std::int32_t ISShowMessageBoxGP(char const* visual, _XUIOBJ* owner, std::int32_t id) {
  ISMessageBoxUserData data;
  data.nKind = eMessageBox_General;
  data.nControlId = id;
  ISMessageBoxParams params;
  FillParams(params, visual, owner, data);
  return ISShowMessageBox(&params, nullptr);
}

std::int32_t ISShowMessageBoxYesNo(char const* visual, _XUIOBJ* owner, std::int32_t id, ISMBYesNo const* record) {
  ISMessageBoxUserData data;
  data.nKind = eMessageBox_YesNo;
  data.nControlId = id;
  // Without a record both answer ids stay -1.
  if (record) {
    data.nYesId = record->nYesId;
    data.nNoId = record->nNoId;
  }
  ISMessageBoxParams params;
  FillParams(params, visual, owner, data);
  return ISShowMessageBox(&params, nullptr);
}

std::int32_t ISShowVisualDictionary(char const* visual, _XUIOBJ* owner, std::int32_t id,
                                    ISMBVisualDictionary const* record) {
  ISCore_PauseNavBook();
  ISMessageBoxUserData data;
  data.nKind = eMessageBox_VisualDictionary;
  data.nControlId = id;
  data.szVisualPrefix = "GlossaryPrefix";
  // Without a record the entry stays null, and OnInit then binds neither the word nor the picture.
  if (record) {
    data.szPicture = record->szPicture;
    data.szWord = record->szWord;
    data.szExplanation = record->szExplanation;
    data.pEntry = record->pEntry;
  }
  ISMessageBoxParams params;
  FillParams(params, visual, owner, data);
  params.mInit.szTitle = "VisualDictionary";
  params.mInit.szText = data.szExplanation;
  return ISShowMessageBox(&params, nullptr);
}

std::int32_t ISGetCurrentMessageBoxInstanceId() { return GISCurMessageBoxId; }

_XUIOBJ* ISGetMessageBoxHandleFromId(std::int32_t id) {
  // An id of -1 or of a destroyed box is not in the map and gives null.
  auto found = GISMessageBoxIdSet.find(id);
  return found == GISMessageBoxIdSet.end() ? nullptr : found->second;
}

}  // namespace IStage
