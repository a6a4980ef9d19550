/*
 * Builds a message box from a skin visual, plays it in and out, and reports the number of the
 * pressed button. XuiShowMessageBoxEx creates the box, broadcasts the init data, then the resource
 * message, then opens it; OnInit must run first because OnInitResources copies the stored title
 * and text into the presenters. A press goes through OnPress to Close, and FinishClose follows at
 * once or when the closing transition ends. m_state tells OnTimelineEnd which transition has
 * ended, and m_bClosed keeps the close from running twice.
 */
#include "Xui/Class/XuiMessageBox.h"

#include <cctype>
#include <cstring>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"
#include "Xui/XuiObjectFromData.h"

namespace Xui {

namespace {

constexpr char kButtonId[] = "Button";
// Buttons numbered 0 to 9 give a result; OnPress turns a higher number into -1.
constexpr std::int32_t kNumberedButtons = 10;
// The pad's action key (mask 0x10).
constexpr std::uint32_t kKeyAction = 5;

// A box with a button to press takes the finger's focus; one without (a
// notice such as a badge's ribbon) leaves it where it is, so that a press
// begun under it on the page, a card's Continue, still ends there.
bool TakesFocus(_XUIOBJ* box) { return XuiFindChildAll(box, nullptr, XuiButton::s_hClass) != nullptr; }

// Visits every descendant of e, depth first.
template <class F>
void EachDescendant(XuiElement* e, F&& f) {
  // Does not visit e itself. The links of c are read after f returns, so f must not unlink or
  // destroy it.
  for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    f(c);
    EachDescendant(c, f);
  }
}

// The payload is passed by pointer and must live until the send returns.
std::int32_t SendPlain(_XUIOBJ* h, std::uint32_t id, void* payload, std::uint32_t size) {
  XUIMessage message;
  XuiMessage(&message, id);
  message.pvData = payload;
  message.cbData = size;
  return XuiSendMessage(h, &message);
}

// Whether h is the box element or lies below it.
bool InBox(XuiElement const* box, _XUIOBJ* h) {
  XuiElement const* e = h ? XuiElementFromHandle(h) : nullptr;
  while (e && e != box) e = e->m_pParent;
  return e != nullptr;
}

}  // namespace

// Reads the digits right after the first "Button" in the id: "Button12" gives 12, "OkButton3b"
// gives 3, and "Button" or a null id gives -1.
std::int32_t XuiMessageBoxButtonNumber(char const* id) {
  char const* at = id ? std::strstr(id, kButtonId) : nullptr;
  if (!at) return -1;
  at += sizeof(kButtonId) - 1;
  // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
  if (!std::isdigit(static_cast<unsigned char>(*at))) return -1;
  std::int32_t n = 0;
  // Ids are title data: a long run of digits stays a large number.
  for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) {
    // Stops adding digits from 1000000 on, so the number stays at 9999999 or less and cannot
    // overflow: "12345678" gives 1234567.
    if (n < 1000000) n = n * 10 + (*at - '0');
  }
  return n;
}

XuiMessageBox* XuiMessageBoxFromHandle(_XUIOBJ* h) { return XuiMessageBox::FromHandle(h); }

XuiMessageBox::~XuiMessageBox() { FreeUserData(); }

// Nulls the pointer, so the destructor finds nothing to free after XM_DESTROY has done it.
void XuiMessageBox::FreeUserData() {
  if (m_pUserData) XuiFree(m_pUserData);
  m_pUserData = nullptr;
}

std::int32_t XuiMessageBox::OnInit(XuiMessageBoxInit const* init) {
  if (!init) return XUI_E_INVALIDARG;
  // A null title or text leaves the stored one as it is.
  if (init->szTitle) m_title = init->szTitle;
  if (init->szText) m_text = init->szText;
  m_hOwner = init->hOwner;
  EachDescendant(XuiElementFromHandle(m_hObj), [&](XuiElement* c) {
    if (!XuiIsInstanceOf(c->m_hObj, XuiButton::s_hClass) || !c->Id || !std::strstr(c->Id, kButtonId)) return;
    std::int32_t n = XuiMessageBoxButtonNumber(c->Id);
    // A button without a number takes the first caption. Numbers past the end of the caption list
    // keep the text from the skin.
    if (n < 0) n = 0;
    if (!init->pszButtons || static_cast<std::uint32_t>(n) >= init->nButtonCount) return;
    if (XuiControl* control = XuiControlFromHandle(c->m_hObj)) control->SetText(init->pszButtons[n]);
  });
  m_pfnClose = init->pfnClose;
  m_pfnPress = init->pfnPress;
  m_pfnTransition = init->pfnTransition;
  // The data is copied only if there is a close callback, as nothing else receives it. The box
  // owns the copy, so the caller's block need not outlive this call.
  if (init->cbUserData && init->pvUserData && init->pfnClose) {
    FreeUserData();
    m_pUserData = XuiAllocTaggedFunc(init->cbUserData, __FILE__, __func__, __LINE__);
    if (!m_pUserData) return XUI_E_OUTOFMEMORY;
    std::memcpy(m_pUserData, init->pvUserData, init->cbUserData);
  }
  return XUI_S_OK;
}

// Puts the stored texts into the presenters named "Title" and "MessageText", and sends the
// resource message on to the outermost object of each descendant, after its text is set.
std::int32_t XuiMessageBox::OnInitResources() {
  EachDescendant(XuiElementFromHandle(m_hObj), [&](XuiElement* c) {
    _XUIOBJ* presenter = XuiDynamicCast(c->m_hObj, XuiTextPresenter::s_hClass);
    void* instance = nullptr;
    if (presenter && c->Id && XuiObjectFromHandle(presenter, &instance) >= 0 && instance) {
      if (std::strcmp(c->Id, "Title") == 0) static_cast<XuiTextPresenter*>(instance)->SetText(m_title.c_str());
      if (std::strcmp(c->Id, "MessageText") == 0) static_cast<XuiTextPresenter*>(instance)->SetText(m_text.c_str());
    }
    SendPlain(XuiGetOuter(c->m_hObj), XM_INIT_RESOURCES, nullptr, 0);
  });
  return XUI_S_OK;
}

std::int32_t XuiMessageBox::OnPress(XUINotify const* notify) {
  // Presses count only while the box is idle, so a second press during the closing transition
  // cannot report another result.
  if (!notify || m_bClosed || m_state != eIdle || XuiSceneIsInTransition(m_hObj)) return XUI_S_OK;
  _XUIOBJ* source = notify->hObjSource;
  if (!source || !XuiIsInstanceOf(source, XuiButton::s_hClass)) return XUI_S_OK;
  XuiElement* e = XuiElementFromHandle(source);
  std::int32_t const n = XuiMessageBoxButtonNumber(e ? e->Id : nullptr);
  m_nResult = n >= 0 && n < kNumberedButtons ? n : -1;
  // The press callback also hears of buttons without a usable number, with -1; the box then stays
  // open and the owner is told nothing.
  if (m_pfnPress) m_pfnPress(XuiGetOuter(m_hObj), m_nResult, source);
  if (m_nResult < 0) return XUI_S_OK;
  XUIMessageMessageBoxReturn result{m_nResult};
  // The owner may have been destroyed since the box opened, or by the callback just above, so its
  // handle is checked again.
  if (m_hOwner && XuiHandleIsValid(m_hOwner)) SendPlain(XuiGetOuter(m_hOwner), XM_MSGBOX_RETURN, &result, 4);
  return Close();
}

std::int32_t XuiMessageBox::OnKeyDown(XUIMessageInput const* input, std::int32_t& handled) {
  if (!input || input->dwKeyCode != kKeyAction) return XUI_S_OK;
  _XUIOBJ* const focus = XuiElementGetUserFocus(input->UserIndex);
  if (!focus || !XuiIsInstanceOf(focus, XuiButton::s_hClass) || !InBox(XuiElementFromHandle(m_hObj), focus))
    return XUI_S_OK;
  // Set before the state test, so that the key is used up even while the box is moving and does
  // not reach anything else.
  handled = 1;
  // Like a touch while the box opens or closes, the key does nothing then.
  if (m_bClosed || m_state != eIdle || XuiSceneIsInTransition(m_hObj)) return XUI_S_OK;
  XUIMessage press;
  XUIMessagePress payload;
  XuiMessagePress(&press, &payload, XM_PRESS, input->UserIndex);
  // Only presses the button; the box closes when the press notification reaches OnPress.
  return XuiSendMessage(focus, &press);
}

std::int32_t XuiMessageBox::Close() {
  if (m_bClosed || m_state == eClosing) return XUI_E_FAIL;
  // If a closing transition starts, the rest waits for OnTimelineEnd. If none can be played, the
  // box is finished and destroyed at once, so nothing here may touch its members after
  // FinishClose.
  if (XuiScenePlayBackFromTransition(m_hObj) >= 0) {
    m_state = eClosing;
    return XUI_S_OK;
  }
  FinishClose();
  return XUI_S_OK;
}

void XuiMessageBox::FinishClose() {
  // Set first, so a Close made from the callback below fails and does not start over.
  m_bClosed = 1;
  _XUIOBJ* const box = XuiGetOuter(m_hObj);
  if (XuiScene const* scene = XuiSceneFromHandle(box)) {
    // Focus is given up while the box is still linked into the tree, and only if it lies inside
    // the box; focus elsewhere stays put.
    if (XuiElementGetUserFocus(scene->FocusUser()) && XuiElementTreeHasFocus(box)) {
      XuiElementSetUserFocus(nullptr, scene->FocusUser());
    }
  }
  XuiElementUnlink(box);
  // Runs before the destroy, while the box handle and the user data are still valid. The callback
  // must not keep the data pointer, which the box frees.
  if (m_pfnClose) m_pfnClose(box, m_nResult, m_pUserData, m_dwReserved);
  // Has to be the last step, because this object goes with the box.
  XuiDestroyObject(box);
}

// Leaves the focus alone if it is already inside the box, so a button the user has moved to stays
// selected.
void XuiMessageBox::TakeBackFocus() {
  std::uint8_t const user = XuiGetMouseUser();
  if (TakesFocus(XuiGetOuter(m_hObj)) && !InBox(XuiElementFromHandle(m_hObj), XuiElementGetUserFocus(user)))
    XuiElementInitUserFocus(XuiGetOuter(m_hObj), user, 1);
}

std::int32_t XuiMessageBox::OnTimelineEnd() {
  // Called before the state is reset, so the callback sees which transition ended; the last
  // argument is 1 for an end and 0 for a start.
  if (m_pfnTransition) m_pfnTransition(XuiGetOuter(m_hObj), m_state, 1);
  bool const closing = m_state == eClosing;
  // Both answers are taken before m_state changes. They cannot both be true, so after FinishClose
  // the last test stops at opened and does not read a member of a destroyed box.
  bool const opened = m_state == eOpening;
  m_state = eIdle;
  if (closing && !m_bClosed) FinishClose();
  if (opened && !m_bClosed) TakeBackFocus();
  return XUI_S_OK;
}

std::int32_t XuiMessageBox::DispatchMessage(XuiMessageBox* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      // Notifications other than a press stay unhandled.
      if (!notify || notify->dwNotify != XUI_NOTIFY_PRESS) return XUI_S_OK;
      message->bHandled = 1;
      return self->OnPress(notify);
    }
    case XM_INIT:
      message->bHandled = 1;
      if (!data) return XUI_E_INVALIDARG;
      return self->OnInit(static_cast<XuiMessageBoxInit const*>(static_cast<XUIMessageInit*>(data)->pvInitData));
    case XM_INIT_RESOURCES:
      message->bHandled = 1;
      return self->OnInitResources();
    case XM_KEY_DOWN:
      // Keys other than the action key move the focus, as in any scene.
      return self->OnKeyDown(static_cast<XUIMessageInput const*>(data), message->bHandled);
    case XM_DESTROY:
      self->FreeUserData();
      return XUI_S_OK;
    case XM_TIMELINE_START:
      if (self->m_pfnTransition) self->m_pfnTransition(XuiGetOuter(self->m_hObj), self->m_state, 0);
      return XUI_S_OK;
    case XM_TIMELINE_END:
      // Left to the scene as well, which ends its transition.
      return self->OnTimelineEnd();
    default:
      return XUI_S_OK;
  }
}

std::int32_t XuiMessageBox_Close(_XUIOBJ* h) {
  XuiMessageBox* box = XuiMessageBoxFromHandle(h);
  if (!box) return XUI_E_INVALID_HANDLE;
  return box->Close();
}

}  // namespace Xui

namespace Xui {

// Finds the visual by name, creates an object from its first child and links it under owner. On
// failure *out stays null; kind serves only the trace text.
std::int32_t XuiMessageBoxCreate(char const* visual, _XUIOBJ* owner, _XUIOBJ** out, char const* kind) {
  *out = nullptr;
  XUIObjectData* data = nullptr;
  if (!owner || !visual || XuiVisualFind(visual, nullptr, &data, nullptr) < 0 || !data) return XUI_E_FAIL;
  XUIAllocatedArray* children = data->mChildren;
  if (!children || children->mCount < 1) return XUI_E_FAIL;
  if (children->mCount > 1) {
    TraceCategoryGuard guard(kTraceCategoryAll);
    trace(nullptr, 0, false, false, false, "[XuiMessageBox] More than one children in %s visual.\n", kind);
  }
  _XUIOBJ* box = nullptr;
  // Further children of the visual are traced above and otherwise ignored.
  std::int32_t status = XuiCreateObjectFromData(static_cast<XUIObjectData*>(children->Element(0)), &box, 0, 0, 1);
  if (status < 0) return status;
  if (!box) return XUI_E_FAIL;
  status = XuiElementAddChild(owner, box);
  if (status < 0) {
    // A box that could not be linked has no parent to destroy it, so it is destroyed here.
    XuiDestroyObject(box);
    return status;
  }
  XUIMessage base;
  XUIMessageGetBasePath path;
  XuiMessageGetBasePath(&base, &path, XM_SET_BASE_PATH, XuiVisualGetBasePath(nullptr));
  // Sent before the caller broadcasts the resource message, so that relative picture paths can be
  // resolved by then.
  XuiSendMessage(box, &base);
  *out = box;
  return XUI_S_OK;
}

// The payload and init are passed by pointer and need to last just for the broadcast; OnInit
// copies the texts it needs later.
void XuiMessageBoxBroadcastInit(_XUIOBJ* box, XuiMessageBoxInit* init) {
  XUIMessage message;
  XUIMessageInit payload;
  XuiMessage(&message, XM_INIT);
  _XuiMessageExtra(&message, &payload, sizeof(payload));
  payload.pvInitData = init;
  XuiBroadcastMessage(box, &message);
}

std::int32_t XuiMessageBoxOpen(_XUIOBJ* box) {
  std::int32_t const status = XuiScenePlayToTransition(box);
  if (status >= 0) {
    // The state changes only if the transition started. Otherwise the box stays idle, since no
    // timeline end would come to reset it, and it takes presses at once.
    if (XuiMessageBox* self = XuiMessageBoxFromHandle(box)) self->m_state = XuiMessageBox::eOpening;
  }
  // Gives focus right away, transition or not; TakeBackFocus repeats this at the end of the
  // opening if the focus has moved out of the box meanwhile.
  if (TakesFocus(box)) XuiElementInitUserFocus(box, XuiGetMouseUser(), 1);
  return status;
}

}  // namespace Xui

std::int32_t XuiShowMessageBoxEx(char const* visual, std::uint32_t wordA, _XUIOBJ* owner, char const* title,
                                 char const* text, std::uint32_t buttonCount, char const* const* buttons,
                                 std::uint32_t wordB, std::uint32_t wordC, _XUIOBJ** out, XuiMessageBoxCloseFunc close,
                                 XuiMessageBoxPressFunc press, XuiMessageBoxTransitionFunc transition) {
  _XUIOBJ* box = nullptr;
  std::int32_t status = Xui::XuiMessageBoxCreate(visual, owner, &box);
  if (status < 0) return status;
  XuiMessageBoxInit init{};
  init.cbSize = kXuiMessageBoxInitSize;
  init.dwWordA = wordA;
  init.hOwner = owner;
  init.szTitle = title;
  init.szText = text;
  // With no caption array the count is forced to 0, and the buttons keep their skin texts.
  init.nButtonCount = buttons ? buttonCount : 0;
  init.pszButtons = buttons;
  init.dwWordB = wordB;
  init.dwWordC = wordC;
  init.pfnClose = close;
  init.pfnPress = press;
  init.pfnTransition = transition;
  Xui::XuiMessageBoxBroadcastInit(box, &init);
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiBroadcastMessage(box, &resources);
  status = Xui::XuiMessageBoxOpen(box);
  // Filled in even if opening returned a failure, because the box exists and is linked by then.
  if (out) *out = box;
  return status;
}

std::int32_t XuiShowMessageBox(_XUIOBJ* owner, char const* title, char const* text, std::uint32_t buttonCount,
                               char const* const* buttons) {
  // Passes no callbacks and returns no handle, so the owner learns the result from
  // XM_MSGBOX_RETURN alone.
  return XuiShowMessageBoxEx("XuiMessageBox", 0, owner, title, text, buttonCount, buttons, 0, 1, nullptr, nullptr,
                             nullptr, nullptr);
}
