#pragma once
#include <cstdint>
#include <string>

#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct ISSceneInitData;

namespace IStage {

// The scene that stands in a layer's slot while the next spread loads
// behind it, one step per rendered frame: the spread's data, the next page
// scene with its textures queued, the textures one per frame under a
// progress slider, then the navigation to the page. While it exists game
// input is halted, the HUD menu hidden and one background load counted.
class ISAutoNavigateScene : public XuiObjectImplBase<ISAutoNavigateScene> {
 public:
  enum Status : std::int32_t {
    eIdle = 0,
    eStart = 1,
    eLoadSpread = 2,
    eRequest = 3,
    eCreateScene = 4,
    eLoadTextures = 5,
    eWaitTransition = 6,
    eNavigate = 7,
    eFailed = 8,
  };
  // Progress that leaving each status adds (percent of the scale).
  static std::int32_t const s_LoadingProgressOffset[9];
  // Free texture memory at or under which the texture step stops at its goal.
  static constexpr std::uint32_t kLowVideoMemory = 0x40000;

  std::string m_sVisualFile;
  std::string m_sSkinFile;
  std::int32_t m_bResending = 0;
  std::int32_t m_nLoadingStatus = eIdle;
  std::int32_t m_nTextureGoal = 0;
  std::int32_t m_bNavigationPending = 0;
  std::int32_t m_bSliderEnabled = 0;
  std::string m_sNextBasePath, m_sNextSceneFile, m_sNextVisualFile, m_sNextSkinFile;
  std::int32_t m_nSpreadToLoad = -1;
  std::int32_t m_nPageToLoad = -1;
  _XUIOBJ* m_hNextPreCreatedScene = nullptr;
  _XUIOBJ* m_hNavigatedTo = nullptr;  // the page this frame's step navigated to and drew
  _XUIOBJ* m_hProgressSlider = nullptr;
  std::int32_t m_nProgressBase = 0;
  std::int32_t m_nProgressScale = 100;
  std::int32_t m_nBusyCounter = 0;
  XUIMessageTransition m_StoredTransition{};
  XuiSceneInitData m_NavigationRequest{};

  ISAutoNavigateScene();
  ~ISAutoNavigateScene();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISAutoNavigateScene* self, XUIMessage* message);

  void SetNextSceneData(XuiSceneInitData const& data);
  std::int32_t LoadSpreadMDD();
  void NextLoadingStatus();
  std::int32_t SetProgressValue(std::int32_t percent);
  std::int32_t UpdateProgress();

  std::int32_t OnInit(void const* initData, std::int32_t& handled);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnTransitionEnd(XUIMessageTransition const* transition);
  std::int32_t OnNavigateEnd();
  std::int32_t OnDestroy();

 private:
  std::int32_t CreateNextScene();
  void LoadOneTexture();
  std::int32_t Navigate(XUIMessageRender* render);
  static void RenderScene(_XUIOBJ* scene, XUIMessageRender* render);
  // Destroys the page scene, if any, and leaves the slot to an empty
  // scene, so that the book never stays behind the loading scene.
  void GiveUp();
};

}  // namespace IStage
