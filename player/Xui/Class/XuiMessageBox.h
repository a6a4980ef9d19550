#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUINotify;
struct XUIMessageInput;

// Callbacks of a message box: its close with the result and the user data
// copy, every timeline start (phase 0) and end (phase 1) with its state, and
// every button press with the result (-1 for an unnumbered button).
typedef void (*XuiMessageBoxCloseFunc)(_XUIOBJ* box, std::int32_t result, void* userData, std::uint32_t reserved);
typedef void (*XuiMessageBoxTransitionFunc)(_XUIOBJ* box, std::uint32_t state, std::uint32_t phase);
typedef void (*XuiMessageBoxPressFunc)(_XUIOBJ* box, std::int32_t result, _XUIOBJ* button);

// The XM_INIT payload of a message box points to this block (64 bytes on
// the device). Words A, B and C pass through unread.
struct XuiMessageBoxInit {
  std::uint32_t cbSize;
  std::uint32_t dwReserved[2];
  std::uint32_t dwWordA;
  _XUIOBJ* hOwner;
  char const* szTitle;
  char const* szText;
  std::uint32_t nButtonCount;
  char const* const* pszButtons;
  std::uint32_t dwWordB;
  std::uint32_t dwWordC;
  std::uint32_t cbUserData;
  void const* pvUserData;
  XuiMessageBoxCloseFunc pfnClose;
  XuiMessageBoxPressFunc pfnPress;
  XuiMessageBoxTransitionFunc pfnTransition;
};
constexpr std::uint32_t kXuiMessageBoxInitSize = 64;

// XM_MSGBOX_RETURN: the number of the pressed button, 0 to 9.
struct XUIMessageMessageBoxReturn {
  std::int32_t nButton;
};

namespace Xui {

// A modal scene built from a registered visual and hung under an owner: a
// title, a message and up to ten numbered buttons ("Button0" to "Button9").
// A numbered press returns its number to the owner and closes the box; the
// box destroys itself when closed.
class XuiMessageBox : public XuiObjectImplBase<XuiMessageBox> {
 public:
  enum eState : std::uint32_t { eIdle = 0, eOpening = 1, eClosing = 2 };

  _XUIOBJ* m_hOwner = nullptr;
  std::string m_title;
  std::string m_text;
  XuiMessageBoxCloseFunc m_pfnClose = nullptr;
  XuiMessageBoxTransitionFunc m_pfnTransition = nullptr;
  XuiMessageBoxPressFunc m_pfnPress = nullptr;
  std::int32_t m_nResult = -1;
  std::uint32_t m_dwReserved = 0;
  void* m_pUserData = nullptr;
  std::uint32_t m_state = eIdle;
  // Set once the box is unlinked and queued for destruction.
  std::uint32_t m_bClosed = 0;

  ~XuiMessageBox();
  static std::int32_t DispatchMessage(XuiMessageBox* self, XUIMessage* message);

  std::int32_t OnInit(XuiMessageBoxInit const* init);
  std::int32_t OnInitResources();
  std::int32_t OnPress(XUINotify const* notify);
  // The action key presses the focused button of the box.
  std::int32_t OnKeyDown(XUIMessageInput const* input, std::int32_t& handled);
  std::int32_t OnTimelineEnd();
  // A page that arrives while the box opens over it clears the touch user's
  // focus after the box has taken it; once open, the box takes it back
  // unless it already holds it, so that its keys reach its buttons.
  void TakeBackFocus();
  std::int32_t Close();
  void FinishClose();
  void FreeUserData();
};

// The message box level of h, or null.
XuiMessageBox* XuiMessageBoxFromHandle(_XUIOBJ* h);
// 0; 0x8030000a for a non-box, 0x80004005 for a box already closing.
std::int32_t XuiMessageBox_Close(_XUIOBJ* h);
// The number after "Button" in an id, or -1 when no digit follows.
std::int32_t XuiMessageBoxButtonNumber(char const* id);

// The steps of showing a box, for the box classes' own show functions.
// Builds the box from the visual's (first) child as the owner's last child,
// with the default skin's base path: 0x80004005 without an owner, for an
// unknown visual or one without children; the creation or adding error.
// `kind` names the box in the trace of a visual with several children.
std::int32_t XuiMessageBoxCreate(char const* visual, _XUIOBJ* owner, _XUIOBJ** box, char const* kind = "messagebox");
// XM_INIT with the block to the box and all below it.
void XuiMessageBoxBroadcastInit(_XUIOBJ* box, XuiMessageBoxInit* init);
// Plays "TransTo" (the box is opening once it starts) and gives the mouse
// user its initial focus in the box; the transition's status.
std::int32_t XuiMessageBoxOpen(_XUIOBJ* box);

}  // namespace Xui

std::int32_t XuiShowMessageBoxEx(char const* visual, std::uint32_t wordA, _XUIOBJ* owner, char const* title,
                                 char const* text, std::uint32_t buttonCount, char const* const* buttons,
                                 std::uint32_t wordB, std::uint32_t wordC, _XUIOBJ** out, XuiMessageBoxCloseFunc close,
                                 XuiMessageBoxPressFunc press, XuiMessageBoxTransitionFunc transition);
std::int32_t XuiShowMessageBox(_XUIOBJ* owner, char const* title, char const* text, std::uint32_t buttonCount,
                               char const* const* buttons);
