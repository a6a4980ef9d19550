/*
 * Gives story text elements and scenes their shared helpers: reading the font and colour of a
 * control's visual, hit testing, loading and freeing a scene's skins, and passing work to the base
 * levels of an object. The functions keep no state of their own. The skin pair is tied together by
 * the scene, which is told a prefix on loading and asked for it on freeing.
 */
#include "IStage/Elements/ISElementSupport.h"

#include "Base/Math/float/tMath.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

bool ISFindVisualText(_XUIOBJ* control, ISVisualText& out) {
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(control, &visual) < 0 || !visual) return false;
  Xui::XuiElement* v = Xui::XuiElementFromHandle(visual);
  // Children are tried in sibling order and the first text found wins; deeper descendants are not
  // searched.
  for (Xui::XuiElement* c = v ? v->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    auto take = [&](auto* text) {
      out.mHandle = c->m_hObj;
      out.mFont = text->m_pFont;
      out.mTextStyle = text->TextStyle;
      out.mTextColor = text->TextColor;
      return true;
    };
    if (auto* presenter = Xui::XuiTextPresenter::FromHandle(c->m_hObj)) return take(presenter);
    if (auto* text = Xui::XuiText::FromHandle(c->m_hObj)) return take(text);
  }
  return false;
}

std::int32_t ISHitTestBox(_XUIOBJ* control, XUIMessageHittest* hit) {
  if (!hit) return XUI_S_OK;
  // Cleared first, so each early return below counts as a miss unless it sets the flag.
  hit->bHit = 0;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(control);
  if (!e) return XUI_S_OK;
  e->UpdateXForm();
  float const point[2] = {hit->x, hit->y};
  float local[2];
  Xui::XuiElement_GetLocalHotPoint(e, point, local);
  // The edges belong to the box: at a width of 100, local x of 0 or 100 is inside and 100.5 is
  // outside.
  if (local[0] < 0 || local[0] > e->Width || local[1] < 0 || local[1] > e->Height) return XUI_S_OK;
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(control, &visual) < 0 || !visual) {
    hit->bHit = 1;
    return XUI_S_OK;
  }
  XUIMessage message;
  XUIMessageHittest probe;
  // The visual is asked about the original point, not the local one computed above.
  XuiMessageHittest(&message, &probe, hit->x, hit->y);
  std::int32_t const status = XuiSendMessage(XuiGetOuter(visual), &message);
  // A failed send leaves the hit flag at 0.
  if (status < 0) return status;
  hit->bHit = probe.bHit;
  return XUI_S_OK;
}

namespace {

std::int32_t LoadSkin(std::string const& file, std::string const& prefix) {
  std::int32_t const status = XuiLoadVisualFromText(file.c_str(), prefix.c_str());
  if (status < 0) Xui::XuiTrace("[ISElementSupport] XuiLoadVisualFromText failed : %s\n", file.c_str());
  return status;
}

}  // namespace

std::int32_t ISLoadSceneSkins(_XUIOBJ* scene, std::string const& visual, std::string const& skin2) {
  std::string const prefix = Xui::XuiGenAutoVisualPrefix();
  std::int32_t status = XUI_S_OK;
  if (!visual.empty()) {
    status = LoadSkin(visual, prefix);
    XUIMessage message;
    XUIMessageGetSetVisualPrefix payload;
    // The scene is told the prefix even when the load failed.
    XuiMessageVisualPrefix(&message, &payload, XM_SET_VISUAL_PREFIX, prefix.c_str());
    XuiSendMessage(XuiGetOuter(scene), &message);
  }
  // The second load replaces the first one's status, so a failed visual file followed by a good
  // second skin returns success.
  if (!skin2.empty()) status = LoadSkin(skin2, prefix + "skin2");
  return status;
}

void ISFreeSceneSkins(_XUIOBJ* scene, bool bubble) {
  XUIMessage message;
  XUIMessageGetSetVisualPrefix prefix;
  XuiMessageVisualPrefix(&message, &prefix);
  std::int32_t const status =
      bubble ? XuiBubbleMessage(XuiGetOuter(scene), &message) : XuiSendMessage(XuiGetOuter(scene), &message);
  if (status < 0 || !prefix.szPrefix || !*prefix.szPrefix) return;
  // Copied so that the name stays usable through both frees, whatever happens to the string the
  // scene answered with.
  std::string const name = prefix.szPrefix;
  XuiFreeVisuals(name.c_str());
  // The suffix must match the one ISLoadSceneSkins appends.
  XuiFreeVisuals((name + "skin2").c_str());
}

std::int32_t ISRenderBaseLevel(_XUIOBJ* h, XUIMessageRender* render) {
  _XUIOBJ* base = nullptr;
  // An object without a base level has nothing to draw, which counts as success.
  if (XuiGetBaseObject(h, &base) < 0 || !base) return XUI_S_OK;
  std::uint32_t blend = 0;
  XuiElementGetBlendMode(h, &blend);
  XUIMessage message;
  XUIMessageRender payload;
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0xFFFFFFFFu, blend);
  return XuiInvokeRender(base, &message);
}

std::int32_t ISForwardToBaseLevel(_XUIOBJ* h, XUIMessage const* message) {
  _XUIOBJ* base = nullptr;
  if (XuiGetBaseObject(h, &base) < 0 || !base) return XUI_S_OK;
  // Working on a copy keeps the caller's handled flag unchanged, whatever the base levels answer.
  // The flag is cleared so the chain starts with an unhandled message.
  XUIMessage forward = *message;
  forward.bHandled = 0;
  return Xui::XuiSendToChain(base, &forward);
}

}  // namespace IStage
