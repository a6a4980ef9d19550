// The spread monitor over the real framework: opening spreads on layer 0,
// page changes and the notifications and broadcasts they raise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "Base/Trace.h"
#include "CSystemData.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageClassTable.h"
#include "UserArchive/ArchiveMess.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// What the elements of a page scene are told.
struct ProbeLog {
  int rebinds = 0;
  std::vector<int> readModes;
  std::vector<int> pages;
};
// The handler below is static and looks at no instance, so the log is a global. Tests clear it
// once the opening frames have run, and the counts then cover only the calls that follow.
ProbeLog gProbe;

// Registered as TestProbe, the element that Scene() puts in every page scene, so whatever the
// monitor sends to a scene's elements lands in gProbe. The message id decides which structure
// pvData is cast to; the rebind message is only counted.
struct Probe : XuiObjectImplBase<Probe> {
  static std::int32_t DispatchMessage(Probe*, XUIMessage* m) {
    if (m->dwMessage == IStage::XM_REBIND_MONITOR_OBJECT) ++gProbe.rebinds;
    if (m->dwMessage == IStage::XM_STAGE_READ_MODE_CHANGED)
      gProbe.readModes.push_back(static_cast<IStage::ISStageReadModeChanged*>(m->pvData)->mReadMode);
    if (m->dwMessage == IStage::XM_STAGE_PAGE_CHANGED)
      gProbe.pages.push_back(static_cast<IStage::ISStagePageChanged*>(m->pvData)->mPage);
    return 0;
  }
};

// Paths are relative to the current folder, which mTitle has made the test's own. The stream is a
// temporary that closes at the end of the statement, so the text is on disk before anything reads
// it.
void WriteFile(std::string const& path, std::string const& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// The id goes on the XuiScene, not the canvas (which is always R), and SceneId() reads it back to
// tell which spread's scene is up.
std::string Scene(char const* id) {
  return std::string("<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><XuiScene><Properties><Id>") + id +
         "</Id><Width>480</Width><Height>272</Height></Properties><TestProbe><Properties><Id>P</Id>"
         "</Properties></TestProbe></XuiScene></XuiCanvas>";
}

// Pages are numbered from 1 and only page 1 takes the given content: three pages with a group give
// page 1 the group and leave pages 2 and 3 empty.
std::string Spread(char const* scene, int pages, std::string const& page1 = "") {
  std::string xml = std::string("<Spread><XuiFile>") + scene +
                    "</XuiFile><XuiSkinFile>Skin.xui</XuiSkinFile>"
                    "<AudioFolderPath>Audio</AudioFolderPath>";
  for (int p = 1; p <= pages; ++p) xml += "<Page Id=\"" + std::to_string(p) + "\">" + (p == 1 ? page1 : "") + "</Page>";
  return xml + "</Spread>";
}

class SpreadMonitorTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    setTraceLevel(0);
    gProbe = ProbeLog();
    // The class has to be registered before any spread opens, since the scenes name TestProbe as
    // an element.
    XUIClass const probe = Probe::ClassRecord("TestProbe", "XuiElement");
    ASSERT_EQ(0, XuiRegisterClass(&probe, &Probe::s_hClass));
    WriteFile("Data/Xui/Skin/Default.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    // Spread 0 has a backslash at the end of its folder and the others a slash; both forms must
    // lead to the files written below. Ids need not be consecutive: there is no spread 2, and 3 is
    // the one mConfig names as the glossary.
    WriteFile("Data/Bk/BookConfig.xml",
              "<Book><LoadingScene>L.xui</LoadingScene><LoadingSceneSkin>LS.xui</LoadingSceneSkin>"
              "<Spread Id=\"0\" FilePath=\"S0\\\" Name=\"S0.xml\"/><Spread Id=\"1\" FilePath=\"S1/\" Name=\"S1.xml\"/>"
              "<Spread Id=\"3\" FilePath=\"S3/\" Name=\"S3.xml\"/></Book>");
    // Page 1 of spread 1 has the animation control 7.
    WriteFile("Data/Bk/S0/S0.xml", Spread("S0.xui", 2));
    // SourceName P is the id of the probe element in Scene(), so the control has a real element to
    // bind to.
    WriteFile("Data/Bk/S1/S1.xml",
              Spread("S1.xui", 3,
                     "<G Level=\"0\" Type=\"\"><A><Animation Id=\"7\" ControlType=\"0\" Type=\"0\" TriggerType=\"1\""
                     " SourceName=\"P\" StartFrameLabel=\"Go\"/></A><B/><C/><D/><E/></G>"));
    WriteFile("Data/Bk/S3/S3.xml", Spread("S3.xui", 2));
    WriteFile("Data/Bk/S0/S0.xui", Scene("S0"));
    WriteFile("Data/Bk/S1/S1.xui", Scene("S1"));
    WriteFile("Data/Bk/S3/S3.xui", Scene("S3"));
    for (char const* s : {"S0", "S1", "S3"})
      WriteFile(std::string("Data/Bk/") + s + "/Skin.xui",
                "<XuiCanvas version=\"000c\"><Properties><Id>K</Id></Properties></XuiCanvas>");
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("Bk");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    // The loading scene is not there: later spreads load directly.
    ISCore_SetAsyncLoadingEnable(0);
  }
  void TearDown() override {
    // The core goes down before the class is unregistered, because an open scene still holds
    // TestProbe elements.
    ISCore_Uninit();
    IStage::ISRestoreClassGlue();
    XuiUnregisterClass("TestProbe");
    Probe::s_hClass = nullptr;
    ISCore_SetAsyncLoadingEnable(1);
    // Opening a spread other than 0 raises this global. Left at 1, it would fail the first test's
    // check that opening spread 0 keeps it at 0.
    IStage::GHasOtherSpreadsVisited = 0;
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    setTraceLevel(mTraceLevel);
  }

  // Without an id the pointer stays null, and a std::string cannot be built from null, so that
  // case becomes an empty string.
  static std::string SceneId(int layer) {
    char const* id = nullptr;
    XuiElementGetId(ISCore_CurrentScene(static_cast<IStage::ISLayer>(layer)), &id);
    return id ? id : "";
  }
  // Spread index and page can be read straight after an open, but the tests run a few frames
  // before they ask which scene is on the layer.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(17);
  }
  static ArchiveMess& Mess() { return *GetTitleArchiver()->data_of<ArchiveMess>(); }
  // Valid only after a first ISCore_OpenSpread, as the context has no monitor before that.
  static IStage::ISSpreadMonitor& Monitor() { return *IStage::g_pIStageContext->SpreadMonitor(); }

  // Member initialisers run before SetUp, so this holds the level from before the test silenced
  // it.
  unsigned const mTraceLevel = getTraceLevel();
  ScopedTempFolder mDevice;
  // Must stay declared after mDevice, whose path it uses: members are initialised in order of
  // declaration.
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  TitleConfig mConfig{{{"Root.StartBook", "string", "Bk"},
                       {"Root.UIBasePath", "string", "Data\\Xui\\"},
                       {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                       {"Book.Bk.GlossarySpread", "int", "3"}}};
};

TEST_F(SpreadMonitorTest, TheFirstSpreadZeroOpensDirectlyAndLaterSpreadsAreRemembered) {
  int const before = Mess().GetLatestSpreadId();
  // A negative id opens spread 0.
  EXPECT_GE(ISCore_OpenSpread(-3, 1, 1), 0);
  EXPECT_EQ(0, ISCore_GetSpreadIndex());
  EXPECT_EQ(1, ISCore_GetPageId());
  EXPECT_EQ(2, ISCore_GetTotalPageNum());
  EXPECT_EQ(1, ISCore_IsOnTitlePage());
  Frames(5);
  EXPECT_EQ("S0", SceneId(0));
  EXPECT_EQ(0, IStage::GHasOtherSpreadsVisited);
  EXPECT_EQ(before, Mess().GetLatestSpreadId()) << "the title spread stores no latest position";
  // Saving writes the position that opening the title spread left alone: spread 0, page 1.
  ISCore_SaveAll();
  EXPECT_EQ(0, Mess().GetLatestSpreadId());
  EXPECT_EQ(1, Mess().GetLatestPageId());

  // Spread 0 is refused although page 2 and mode 0 both differ from what is open.
  EXPECT_EQ(IStage::kISFail, ISCore_OpenSpread(0, 2, 0)) << "already open";
  EXPECT_EQ(IStage::eReadMode_ReadWithMe, Monitor().GetReadMode()) << "not even the mode changes";

  EXPECT_GE(ISCore_OpenSpread(1, 2, 7), 0);
  EXPECT_EQ(1, ISCore_GetSpreadIndex());
  EXPECT_EQ(2, ISCore_GetPageId());
  EXPECT_EQ(IStage::eReadMode_ReadWithMe, Monitor().GetReadMode()) << "mode 7 keeps the mode";
  Frames(5);
  EXPECT_EQ("S1", SceneId(0));
  EXPECT_EQ(1, IStage::GHasOtherSpreadsVisited);
  EXPECT_EQ(1, Mess().GetLatestSpreadId());
  EXPECT_EQ(2, Mess().GetLatestPageId());
  EXPECT_EQ(0, ISCore_IsOnTitlePage());
}

TEST_F(SpreadMonitorTest, PagesUpToTheCountAreSetAndBroadcast) {
  ASSERT_GE(ISCore_OpenSpread(1, 1, 1), 0);
  Frames(5);
  gProbe = ProbeLog();
  // Spread 1 has three pages, so 4 is just past the end and 3, further down, is the last one
  // accepted.
  EXPECT_EQ(0, ISCore_SetPageId(4));
  EXPECT_EQ(0, ISCore_SetPageId(-1));
  EXPECT_EQ(1, ISCore_GetPageId());
  EXPECT_TRUE(gProbe.pages.empty());
  EXPECT_EQ(0, gProbe.rebinds);
  EXPECT_EQ(1, ISCore_SetPageId(3));
  EXPECT_EQ(3, ISCore_GetPageId());
  EXPECT_EQ(std::vector<int>{3}, gProbe.pages);
  EXPECT_EQ(1, gProbe.rebinds);
  EXPECT_EQ(3, Mess().GetLatestPageId());
}

TEST_F(SpreadMonitorTest, ModeLevelAndPageChangesReportWhatTheyDid) {
  ASSERT_GE(ISCore_OpenSpread(1, 1, 1), 0);
  Frames(5);
  IStage::ISSpreadMonitor& m = Monitor();
  EXPECT_EQ(0, m.SetReadMode(static_cast<IStage::READ_MODE>(4), 1));
  EXPECT_EQ(0, m.SetReadMode(static_cast<IStage::READ_MODE>(-1), 1));
  EXPECT_EQ(0, m.SetReadMode(IStage::eReadMode_ReadWithMe, 1)) << "the current mode";
  // Both flags are set by hand so that the mode change has something to clear.
  m.m_nAutoTurnPending = 1;
  m.m_nPageEndReached = 1;
  EXPECT_EQ(1, m.SetReadMode(IStage::eReadMode_ReadToMe, 1));
  EXPECT_EQ(0, m.m_nAutoTurnPending) << "a mode change disarms the automatic turn";
  EXPECT_EQ(0, m.m_nPageEndReached);

  gProbe = ProbeLog();
  EXPECT_EQ(0, m.SetPageId(4));
  EXPECT_EQ(1, gProbe.rebinds) << "refused, but the elements still bind again";
  // Page 1 is already current, so the call reports 0, yet it rebinds like the refused one before
  // it. With the real change to page 2 that makes three.
  EXPECT_EQ(0, m.SetPageId(1));
  EXPECT_EQ(1, m.SetPageId(2));
  EXPECT_EQ(3, gProbe.rebinds);
  EXPECT_EQ(0, m.SetLevel(static_cast<IStage::LEVEL_ID>(m.GetCurrentLevel())));
  EXPECT_EQ(1, m.SetLevel(IStage::eLevel_3));
  EXPECT_EQ(3, m.GetCurrentLevel());
}

TEST_F(SpreadMonitorTest, AnUntypedNotificationIsAnAnimationsAndUnknownOnesAreTraced) {
  ASSERT_GE(ISCore_OpenSpread(1, 1, 1), 0);
  IStage::ISSpreadMonitor& m = Monitor();
  ASSERT_NE(nullptr, m.findInfoNode(7, IStage::eControlType_Animation));
  // Raised only now, so that the trace lines reach the captured output.
  setTraceLevel(1);
  // Takes the notification by value because OnNotify wants a pointer to one.
  auto traced = [&m](IStage::ISMonitorNotify n) {
    ::testing::internal::CaptureStdout();
    m.OnNotify(&n);
    return ::testing::internal::GetCapturedStdout();
  };
  EXPECT_EQ(std::string::npos, traced({nullptr, 0, 7, -1, 1}).find("trigger not found"));
  // Id 7 exists only as an animation; asked for as audio it is not found, so the type counts as
  // well as the id. The null source prints as <noname>.
  std::string const audio = traced({nullptr, 0, 7, 1, 0});
  EXPECT_NE(std::string::npos, audio.find("trigger not found! id = 7, type = Audio, sourceId = <noname>")) << audio;
  EXPECT_EQ(std::string::npos, traced({nullptr, 0, 13, 1, 0}).find("trigger not found"))
      << "the end of a branch prompt is no control's";
  EXPECT_EQ(std::string::npos, traced({nullptr, 0, -1, 2, 1}).find("trigger not found"))
      << "a press on a word bound to no control";
  std::string const odd = traced({nullptr, 0, 7, 42, 0});
  EXPECT_NE(std::string::npos, odd.find("type = InValid")) << odd;
  m.SetPageId(2);
  EXPECT_EQ(nullptr, m.findInfoNode(7, IStage::eControlType_Animation)) << "a control of another page";
  // This same notification was traced above, so the silence comes from the pending turn.
  m.m_nAutoTurnPending = 1;
  EXPECT_EQ(std::string::npos, traced({nullptr, 0, 7, 1, 0}).find("trigger not found")) << "dropped while turning";
}

TEST_F(SpreadMonitorTest, TheGlossaryReadsWithoutNarrationAndSaysSo) {
  ASSERT_GE(ISCore_OpenSpread(0, 1, 0), 0);
  Frames(5);
  gProbe = ProbeLog();
  // Mode 7 kept the current mode for spread 1, but the glossary changes mode 0 to 2 all the same
  // and broadcasts it once.
  ASSERT_GE(ISCore_OpenSpread(3, 2, 7), 0);
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, ISCore_GetReadMode());
  EXPECT_EQ(std::vector<int>{2}, gProbe.readModes);
  EXPECT_EQ(1, ISCore_IsGlossarySpread());
  // The recording is named after spread and page, here spread 3 and page 2.
  EXPECT_EQ("3_2.wav", ISCore_GetAudioNameBySpread());
  CSystemData* system = CSystemData::Instance();
  std::string const folder = system->GetCurrentGamePackageID().raw() + "/RecordAudios/";
  EXPECT_EQ(system->GetLocalDataPath(system->GetCurrentPlayerID(), folder).raw(), ISCore_GetAudioPathByPlatform());
}

TEST_F(SpreadMonitorTest, ClosingTheSpreadEmptiesLayerZeroAndKeepsTheMonitor) {
  EXPECT_EQ(IStage::kISFail, ISCore_OpenCurrentSpread()) << "no monitor yet";
  ASSERT_GE(ISCore_OpenSpread(1, 1, 1), 0);
  Frames(5);
  EXPECT_GE(ISCore_CloseSpread(), 0);
  // An index of -1 means that no spread is open.
  EXPECT_EQ(-1, ISCore_GetSpreadIndex());
  Frames(5);
  EXPECT_NE("S1", SceneId(0));
  ASSERT_NE(nullptr, IStage::g_pIStageContext->SpreadMonitor());
}

}  // namespace
