/*
 * Starts one-shot visual effects and keeps a bank that maps each running effect's id to its
 * element. CreateSFX builds the element and enters it in the bank; the effect's own control then
 * calls DestroySFX when its timeline ends. Other code reaches the same functions through the
 * GApiElementOps table. The bank and the id counter are static, so they are shared by all scenes
 * of the class, and an entry must leave the bank no later than its element dies.
 */
#include "IStage/Elements/ISDynamicVisualScene.h"

#include "Base/tStringID.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISPopupSupport.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

std::list<DynamicVisual> ISDynamicVisualScene::m_bankSFX;
std::int32_t ISDynamicVisualScene::m_nIndex = 0;

namespace {

int CreateRow(char const* visual, _XUIOBJ* parent) { return ISDynamicVisualScene::CreateSFX(visual, parent); }
int DestroyRow(int id) { return ISDynamicVisualScene::DestroySFX(id); }

Xui::XuiBuiltInClass Glue() {
  GApiElementOps.dynamicVisualScene.CreateSFX = &CreateRow;
  GApiElementOps.dynamicVisualScene.FindHandleFrom = &ISDynamicVisualScene::FindHandleFrom;
  GApiElementOps.dynamicVisualScene.DestroySFX = &DestroyRow;
  return ISDynamicVisualScene::BuiltInClass("ISDynamicVisualScene", "XuiScene");
}
// Glue runs as the argument of this initialiser, so the function table is filled before the class
// is registered.
ISClassRegistration const kClass(Glue());
ISClassRegistration const kEffectClass(ISSFXControl::BuiltInClass("ISSFXControl", "XuiControl"));

}  // namespace

std::int32_t ISDynamicVisualScene::CreateSFX(char const* visual, _XUIOBJ* parent) {
  if (!parent) parent = ISCore_CurrentScene(IStage::eLayer_Effects);
  _XUIOBJ* effect = nullptr;
  if (!parent || XuiCreateObject("ISSFXControl", &effect) < 0 || !effect) return -1;
  // An effect that found no place in the tree has no parent to destroy it, so it is destroyed
  // here.
  if (XuiElementAddChild(parent, effect) < 0) {
    XuiDestroyObject(effect);
    return -1;
  }
  XUIMessageInit init{nullptr};
  ISSendPlain(effect, XM_INIT, &init, sizeof(init));
  if (Xui::XuiControl* control = Xui::XuiControlFromHandle(effect))
    control->Visual = tStringID<char, 1, 512>::AddString(visual ? visual : "");
  // The look's name is set between the two messages: the control is initialised first, and the
  // name is in place when resources are initialised.
  ISSendPlain(effect, XM_INIT_RESOURCES);
  XuiElementSetShow(effect, 1);
  m_bankSFX.push_back({m_nIndex, effect});
  // The id returned is the one just stored. Failed attempts return earlier and use up no number,
  // so the first effect that succeeds gets 0 and the next gets 1.
  return m_nIndex++;
}

std::int32_t ISDynamicVisualScene::DestroySFX(std::int32_t id) {
  for (auto it = m_bankSFX.begin(); it != m_bankSFX.end(); ++it) {
    if (it->nId != id) continue;
    _XUIOBJ* const element = it->hElement;
    // The entry goes before the element, so the XM_DESTROY handler finds no id and leaves the bank
    // alone. Erasing invalidates the iterator, which is why the handle was copied first.
    m_bankSFX.erase(it);
    XuiElementUnlink(element);
    XuiDestroyObject(element);
    return XUI_S_OK;
  }
  return XUI_E_FAIL;
}

_XUIOBJ* ISDynamicVisualScene::FindHandleFrom(std::int32_t id) {
  for (DynamicVisual const& effect : m_bankSFX)
    if (effect.nId == id) return effect.hElement;
  return nullptr;
}

std::int32_t ISDynamicVisualScene::FindInstIDFrom(_XUIOBJ* element) {
  // The bank holds outer handles while a control knows the handle of its own level, so the lookup
  // compares outer handles.
  _XUIOBJ* const outer = element ? XuiGetOuter(element) : nullptr;
  for (DynamicVisual const& effect : m_bankSFX)
    if (effect.hElement == outer) return effect.nId;
  return -1;
}

std::int32_t ISSFXControl::DispatchMessage(ISSFXControl* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_TIMELINE_END: {
      std::int32_t const id = ISDynamicVisualScene::FindInstIDFrom(self->m_hObj);
      // This destroys the element that self belongs to, so self must not be touched afterwards.
      if (id != -1) ISDynamicVisualScene::DestroySFX(id);
      return XUI_S_OK;
    }
    case XM_DESTROY: {
      // An effect that dies with its parent leaves the bank with it.
      std::int32_t const id = ISDynamicVisualScene::FindInstIDFrom(self->m_hObj);
      // Drops just the bank entry; calling DestroySFX here would destroy an element already being
      // destroyed.
      if (id != -1) ISDynamicVisualScene::m_bankSFX.remove_if([id](DynamicVisual const& e) { return e.nId == id; });
      return XUI_S_OK;
    }
    case XM_WANT_FOCUS:
      message->bHandled = 1;
      if (message->pvData) static_cast<XUIMessageEnableState*>(message->pvData)->bEnabled = 0;
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
