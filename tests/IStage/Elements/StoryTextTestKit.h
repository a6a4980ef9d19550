#pragma once
// A page for story text tests: the framework with the element classes, a
// stand-in "XuiLabel" when the framework has none, a page scene that answers
// with a stand-in spread monitor over spread records and records what the
// block bubbles, a skin whose word visual plays the highlight states, the
// sample title's font, a settable clock and the engine context.
#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Base/IAppClock.h"
#include "Base/sys.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Data/ISSpreadData.h"
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISMediaText.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/XFontManager.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"
#include <gtest/gtest.h>

Morvanta::Zuli::ZuliOpenGLConfig& xuiTestGL();

class ManualClock : public IAppClock {
 public:
  unsigned ms = 0;
  float getTime() override { return ms / 1000.0f; }
  unsigned getTimeMS() override { return ms; }
  void resetTime() override {}
  float getElapsedTime() override { return 0; }
};

// The open spread's records as the monitor hands them out.
class SpreadRecordsMonitor : public IStage::ISSMonitorInterface {
 public:
  IStage::SpreadData data;
  std::vector<IStage::TextInfo*> vdTexts;
  std::vector<IStage::AnimationControlInfo*> animations;
  int page = 1, level = 1, inActivity = 0;

  ~SpreadRecordsMonitor() override {
    for (IStage::TextInfo* t : vdTexts) delete t;
  }
  IStage::TextInfo* AddText(int id, std::string const& source, std::string const& content,
                            std::string const& times = "", IStage::NumberList subIds = {}) {
    auto* t = new IStage::TextInfo;
    t->m_nId = id;
    t->m_sSourceName = source;
    t->m_sContent = content;
    t->m_sTimeParam = times;
    t->m_nSubIdList = subIds;
    data.m_nTextInfoList.push_back(t);
    return t;
  }
  int Load(std::string const&, int, int) override { return 0; }
  int Unload() override { return 0; }
  int TriggerEnterSceneControls() override { return 0; }
  int OnNotify(IStage::ISMonitorNotify*) override { return 0; }
  int bindTargetObject(_XUIOBJ*) override { return 0; }
  _XUIOBJ* getTargetObject() const override { return nullptr; }
  std::vector<IStage::AnimationControlInfo*>& GetAnimationInfoTank() override { return animations; }
  std::vector<IStage::TextInfo*>& GetTextInfoTank() override { return data.m_nTextInfoList; }
  std::vector<IStage::AudioControlInfo*> const& GetAudioInfoTank() const override { return data.m_nAudioInfoList; }
  std::vector<IStage::ContainerInfo*>& GetContainerInfoTank() override { return data.m_nContainerInfoList; }
  std::vector<IStage::VDInfo*>& GetVDInfoTank() override { return data.m_nVDInfoList; }
  std::vector<IStage::TextInfo*>& GetVDTextTank() override { return vdTexts; }
  int IsInActivity() const override { return inActivity; }
  int GetCurrentLevel() const override { return level; }
  int GetPageId() const override { return page; }
};

// The page scene: answers the monitor query and keeps the story text's state
// messages and the presses its elements bubble.
struct TestPageScene : XuiObjectImplBase<TestPageScene> {
  static inline SpreadRecordsMonitor* sMonitor = nullptr;
  static inline std::vector<int> sStates;
  static inline std::vector<_XUIOBJ*> sPresses;
  static std::int32_t DispatchMessage(TestPageScene*, XUIMessage* m) {
    if (m->dwMessage == IStage::XM_GET_SPREAD_MONITOR && sMonitor) {
      static_cast<IStage::ISMGetSpreadMonitor*>(m->pvData)->mMonitor = sMonitor;
      m->bHandled = 1;
    } else if (m->dwMessage == IStage::XM_MEDIA_TEXT_STATE_CHANGED) {
      sStates.push_back(static_cast<IStage::ISMediaTextStateChanged*>(m->pvData)->mState);
      m->bHandled = 1;
    } else if (m->dwMessage == XM_NOTIFY) {
      auto* n = static_cast<XUINotify*>(m->pvData);
      if (n->dwNotify == XUI_NOTIFY_PRESS) sPresses.push_back(XuiGetOuter(n->hObjSource));
      m->bHandled = 1;
    }
    return 0;
  }
};

struct StandInLabel : XuiObjectImplBase<StandInLabel> {
  static std::int32_t DispatchMessage(StandInLabel*, XUIMessage*) { return 0; }
};

struct StandInCanvas : XuiObjectImplBase<StandInCanvas> {
  static std::int32_t DispatchMessage(StandInCanvas*, XUIMessage*) { return 0; }
};

class StoryTextTest : public ::testing::Test {
 public:
  // Frames of the word visual: each state (highlighting and the drag
  // activity's) a play range of its own.
  static constexpr char const* kStates[] = {"Normal=0",     "EndNormal=5",     "Focus=10", "EndFocus=15",
                                            "KillFocus=20", "EndKillFocus=25", "Shake=30", "EndShake=35",
                                            "Scale=40",     "EndScale=45",     "Jump=50",  "EndJump=55",
                                            "Right=60",     "EndRight=65",     "Wrong=70", "EndWrong=75"};

  // The words that are not separators.
  static std::vector<IStage::ISActiveText*> Words(IStage::ISMediaText* block);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The skin's visual "StoryText": a text presenter of the given colour
  // (hex AARRGGBB) and point size over the highlight states; "StoryTextGroup"
  // the same with a group beside the presenter. `more` adds visuals.
  void LoadSkin(std::uint32_t argb = 0xFF000000u, int pointSize = 20, std::string const& more = "");
  // A block on the page scene with its visual; the record's source name is
  // its id.
  _XUIOBJ* Block(char const* id, float w, float h, int page = 1, int level = 1);
  void InitResources(_XUIOBJ* h);
  static IStage::ISMediaText* M(_XUIOBJ* h);
  static IStage::ISActiveText* W(_XUIOBJ* h);
  static void SetInt(_XUIOBJ* h, char const* name, int value);
  static void SetString(_XUIOBJ* h, char const* name, char const* value);
  static std::int32_t Render(_XUIOBJ* h);
  // Advances the clock and runs the framework's timers once.
  void Tick(unsigned ms);

  ManualClock mClock;
  SpreadRecordsMonitor* mMonitor = nullptr;
  _XUIOBJ* mScene = nullptr;
  std::string mSkinFile;
  std::string mSavedFontPath;
};
