/*
 * Opens a HUD scene on a layer, remembers that layer and the scene's timeline, and plays stretches
 * of the timeline between two named frames. PlayTimeline depends on what NavigateForward stored
 * and fails once NavigateBack has cleared it.
 */
#include "MiniGames/CatchObject/FrameWork/HudScene.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSceneInitData.h"
#include "RenderSystem/GLTextureManager.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementTimeline.h"

std::int32_t HudScene::NavigateForward(IStage::ISLayer layer, char const* basePath, char const* sceneFile,
                                       char const* visualFile, char const* skinFile, char const*) {
  ISSceneInitData data;
  ISSceneInitDataInit(&data, basePath, sceneFile, visualFile, skinFile, nullptr);
  std::int32_t const status = ISCore_NavigateForward(layer, &data);
  // The HUD has taken the pictures its game's intro uploaded for it.
  gxGetTextureManager().ReleaseUploadedAhead();
  mHudLayer = layer;
  // Cleared first, so that when no scene is found the timeline of an earlier HUD is not used.
  mHudTimeline = nullptr;
  if (_XUIOBJ* scene = ISCore_CurrentScene(layer)) XuiElementGetTimeline(scene, &mHudTimeline);
  return status;
}

std::int32_t HudScene::NavigateBack() {
  std::int32_t const status = ISCore_NavigateBack(static_cast<IStage::ISLayer>(mHudLayer));
  // Forgotten whatever the status, since the timeline was taken from the scene being left.
  mHudTimeline = nullptr;
  mHudLayer = kNoLayer;
  return status;
}

std::int32_t HudScene::PlayTimeline(char const* startFrame, char const* endFrame) {
  // No HUD open, or a HUD without the page: nothing to play.
  if (!mHudTimeline || mHudLayer == kNoLayer) return XUI_E_FAIL;
  _XUIOBJ* scene = ISCore_CurrentScene(static_cast<IStage::ISLayer>(mHudLayer));
  XUINamedFrame const* start = XUITimeline_FindNamedFrame(mHudTimeline, startFrame);
  XUINamedFrame const* end = XUITimeline_FindNamedFrame(mHudTimeline, endFrame);
  // Both names have to be found, as their times are the bounds of the stretch played.
  if (!scene || !start || !end) return XUI_E_FAIL;
  return XuiElementPlayTimeline(scene, static_cast<std::int32_t>(start->mTime), static_cast<std::int32_t>(start->mTime),
                                static_cast<std::int32_t>(end->mTime), 0, 1);
}
