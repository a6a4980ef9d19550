#pragma once
// The started engine for the catch games' pieces: a title folder, a clock
// whose frame time the test sets, visuals with named ranges in the default
// skin and a scene of layer 6 holding the item layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../UserArchive/TitleConfig.h"
#include "ClassRowsKept.h"
#include "Base/IAppClock.h"
#include "Base/Math/float/tMath.h"
#include "Base/Trace.h"
#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageContext.h"
#include "Xui/Class/XuiScene.h"
#include "IStage/Core/ISSceneInitData.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "ZuliHost/DeviceStorage.h"

namespace CatchKit {

// The frame time is what the test sets; the time base moves with it.
class FrameClock : public IAppClock {
 public:
  double seconds = 100.0;
  float frame = 0.0f;
  float getTime() override { return static_cast<float>(seconds); }
  unsigned getTimeMS() override { return static_cast<unsigned>(seconds * 1000.0); }
  void resetTime() override {}
  float getElapsedTime() override { return frame; }
};

inline void Write(std::string const& path, std::string const& text) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A visual of the skin with named frames ("Name=frame") on a 60-frame
// timeline, and a first child "Body" that a jump moves. The "End..." frames
// stop, so that a range plays once and its end is reported.
inline std::string Visual(std::string const& id, std::vector<std::string> const& frames, int width = 30,
                          int height = 20) {
  std::string text = "<XuiVisual><Properties><Id>" + id + "</Id><Width>" + std::to_string(width) + "</Width><Height>" +
                     std::to_string(height) +
                     "</Height></Properties><XuiElement><Properties><Id>Body</Id></Properties></XuiElement>"
                     "<Timelines><NamedFrames>";
  for (std::string const& f : frames) {
    std::size_t const eq = f.find('=');
    text += "<NamedFrame><Name>" + f.substr(0, eq) + "</Name><Time>" + f.substr(eq + 1) + "</Time><Command>" +
            (f.compare(0, 3, "End") == 0 ? "stop" : "play") + "</Command></NamedFrame>";
  }
  return text +
         "</NamedFrames><Timeline><Id>Body</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time>"
         "<Prop>1</Prop></KeyFrame><KeyFrame><Time>60</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>"
         "</XuiVisual>";
}

inline std::string Element(char const* cls, char const* id, std::string const& properties = "",
                           std::string const& children = "") {
  return std::string("<") + cls + "><Properties><Id>" + id + "</Id>" + properties + "</Properties>" + children + "</" +
         cls + ">";
}

inline std::string Canvas(std::string const& root) {
  return "<XuiCanvas version=\"000c\"><Properties><Id>C</Id></Properties>" + root + "</XuiCanvas>";
}

// A catch HUD whose five pages are 3 frames each.
inline std::string CatchHud() {
  std::string pages;
  int at = 1;
  for (char const* name : {"Tutorial", "321Page", "HudPage", "WinPage", "LosePage"}) {
    pages += std::string("<NamedFrame><Name>") + name + "</Name><Time>" + std::to_string(at) +
             "</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End" + name + "</Name><Time>" +
             std::to_string(at + 300) + "</Time><Command>stop</Command></NamedFrame>";
    at += 400;
  }
  return Canvas("<CatchObjectHUD><Properties><Id>HUD</Id></Properties>" + Element("XuiLabel", "Score") +
                Element("XuiLabel", "Goal") + Element("XuiLabel", "CardCount") + Element("XuiSlider", "Time") +
                "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>" + pages +
                "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time>"
                "<Prop>1</Prop></KeyFrame><KeyFrame><Time>2100</Time><Prop>1</Prop></KeyFrame></Timeline>"
                "</Timelines></CatchObjectHUD>");
}

// The rows with those of `more` added; a key given again replaces the row.
inline std::vector<TitleConfig::Row> Merged(std::vector<TitleConfig::Row> rows,
                                            std::vector<TitleConfig::Row> const& more) {
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](TitleConfig::Row const& r) {
                              return std::any_of(more.begin(), more.end(),
                                                 [&](TitleConfig::Row const& m) { return m.key == r.key; });
                            }),
             rows.end());
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

inline float X(_XUIOBJ* h) {
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(h, p);
  return p[0];
}
inline float Y(_XUIOBJ* h) {
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(h, p);
  return p[1];
}

}  // namespace CatchKit

class CatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTraceLevel(0);
    sys::setAppClock(&mClock);
    tMath::iRandomSeed(1);
  }
  void TearDown() override {
    ISCore_Uninit();
    CatchObjectParamReader::Destroy();
    sys::setAppClock(nullptr);
    setTraceLevel(mTraceLevel);
  }
  // Starts the engine with the visuals in its default skin.
  void Start(std::string const& visuals, std::vector<TitleConfig::Row> more = {}) {
    CatchKit::Write("Data/Xui/Skin/Default.xui", CatchKit::Canvas(visuals));
    CatchKit::Write("Data/Xui/Hud.xui", CatchKit::Canvas(CatchKit::Element("XuiScene", "Overlay")));
    std::vector<TitleConfig::Row> rows = {{"Root.StartBook", "string", "B"},
                                          {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                          {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                          {"Root.HUD", "string", "Hud.xui"}};
    rows.insert(rows.end(), more.begin(), more.end());
    mConfig.reset(new TitleConfig(rows));
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    Frames(5, 0.0f);
  }
  // Opens a scene file's root on a layer at once.
  _XUIOBJ* Open(IStage::ISLayer layer, std::string const& file, std::string const& root, char const* skin = nullptr) {
    CatchKit::Write("Data/G/" + file, CatchKit::Canvas(root));
    ISSceneInitData data;
    ISSceneInitDataInit(&data, "Data/G/", file.c_str(), skin, nullptr, nullptr);
    EXPECT_GE(ISCore_NavigateNewPage(layer, &data), 0);
    Frames(3, 0.0f);
    return ISCore_CurrentScene(layer);
  }
  // Frames of the engine, each with the given frame time for sys::.
  void Frames(int n, float seconds = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      mClock.frame = seconds;
      mClock.seconds += seconds;
      ISCore_RunFrame(16);
    }
  }
  // The catch parameters from rows written as the game's file.
  void Params(std::vector<TitleConfig::Row> const& rows) {
    CatchObjectParamReader::Destroy();
    CatchObjectParamReader::Get().Load(mTitle.write("Data/G/catch.xml", TitleConfig::Xml(rows)).c_str());
  }
  // A game scene file made and started as the launcher does: created, given
  // its parameters and resources, then shown on layer 6. The HUD is
  // "Data/G/Hud.xui".
  _XUIOBJ* LaunchGame(std::string const& file, std::string const& root, std::string const& config,
                      char const* id = "MiniGame1", int ticks = 3) {
    CatchKit::Write("Data/G/" + file, CatchKit::Canvas(root));
    CatchKit::Write("Data/G/Hud.xui", CatchKit::CatchHud());
    IStage::g_pIStageContext->m_sMiniGameName = id;
    ISSceneInitData data;
    ISSceneInitDataInit(&data, "Data/G/", file.c_str(), nullptr, nullptr, nullptr);
    _XUIOBJ* scene = nullptr;
    EXPECT_GE(XuiSceneCreate(data.m_szBasePath, data.m_szSceneFile, &data, &scene), 0);
    if (!scene) return nullptr;
    IStage::ISMessageMiniGameParams params{"CatchObject", {}};
    params.m_Params.configFile = config;
    params.m_Params.hud.path = "Data/G/";
    params.m_Params.hud.scene = "Hud.xui";
    IStage::ISSendMiniGameParams(scene, params);
    XUIMessage m;
    XuiMessage(&m, XM_INIT_RESOURCES);
    XuiBroadcastMessage(XuiGetOuter(scene), &m);
    data.m_hPreCreatedScene = scene;
    EXPECT_GE(ISCore_NavigateNewPage(IStage::eLayer_MiniGame, &data), 0);
    Frames(ticks, 0.0f);
    return scene;
  }
  static void Send(_XUIOBJ* h, std::uint32_t id, void* data = nullptr, std::uint32_t size = 0) {
    XUIMessage m;
    XuiMessage(&m, id);
    // Set by hand: the framework's payload helper clears the payload.
    m.pvData = data;
    m.cbData = size;
    XuiSendMessage(XuiGetOuter(h), &m);
  }

  ClassRowsKept mRows;
  CatchKit::FrameClock mClock;
  ScopedTempFolder mDevice;
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  unsigned mTraceLevel = getTraceLevel();
};
