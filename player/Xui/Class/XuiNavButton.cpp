/*
 * Turns a press on a button into a forward navigation of the canvas that holds its scene. Creation
 * fills the instance from the property table's defaults; a press then gathers the base path, the
 * canvas and the scene, turns PressPath into a scene path and hands it to the canvas with the
 * scene's slot. The button keeps no navigation state of its own and relies on the scene's
 * transition flag.
 */
#include "Xui/Class/XuiNavButton.h"

#include <string>

#include "Base/tStringID.h"
#include "Xui/Class/XuiBackButton.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

namespace {
typedef tStringID<char, 1, 512> XuiName;
constexpr char kBinarySceneSuffix[] = ".xur";
}  // namespace

XuiNavButton::XuiNavButton() : PressPath(XuiName::s_EmptyString) {}

XUIElementPropDef const* XuiNavButton::_GetPropDef(unsigned long* count) {
  typedef XuiNavButton N;
  static XUIElementPropDef rows[4] = {
      XuiPropRow<N>("DestTransIndex", kXUIPropValTypeUint, XuiPropOffset(&N::DestTransIndex), XuiDefault_UnsignedZero(),
                    0, "lineedit unsigned"),
      XuiPropRow<N>("PressPath", kXUIPropValTypeString, XuiPropOffset(&N::PressPath), XuiDefault_EmptyString(), 0,
                    "pathedit string xur"),
      XuiPropRow<N>("SrcTransIndex", kXUIPropValTypeUint, XuiPropOffset(&N::SrcTransIndex), XuiDefault_UnsignedZero(),
                    0, "lineedit unsigned"),
      XuiPropRow<N>("StayVisible", kXUIPropValTypeBool, XuiPropOffset(&N::StayVisible), XuiDefault_False(), 0,
                    "checkbox bool"),
  };
  // The static initialiser sorts the rows in the first call only, and the table has static
  // storage, so the pointer stays good after the return.
  static bool const prepared = (XuiSortPropDefTable(rows, 4), true);
  (void)prepared;
  if (count) *count = 4;
  return rows;
}

std::int32_t XuiNavButton::OnCreate() {
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  return XuiApplyPropDefaults(this, rows, count);
}

std::int32_t XuiNavButton::OnPress() {
  char const* base = XuiBubbleBasePath(m_hObj);
  XuiCanvas* canvas = nullptr;
  _XUIOBJ* scene = nullptr;
  std::int32_t const status = XuiFindSceneUnderCanvas(m_hObj, &canvas, &scene);
  if (status < 0) return status;
  XuiScene const* data = XuiSceneFromHandle(scene);
  // A second press while the first navigation runs only animates.
  if (!data || data->m_bInTransition) return XUI_S_OK;
  // The path is title data: taken whole, never cut to a fixed buffer.
  std::string path = PressPath ? PressPath : XuiName::s_NullString;
  // sizeof counts the terminator, so the suffix length is 4. "menu.xur" becomes "menu.xui" by
  // changing its last letter, while a bare ".xur" fails the size test and stays as it is.
  std::size_t const suffix = sizeof(kBinarySceneSuffix) - 1;
  if (path.size() > suffix && path.compare(path.size() - suffix, suffix, kBinarySceneSuffix) == 0) {
    path.back() = 'i';
  }
  if (path.empty()) return XUI_S_OK;
  // The init data borrows the buffer of the local path, so its text is valid only until this
  // method returns.
  XuiSceneInitData init{};
  init.szBasePath = base;
  init.szScenePath = path.c_str();
  init.szPassThrough[0] = XuiName::s_EmptyString;
  init.szPassThrough[1] = XuiName::s_EmptyString;
  init.hScene = nullptr;
  canvas->NavigateForward(data->m_dwNavSlot, &init);
  return XUI_S_OK;
}

std::int32_t XuiNavButton::DispatchMessage(XuiNavButton* self, XUIMessage* message) {
  // The touch is left to the button, which presses once per touch.
  if (message->dwMessage == XM_PRESS) return self->OnPress();
  return XUI_S_OK;
}

}  // namespace Xui
