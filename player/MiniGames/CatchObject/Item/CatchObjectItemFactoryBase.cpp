#include "MiniGames/CatchObject/Item/CatchObjectItemFactoryBase.h"

#include <cstdint>

#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

_XUIOBJ* CatchObjectItemFactoryBase::Create(int kind) {
  _XUIOBJ* element = nullptr;
  if (XuiCreateObject("ISCatchObjectItemFrame", &element) < 0 || !element) return nullptr;
  // Without the layer the element stays outside the tree but is still made.
  if (_XUIOBJ* layer = Xui::XuiFindChildAll(mScene, "LettersWillAppearInThisLayer", nullptr))
    XuiElementAddChild(layer, element);
  CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
  if (!frame) {
    // A class of that name that is not the frame (a placeholder row): no
    // item can live in it.
    XuiDestroyObject(element);
    return nullptr;
  }
  CreateDifferentItem(frame, kind);
  Initialise(element);
  return element;
}

void CatchObjectItemFactoryBase::Initialise(_XUIOBJ* element) {
  XUIMessage init;
  std::uint32_t zero = 0;
  XuiMessage(&init, XM_INIT);
  _XuiMessageExtra(&init, &zero, sizeof(zero));
  XuiSendMessage(element, &init);
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiSendMessage(element, &resources);
}
