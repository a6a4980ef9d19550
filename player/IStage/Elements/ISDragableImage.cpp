#include "IStage/Elements/ISDragableImage.h"

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {
// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISDragableImage::BuiltInClass("ISDragableImage", "XuiDragableItem"));
}  // namespace

std::int32_t ISDragableImage::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISDragableImage, &ISDragableImage::OnRender>(this);
  return XuiSetRenderDelegate(m_hObj, &d);
}

// Draws nothing itself: the draggable item's levels draw the picture.
std::int32_t ISDragableImage::OnRender(XUIMessageRender*, int&) { return XUI_S_OK; }

std::int32_t ISDragableImage::BindMonitorControl() {
  return ISBindToAnimation(m_hObj, m_binding, "[ISDragableImage] BindMonitorControl failed: SourceName : [%s]");
}

std::int32_t ISDragableImage::DispatchMessage(ISDragableImage* self, XUIMessage* message) {
  return ISBindingDispatch(self, message);
}

}  // namespace IStage
