/*
 * Runs a loading scene that prepares the next page step by step from its own render callback and
 * then navigates to it. The target arrives through SetNextSceneData, either from the module's hook
 * or from the spread loaded here, and the end of the navigation to this scene starts the steps.
 * Each new frame does one step: load spread data, build the request, create the page, load one
 * texture, wait for the transition, navigate. Creation halts input, hides the menu and raises the
 * loading count, and OnDestroy undoes all three.
 */
#include "IStage/Elements/ISAutoNavigateScene.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "Base/tStringID.h"
#include "BaseFramework/AppGameManager.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSceneInitData.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/Elements/ISElementSupport.h"
#include "IStage/Elements/ISScene.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageCache.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiImage.h"
#include "Xui/Class/XuiImageCaching.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISAutoNavigateScene* LoadingSceneOf(_XUIOBJ* h) { return h ? ISAutoNavigateScene::FromHandle(h) : nullptr; }

// The engine's scene data as the framework's: the same fields in the same
// order, copied rather than read through a pointer of the other type.
XuiSceneInitData AsSceneInitData(ISSceneInitData const& data) {
  // The visual file goes in pass-through slot 0 and the skin file in slot 1; SetNextSceneData and
  // the request step rely on that order.
  return XuiSceneInitData{
      data.m_szBasePath, data.m_szSceneFile, {data.m_szVisualFile, data.m_szSkinFile}, data.m_hPreCreatedScene};
}

// How the engine module hands a new loading scene the scene it leads to.
std::int32_t HandOn(_XUIOBJ* loadingScene, ISSceneInitData* next) {
  ISAutoNavigateScene* scene = LoadingSceneOf(loadingScene);
  if (!scene || !next) return kISFail;
  scene->SetNextSceneData(AsSceneInitData(*next));
  return XUI_S_OK;
}

Xui::XuiBuiltInClass Glue() {
  IStageModule::s_pSetNextSceneData = &HandOn;
  return ISAutoNavigateScene::BuiltInClass("ISAutoNavigateScene", "XuiScene");
}
ISClassRegistration const kClass(Glue());

// The navigation request holds bare character pointers, so its texts come from the string table
// instead of pointing into member strings that a later assignment could reallocate.
char const* Intern(std::string const& text) { return tStringID<char, 1, 512>::AddString(text.c_str()); }

std::string Slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

std::string Config(char const* path) {
  std::string value;
  StoryloomConfig::GetParam<std::string>(value, path);
  return value;
}

void HaltInput(int halted) {
  if (AppGameManager* manager = Singleton<AppGameManager, Tag_Singleton_Manual>::instance_)
    manager->SetInputHalted(halted, 0);
}

GLTextureManager* Textures() { return GLTextureManager::instance_; }

Xui::XuiCanvas* Canvas() {
  _XUIOBJ* canvas = ISCore_GetCanvas();
  return canvas ? Xui::XuiCanvasFromHandle(canvas) : nullptr;
}

}  // namespace

// Progress added when a step is left, indexed by the step's number. Only step 5 carries weight, so
// the whole bar belongs to it.
std::int32_t const ISAutoNavigateScene::s_LoadingProgressOffset[9] = {0, 0, 0, 0, 0, 100, 0, 0, 0};

ISAutoNavigateScene::ISAutoNavigateScene() {
  char const* empty = Intern("");
  m_NavigationRequest = XuiSceneInitData{empty, empty, {empty, empty}, nullptr};
}

ISAutoNavigateScene::~ISAutoNavigateScene() = default;

std::int32_t ISAutoNavigateScene::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISAutoNavigateScene, &ISAutoNavigateScene::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &d);
  HaltInput(1);
  // -1 means that no spread is waiting; LoadSpreadMDD returns at once on it.
  m_nSpreadToLoad = m_nPageToLoad = -1;
  m_bResending = m_nLoadingStatus = m_bNavigationPending = m_bSliderEnabled = 0;
  m_nProgressBase = m_nBusyCounter = m_nTextureGoal = 0;
  ISCore_ShowMenu(0);
  ISSnd_StopAll();
  Imgc_Sweep();
  ISCore_AsyncLoadingAddCount();
  return XUI_S_OK;
}

void ISAutoNavigateScene::SetNextSceneData(XuiSceneInitData const& data) {
  // Data with neither a base path nor a ready scene names no target and is ignored. Otherwise a
  // null text keeps the earlier value, while the scene handle is replaced even by null.
  if ((!data.szBasePath || !*data.szBasePath) && !data.hScene) return;
  m_bNavigationPending = 1;
  if (data.szBasePath) m_sNextBasePath = data.szBasePath;
  if (data.szScenePath) m_sNextSceneFile = data.szScenePath;
  if (data.szPassThrough[0]) m_sNextVisualFile = data.szPassThrough[0];
  if (data.szPassThrough[1]) m_sNextSkinFile = data.szPassThrough[1];
  m_hNextPreCreatedScene = data.hScene;
}

std::int32_t ISAutoNavigateScene::OnInit(void const* initData, std::int32_t& handled) {
  handled = 1;
  auto const* init = static_cast<XUIMessageInit const*>(initData);
  auto const* data = init ? static_cast<ISSceneInitData const*>(init->pvInitData) : nullptr;
  if (!data) return XUI_S_OK;
  std::string const visual = data->m_szVisualFile ? data->m_szVisualFile : "";
  std::string const skin2 = data->m_szSkinFile ? data->m_szSkinFile : "";
  // OnDestroy frees the scene skins only if this name is set.
  if (!visual.empty()) m_sVisualFile = visual;
  if (!skin2.empty()) m_sSkinFile = skin2;
  std::int32_t const status = ISLoadSceneSkins(m_hObj, visual, skin2);
  if (_XUIOBJ* slider = Xui::XuiFindChild(m_hObj, nullptr, Xui::XuiSlider::s_hClass)) {
    XUIMessage message;
    XUIMessageEnableState state;
    XuiMessageEnableState(&message, &state, XM_GET_ENABLE_STATE, 0);
    XuiSendMessage(XuiGetOuter(slider), &message);
    // The slider's initial enable state picks the progress style before the slider is disabled
    // below: enabled shows real percentages through SetProgressValue, disabled shows the repeating
    // sweep of UpdateProgress.
    m_bSliderEnabled = state.bEnabled;
    XuiMessageEnableState(&message, &state, XM_SET_ENABLE_STATE, 0);
    XuiSendMessage(XuiGetOuter(slider), &message);
    m_hProgressSlider = XuiDynamicCast(slider, Xui::XuiSlider::s_hClass);
  }
  // Must stay above zero, because LoadOneTexture divides by it.
  m_nProgressScale = 100;
  // Set even before a target is known, so that OnNavigateEnd starts the steps.
  m_bNavigationPending = 1;
  if (data->m_bLoadSpread) {
    m_nSpreadToLoad = data->m_nSpreadId;
    m_nPageToLoad = data->m_nPageId;
    // Loading here resets both ids to -1, so the later eLoadSpread step finds nothing left to do.
    LoadSpreadMDD();
  }
  return status;
}

std::int32_t ISAutoNavigateScene::LoadSpreadMDD() {
  if (m_nSpreadToLoad == -1 || m_nPageToLoad == -1) return 1;
  // A failed load is only traced; the code below goes on with whatever spread and monitor the core
  // reports.
  if (ISCore_LoadMDD(m_nSpreadToLoad, m_nPageToLoad) < 0)
    Xui::XuiTrace("[ISAutoNavigateScene] LoadSpread failed: Spread = %d, Page = %d\n", m_nSpreadToLoad, m_nPageToLoad);
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  int const spread = ISCore_GetSpreadIndex(), page = ISCore_GetPageId();
  if (ISCore_GetReadMode() == eReadMode_ReadOnMyOwn) {
    char key[32];
    // Spread 12 and page 34 give "12_34". Two ints of up to 11 characters, the underscore and the
    // terminator need 24 bytes at most.
    std::snprintf(key, sizeof key, "%d_%d", spread, page);
    ISCore_CheckCountIdAchievement(eAchievement_PagesSeen, key);
  }
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  mess->SetLatestSpreadId(spread);
  mess->SetLatestPageId(page);
  if (SpreadResourceData const* spreadFiles = monitor ? monitor->GetSpreadResource() : nullptr) {
    std::string const visual = Slashed(spreadFiles->m_sPath0 + spreadFiles->m_sXuiSkinFile);
    std::string const skin = Slashed(Config("Root.UIBasePath") + Config("Root.XuiDefaultSkin"));
    ISSceneInitData next;
    ISSceneInitDataInit(&next, spreadFiles->m_sPath0.c_str(), spreadFiles->m_sXuiFile.c_str(), visual.c_str(),
                        skin.c_str(), nullptr);
    // The texts are copied into members here, before the local strings they may point into go out
    // of scope.
    SetNextSceneData(AsSceneInitData(next));
  }
  m_nSpreadToLoad = m_nPageToLoad = -1;
  return 1;
}

// Moves to the next step by adding one, so the numeric order of the states is the order of
// loading. Leaving step 5 with a scale of 100 adds 100 * 100 / 100 = 100 to the base; with a scale
// of 200 it would add 50.
void ISAutoNavigateScene::NextLoadingStatus() {
  if (m_nLoadingStatus <= 0) {
    m_nProgressBase = 0;
  } else if (m_nLoadingStatus < 9 && m_nProgressScale > 0) {
    m_nProgressBase += s_LoadingProgressOffset[m_nLoadingStatus] * 100 / m_nProgressScale;
  }
  ++m_nLoadingStatus;
}

std::int32_t ISAutoNavigateScene::SetProgressValue(std::int32_t percent) {
  if (!m_hProgressSlider || !m_bSliderEnabled) return 0;
  // Out-of-range values are clamped, so 137 shows as 100.
  XuiSliderSetValue(m_hProgressSlider, std::max(0, std::min(100, percent)));
  return 1;
}

std::int32_t ISAutoNavigateScene::UpdateProgress() {
  std::int32_t const step = m_nBusyCounter++;
  if (!m_hProgressSlider || m_bSliderEnabled) return 0;
  // The sweep moves one unit per counted frame and wraps: step 99 shows 99, step 100 shows 0
  // again.
  XuiSliderSetValue(m_hProgressSlider, step % 100);
  return 1;
}

std::int32_t ISAutoNavigateScene::OnTransitionEnd(XUIMessageTransition const* transition) {
  // Keeps the transition that brought this scene in, as its slot is where the next page goes. The
  // copy that Navigate bubbles is skipped, or it would overwrite the stored one.
  if (transition && transition->dwTransType == kXuiTransitionTo && !m_bResending) m_StoredTransition = *transition;
  return XUI_S_OK;
}

std::int32_t ISAutoNavigateScene::OnNavigateEnd() {
  if (m_bNavigationPending) {
    // Cleared so that a further navigate-end message does not restart the loading.
    m_bNavigationPending = 0;
    m_nLoadingStatus = eStart;
  }
  return XUI_S_OK;
}

// Destroys a created page that was never shown and navigates the slot to nothing. A caller whose
// page the canvas has already destroyed must null the request's handle first.
void ISAutoNavigateScene::GiveUp() {
  if (m_NavigationRequest.hScene && XuiHandleIsValid(m_NavigationRequest.hScene))
    XuiDestroyObject(m_NavigationRequest.hScene);
  m_NavigationRequest.hScene = nullptr;
  Xui::XuiTrace("[ISAutoNavigateScene] the page cannot be shown; the layer is left empty");
  if (Xui::XuiCanvas* canvas = Canvas()) canvas->NavigateNewPage(m_StoredTransition.dwNavSlot, nullptr);
}

std::int32_t ISAutoNavigateScene::CreateNextScene() {
  Xui::XuiCanvas* canvas = Canvas();
  Xui::XuiCachingImageEnable(1);
  GLTextureManager* textures = Textures();
  int const mode = textures ? textures->GetLoadingMode() : GLTextureManager::kLoadNow;
  // Textures asked for while the page is built are queued, so LoadOneTexture can load them over
  // later frames. The previous mode is restored right after creation, before the failure check, so
  // that both outcomes leave it as it was.
  if (textures) textures->SetLoadingMode(GLTextureManager::kLoadQueued);
  _XUIOBJ* scene = canvas ? canvas->CreateScene(m_StoredTransition.dwNavSlot, &m_NavigationRequest) : nullptr;
  if (textures) textures->SetLoadingMode(mode);
  Xui::XuiCachingImageEnable(0);
  if (!scene) {
    m_nLoadingStatus = eFailed;
    Xui::XuiTrace("[ISAutoNavigateScene] CreateScene failed: BasePath = %s, File = %s", m_NavigationRequest.szBasePath,
                  m_NavigationRequest.szScenePath);
    GiveUp();
    return kISFail;
  }
  // From here the request owns the new page: Navigate shows it, and GiveUp or OnDestroy destroys
  // it if that never happens.
  m_NavigationRequest.hScene = scene;
  if (!ISScene::FromHandle(scene) && ISCore_IsReadingSpread())
    Xui::XuiTrace("[ISAutoNavigateScene] CreateScene no ISScene found! [%s%s]", m_NavigationRequest.szBasePath,
                  m_NavigationRequest.szScenePath);
  m_nLoadingStatus = eLoadTextures;
  // Without a texture manager the goal stays 0, and the first LoadOneTexture call ends the step.
  m_nTextureGoal = 0;
  if (textures) textures->PreAsynLoading(&m_nTextureGoal);
  return XUI_S_OK;
}

void ISAutoNavigateScene::LoadOneTexture() {
  GLTextureManager* textures = Textures();
  int loaded = 0, total = 0;
  if (textures) {
    textures->LoadOneAsynTexture();
    textures->GetLoadingStatus(&loaded, &total);
  }
  bool stop = false;
  // Once the goal is met, loading continues one texture at a time as long as more than
  // kLowVideoMemory is free; otherwise the step ends with textures still unloaded.
  if (loaded >= m_nTextureGoal) {
    std::uint32_t const used = GLTextureManager::s_uiTotalTextualSizeInMem;
    std::uint32_t const budget = GLTextureManager::s_MaxVRamSize;
    // Guards the unsigned subtraction, which would wrap to a huge free size when usage exceeds the
    // budget.
    std::uint32_t const free = budget > used ? budget - used : 0;
    if (free <= kLowVideoMemory) {
      stop = true;
    } else {
      m_nTextureGoal = loaded + 1;
    }
  }
  // Also ends the step when nothing was queued, with both counts at 0.
  if (loaded == total) stop = true;
  // No goal counts as no progress rather than a division by zero.
  float const share = m_nTextureGoal > 0 ? 10000.0f / static_cast<float>(m_nProgressScale) *
                                               static_cast<float>(loaded) / static_cast<float>(m_nTextureGoal)
                                         : 0.0f;
  // With a scale of 100, a goal of 20 and 5 loaded, the share is 100 * 5 / 20 = 25 percent on top
  // of the base.
  SetProgressValue(m_nProgressBase + static_cast<std::int32_t>(share));
  if (!stop) return;
  if (textures) textures->ClearAsynLoadingCache();
  NextLoadingStatus();
}

std::int32_t ISAutoNavigateScene::Navigate(XUIMessageRender* render) {
  SetProgressValue(100);
  std::set<_XUIOBJ*> resize;
  // Swapping empties the shared set first, so an image that registers itself during ReCalcSize
  // cannot disturb the loop.
  resize.swap(Xui::XuiImage::m_NeedResize);
  for (_XUIOBJ* image : resize) {
    if (Xui::XuiImage* level = Xui::XuiImage::FromHandle(image)) level->ReCalcSize();
  }
  {
    // The transition end is bubbled again now that the page is ready, with this scene as its
    // subject. The flag keeps OnTransitionEnd from storing this copy.
    m_bResending = 1;
    XUIMessageTransition payload = m_StoredTransition;
    payload.hScene = XuiGetOuter(m_hObj);
    payload.bSkip = 0;
    XUIMessage message;
    XuiMessage(&message, XM_TRANSITION_END);
    message.pvData = &payload;
    message.cbData = 20;
    XuiBubbleMessage(XuiGetOuter(m_hObj), &message);
    m_bResending = 0;
  }
  Xui::XuiCanvas* canvas = Canvas();
  // Kept aside because the request's handle is cleared before the page is drawn.
  _XUIOBJ* const scene = m_NavigationRequest.hScene;
  std::int32_t const status =
      canvas ? canvas->NavigateNewPage(m_StoredTransition.dwNavSlot, &m_NavigationRequest) : kISFail;
  m_nLoadingStatus = eIdle;
  if (status < 0) {
    Xui::XuiTrace("[ISAutoNavigateScene] NavigateNewPage failed");
    // The canvas destroyed the refused page.
    m_NavigationRequest.hScene = nullptr;
    GiveUp();
    return XUI_S_OK;
  }
  // The page is no longer this scene's to destroy, so OnDestroy must not find it here.
  m_NavigationRequest.hScene = nullptr;
  if (scene) {
    m_hNavigatedTo = scene;
    // Drawn in the same frame as the navigation; the handle is remembered so that a repeated walk
    // of this frame can draw the page as well.
    RenderScene(scene, render);
  }
  return XUI_S_OK;
}

void ISAutoNavigateScene::RenderScene(_XUIOBJ* scene, XUIMessageRender* render) {
  XUIMessage message;
  XUIMessageRender payload;
  // Without a render message the page is drawn with no device context, a full white colour factor
  // and blend mode 0.
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, render ? render->dwColorFactor : 0xFFFFFFFFu,
                   render ? render->nBlendMode : 0);
  XuiInvokeRender(XuiGetOuter(scene), &message);
}

std::int32_t ISAutoNavigateScene::OnRender(XUIMessageRender* render, int& handled) {
  // The loading steps once a frame: a second walk of the frame draws what
  // the first one did.
  if (FrameRecord::Again()) {
    if (m_hNavigatedTo && XuiHandleIsValid(m_hNavigatedTo)) {
      RenderScene(m_hNavigatedTo, render);
      handled = 1;
    }
    return XUI_S_OK;
  }
  // A new frame has begun, so the page drawn in the previous one is forgotten.
  m_hNavigatedTo = nullptr;
  Xui::XuiCanvas* canvas = Canvas();
  switch (m_nLoadingStatus) {
    case eStart:
      NextLoadingStatus();
      break;
    case eLoadSpread:
      LoadSpreadMDD();
      NextLoadingStatus();
      break;
    case eRequest:
      m_NavigationRequest.szBasePath = Intern(m_sNextBasePath);
      m_NavigationRequest.szScenePath = Intern(m_sNextSceneFile);
      m_NavigationRequest.szPassThrough[0] = Intern(m_sNextVisualFile);
      m_NavigationRequest.szPassThrough[1] = Intern(m_sNextSkinFile);
      // The request owns the scene from here: the canvas destroys it when it
      // refuses the navigation.
      m_NavigationRequest.hScene = m_hNextPreCreatedScene;
      // The handle moves to the request and is held in one place only, otherwise OnDestroy would
      // look at the same page twice.
      m_hNextPreCreatedScene = nullptr;
      SetProgressValue(m_nProgressBase);
      NextLoadingStatus();
      break;
    case eCreateScene:
      if (CreateNextScene() < 0) return kISFail;
      break;
    case eLoadTextures:
      LoadOneTexture();
      break;
    case eWaitTransition:
      // The step repeats each frame until the slot's transition is over; music and ambient sound
      // stop once, just before navigating.
      if (canvas && !canvas->InTransition(m_StoredTransition.dwNavSlot)) {
        NextLoadingStatus();
        ISSnd_StopMusic();
        ISSnd_StopAmbient();
      }
      break;
    case eNavigate:
      Navigate(render);
      // Claims the message, since Navigate has already dealt with drawing the new page.
      handled = 1;
      break;
    default:
      break;
  }
  UpdateProgress();
  return XUI_S_OK;
}

std::int32_t ISAutoNavigateScene::OnDestroy() {
  if (!m_sVisualFile.empty()) ISFreeSceneSkins(m_hObj, false);
  // A page that was created but never navigated to still belongs to the request and is destroyed
  // with this scene.
  if (m_NavigationRequest.hScene && XuiHandleIsValid(m_NavigationRequest.hScene))
    XuiDestroyObject(m_NavigationRequest.hScene);
  m_NavigationRequest.hScene = nullptr;
  // Gone before its page was asked for: the page made for it goes too (a
  // mini-game's scene would go on running its frame timer).
  if (m_hNextPreCreatedScene && XuiHandleIsValid(m_hNextPreCreatedScene)) XuiDestroyObject(m_hNextPreCreatedScene);
  m_hNextPreCreatedScene = nullptr;
  // Balances OnCreate: the menu returns, input resumes and the loading count drops, however far
  // the loading got.
  ISCore_ShowMenu(1);
  HaltInput(0);
  ISCore_AsyncLoadingReleaseCount();
  return XUI_S_OK;
}

std::int32_t ISAutoNavigateScene::DispatchMessage(ISAutoNavigateScene* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_INIT:
      return self->OnInit(message->pvData, message->bHandled);
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_TRANSITION_END:
      return self->OnTransitionEnd(static_cast<XUIMessageTransition const*>(message->pvData));
    case XM_NAVIGATE_END:
      return self->OnNavigateEnd();
    case XM_DESTROY:
      return self->OnDestroy();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
