/*
 * Loads up to two skin texts as visuals under one generated prefix and later frees them. The
 * prefix is not returned to the caller: the scene is told it by message and is asked for it again
 * when the skins are freed, so the scene must still answer messages then.
 */
#include "MiniGames/Base/MiniGameSkins.h"

#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"

std::int32_t LoadMiniGameSkins(_XUIOBJ* scene, XUIMessageInit const* init, std::string& skin, std::string& skin2) {
  XuiSceneInitData const* data = init ? static_cast<XuiSceneInitData const*>(init->pvInitData) : nullptr;
  if (!data) return XUI_S_OK;
  std::string const prefix = Xui::XuiGenAutoVisualPrefix();
  std::int32_t status = XUI_S_OK;
  char const* first = data->szPassThrough[0];
  char const* second = data->szPassThrough[1];
  if (first && *first) {
    skin = first;
    status = XuiLoadVisualFromText(first, prefix.c_str());
    if (status < 0) Xui::XuiTrace("[MiniGameSkins] XuiLoadVisualFromText failed : %s\n", first);
    // Sent even when the load failed, since freeing asks the scene for this prefix.
    XUIMessage set;
    XUIMessageGetSetVisualPrefix payload;
    XuiMessageVisualPrefix(&set, &payload, XM_SET_VISUAL_PREFIX, prefix.c_str());
    XuiSendMessage(scene, &set);
  }
  if (second && *second) {
    skin2 = second;
    // With a second skin this status replaces the first one's, so a first failure then shows only
    // in the trace.
    status = XuiLoadVisualFromText(second, (prefix + "skin2").c_str());
    if (status < 0) Xui::XuiTrace("[MiniGameSkins] XuiLoadVisualFromText failed : %s\n", second);
  }
  return status;
}

void FreeMiniGameSkins(_XUIOBJ* scene, std::string const& skin, std::string const& skin2) {
  XUIMessage get;
  XUIMessageGetSetVisualPrefix payload;
  XuiMessageVisualPrefix(&get, &payload, XM_GET_VISUAL_PREFIX);
  if (XuiBubbleMessage(scene, &get) < 0 || !get.bHandled || !payload.szPrefix) return;
  std::string const prefix = payload.szPrefix;
  // The kept texts serve as flags here: an empty one means that skin was never tried, so there is
  // nothing to free.
  if (!skin.empty()) XuiFreeVisuals(prefix.c_str());
  if (!skin2.empty()) XuiFreeVisuals((prefix + "skin2").c_str());
}
