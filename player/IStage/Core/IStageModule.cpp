/*
 * Connects the book engine to the scene framework: start-up, frames, input, drawing and resizing
 * pass through here to the base module. Init runs the base start first, then publishes the
 * instance, gives the sequencer its message sender and derives the projection from the canvas
 * size. Render loads that projection before drawing, and ProcessInput maps touch points to match
 * it. The matrices and the instance pointer are static, so they outlive a module and are reset by
 * the constructor and destructor.
 */
#include "IStage/Core/IStageModule.h"

#include "Base/InputMessage.h"
#include "Base/ScreenSize.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/ISSequencerMessages.h"
#include "RenderSystem/RHI.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

constexpr IStageModule::Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A cue's owner is told of its state and its sound's start and end as any
// other message; an owner destroyed meanwhile is a stale handle, refused.
int SendSequencerMessage(_XUIOBJ* owner, uint32_t messageId, void* data, uint32_t dataSize) {
  XUIMessage message;
  XuiMessage(&message, messageId);
  // The payload is filled already: not through _XuiMessageExtra, which clears it.
  message.pvData = data;
  message.cbData = dataSize;
  return XuiSendMessage(owner, &message);
}

}  // namespace

IStageModule* IStageModule::s_ModuleInst = nullptr;
IStageModule::Matrix IStageModule::s_matDefaultProj = kIdentity;
IStageModule::Matrix IStageModule::s_matDefaultView = kIdentity;
float IStageModule::s_fProjNearZ = -1000.0f;
float IStageModule::s_fProjFarZ = 1000.0f;
IStageModule::SetNextSceneDataFunc IStageModule::s_pSetNextSceneData = nullptr;

IStageModule::IStageModule() {
  s_matDefaultProj = kIdentity;
  s_matDefaultView = kIdentity;
}

IStageModule::~IStageModule() {
  // Compared first, so that destroying a module that never became the current one leaves the
  // current one in place.
  if (s_ModuleInst == this) s_ModuleInst = nullptr;
}

void* IStageModule::operator new(std::size_t size) {
  void* block = XuiAllocTaggedFunc(size, __FILE__, "IStageModule", __LINE__);
  if (!block) throw std::bad_alloc();
  return block;
}

void IStageModule::operator delete(void* block) { XuiFree(block); }

// Needs left different from right and top from bottom. For 0..1280 by 0..720, m[0] is 2/1280, m[5]
// is -2/720, m[12] is -1 and m[13] is 1, so (0, 0) lands on (-1, 1) and (1280, 720) on (1, -1): y
// grows downwards. With planes at -1000 and 1000, z is scaled by 0.001.
IStageModule::Matrix IStageModule::BuildProjection(float left, float right, float top, float bottom) {
  float const n = s_fProjNearZ, f = s_fProjFarZ;
  Matrix m{};
  m[0] = 2 / (right - left);
  m[5] = 2 / (top - bottom);
  m[10] = 2 / (f - n);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = (n + f) / (n - f);
  m[15] = 1;
  return m;
}

void IStageModule::CanvasSize(float& width, float& height) const {
  XUIMessage ask;
  XUIMessageGetBounds bounds;
  XuiMessage(&ask, XM_GET_BOUNDS);
  _XuiMessageExtra(&ask, &bounds, sizeof(bounds));
  // bounds counts only if the canvas exists, the send succeeded and the message was handled;
  // otherwise callers get 0 x 0 and must not divide by it.
  if (!m_hCanvas || XuiSendMessage(m_hCanvas, &ask) < 0 || !ask.bHandled) bounds = {0, 0};
  width = bounds.cx;
  height = bounds.cy;
}

std::int32_t IStageModule::Init(XUIInitParams* params) {
  // The framework's own element classes are registered by its start.
  Xui::XuiInstallElementLibrary();
  std::int32_t const status = Xui::XuiModule::Init(params);
  if (status < 0) return status;
  // Published only after the base start succeeded; until then SceneMessageFilter answers 0.
  s_ModuleInst = this;
  ISSnd_SetSequencerMessageSender(SendSequencerMessage);
  float width = 0, height = 0;
  CanvasSize(width, height);
  // A canvas without a size would divide by zero: keep the identity then.
  s_matDefaultProj = width > 0 && height > 0 ? BuildProjection(0, width, 0, height) : kIdentity;
  m_hNavButtonClass = XuiFindClass("XuiNavButton");
  m_hBackButtonClass = XuiFindClass("XuiBackButton");
  m_hSceneClass = XuiFindClass("XuiScene");
  return status;
}

std::int32_t IStageModule::Uninit() {
  // Removed before the base shuts down, so that a cue ending during the teardown sends nothing
  // into it.
  ISSnd_SetSequencerMessageSender(nullptr);
  return Xui::XuiModule::Uninit();
}

std::int32_t IStageModule::RunFrame(int ms) {
  // Both times are brought up to date first, so that code run by the base frame already sees this
  // frame's values.
  m_nFrameTime = ms;
  m_nTotalTime += ms;
  return Xui::XuiModule::RunFrame(ms);
}

std::int32_t IStageModule::ProcessInput(void const* message) {
  if (!message) return 0;
  InputMessage const& input = *static_cast<InputMessage const*>(message);
  std::int32_t status;
  // The range test relies on the touch types lying next to each other in the enum. Only touches
  // carry a mapped point; other input goes on with a null one.
  if (input.type >= InputMessage::eTouchHit && input.type <= InputMessage::eTouchDragged) {
    tMath::tVector<float, 2> const point(static_cast<float>(input.TouchPoint().x),
                                         static_cast<float>(input.TouchPoint().y));
    tMath::tVector<float, 2> mapped;
    TransformMousePosition(point, mapped);
    status = XuiProcessInputMessage(m_hCanvas, input, &mapped);
  } else {
    status = XuiProcessInputMessage(m_hCanvas, input, nullptr);
  }
  return status >= 0 ? 1 : 0;
}

std::int32_t IStageModule::Render() {
  // Set again for each frame, so a projection changed by Resize takes effect at the next Render.
  RHI::SetMatrix(RHI::eProjection, s_matDefaultProj.data());
  RHI::SetMatrix(RHI::eView, s_matDefaultView.data());
  return Xui::XuiModule::Render();
}

std::int32_t IStageModule::Resize(int width, int height) {
  std::int32_t const status = Xui::XuiModule::Resize(width, height);
  if (status < 0) return status;
  float const sw = static_cast<float>(GScreenWidth), sh = static_cast<float>(GScreenHeight);
  float const w = static_cast<float>(width), h = static_cast<float>(height);
  // Keeps the window centred on the screen's middle: with a screen width of 1000, a width of 2000
  // gives -500..1500, and a width of 1000 gives 0..1000. A size of zero keeps the former
  // projection.
  if (w > 0 && h > 0) s_matDefaultProj = BuildProjection((sw - w) / 2, (sw + w) / 2, (sh - h) / 2, (sh + h) / 2);
  return status;
}

std::int32_t IStageModule::TransformMousePosition(tMath::tVector<float, 2> const& in, tMath::tVector<float, 2>& out) {
  float cw = 0, ch = 0;
  CanvasSize(cw, ch);
  // A canvas of no size has no mapping; the point stays as it is.
  if (!(cw > 0) || !(ch > 0)) {
    out = in;
    return 0;
  }
  float const sw = static_cast<float>(GScreenWidth), sh = static_cast<float>(GScreenHeight);
  // The result is in * cw / sw - (cw - sw) / 2 for x, and likewise for y. With sw 1000 and cw
  // 2000, sx is 500, so 0 maps to -500, 500 to 500 and 1000 to 1500: the same window Resize
  // projects for that size. With equal sizes the point stays unchanged.
  float const sx = sw * (sw / cw), sy = sh * (sh / ch);
  out = tMath::tVector<float, 2>(sw * (in.x - (sw - sx) * 0.5f) / sx, sh * (in.y - (sh - sy) * 0.5f) / sy);
  return 0;
}

std::int32_t IStageModule::RegisterXuiClasses() { return ISRegisterClassTable(); }

std::int32_t IStageModule::UnregisterXuiClasses() { return ISUnregisterClassTable(); }

std::int32_t IStageModule::MessageFilter(_XUIOBJ*, XUIMessage*) { return 0; }

std::int32_t IStageModule::SceneMessageFilter(_XUIOBJ* object, XUIMessage* message) {
  // Static, so it can serve as a plain callback; it finds its module through s_ModuleInst and lets
  // the message pass when there is none.
  return s_ModuleInst ? s_ModuleInst->MessageFilter(object, message) : 0;
}

}  // namespace IStage
