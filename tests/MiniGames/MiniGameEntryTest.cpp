// Entering and leaving a mini-game: the return point, the reading mode, the
// refusals and the four leaves, over a spread monitor that records the
// intro and outro loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

namespace {

// A spread of three pages with two "MiniGame" entries; it keeps what the
// entry and exit asked of it.
class RecordingMonitor : public IStage::ISSpreadMonitor {
 public:
  RecordingMonitor(int spread, int page, int pages) {
    // Pages count from 1 while the lists count from 0. With two game entries the valid indices are
    // 0 and 1, which the refusal tests rely on.
    m_nSpreadId = spread;
    m_nPageId = page;
    m_nTotalPageNum = pages;
    m_nReadMode = IStage::eReadMode_ReadWithMe;
    for (int i = 0; i < pages; ++i) m_nPageInfoList.push_back(new IStage::PageInfo);
    for (int i = 0; i < 2; ++i) m_nMiniGameInfoList.push_back(new IStage::MinigameInfo);
  }
  ~RecordingMonitor() override {
    for (IStage::PageInfo* page : m_nPageInfoList) delete page;
    // The list is emptied after its pages are deleted, so the base class destructor, which runs
    // next, finds no freed pointers in it.
    m_nPageInfoList.clear();
  }
  int LoadMiniGameIntro(int index) override {
    mCalls.push_back("intro " + std::to_string(index));
    return 0;
  }
  int LoadMiniGameOutro() override {
    mCalls.push_back("outro");
    return 0;
  }
  // The call is recorded in the same list as the loads, so a test can check the order of the two
  // and not just that both happened.
  int stopAllControls() override {
    mCalls.push_back("stop");
    return 0;
  }
  std::vector<std::string> mCalls;
};

class MiniGameEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
  }
  // Each call replaces the monitor, so the test starts with an empty call list; the old one is
  // deleted first, which does nothing when there is none. Pages are numbered from 1, and page must
  // not exceed pages.
  void Open(int spread, int page, int pages = 3) {
    delete mEngine.context().m_pSpreadMonitor;
    mMonitor = new RecordingMonitor(spread, page, pages);
    mEngine.context().m_pSpreadMonitor = mMonitor;
  }
  void TearDown() override {
    delete mEngine.context().m_pSpreadMonitor;
    // The pointer is cleared because mEngine is destroyed after TearDown() and must not find a
    // deleted monitor.
    mEngine.context().m_pSpreadMonitor = nullptr;
  }
  static std::pair<int, int> ReturnPoint() {
    return {ISCore_GetSpreadIdForMiniGameReturn(), ISCore_GetSpreadPageIdForMiniGameReturn()};
  }
  BareEngine mEngine;
  RecordingMonitor* mMonitor = nullptr;
};

TEST_F(MiniGameEntryTest, TheReturnPointFollowsWhereTheGameWasEntered) {
  // From the menu or a branch page the return point is the page itself. Otherwise it is the next
  // page, so 1 of 3 gives 2, and after the last page it is page 1 of the next spread, so (2,3)
  // gives (3,1).
  struct Case {
    char const* name;
    int spread, page, pages, fromHUD;
    bool branchPage;
    std::pair<int, int> expected;
  } const cases[] = {
      {"menu, any page", 4, 2, 3, 1, true, {4, 2}},
      {"page 1 of 3", 2, 1, 3, 0, false, {2, 2}},
      {"branch page 1 of 3", 2, 1, 3, 0, true, {2, 1}},
      {"last page: the reading path's next spread", 2, 3, 3, 0, false, {3, 1}},
      {"last page that is a branch page", 2, 3, 3, 0, true, {2, 3}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.spread, c.page, c.pages);
    mMonitor->m_nPageInfoList[c.page - 1]->m_nType = c.branchPage ? 1 : 0;
    ASSERT_EQ(0, ISCore_EnterMiniGame(1, c.fromHUD));
    EXPECT_EQ(c.expected, ReturnPoint());
    EXPECT_EQ(1, ISCore_IsMiniGameRunning());
    EXPECT_EQ(c.fromHUD, ISCore_IsMiniGameFromHUD());
    // The size is asserted first because the next check indexes the last call but one.
    ASSERT_GE(mMonitor->mCalls.size(), 2u);
    EXPECT_EQ("stop", mMonitor->mCalls[mMonitor->mCalls.size() - 2]) << "the page's controls stop first";
    EXPECT_EQ("intro 1", mMonitor->mCalls.back());
    EXPECT_EQ(1, GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameIndex]);
    // The game has to be left before the next case, since an entry is refused while one is
    // running.
    ASSERT_EQ(0, ISCore_ExitMiniGame(IStage::eMiniGameExit_KeepSpread));
  }
}

TEST_F(MiniGameEntryTest, ASavedReturnPointIsUsedOnceAndCleared) {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  mess->mWord[ArchiveMess::eWord_SavedInMiniGame] = 1;
  mess->mWord[ArchiveMess::eWord_MiniGameReturnSpread] = 6;
  mess->mWord[ArchiveMess::eWord_MiniGameReturnPage] = 2;
  // The book is open at spread 1, page 2, which differs from the saved (6,2), so the result can
  // only come from the archive.
  Open(1, 2);
  ASSERT_EQ(0, ISCore_EnterMiniGame(0, 0));
  EXPECT_EQ(std::make_pair(6, 2), ReturnPoint());
  EXPECT_EQ(0, mess->mWord[ArchiveMess::eWord_SavedInMiniGame]);
}

TEST_F(MiniGameEntryTest, MiniGamesRunWithoutNarrationAndTheModeStays) {
  Open(1, 1);
  mMonitor->m_nReadMode = IStage::eReadMode_ReadToMe;
  ASSERT_EQ(0, ISCore_EnterMiniGame(0, 1));
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, ISCore_GetReadMode());
  ASSERT_EQ(0, ISCore_ExitMiniGame(IStage::eMiniGameExit_KeepSpread));
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, ISCore_GetReadMode());

  // A new monitor begins in ReadWithMe, so the mode left by the first half does not reach this
  // one.
  Open(1, 1);
  ASSERT_EQ(0, ISCore_EnterMiniGame(0, 1));
  EXPECT_EQ(IStage::eReadMode_ReadWithMe, ISCore_GetReadMode()) << "mode 1 without read to me stays";
}

TEST_F(MiniGameEntryTest, ASecondEntryOrABadIndexChangesNothing) {
  Open(1, 2);
  // Index 2 is one past the end of the two entries and -1 one before the start, so both edges are
  // tried.
  EXPECT_EQ(IStage::kISFail, ISCore_EnterMiniGame(2, 1)) << "two entries only";
  EXPECT_EQ(IStage::kISFail, ISCore_EnterMiniGame(-1, 1));
  EXPECT_EQ(0, ISCore_IsMiniGameRunning());
  EXPECT_TRUE(mMonitor->mCalls.empty());
  EXPECT_EQ(-1, ISCore_GetSpreadIdForMiniGameReturn());

  ASSERT_EQ(0, ISCore_EnterMiniGame(0, 1));
  mMonitor->mCalls.clear();
  // Index 1 would be valid, so the refusal is due to the running game alone; the return point of
  // the first entry must survive it.
  EXPECT_EQ(IStage::kISFail, ISCore_EnterMiniGame(1, 0));
  EXPECT_TRUE(mMonitor->mCalls.empty());
  EXPECT_EQ(std::make_pair(1, 2), ReturnPoint());
}

TEST_F(MiniGameEntryTest, LeavingShowsTheOutroOrResetsTheGame) {
  Open(1, 2);
  ASSERT_EQ(0, ISCore_EnterMiniGame(0, 1));
  mEngine.context().m_sMiniGameName = "MiniGame1";
  // The calls of the entry are dropped, so the list compared below holds what the exit asked for
  // and nothing else.
  mMonitor->mCalls.clear();

  // The game is over: with nothing on layer 6 the outro shows and the game runs on.
  EXPECT_EQ(0, ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro));
  EXPECT_EQ(std::vector<std::string>{"outro"}, mMonitor->mCalls);
  EXPECT_EQ(1, ISCore_IsMiniGameRunning());
  EXPECT_STREQ("MiniGame1", ISCore_GetCurrentMiniGameId());
  EXPECT_EQ(std::make_pair(1, 2), ReturnPoint());

  // Leaving without opening anything resets it all.
  EXPECT_EQ(0, ISCore_ExitMiniGame(IStage::eMiniGameExit_KeepSpread));
  EXPECT_EQ(0, ISCore_IsMiniGameRunning());
  EXPECT_EQ(0, ISCore_IsMiniGameFromHUD());
  EXPECT_STREQ("", ISCore_GetCurrentMiniGameId());
  // The cleared return point is spread -1 with page 0, not -1 for both.
  EXPECT_EQ(std::make_pair(-1, 0), ReturnPoint());
}

TEST_F(MiniGameEntryTest, WithoutAContextEverythingAnswersNone) {
  // The context is set aside and put back at the end because TearDown() goes through the engine's
  // context. The checks between are EXPECTs, as a failing ASSERT would return before the pointer
  // is restored.
  IStage::IStageContext* context = IStage::g_pIStageContext;
  IStage::g_pIStageContext = nullptr;
  EXPECT_EQ(IStage::kISFail, ISCore_EnterMiniGame(0, 1));
  EXPECT_EQ(IStage::kISFail, ISCore_LaunchMiniGame("MiniGame1"));
  EXPECT_EQ(IStage::kISFail, ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro));
  EXPECT_EQ(0, ISCore_IsMiniGameRunning());
  EXPECT_STREQ("", ISCore_GetCurrentMiniGameId());
  IStage::g_pIStageContext = context;
}

}  // namespace
