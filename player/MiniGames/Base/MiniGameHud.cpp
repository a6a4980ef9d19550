/*
 * Opens the HUD scene on its navigation layer and then works it through named frames and element
 * ids. Functions that need the scene look it up again on the spot rather than keep a handle, so
 * with no scene up they return null, -1 or false. Pages are frame ranges played on that scene's
 * timeline.
 */
#include "MiniGames/Base/MiniGameHud.h"

#include <string>

#include "Base/Math/float/FloatHack.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSceneInitData.h"
#include "RenderSystem/GLTextureManager.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// 60 frames over 1000 ms: a timeline at 500 ms stands at frame 30.
constexpr float kFramesPerMs = 0.06f;

}  // namespace

void MiniGameHud_Open(MiniGameParams::Hud const& hud) {
  GLTextureManager& textures = gxGetTextureManager();
  // A copy, put back once the scene is open, so that whatever the opening sets as defaults does
  // not reach textures loaded later.
  GLTexture::TextureParam const kept = textures.GetDefaultParam();
  ISSceneInitData data;
  ISSceneInitDataInit(&data, hud.path.c_str(), hud.scene.c_str(), hud.skin.c_str(), hud.skin2.c_str(), nullptr);
  ISCore_NavigateForward(IStage::eLayer_MiniGameHUD, &data);
  textures.SetDefaultParam(kept);
  // The HUD has taken the pictures its game's intro uploaded for it.
  textures.ReleaseUploadedAhead();
}

XUITimeline* MiniGameHud_Timeline() {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  XUITimeline* timeline = nullptr;
  if (!hud || XuiElementGetTimeline(hud, &timeline) < 0) return nullptr;
  return timeline;
}

std::int32_t MiniGameHud_Frame(char const* name) {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  std::int32_t frame = -1;
  if (hud) XuiElementFindNamedFrame(hud, name, &frame);
  return frame;
}

std::int32_t MiniGameHud_CurrentFrame(XUITimeline const* timeline) {
  return timeline ? FloatHack::FloatToInt(static_cast<float>(timeline->mTime) * kFramesPerMs) : -1;
}

bool MiniGameHud_PlayPage(char const* start, char const* end) {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  if (!hud) {
    Xui::XuiTrace("[MiniGame] no HUD scene for the page %s\n", start);
    return false;
  }
  // Both ends are looked up before anything plays, so a HUD with only one of the two frames is
  // left where it stands.
  std::int32_t const from = MiniGameHud_Frame(start), to = MiniGameHud_Frame(end);
  if (from < 0 || to < 0) {
    Xui::XuiTrace("[MiniGame] the HUD lacks the page %s .. %s\n", start, end);
    return false;
  }
  XuiElementPlayTimeline(hud, from, from, to, 0, 1);
  return true;
}

bool MiniGameHud_Shows(char const* id, float x, float y) {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  _XUIOBJ* const element = hud ? Xui::XuiFindChildAll(hud, id, nullptr) : nullptr;
  float opacity = 0, at[3] = {}, width = 0, height = 0;
  // The negated comparison also turns away an opacity that is not a number.
  if (!element || XuiElementGetOpacity(element, &opacity) < 0 || !(opacity > 0)) return false;
  if (XuiElementGetDerivedPosition(element, at) < 0 || XuiElementGetBounds(element, &width, &height) < 0) return false;
  // The left and top edges count, the right and bottom ones do not: a box at x 100, 50 wide, takes
  // 100 up to just under 150, so touching boxes share no point.
  return x >= at[0] && x < at[0] + width && y >= at[1] && y < at[1] + height;
}

bool MiniGameHud_PlaySound(char const* id) {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  _XUIOBJ* const element = hud ? Xui::XuiFindChildAll(hud, id, nullptr) : nullptr;
  if (!element) return false;
  XUIMessage message;
  XuiMessage(&message, XM_SOUND_PLAY);
  XuiSendMessage(XuiGetOuter(element), &message);
  return true;
}
