#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "IStage/Core/ISSceneInitData.h"
#include "IStage/Data/ISStageTypes.h"
#include "Xui/XuiModule.h"

struct XUIMessage;
namespace Xui {
class XuiCanvas;
}

namespace IStage {

// The book engine's scene-framework module: it registers the engine's class
// table, owns the main canvas with its nine layers, turns device input into
// framework input through a position transform and renders with the
// engine's default projection.
class IStageModule : public Xui::XuiModule {
 public:
  typedef std::array<float, 16> Matrix;

  IStageModule();
  ~IStageModule() override;

  static void* operator new(std::size_t size);
  static void operator delete(void* block);

  std::int32_t Init(XUIInitParams* params) override;
  std::int32_t Uninit() override;
  std::int32_t RunFrame(int ms) override;
  // An InputMessage; 1 when the framework took it, else 0.
  std::int32_t ProcessInput(void const* message) override;
  std::int32_t Render() override;
  std::int32_t Resize(int width, int height) override;
  std::int32_t TransformMousePosition(tMath::tVector<float, 2> const& in, tMath::tVector<float, 2>& out) override;
  std::int32_t RegisterXuiClasses() override;
  std::int32_t UnregisterXuiClasses() override;

  // Layer navigation on the main canvas's slots. Without a canvas they do
  // nothing and answer 0, except the two loads, which answer kISFail.
  std::int32_t ISNavigateNewPage(ISLayer layer, ISSceneInitData* data);
  std::int32_t ISNavigateForward(ISLayer layer, ISSceneInitData* data);
  std::int32_t ISNavigateBack(ISLayer layer);
  std::int32_t ISNavigateOneByOne(ISLayer layer, ISSceneInitData* data);
  _XUIOBJ* ISCurrentScene(ISLayer layer);
  int ISInTransition(ISLayer layer);
  std::int32_t ISLoadLoadingPage(ISLayer layer, ISSceneInitData* next, ISSceneInitData* loading);
  std::int32_t ISLoadFirstScene(ISLayer layer, ISSceneInitData* data);

  // The nine layer roots in the order 0, 5, 1, 2, 3, 4, 6, 7, 8, the HUD
  // scene pushed on layer 1; the last root's result or the first failure.
  std::int32_t CreateLayerRoots(std::string const& uiBasePath, std::string const& hud);

  // How the loading scene is handed the scene it leads to: installed by the
  // loading scene's class; until then no loading page can be shown.
  typedef std::int32_t (*SetNextSceneDataFunc)(_XUIOBJ* loadingScene, ISSceneInitData* next);
  static SetNextSceneDataFunc s_pSetNextSceneData;

  // Lets every message pass; nothing installs it.
  std::int32_t MessageFilter(_XUIOBJ* object, XUIMessage* message);
  static std::int32_t SceneMessageFilter(_XUIOBJ* object, XUIMessage* message);

  // The column-major orthographic projection of the window l..r x t..b with
  // the module's near and far planes.
  static Matrix BuildProjection(float left, float right, float top, float bottom);

  _XUICLASS* m_hNavButtonClass = nullptr;
  _XUICLASS* m_hBackButtonClass = nullptr;
  _XUICLASS* m_hSceneClass = nullptr;
  int m_nFrameTime = 0;
  int m_nTotalTime = 0;

  static IStageModule* s_ModuleInst;
  static Matrix s_matDefaultProj;
  static Matrix s_matDefaultView;
  static float s_fProjNearZ;
  static float s_fProjFarZ;

 private:
  // The canvas size; 0 x 0 when it does not answer.
  void CanvasSize(float& width, float& height) const;
  Xui::XuiCanvas* Canvas() const;
  // The HUD scene pushed on layer 1, its paths inside the title only.
  void PushHUD(std::string const& uiBasePath, std::string const& hud);
};

}  // namespace IStage
