// Leaving a mini-game back into a real book: the return point or the
// branch-select spread opens on layer 0, and a save made inside the game
// keeps the book's position and the way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../UserArchive/ScopedTitleArchiveFolder.h"
#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "Base/Trace.h"
#include "ClassRowsKept.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageContext.h"
#include "StepByStepFixtures.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/XuiElementFunctions.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// Builds a four-spread book with one mini-game from files written into a temporary title, starts
// the engine on it and checks where the ways out of the game lead. The fixture writes the files
// before the engine starts, and wipes the reading position and the reading path in the shared
// title archiver before and after a test. The tests go in from page 2 of spread 1, call an exit or
// a save, run a few frames and then read the open scene, the page or the saved words.
std::string Scene(std::string const& id) {
  return "<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><XuiScene><Properties><Id>" + id +
         "</Id><Width>480</Width><Height>272</Height></Properties></XuiScene></XuiCanvas>";
}

// The scene file is named after the scene's own Id, so the Id read on layer 0 tells which spread
// is open.
std::string TwoPages(std::string const& scene) {
  return "<Spread><XuiFile>" + scene +
         ".xui</XuiFile><XuiSkinFile>Skin.xui</XuiSkinFile><AudioFolderPath>Audio"
         "</AudioFolderPath><Page Id=\"1\"/><Page Id=\"2\"/></Spread>";
}

// The book "B": spreads 0 to 3 of two pages each, and the mini-game of
// spread 1 page 2 with its intro and outro spread "Intro".
class MiniGameExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTraceLevel(0);
    std::string config = "<Book><LoadingScene>L.xui</LoadingScene><LoadingSceneSkin>LS.xui</LoadingSceneSkin>";
    for (int s = 0; s < 4; ++s) {
      std::string const name = "S" + std::to_string(s);
      // For s = 2 this gives FilePath="S2\" and Name="S2.xml", which lead to the file written
      // below as Data/B/S2/S2.xml.
      config += "<Spread Id=\"" + std::to_string(s) + "\" FilePath=\"" + name + "\\\" Name=\"" + name + ".xml\"/>";
      WriteTitleFile("Data/B/" + name + "/" + name + ".xml", TwoPages(name));
      WriteTitleFile("Data/B/" + name + "/" + name + ".xui", Scene(name));
      WriteTitleFile("Data/B/" + name + "/Skin.xui", Scene("K"));
    }
    config += "<MiniGame SpreadId=\"1\" PageId=\"2\" Name=\"MiniGame1\" FilePath=\"MiniGame\\Intro.xml\"/></Book>";
    WriteTitleFile("Data/B/BookConfig.xml", config);
    WriteTitleFile("Data/B/MiniGame/Intro.xml", TwoPages("Intro"));
    WriteTitleFile("Data/B/MiniGame/Intro.xui", Scene("Intro"));
    WriteTitleFile("Data/B/MiniGame/Skin.xui", Scene("K"));
    WriteTitleFile("Data/Xui/Skin/Default.xui", Scene("Skin"));
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
    // The context comes first, then the book's name, then the start of the book, which needs both.
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    ISCore_SetAsyncLoadingEnable(0);
  }
  // The engine goes down before the records are wiped, so nothing it does while closing is left
  // for the next test. The loading switch and the visited flag outlive the engine and are put back
  // by hand.
  void TearDown() override {
    ISCore_Uninit();
    ISCore_SetAsyncLoadingEnable(1);
    IStage::GHasOtherSpreadsVisited = 0;
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
    setTraceLevel(mTraceLevel);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(17);
  }
  // A scene without an Id gives an empty string, so a comparison fails with a message instead of
  // reading a null pointer.
  static std::string SceneOnLayerZero() {
    char const* id = nullptr;
    XuiElementGetId(ISCore_CurrentScene(IStage::eLayer_Spread), &id);
    return id ? id : "";
  }
  // The mini-game entered from the last page of spread 1, its intro shown.
  void EnterFromSpreadOne() {
    ASSERT_GE(ISCore_OpenSpread(1, 2, IStage::eReadMode_ReadWithMe), 0);
    Frames(5);
    ASSERT_EQ(0, ISCore_EnterMiniGame(0, 0));
    Frames(5);
    ASSERT_EQ("Intro", SceneOnLayerZero());
    ASSERT_EQ(1, ISCore_GetPageId()) << "the intro page";
  }
  // Spread 0 is a real spread, so "no return point" is -1 for the spread, while the page falls
  // back to 0.
  void ExpectLeft() {
    EXPECT_EQ(0, ISCore_IsMiniGameRunning());
    EXPECT_EQ(-1, ISCore_GetSpreadIdForMiniGameReturn());
    EXPECT_EQ(0, ISCore_GetSpreadPageIdForMiniGameReturn());
    EXPECT_STREQ("", ISCore_GetCurrentMiniGameId());
  }

  // Members are built before SetUp runs, so this holds the level from before SetUp sets it to 0.
  unsigned const mTraceLevel = getTraceLevel();
  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  // Kept for the call it makes, not for its value. It must stand below mDevice, whose path it
  // passes on.
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  TitleConfig mConfig{{{"Root.StartBook", "string", "B"},
                       {"Root.UIBasePath", "string", "Data\\Xui\\"},
                       {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                       {"Book.B.BasePath", "string", "Data\\B\\"},
                       {"Book.B.BranchEnable", "bool", "true"}}};
  // A save made here is read back from the file.
  ScopedTitleArchiveFolder mArchiveFolder;
};

// Leaving takes two steps: the outro is page 2 of the intro's own spread and still counts as
// running, and the second exit opens the book. Spread 1 was left at its last page, so the return
// point is spread 2, page 1.
TEST_F(MiniGameExitTest, LeavingFromTheOutroOpensTheReturnPoint) {
  EnterFromSpreadOne();
  ASSERT_EQ(2, ISCore_GetSpreadIdForMiniGameReturn()) << "the reading path's next spread";
  ASSERT_EQ(0, ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro));
  Frames(5);
  EXPECT_EQ(2, ISCore_GetPageId()) << "the outro page";
  EXPECT_EQ(1, ISCore_IsMiniGameRunning());

  EXPECT_GE(ISCore_ExitMiniGame(IStage::eMiniGameExit_ToReturnPage), 0);
  Frames(5);
  EXPECT_EQ("S2", SceneOnLayerZero());
  EXPECT_EQ(2, ISCore_GetSpreadIndex());
  EXPECT_EQ(1, ISCore_GetPageId());
  ExpectLeft();
}

TEST_F(MiniGameExitTest, LeavingToTheBranchSpreadOpensTheSpreadChosenThere) {
  // The reading path notes spread 3 as the choice made at spread 2. The return point is still 2,
  // but the branch exit goes on to S3.
  GetTitleArchiver()->data_of<ArchiveReadingPath>()->pushBranchSelectionInfo(2, 3, 0, nullptr);
  EnterFromSpreadOne();
  ASSERT_EQ(2, ISCore_GetSpreadIdForMiniGameReturn());
  EXPECT_GE(ISCore_ExitMiniGame(IStage::eMiniGameExit_ToBranchSelect), 0);
  Frames(5);
  EXPECT_EQ("S3", SceneOnLayerZero());
  EXPECT_EQ(3, ISCore_GetSpreadIndex());
  EXPECT_EQ(1, ISCore_GetPageId());
  ExpectLeft();
}

// The file keeps the way back for a later start; the running book keeps
// none, or the next game entered from a page would leave by this one's.
TEST_F(MiniGameExitTest, ASaveInsideTheGameKeepsTheBooksPositionAndTheWayBack) {
  EnterFromSpreadOne();
  ISCore_SaveAll();
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  EXPECT_EQ(0, mess->mWord[ArchiveMess::eWord_SavedInMiniGame]) << "in the running book";
  *mess = ArchiveMess();
  // The record was wiped just above, so the values checked from here on come from the file and not
  // from memory.
  ASSERT_TRUE(GetTitleArchiver()->load());
  EXPECT_EQ(1, mess->GetLatestSpreadId()) << "where the game was entered, not its intro";
  EXPECT_EQ(2, mess->GetLatestPageId());
  EXPECT_EQ(1, mess->mWord[ArchiveMess::eWord_SavedInMiniGame]);
  EXPECT_EQ(2, mess->mWord[ArchiveMess::eWord_MiniGameReturnSpread]);
  EXPECT_EQ(1, mess->mWord[ArchiveMess::eWord_MiniGameReturnPage]);
  EXPECT_EQ(IStage::eReadMode_ReadWithMe, mess->mWord[ArchiveMess::eWord_ReadMode]) << "the engine's mode";
}

}  // namespace
