// Layer navigation, popups and the spread monitor lookup.
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

using IStage::g_pIStageContext;

namespace {

// Passes scene changes for a layer on to the module and finds or closes the popups lying on
// layers. A popup is a child of its layer's current scene, so the searches start from
// ISCore_CurrentScene and walk the children from last to first. This array's order is also the
// search order: a page popup is found before a question, and a question before a reward. The last
// part reaches the spread monitor and the objects bound to it by messages.
constexpr IStage::ISLayer kPopupLayers[] = {IStage::eLayer_PopupPage, IStage::eLayer_Question, IStage::eLayer_Reward};

IStage::IStageModule* Module() { return g_pIStageContext ? g_pIStageContext->m_pModule : nullptr; }

}  // namespace

std::int32_t ISCore_NavigateNewPage(IStage::ISLayer layer, ISSceneInitData* data) {
  return Module() ? Module()->ISNavigateNewPage(layer, data) : 0;
}
std::int32_t ISCore_NavigateForward(IStage::ISLayer layer, ISSceneInitData* data) {
  return Module() ? Module()->ISNavigateForward(layer, data) : 0;
}
std::int32_t ISCore_NavigateBack(IStage::ISLayer layer) { return Module() ? Module()->ISNavigateBack(layer) : 0; }
std::int32_t ISCore_NavigateOneByOne(IStage::ISLayer layer, ISSceneInitData* data) {
  return Module() ? Module()->ISNavigateOneByOne(layer, data) : 0;
}
// Without a module the two load calls report kISFail, while the navigate calls above return 0.
std::int32_t ISCore_LoadLoadingPage(IStage::ISLayer layer, ISSceneInitData* next, ISSceneInitData* loading) {
  return Module() ? Module()->ISLoadLoadingPage(layer, next, loading) : IStage::kISFail;
}
std::int32_t ISCore_LoadFirstScene(IStage::ISLayer layer, ISSceneInitData* data) {
  return Module() ? Module()->ISLoadFirstScene(layer, data) : IStage::kISFail;
}
_XUIOBJ* ISCore_CurrentScene(IStage::ISLayer layer) { return Module() ? Module()->ISCurrentScene(layer) : nullptr; }
_XUIOBJ* ISCore_GetSpread() { return ISCore_CurrentScene(IStage::eLayer_Spread); }
_XUIOBJ* ISCore_GetPopupPage() { return ISCore_CurrentScene(IStage::eLayer_PopupPage); }

// With a class, the last child that is an instance of it wins; with none, the last child is
// returned whatever it is. No scene, no match or a failed step gives null.
_XUIOBJ* ISCore_GetCurrentPopupPageEx(IStage::ISLayer layer, _XUICLASS* cls) {
  _XUIOBJ* scene = ISCore_CurrentScene(layer);
  if (!scene) return nullptr;
  _XUIOBJ* child = nullptr;
  if (XuiElementGetLastChild(scene, &child) < 0) return nullptr;
  if (!cls) return child;
  while (child && !XuiIsInstanceOf(child, cls)) {
    _XUIOBJ* previous = nullptr;
    if (XuiElementGetPrev(child, &previous) < 0) return nullptr;
    child = previous;
  }
  return child;
}

_XUIOBJ* ISCore_GetCurrentPopupPage(_XUICLASS* cls) {
  return ISCore_GetCurrentPopupPageEx(IStage::eLayer_PopupPage, cls);
}

// Gives the popup itself, not a flag; callers such as ISCore_IsReadToMeInterruptable only test it
// for null.
_XUIOBJ* ISCore_IsPopupPageVisible() {
  for (IStage::ISLayer layer : kPopupLayers)
    if (_XUIOBJ* popup = ISCore_GetCurrentPopupPageEx(layer, nullptr)) return popup;
  return nullptr;
}

// Three children of which one refuses to close set *count to 3 and return 2. The caller can
// compare the two to see whether something stayed open.
int ISCore_ClearPopupPages(IStage::ISLayer layer, int* count) {
  int visited = 0, closed = 0;
  _XUIOBJ* scene = ISCore_CurrentScene(layer);
  _XUIOBJ* child = nullptr;
  if (scene) XuiElementGetLastChild(scene, &child);
  while (child) {
    // The previous sibling first: closing may unlink the child.
    _XUIOBJ* previous = nullptr;
    XuiElementGetPrev(child, &previous);
    ++visited;
    if (Xui::XuiMessageBox_Close(child) >= 0) ++closed;
    child = previous;
  }
  if (count) *count = visited;
  return closed;
}

// Both numbers are sums over the three popup layers, with the same meaning as for one layer.
int ISCore_ClearAllPopupPages(int* count) {
  int closed = 0, total = 0;
  for (IStage::ISLayer layer : kPopupLayers) {
    int n = 0;
    closed += ISCore_ClearPopupPages(layer, &n);
    total += n;
  }
  if (count) *count = total;
  return closed;
}

namespace IStage {

// Outer objects are compared because one scene can be reached through handles of different class
// levels, which would differ if compared directly.
bool ISIsPopupRoot(_XUIOBJ* scene) {
  if (!scene) return false;
  for (IStage::ISLayer layer : kPopupLayers) {
    _XUIOBJ* root = ISCore_CurrentScene(layer);
    if (root && XuiGetOuter(root) == XuiGetOuter(scene)) return true;
  }
  return false;
}

}  // namespace IStage

// A null object asks the context directly. Otherwise the request bubbles up from the object, and
// the answer is used only if some element marked the message handled.
IStage::ISSMonitorInterface* ISCore_GetSpreadMonitor(_XUIOBJ* object) {
  if (!object) return g_pIStageContext ? g_pIStageContext->m_pSpreadMonitor : nullptr;
  XUIMessage message;
  IStage::ISMGetSpreadMonitor answer;
  IStage::ISMessage(&message, IStage::XM_GET_SPREAD_MONITOR, &answer, IStage::kISMGetSpreadMonitorSize);
  XuiBubbleMessage(object, &message);
  return message.bHandled ? answer.mMonitor : nullptr;
}

// A missing spread takes the same path as a failed broadcast: it is traced and kISFail is
// returned.
std::int32_t ISCore_RebindMonitorObjects() {
  _XUIOBJ* scene = ISCore_GetSpread();
  std::int32_t status = IStage::kISFail;
  if (scene) {
    XUIMessage message;
    XuiMessage(&message, IStage::XM_REBIND_MONITOR_OBJECT);
    status = XuiBroadcastMessage(scene, &message);
  }
  if (!scene || status < 0) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[ISCore_Layers] ISCore_RebindMonitorObjects failed");
  }
  return status;
}
