/*
 * Exercises the sys functions for frames, clocks, the directory stack, application launches and
 * the player's profile. The clock and path tests work on process-wide state, so each puts back
 * what it changed before it ends. The device tests share a fixture that points the storage at
 * temporary folders, which lets them look at real files and paths without touching a player's
 * data.
 */
#include "Base/sys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Base/IAppClock.h"
#include "Base/Trace.h"
#include "CAppManager.h"
#include "CSystemData.h"
#include "ScopedTempFolder.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// Returns fixed values that the platform clock would hardly give, so a reading shows which clock
// answered; resets are only counted.
class FakeAppClock : public IAppClock {
 public:
  float getTime() override { return 12.5f; }
  unsigned getTimeMS() override { return 12500; }
  void resetTime() override { ++mResets; }
  float getElapsedTime() override { return mFrame; }
  float mFrame = 0.0166f;
  int mResets = 0;
};

// Compares against the count at entry, not zero, because the counter is global and other tests may
// have raised it.
TEST(SysFrames, CounterRaisedOncePerCall) {
  const int before = sys::getFrameCount();
  sys::addFrameCount();
  sys::addFrameCount();
  EXPECT_EQ(before + 2, sys::getFrameCount());
  EXPECT_EQ(sys::GFrameCount, sys::getFrameCount());
}

TEST(SysClock, PlatformClockCountsFromItsResetWithoutFrames) {
  ZuliHost::DeviceClock& clock = ZuliHost::DeviceClock::Get();
  // The virtual clock moves only through Advance, which makes exact comparisons possible.
  clock.UseVirtual(true);
  sys::resetTime();
  EXPECT_EQ(0u, sys::getTimeMS());
  EXPECT_EQ(0.0f, sys::getTime());
  // The step is in microseconds: 1500999 gives 1500 whole milliseconds, the remainder being cut
  // and not rounded, while the float reading keeps it as 1.500999 seconds.
  clock.Advance(1500999);
  EXPECT_EQ(1500u, sys::getTimeMS());
  EXPECT_EQ(1500u, sys::getGlobalTimeMS());
  EXPECT_FLOAT_EQ(1.500999f, sys::getTime());
  EXPECT_EQ(sys::getTime(), sys::getGlobalTime());
  // Elapsed time is a frame's length, and with no application clock there are no frames, so it
  // stays zero however far the clock advances.
  EXPECT_EQ(0.0f, sys::getElapsedTime());
  EXPECT_EQ(0u, sys::getElapsedTimeMS());
  sys::resetTime();
  EXPECT_EQ(0u, sys::getTimeMS());
  // Back to real time, then reset, so that later tests don't measure from a virtual starting
  // point.
  clock.UseVirtual(false);
  sys::resetTime();
}

TEST(SysClock, RealClockMovesBetweenCalls) {
  const float first = sys::getTime();
  sys::sleep(3);
  EXPECT_GT(sys::getTime(), first);
}

TEST(SysClock, TheApplicationClockTakesOver) {
  FakeAppClock app;
  sys::setAppClock(&app);
  EXPECT_EQ(12.5f, sys::getTime());
  EXPECT_EQ(12500u, sys::getGlobalTimeMS());
  // 0.0166 s is 16.6 ms, cut to 16.
  EXPECT_EQ(16u, sys::getElapsedTimeMS()) << "a frame of 16.6 ms";
  EXPECT_EQ(0.0166f, sys::getElapsedTime());
  sys::resetTime();
  EXPECT_EQ(1, app.mResets);
  // The clock is a local object held by pointer, so it has to be unregistered before this function
  // returns.
  sys::setAppClock(nullptr);
  EXPECT_NE(12.5f, sys::getTime());
}

TEST(SysPaths, PopPathReturnsToThePushedDirectory) {
  ScopedTempFolder folder;
  std::filesystem::create_directory(folder / "Data");
  const std::string start = std::filesystem::current_path().string();

  EXPECT_TRUE(sys::pushPath((folder / "Data").c_str()));
  // The temporary folder may be reached through a symbolic link, so the expected path is made
  // canonical before comparing it with the working directory.
  EXPECT_EQ(std::filesystem::canonical(folder / "Data"), std::filesystem::current_path());
  EXPECT_TRUE(sys::popPath());
  EXPECT_EQ(start, std::filesystem::current_path().string());
  EXPECT_FALSE(sys::popPath());
  EXPECT_TRUE(sys::pathStack.empty());
}

TEST(SysPaths, AFailedChangeIsTracedAndStillPairs) {
  const unsigned level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  const std::string start = std::filesystem::current_path().string();
  ::testing::internal::CaptureStdout();
  // A push succeeds even when the directory can't be entered: the failure goes to the trace and an
  // entry is still stacked. Callers can therefore pair each push with one pop without looking at
  // the result.
  EXPECT_TRUE(sys::pushPath("/no/such/folder"));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("/no/such/folder")) << out;
  EXPECT_EQ(start, std::filesystem::current_path().string());
  EXPECT_TRUE(sys::popPath());
  EXPECT_EQ(start, std::filesystem::current_path().string());
  setTraceLevel(level);
}

class SysDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT in SetUp keeps the test body from running when the storage can't be configured. The 1
    // is the player whose files then appear under Players/1.
    ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1));
    std::filesystem::create_directories(mTitle / "Book");
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(mTitle / "Book");
    mLevel = getTraceLevel();
    setTraceLevel(kTraceLevelStdout);
  }
  void TearDown() override { setTraceLevel(mLevel); }

  ScopedTempFolder mDevice;
  ScopedTempFolder mTitle;
  unsigned mLevel = 0;
};

TEST_F(SysDeviceTest, PushAppRefusesNamesThatLeaveTheTitleFolder) {
  // Covers parent steps, a nested path, an absolute path, the empty name and the folder itself; an
  // accepted name has to be one plain component.
  for (const char* name : {"..", "../Other", "Widgets/Recorder", "/bin/sh", "", "."}) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(-1, sys::pushApp(name)) << name;
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, out.find("pushApp refused")) << name;
    // An empty standard error shows the refusal came before any launch was tried, since a failed
    // launch writes the full path there, as the next test relies on.
    EXPECT_EQ("", err) << "never handed to the platform: " << name;
  }
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(-1, sys::pushApp(nullptr));
  ::testing::internal::GetCapturedStdout();
}

TEST_F(SysDeviceTest, PushAppJoinsTheNameToTheTitleFolder) {
  ::testing::internal::CaptureStderr();
  EXPECT_NE(0, sys::pushApp("Recorder")) << "no such application here";
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find(mTitle / "Book/Recorder")) << err;
  // A launch that fails must leave no entry on the application stack.
  EXPECT_EQ(0u, CAppManager::Instance()->Depth());
}

TEST_F(SysDeviceTest, RewardPointsNeverGoBelowZero) {
  const std::string profileFile = mDevice / "Players/1/Profile.json";
  EXPECT_TRUE(sys::addRewardPoints(0));
  EXPECT_FALSE(std::filesystem::exists(profileFile)) << "adding nothing saves nothing";

  EXPECT_TRUE(sys::addRewardPoints(30));
  EXPECT_EQ(30, sys::getRewardPoints());
  // 30 - 50 would be -20; the balance stops at 0, and the 7 added next counts from there, giving 7
  // and not -13.
  EXPECT_TRUE(sys::addRewardPoints(-50));
  EXPECT_EQ(0, sys::getRewardPoints());
  EXPECT_TRUE(sys::addRewardPoints(7));
  EXPECT_EQ(7, sys::getRewardPoints());
  // Setting a balance outright is refused with 0 and leaves the 7 in place; only adding changes
  // it.
  EXPECT_EQ(0, sys::setRewardPoints(100));
  EXPECT_EQ(7, sys::getRewardPoints());
}

TEST_F(SysDeviceTest, BadgesOfACallAreNotSaved) {
  EXPECT_EQ(0, sys::addBadge(0));
  EXPECT_EQ(1, sys::addBadge(5));
  // addBadge answers 1 for a non-zero badge, yet the stored count doesn't move.
  EXPECT_EQ(0u, sys::getBadgeNum());
  EXPECT_TRUE(sys::saveSysPlayerProfile());
  EXPECT_EQ(1, sys::getCurrentPlayerID());
  EXPECT_FALSE(sys::isCheatEnable());
}

TEST_F(SysDeviceTest, PathsAreCopiedOnlyWithRoomForTheZero) {
  CSystemData* data = CSystemData::Instance();
  const std::string profile = data->GetLocalDataPath(1, data->GetCurrentGamePackageID()).raw();
  ASSERT_NE(std::string::npos, profile.find("Players/1/LocalData/Book/"));

  // One character longer than the path, for the terminating zero. Passing profile.size() as the
  // room is thus exactly one short, the tightest case that must fail, and the '#' filling shows
  // whether anything was written.
  std::string buffer(profile.size() + 1, '#');
  EXPECT_FALSE(sys::getProfilePath(&buffer[0], static_cast<int>(profile.size())));
  EXPECT_EQ('#', buffer[0]) << "the buffer is left as it was";
  EXPECT_TRUE(sys::getProfilePath(&buffer[0], static_cast<int>(buffer.size())));
  EXPECT_STREQ(profile.c_str(), buffer.c_str());

  char mods[512];
  EXPECT_TRUE(sys::getMicroModsPath(mods, sizeof mods));
  EXPECT_TRUE(std::filesystem::is_directory(mods)) << mods;
  // Four characters can't hold the path, so the call fails instead of cutting it.
  EXPECT_FALSE(sys::getMicroModsPath(mods, 4));
}

}  // namespace
