/*
 * Runs the framework's life cycle for a host application. Init starts the framework when the
 * module owns it, registers the classes, builds their inheritance tree and creates the render
 * context and canvas; Uninit takes this down and also cleans up when one of the steps after the
 * framework start fails. In between, RunFrame advances animations and timers, while Render and
 * Resize send messages to the canvas. Scenes are shown on that same canvas, so LoadFirstScene
 * fails while there is none.
 */
#include "Xui/XuiModule.h"

#include "Base/ScreenSize.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace Xui {

std::int32_t XuiModule::Init(XUIInitParams* params) { return InitCommon(params); }

std::int32_t XuiModule::InitCommon(XUIInitParams* params) {
  if (m_bOwnsXui) {
    XUIInitParams defaults;
    std::int32_t const status = XuiInit(params ? params : &defaults);
    if (status < 0) return status;
  }
  // Set before the remaining steps because CreateMainCanvas refuses to run without it, and because
  // Uninit, called on a failure below, shuts an owned framework down only when it is set.
  m_bInitialized = 1;
  std::int32_t status = RegisterXuiClasses();
  if (status >= 0) status = XuiBuildInheritingTree();
  if (status >= 0) status = CreateMainCanvas();
  if (status < 0) {
    Uninit();
    return status;
  }
  return XUI_S_OK;
}

std::int32_t XuiModule::Uninit() {
  XuiRenderDestroyDC(m_pDC);
  m_pDC = nullptr;
  DestroyCanvas();
  // DestroyCanvas only queues the canvas, so the queue is emptied here, while the classes of the
  // queued objects are still registered.
  XuiDestroyObjectInQueue();
  std::int32_t status = UnregisterXuiClasses();
  // For an owned, started framework the shutdown status replaces the one from unregistering.
  if (m_bOwnsXui && m_bInitialized) status = XuiUninit();
  m_bInitialized = 0;
  return status;
}

std::int32_t XuiModule::RunFrame(int milliseconds) {
  XuiDestroyObjectInQueue();
  XuiAnimRun(milliseconds);
  return XuiTimersRun(milliseconds);
}

std::int32_t XuiModule::Render() {
  XUIMessage message;
  XUIMessageRender payload;
  XuiMessageRender(&message, &payload, m_pDC, 0xFFFFFFFFu, m_pDC ? m_pDC->mBlendMode : 0);
  return XuiInvokeRender(m_hCanvas, &message);
}

std::int32_t XuiModule::Resize(int width, int height) {
  XUIMessage ask;
  XUIMessageGetBounds old;
  XuiMessage(&ask, XM_GET_BOUNDS);
  _XuiMessageExtra(&ask, &old, sizeof(old));
  // The old size has to be read before the bounds change. A canvas that gives no answer counts as
  // 0 by 0, so a resize to 1280 by 720 then reports 0, 0, 1280, 720.
  if (XuiSendMessage(m_hCanvas, &ask) < 0 || !ask.bHandled) old = {0, 0};
  std::int32_t const status = XuiElementSetBounds(m_hCanvas, static_cast<float>(width), static_cast<float>(height));
  if (status < 0) return status;
  XUIMessage changed;
  XUIMessageSizeChanged sizes;
  XuiMessage(&changed, XM_SIZE_CHANGED);
  _XuiMessageExtra(&changed, &sizes, sizeof(sizes));
  sizes = {old.cx, old.cy, static_cast<float>(width), static_cast<float>(height)};
  return XuiSendMessage(m_hCanvas, &changed);
}

std::int32_t XuiModule::TransformMousePosition(tMath::tVector<float, 2> const& in, tMath::tVector<float, 2>& out) {
  out = in;
  return XUI_S_OK;
}

std::int32_t XuiModule::CreateMainCanvas() {
  // A second canvas is refused rather than replacing the first. A failure further down leaves the
  // render context in place for the Uninit call in InitCommon.
  if (!m_bInitialized || m_hCanvas) return XUI_E_UNEXPECTED;
  std::int32_t status = XuiRenderCreateDC(&m_pDC);
  if (status < 0) return status;
  status = XuiCreateObject("XuiCanvas", &m_hCanvas);
  if (status < 0) return status;
  XuiObjectFromHandle(m_hCanvas, &m_pCanvas);
  status = XuiElementSetBounds(m_hCanvas, static_cast<float>(GScreenWidth), static_cast<float>(GScreenHeight));
  return status < 0 ? status : XUI_S_OK;
}

namespace {

constexpr std::uint8_t kFocusedUser = 253;

// The user that holds focus now: the any-user holder's, else the first user
// with a focused element, else user 0.
std::uint8_t FocusedUser() {
  if (_XUIOBJ* focus = XuiElementGetFocus()) return XuiElementGetFocusUser(focus);
  for (std::uint8_t user = 0; user < kXuiUserCount; ++user) {
    if (XuiElementGetUserFocus(user)) return user;
  }
  return 0;
}

}  // namespace

std::int32_t XuiModule::LoadFirstScene(char const* basePath, char const* file, void* initData, _XUIOBJ** out,
                                       std::uint8_t user) {
  if (out) *out = nullptr;
  if (!m_bInitialized || !m_hCanvas) return XUI_E_UNEXPECTED;
  _XUIOBJ* scene = nullptr;
  std::int32_t status = XuiSceneCreate(basePath, file, initData, &scene);
  if (status < 0) return status;
  if (user == kFocusedUser) user = FocusedUser();
  status = XuiSceneNavigateFirst(m_hCanvas, scene, user);
  if (status < 0) {
    XuiDestroyObject(scene);
    return status;
  }
  if (out) *out = scene;
  return XUI_S_OK;
}

std::int32_t XuiModule::LoadSkin(char const* file, char const* prefix) {
  std::int32_t const status = XuiLoadVisualFromText(file, prefix);
  if (status < 0) return status;
  // Set only on success; a later load that fails leaves the flag of an earlier one standing.
  m_bSkinLoaded = 1;
  return XUI_S_OK;
}

void XuiModule::DestroyCanvas() {
  if (!m_hCanvas) return;
  XuiDestroyObject(m_hCanvas);
  m_hCanvas = nullptr;
  m_pCanvas = nullptr;
}

std::uint8_t XuiModule::GetMouseUser() const { return XuiGetMouseUser(); }

void XuiModule::SetMouseUser(std::uint8_t user) { XuiSetMouseUser(user); }

}  // namespace Xui
