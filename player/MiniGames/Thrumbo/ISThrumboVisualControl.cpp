/*
 * Registers the control class and answers its messages, passing the end of a timeline up to the
 * scene that holds the control.
 */
#include "MiniGames/Thrumbo/ISThrumboVisualControl.h"

#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/Thrumbo/ISThrumboScene.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISThrumboVisualControl::BuiltInClass("ISThrumboVisualControl", "XuiControl"));

}  // namespace

std::int32_t ISThrumboVisualControl::OnTimelineEnd() {
  // The scene is looked up among the parents at each timeline end, so no pointer to it is kept;
  // without such a parent nothing is told.
  _XUIOBJ* h = Xui::XuiFindParent(m_hObj, ISThrumboScene::s_hClass);
  // The handle goes along because several visuals report to the same method.
  if (ISThrumboScene* scene = h ? ISThrumboScene::FromHandle(h) : nullptr) scene->NotifyTimelineEnd(m_hObj);
  return XUI_S_OK;
}

std::int32_t ISThrumboVisualControl::DispatchMessage(ISThrumboVisualControl* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_WANT_FOCUS:
      if (message->pvData) *static_cast<std::int32_t*>(message->pvData) = 0;
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_MOUSE_DOWN:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_TIMELINE_END:
      return self->OnTimelineEnd();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
