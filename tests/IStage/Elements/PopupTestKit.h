#pragma once
// The book engine over the real framework with its nine layers, a default
// skin of popup visuals and a spread monitor that records what it hears.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../UserArchive/TitleConfig.h"
#include "../Core/StandInMonitor.h"
#include "Base/Trace.h"
#include "RenderSystem/XFontManager.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/ISSnd.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "ZuliHost/DeviceStorage.h"

// Keeps every report and counts the stops it is asked for.
class PopupMonitor : public StandInMonitor {
 public:
  int OnNotify(IStage::ISMonitorNotify* notify) override {
    mNotes.push_back(*notify);
    return 0;
  }
  int stopWaitingControls() override { return ++mWaitingStops; }
  int stopCurActiveControls(int) override { return ++mActiveStops; }
  // The reports of one control type.
  std::vector<IStage::ISMonitorNotify> Of(int type) const {
    std::vector<IStage::ISMonitorNotify> found;
    for (auto const& n : mNotes)
      if (n.m_nControlType == type) found.push_back(n);
    return found;
  }
  std::vector<IStage::ISMonitorNotify> mNotes;
  int mWaitingStops = 0;
  int mActiveStops = 0;
};

// The demo title's fonts for the font manager while it lives; the font
// manager starts afresh on both ends.
class SampleFonts {
 public:
  SampleFonts() : mSavedPath(XFontManager::sPath) {
    Reset();
    std::strcpy(XFontManager::sPath, DEMO_TITLE "/Data/Fonts");
  }
  ~SampleFonts() {
    Reset();
    std::strcpy(XFontManager::sPath, mSavedPath.c_str());
  }

 private:
  static void Reset() {
    delete XFontManager::instance_;
    XFontManager::instance_ = nullptr;
  }
  std::string mSavedPath;
};

inline std::string Capture(std::function<void()> const& run) {
  ::testing::internal::CaptureStdout();
  run();
  return ::testing::internal::GetCapturedStdout();
}

// Named frames over a 40-frame pad: {name, frame, stop}.
struct PopupFrame {
  char const* name;
  int time;
  bool stop;
};
inline std::string Timelines(std::vector<PopupFrame> const& frames) {
  if (frames.empty()) return "";
  std::string text = "<XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines><NamedFrames>";
  for (PopupFrame const& f : frames)
    text += std::string("<NamedFrame><Name>") + f.name + "</Name><Time>" + std::to_string(f.time) + "</Time><Command>" +
            (f.stop ? "stop" : "play") + "</Command></NamedFrame>";
  return text +
         "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1"
         "</Prop></KeyFrame><KeyFrame><Time>40</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines>";
}
// In over 10 frames, out over 10 frames.
inline std::vector<PopupFrame> InAndOut() {
  return {
      {"TransTo", 0, false}, {"EndTransTo", 10, true}, {"TransBackFrom", 20, false}, {"EndTransBackFrom", 30, true}};
}
inline std::string ButtonXml(char const* id, char const* cls = "XuiButton") {
  return std::string("<") + cls + "><Properties><Id>" + id +
         "</Id><Width>40</Width><Height>20</Height></Properties></" + cls + ">";
}
// A visual whose one child, of class cls, is the box.
inline std::string BoxVisual(std::string const& id, char const* cls, std::string const& children,
                             std::vector<PopupFrame> const& frames) {
  return "<XuiVisual><Properties><Id>" + id + "</Id></Properties><" + cls + "><Properties><Id>" + id +
         "Box</Id><Width>200</Width><Height>100</Height></Properties>" + children + Timelines(frames) + "</" + cls +
         "></XuiVisual>";
}

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTraceLevel(1);
    Write("Data/Xui/Skin/Default.xui",
          "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties>" + Visuals() + "</XuiCanvas>");
    Write("Data/Xui/Hud.xui",
          "<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><XuiScene><Properties><Id>HUD</Id>"
          "</Properties></XuiScene></XuiCanvas>");
    std::vector<TitleConfig::Row> rows = {{"Root.StartBook", "string", "B"},
                                          {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                          {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                          {"Root.HUD", "string", "Hud.xui"}};
    for (TitleConfig::Row const& row : MoreConfig()) rows.push_back(row);
    mConfig.reset(new TitleConfig(rows));
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    IStage::g_pIStageContext->m_bSaveOnDestroy = false;
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    mMonitor = new PopupMonitor;
    IStage::g_pIStageContext->m_pSpreadMonitor = mMonitor;  // the engine deletes it
    // Sequencer channels without cue packages: each cue asked for is traced
    // by name as it fails to start.
    ISSnd_BindSequenceStopEvent(IStage::ISSequenceStopEvent());
  }
  void TearDown() override {
    ISCore_Uninit();
    ISSnd_DestroySequencer();
    setTraceLevel(mTraceLevel);
  }
  // The default skin's visuals; a test fixture adds its own.
  virtual std::string Visuals() const { return ""; }
  // Configuration rows of a fixture, after the engine's own.
  virtual std::vector<TitleConfig::Row> MoreConfig() const { return {}; }

  void Write(std::string const& path, std::string const& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  static void Frames(int n, int ms = 17) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(ms);
  }
  static std::int32_t Mouse(_XUIOBJ* h, std::uint32_t id) {
    XUIMessage m;
    XUIMessageMouse mouse;
    XuiMessage(&m, id);
    _XuiMessageExtra(&m, &mouse, kXUIMessageMouseSize);
    mouse.x = 1;
    mouse.y = 1;
    return XuiSendMessage(XuiGetOuter(h), &m);
  }
  static _XUIOBJ* Child(_XUIOBJ* h, char const* id) { return Xui::XuiFindChildAll(h, id, nullptr); }
  static int Children(_XUIOBJ* h) {
    int n = 0;
    Xui::XuiElement* e = Xui::XuiElementFromHandle(h);
    for (Xui::XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) ++n;
    return n;
  }
  static bool Played(std::string const& traces, char const* cue) {
    return traces.find(std::string("Play sequence ") + cue + " failed") != std::string::npos;
  }

  ScopedTempFolder mDevice;
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  PopupMonitor* mMonitor = nullptr;
  unsigned mTraceLevel = getTraceLevel();
};
