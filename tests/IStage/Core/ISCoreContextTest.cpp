// The facade without a module: book keys, the frame, the predicates before
// a spread, reading modes and the manual level over a stand-in monitor.
#include <gtest/gtest.h>

#include "../../UserArchive/TitleConfig.h"
#include "Base/Trace.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "StandInMonitor.h"

namespace {

class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override { setTraceLevel(0); }
  void TearDown() override { setTraceLevel(mTraceLevel); }
  // Read when the fixture is constructed, before SetUp sets the level to 0, so TearDown puts back
  // the level that held before the test.
  unsigned mTraceLevel = getTraceLevel();
};

TEST_F(ContextTest, BookNameReadsTheSpreadsAndTheAmbientRange) {
  struct Case {
    char const* name;
    std::vector<TitleConfig::Row> rows;
    // 0x7fffffff is the id expected when no int row gives the spread.
    int glossary, reward, minimum, maximum;
  } const cases[] = {
      {"no keys", {}, 0x7fffffff, 0x7fffffff, 7, 9},
      {"spreads", {{"Book.B.GlossarySpread", "int", "12"}, {"Book.B.RewardSpread", "int", "13"}}, 12, 13, 7, 9},
      {"a text spread id is none", {{"Book.B.GlossarySpread", "string", "12"}}, 0x7fffffff, 0x7fffffff, 7, 9},
      {"range above", {{"Book.B.AmbAnimIdleTimeRange", "vector2", "3000 1000"}}, 0x7fffffff, 0x7fffffff, 3000, 3000},
      {"negative minimum", {{"Book.B.AmbAnimIdleTimeRange", "vector2", "-5 200"}}, 0x7fffffff, 0x7fffffff, 0, 200},
      {"fractions", {{"Book.B.AmbAnimIdleTimeRange", "vector2", "10.7 20.2"}}, 0x7fffffff, 0x7fffffff, 10, 20},
      {"zeros", {{"Book.B.AmbAnimIdleTimeRange", "vector2", "0 0"}}, 0x7fffffff, 0x7fffffff, 0, 0},
  };
  for (Case const& c : cases) {
    TitleConfig config(c.rows);
    BareEngine engine(1, "");
    // The range is global and outlives a case, so each one starts from 7 and 9; reading these back
    // shows that the book gave no range.
    IStage::GAmbientAnimIdleTimeRangeMin = 7;
    IStage::GAmbientAnimIdleTimeRangeMax = 9;
    ASSERT_EQ(0, ISCore_SetBookName("B")) << c.name;
    EXPECT_STREQ("B", ISCore_GetBookName());
    EXPECT_EQ(c.glossary, engine.context().m_nGlossarySpreadId) << c.name;
    EXPECT_EQ(c.reward, engine.context().m_nRewardSpreadId) << c.name;
    // A negative minimum becomes 0, fractions are cut and not rounded (10.7 gives 10), and a
    // maximum below the minimum is raised to it, so "3000 1000" gives 3000 and 3000. "0 0" counts
    // as a real range and replaces 7 and 9.
    EXPECT_EQ(c.minimum, IStage::GAmbientAnimIdleTimeRangeMin) << c.name;
    EXPECT_EQ(c.maximum, IStage::GAmbientAnimIdleTimeRangeMax) << c.name;
  }
}

TEST_F(ContextTest, BookNameRefusalsAndTheSameNameAgain) {
  // Has to come before the BareEngine, whose constructor sets the global context.
  EXPECT_EQ(IStage::kISFail, ISCore_SetBookName("B"));  // no context
  TitleConfig config({{"Book.B.GlossarySpread", "int", "4"}});
  BareEngine engine(1, "");
  EXPECT_EQ(IStage::kISFail, ISCore_SetBookName(nullptr));
  ASSERT_EQ(0, ISCore_SetBookName("B"));
  // 40 differs from the configured 4, so a second reading of the keys would show as 4.
  engine.context().m_nGlossarySpreadId = 40;
  EXPECT_EQ(0, ISCore_SetBookName("B"));
  EXPECT_EQ(40, engine.context().m_nGlossarySpreadId);  // nothing read again
}

TEST_F(ContextTest, FrameCapsTheTimeAndClearsTheSkipFlag) {
  BareEngine engine;
  StandInMonitor* monitor = new StandInMonitor;
  engine.context().m_pSpreadMonitor = monitor;
  // Set by hand so that the next frame has something to clear.
  ISInput_SkipOneFrame();
  EXPECT_EQ(1, ISInput_IsSkipOneFrame());
  EXPECT_EQ(0, ISCore_RunFrame(1000));
  EXPECT_EQ(0, ISInput_IsSkipOneFrame());
  EXPECT_EQ(0, ISCore_RunFrame(0));
  EXPECT_EQ(0, ISCore_RunFrame(299));
  EXPECT_EQ(0, ISCore_RunFrame(-40));
  // The monitor gets the time after limiting: 1000 becomes 300, 0 and 299 pass unchanged, and -40
  // becomes 0.
  EXPECT_EQ((std::vector<int>{300, 0, 299, 0}), monitor->mWaited);
}

TEST_F(ContextTest, BeforeAnySpreadEveryPredicateIsZero) {
  BareEngine engine;
  EXPECT_EQ(0, ISCore_IsReadingSpread());
  EXPECT_EQ(0, ISCore_IsInterruptable());
  EXPECT_EQ(0, ISCore_IsReadToMeInterruptable());
  EXPECT_EQ(0, ISCore_IsReadToMeAllowable());
  // Without a monitor, interrupting is an error, while resuming the ambient audio merely returns
  // 0.
  EXPECT_EQ(IStage::kISFail, ISCore_Interrupt());
  EXPECT_EQ(0, ISCore_ResumeAmbientAudio());
  EXPECT_EQ(-1, ISCore_GetReadMode());
  EXPECT_EQ(-1, ISCore_GetSpreadIndex());
  EXPECT_EQ(-1, ISCore_GetPageId());
  EXPECT_EQ(nullptr, ISCore_GetSpreadMonitor(nullptr));
  EXPECT_EQ(0, ISCore_SetReadMode(IStage::eReadMode_ReadToMe, IStage::eReadToMeWish_Record));
  // The 0 says that no monitor changed its level, not that the level was refused.
  EXPECT_EQ(0, ISCore_SetPlayerManualLevel(2));
  EXPECT_EQ(2, ISCore_GetPlayerManualLevel());  // stored all the same
}

TEST_F(ContextTest, ReadingAndInterruptingFollowTheMonitor) {
  BareEngine engine;
  StandInMonitor* monitor = new StandInMonitor;
  engine.context().m_pSpreadMonitor = monitor;
  EXPECT_EQ(monitor, ISCore_GetSpreadMonitor(nullptr));
  EXPECT_EQ(1, ISCore_IsReadingSpread());
  EXPECT_EQ(0, ISCore_Interrupt());
  // The interrupt reaches the monitor as exactly one stop.
  EXPECT_EQ(1, monitor->mStops);
  EXPECT_EQ(1, ISCore_ResumeAmbientAudio());

  // A pending load alone ends reading, though the monitor is still in place. The count is released
  // again below, so that the next zero can come only from the activity.
  ISCore_AsyncLoadingAddCount();
  EXPECT_EQ(0, ISCore_IsReadingSpread());
  EXPECT_EQ(IStage::kISFail, ISCore_Interrupt());
  ISCore_AsyncLoadingReleaseCount();
  monitor->mInActivity = 1;
  EXPECT_EQ(0, ISCore_IsReadingSpread());
  // Cleared first, so that the mini-game is the only reason left for the zeros that follow.
  monitor->mInActivity = 0;
  engine.context().m_bMiniGameRunning = 1;
  EXPECT_EQ(0, ISCore_IsReadingSpread());
  EXPECT_EQ(0, ISCore_IsInterruptable());
}

TEST_F(ContextTest, ReadToMeIsRefusedOnTheGlossaryButTheWishStays) {
  BareEngine engine;
  StandInMonitor* monitor = new StandInMonitor;
  engine.context().m_pSpreadMonitor = monitor;
  engine.context().m_nGlossarySpreadId = 5;
  monitor->mSpread = 5;
  // Returns 1 although the monitor ends in another mode: on the glossary spread, here 5, read to
  // me is turned into reading on my own, and the wish is recorded apart from the mode.
  EXPECT_EQ(1, ISCore_SetReadMode(IStage::eReadMode_ReadToMe, IStage::eReadToMeWish_Record));
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, monitor->mMode);
  EXPECT_EQ(1, ISCore_IsReadToMeEnable());

  monitor->mSpread = 2;
  // Asking for another mode with the same record flag takes the wish back.
  EXPECT_EQ(1, ISCore_SetReadMode(IStage::eReadMode_ReadWithMe, IStage::eReadToMeWish_Record));
  EXPECT_EQ(0, ISCore_IsReadToMeEnable());
  // Spread 2 is not the glossary, so the answer now turns on mEOBPage alone: 1 forbids read to me
  // and -1 allows it.
  monitor->mEOBPage = 1;
  EXPECT_EQ(0, ISCore_IsReadToMeAllowable());
  monitor->mEOBPage = -1;
  EXPECT_EQ(1, ISCore_IsReadToMeAllowable());
}

TEST_F(ContextTest, ManualLevelChangesTheMonitorAndReturnsToReadToMe) {
  BareEngine engine;
  StandInMonitor* monitor = new StandInMonitor;
  engine.context().m_pSpreadMonitor = monitor;
  // An equal level returns 0, which tells it apart from the real change to 3 below.
  EXPECT_EQ(0, ISCore_SetPlayerManualLevel(1));  // the monitor's level already
  // Set directly, without a call to ISCore_SetReadMode, so the mode checked below can come only
  // from the level change acting on the wish.
  engine.context().m_bReadToMeWish = 1;
  EXPECT_EQ(1, ISCore_SetPlayerManualLevel(3));
  EXPECT_EQ(3, monitor->mLevel);
  EXPECT_EQ(IStage::eReadMode_ReadToMe, monitor->mMode);
  EXPECT_EQ(3, ISCore_GetPlayerManualLevel());
}

}  // namespace
