// The module's layer navigation over the main canvas's navigation slots.
#include <cstddef>
#include <cstdio>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Data/ISStageTypes.h"
#include "IStage/Core/IStageModule.h"
#include "TitlePath.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

// AsSceneData reinterprets an ISSceneInitData as the framework's XuiSceneInitData. The framework's
// record must therefore fit inside the engine's, and the scene handle must sit at the same offset.
// A change to either struct that breaks one of these stops the build here.
static_assert(sizeof(XuiSceneInitData) <= sizeof(ISSceneInitData), "the scene data starts the engine's record");
static_assert(offsetof(ISSceneInitData, m_hPreCreatedScene) == offsetof(XuiSceneInitData, hScene),
              "the pre-created scene stands where the framework keeps its scene");

namespace IStage {

namespace {

constexpr std::uint8_t kAnyUser = 255;
// The cast turns 0x8030000A into a negative number, so callers that test status < 0 see it as a
// failure.
constexpr std::int32_t kNotAScene = static_cast<std::int32_t>(0x8030000Au);

XuiSceneInitData* AsSceneData(ISSceneInitData* data) { return reinterpret_cast<XuiSceneInitData*>(data); }

// The layer roots in creation order: class and whether it takes the canvas size.
struct LayerRoot {
  ISLayer mLayer;
  char const* mClass;
  bool mSized;
};
// CreateLayerRoots walks this table from top to bottom and stops at the first failure, so the
// order decides which layers exist by then. Where mSized is false, the root is not given the
// canvas bounds.
constexpr LayerRoot kLayerRoots[] = {
    {eLayer_Spread, "XuiScene", true},
    {eLayer_Effects, "ISDynamicVisualScene", false},
    {eLayer_HUD, "XuiScene", true},
    {eLayer_Question, "ISRootPopupScene", true},
    {eLayer_ActivityMenu, "XuiScene", false},
    {eLayer_PopupPage, "ISRootPopupScene", true},
    {eLayer_MiniGame, "XuiScene", false},
    {eLayer_MiniGameHUD, "XuiScene", false},
    {eLayer_Reward, "ISRootPopupScene", true},
};

}  // namespace

// The canvas is looked up from its handle on each call, and the result is null while there is no
// handle, so each caller tests it.
Xui::XuiCanvas* IStageModule::Canvas() const { return m_hCanvas ? Xui::XuiCanvasFromHandle(m_hCanvas) : nullptr; }

// The four navigation calls return 0 when there is no canvas, while the two loaders below return
// kISFail.
std::int32_t IStageModule::ISNavigateNewPage(ISLayer layer, ISSceneInitData* data) {
  Xui::XuiCanvas* canvas = Canvas();
  return canvas ? canvas->NavigateNewPage(layer, AsSceneData(data)) : 0;
}

std::int32_t IStageModule::ISNavigateForward(ISLayer layer, ISSceneInitData* data) {
  Xui::XuiCanvas* canvas = Canvas();
  return canvas ? canvas->NavigateForward(layer, AsSceneData(data)) : 0;
}

std::int32_t IStageModule::ISNavigateBack(ISLayer layer) {
  Xui::XuiCanvas* canvas = Canvas();
  return canvas ? canvas->NavigateBack(layer) : 0;
}

std::int32_t IStageModule::ISNavigateOneByOne(ISLayer layer, ISSceneInitData* data) {
  Xui::XuiCanvas* canvas = Canvas();
  return canvas ? canvas->NavigateOneByOne(layer, AsSceneData(data)) : 0;
}

_XUIOBJ* IStageModule::ISCurrentScene(ISLayer layer) {
  Xui::XuiCanvas* canvas = Canvas();
  return canvas ? canvas->CurrentScene(layer) : nullptr;
}

int IStageModule::ISInTransition(ISLayer layer) {
  Xui::XuiCanvas* canvas = Canvas();
  return canvas ? canvas->InTransition(layer) : 0;
}

// The loading scene is built from `loading`, is told about `next`, and then goes to the canvas
// inside `next` as its pre-created scene. A layer in transition is refused before anything is
// created.
std::int32_t IStageModule::ISLoadLoadingPage(ISLayer layer, ISSceneInitData* next, ISSceneInitData* loading) {
  Xui::XuiCanvas* canvas = Canvas();
  if (!canvas || !next || !loading || canvas->InTransition(layer)) return kISFail;
  _XUIOBJ* scene = canvas->CreateScene(layer, AsSceneData(loading));
  if (!scene) return kISFail;
  // Only the loading scene class takes the next scene (its seam refuses
  // any other scene).
  if (!s_pSetNextSceneData || s_pSetNextSceneData(scene, next) < 0) {
    // The scene has not been handed to the canvas yet, so it has to be destroyed here.
    XuiDestroyObject(scene);
    return kISFail;
  }
  // Set only after the hand-over has succeeded, so a refusal does not leave the destroyed scene's
  // handle in the caller's record.
  next->m_hPreCreatedScene = scene;
  return canvas->NavigateNewPage(layer, AsSceneData(next));
}

// Fills a layer that has no current scene, and fails if it has one. A scene in m_hPreCreatedScene
// is placed as it is; otherwise one is loaded from the record's base path and scene file.
std::int32_t IStageModule::ISLoadFirstScene(ISLayer layer, ISSceneInitData* data) {
  Xui::XuiCanvas* canvas = Canvas();
  if (!canvas || !data) return kISFail;
  if (canvas->CurrentScene(layer)) return kISFail;
  _XUIOBJ* scene = data->m_hPreCreatedScene;
  if (scene) {
    Xui::XuiScene* level = Xui::XuiSceneFromHandle(scene);
    if (!level) return kNotAScene;
    std::uint32_t const previous = level->m_dwNavSlot;
    // The slot is set before the navigation, so code that runs during that call already finds the
    // layer on the scene. On failure the previous slot is put back, and the scene stays with the
    // caller.
    level->m_dwNavSlot = static_cast<std::uint32_t>(layer);
    std::int32_t const status = XuiSceneNavigateFirst(m_hCanvas, scene, kAnyUser);
    if (status < 0) {
      level->m_dwNavSlot = previous;
      return status;
    }
  } else {
    std::int32_t const status =
        LoadFirstScene(data->m_szBasePath, data->m_szSceneFile, AsSceneData(data), &scene, kAnyUser);
    if (status < 0) return status;
  }
  // A scene from LoadFirstScene exists only now, so this is where it gets its slot; for a
  // pre-created scene it writes the same value again.
  if (Xui::XuiScene* level = Xui::XuiSceneFromHandle(scene)) level->m_dwNavSlot = static_cast<std::uint32_t>(layer);
  // Neither first-scene call takes the layer as an argument, so the canvas's entry for it is
  // written here.
  canvas->m_mapNavScenes[static_cast<std::uint32_t>(layer)].m_hScene = scene;
  return XuiElementPlayTimeline(scene, 0, 0, -1, 1, 1);
}

// Creates each root, sizes it if the table says so, and places it as its layer's first scene. A
// failure returns at once and leaves the roots placed earlier where they are.
std::int32_t IStageModule::CreateLayerRoots(std::string const& uiBasePath, std::string const& hud) {
  float width = 0, height = 0;
  CanvasSize(width, height);
  std::int32_t status = kISFail;
  for (LayerRoot const& root : kLayerRoots) {
    _XUIOBJ* scene = nullptr;
    status = XuiCreateObject(root.mClass, &scene);
    if (status < 0) return status;
    if (root.mSized) XuiElementSetBounds(scene, width, height);
    // The popup page's root is sent XM_INIT by hand, with a zero word as its data, before it goes
    // into its layer.
    if (root.mLayer == IStage::eLayer_PopupPage) {
      XUIMessage init;
      std::int32_t word = 0;
      XuiMessage(&init, XM_INIT);
      init.pvData = &word;
      init.cbData = sizeof(word);
      XuiSendMessage(scene, &init);
    }
    // Only the handle is filled in, so ISLoadFirstScene takes its pre-created branch and uses no
    // path.
    ISSceneInitData data;
    data.m_hPreCreatedScene = scene;
    status = ISLoadFirstScene(root.mLayer, &data);
    if (status < 0) {
      XuiDestroyObject(scene);
      return status;
    }
    // The HUD scene navigates forward on the root just placed, so this has to follow
    // ISLoadFirstScene. PushHUD returns nothing, so a refused HUD path does not stop the remaining
    // layers.
    if (root.mLayer == IStage::eLayer_HUD) PushHUD(uiBasePath, hud);
  }
  return status;
}

void IStageModule::PushHUD(std::string const& uiBasePath, std::string const& hud) {
  std::string base, file;
  // Configured paths name files inside the title folder only.
  if (!TitlePath::Resolve(uiBasePath, base) || !TitlePath::Resolve(hud, file)) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[IStageModuleLayers] HUD scene %s%s is not inside the title!",
          uiBasePath.c_str(), hud.c_str());
    return;
  }
  // The base and the file are passed on separately, so the base must end in a slash: "ui" becomes
  // "ui/", while "ui/" stays as it is.
  if (base.back() != '/') base += '/';
  ISSceneInitData data;
  ISSceneInitDataInit(&data, base.c_str(), file.c_str(), nullptr, nullptr, nullptr);
  ISNavigateForward(IStage::eLayer_HUD, &data);
}

}  // namespace IStage
