/*
 * Sets timers on test controls, advances the clock by hand through XuiTimersRun and compares the
 * XM_TIMER messages that arrive with an expected list. SetUp installs RecordTimer as the handler
 * of XuiControl, and that handler appends to the shared gFired list. A test that runs the clock
 * more than once therefore clears the list between runs or counts through FramesFired. The cases
 * cover periods, delivery order, setting twice, changes made from inside a handler and the
 * destruction of an owner.
 */
#include "Xui/Core/XuiTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "XuiTestClasses.h"

using xuitest::Handlers;
using xuitest::XuiFixture;

namespace {

// (owner, timer id) of every XM_TIMER, in delivery order.
std::vector<std::pair<_XUIOBJ*, std::uint32_t> > gFired;

// Stores the outer object, not the level the handler was called with, so that entries compare
// equal to the handles the tests hold.
std::int32_t RecordTimer(_XUIOBJ* level, XUIMessage* message) {
  if (message->dwMessage != XM_TIMER) return 0;
  EXPECT_EQ(message->cbData, 4u);
  gFired.emplace_back(XuiGetOuter(level), static_cast<XUIMessageTimer*>(message->pvData)->nId);
  message->bHandled = 1;
  return 0;
}

class XuiTimers : public XuiFixture {
 protected:
  void SetUp() override {
    XuiFixture::SetUp();
    gFired.clear();
    Handlers()["XuiControl"] = RecordTimer;
    mOwner = Make("XuiControl");
  }
  void TearDown() override {
    // Runs while mOwner still exists, before the base fixture is torn down. Only ids 0 to 7 are
    // covered, so a test using a higher id on mOwner must kill it itself. Kills of ids that were
    // not set fail harmlessly.
    for (std::uint32_t id = 0; id < 8; ++id) XuiKillTimer(mOwner, id);
    XuiFixture::TearDown();
  }
  // The frames (1-based) of n runs of ms milliseconds in which id fired.
  std::vector<int> FramesFired(int runs, int ms, std::uint32_t id) {
    std::vector<int> frames;
    for (int frame = 1; frame <= runs; ++frame) {
      // Cleared before the run, so a frame is credited only with its own messages. A timer firing
      // twice in one run would list its frame twice.
      gFired.clear();
      XuiTimersRun(ms);
      for (auto const& fired : gFired) {
        if (fired.second == id) frames.push_back(frame);
      }
    }
    return frames;
  }
  _XUIOBJ* mOwner = nullptr;
};

}  // namespace

TEST_F(XuiTimers, PeriodsRestartFromZeroAndFireAtMostOncePerRun) {
  ASSERT_EQ(XuiSetTimer(mOwner, 1, 100), 0);
  // The sums are 30, 60, 90, 120, so the first message comes in run 4. The extra 20 ms are
  // dropped; if they were carried over, the second would come in run 7, at 210 ms.
  EXPECT_EQ(FramesFired(8, 30, 1), (std::vector<int>{4, 8})) << "120 ms, then 120 ms again: not 200";
  XuiKillTimer(mOwner, 1);

  XuiSetTimer(mOwner, 2, 50);
  EXPECT_EQ(FramesFired(1, 500, 2), (std::vector<int>{1})) << "one message, not ten";
  XuiKillTimer(mOwner, 2);

  XuiSetTimer(mOwner, 3, 0);
  EXPECT_EQ(FramesFired(3, 0, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(XuiTimers, DueTimersOfOneRunGoOutInKeyOrder) {
  XuiSetTimer(mOwner, 2, 10);
  XuiSetTimer(mOwner, 1, 10);
  XuiTimersRun(16);
  EXPECT_EQ(gFired, (std::vector<std::pair<_XUIOBJ*, std::uint32_t> >{{mOwner, 1}, {mOwner, 2}}));
}

TEST_F(XuiTimers, OwnersGoOutInTheOrderTheySetTheirFirstTimerWhateverTheirAddresses) {
  _XUIOBJ* other = Make("XuiControl");
  // The owner at the higher address first: address order would send it last.
  _XUIOBJ* const high = std::max(XuiGetOuter(mOwner), XuiGetOuter(other));
  _XUIOBJ* const low = std::min(XuiGetOuter(mOwner), XuiGetOuter(other));
  XuiSetTimer(high, 2, 0);
  XuiSetTimer(low, 1, 0);
  XuiSetTimer(high, 1, 0);
  XuiTimersRun(16);
  typedef std::vector<std::pair<_XUIOBJ*, std::uint32_t> > Fired;
  EXPECT_EQ(gFired, (Fired{{high, 1}, {high, 2}, {low, 1}})) << "an owner's own timers by id";
  // An owner whose timers were all killed comes last with its next one.
  XuiKillTimer(high, 1);
  XuiKillTimer(high, 2);
  XuiSetTimer(high, 3, 0);
  gFired.clear();
  XuiTimersRun(16);
  EXPECT_EQ(gFired, (Fired{{low, 1}, {high, 3}}));
  XuiKillTimer(high, 3);
  XuiKillTimer(low, 1);
}

TEST_F(XuiTimers, SetTwiceKeepsTheFirstAndKillNeedsATimer) {
  ASSERT_EQ(XuiSetTimer(mOwner, 1, 100), 0);
  EXPECT_EQ(XuiSetTimer(mOwner, 1, 10), XUI_E_FAIL);
  // Three runs make 90 ms, enough for a 10 ms period but short of 100.
  EXPECT_TRUE(FramesFired(3, 30, 1).empty()) << "still 100 ms";
  EXPECT_EQ(XuiKillTimer(mOwner, 1), 0);
  EXPECT_EQ(XuiKillTimer(mOwner, 1), XUI_E_FAIL);
}

TEST_F(XuiTimers, AHandlerMayKillAnotherDueTimerOrSetANewOne) {
  XuiSetTimer(mOwner, 1, 10);
  XuiSetTimer(mOwner, 2, 10);
  // In the second run both calls fail, since timer 2 is gone and timer 3 is already set; their
  // results are ignored.
  Handlers()["XuiControl"] = [this](_XUIOBJ* level, XUIMessage* message) -> std::int32_t {
    RecordTimer(level, message);
    XuiKillTimer(mOwner, 2);
    XuiSetTimer(mOwner, 3, 0);
    return 0;
  };
  XuiTimersRun(16);
  EXPECT_EQ(gFired, (std::vector<std::pair<_XUIOBJ*, std::uint32_t> >{{mOwner, 1}}));
  gFired.clear();
  XuiTimersRun(16);
  EXPECT_EQ(gFired, (std::vector<std::pair<_XUIOBJ*, std::uint32_t> >{{mOwner, 1}, {mOwner, 3}}))
      << "a timer set during a run counts from the next";
}

TEST_F(XuiTimers, TimersOfADestroyedOwnerAreDropped) {
  _XUIOBJ* button = Make("XuiButton");
  _XUIOBJ* element = XuiDynamicCast(button, mElement);
  XuiSetTimer(element, 1, 0);
  XuiSetTimer(button, 2, 0);
  // Compared as a difference, so timers of other owners do not matter. One timer is set through
  // the element level and one through the button, and both must go.
  std::size_t const before = Xui::XuiTimerCount();
  XuiDestroyObject(button);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(Xui::XuiTimerCount(), before - 2);
  XuiTimersRun(16);
  for (auto const& fired : gFired) EXPECT_NE(fired.first, button);
}
