#include "IStage/Elements/ISDragableContainer.h"

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISDragableContainer::BuiltInClass("ISDragableContainer", "XuiDragableContainer"));
constexpr std::int32_t kContainerControl = 6;
}  // namespace

std::int32_t ISDragableContainer::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISDragableContainer, &ISDragableContainer::OnRender>(this);
  return XuiSetRenderDelegate(m_hObj, &d);
}

// Draws nothing itself: the container's levels draw it.
std::int32_t ISDragableContainer::OnRender(XUIMessageRender*, int&) { return XUI_S_OK; }

std::int32_t ISDragableContainer::BindMonitorControl() {
  return ISBindToContainer(m_hObj, m_binding, kContainerControl,
                           "[ISDragableContainer] BindMonitorControl failed: SourceName : [%s]");
}

std::int32_t ISDragableContainer::DispatchMessage(ISDragableContainer* self, XUIMessage* message) {
  return ISBindingDispatch(self, message);
}

}  // namespace IStage
