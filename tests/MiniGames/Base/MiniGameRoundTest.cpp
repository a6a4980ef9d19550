// What counts as a round played, and what a round left alone earns: no best.
#include <gtest/gtest.h>

#include "BaseFramework/InputManager.h"
#include "ChildInput.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

namespace {

// What the three devices report for one frame. The defaults are an idle child: nothing pressed,
// held or tilted.
struct Frame {
  bool pressed = false;
  int x = 100, y = 100;
  std::uint32_t keys = 0;
  int tilt = 0;
};

// Sets all three devices first and then updates once, so each call is exactly one input frame and
// the frame reported before it becomes the one to compare with.
void Report(Frame const& f) {
  InputManager& input = InputManager::instance();
  input.getTouchScreen().setTpData(TPData{f.x, f.y, f.pressed});
  input.getGamePad().setKeyValue(f.keys);
  Morvanta::Zuli::tAccelerometerData tilt{};
  tilt.x = f.tilt;
  input.getAccelerometer().setAccelData(tilt);
  input.update();
}

class MiniGameRoundTest : public ::testing::Test {
 protected:
  // The input manager outlives the test. Two idle frames leave both the current and the previous
  // one empty for whatever runs next.
  void TearDown() override {
    Report(Frame{});
    Report(Frame{});
  }
};

TEST_F(MiniGameRoundTest, ATouchADragAHeldButtonOrATiltPlaysTheRoundAFingerRestingDoesNot) {
  struct Case {
    char const* what;
    Frame before;  // the frame before the round begins
    Frame in;      // the round's frame
    bool played;
  };
  Frame down, moved, key, tilted, slight;
  down.pressed = moved.pressed = true;
  // One pixel from the resting x of 100 is already a drag.
  moved.x = 101;
  key.keys = 1u << 4;
  // The limit itself counts as a tilt; one less does not.
  tilted.tilt = GameAccelerometer::kDefaultSensorRange;
  slight.tilt = GameAccelerometer::kDefaultSensorRange - 1;
  for (Case const& c :
       {Case{"nothing", Frame{}, Frame{}, false}, Case{"a finger put down", Frame{}, down, true},
        Case{"a finger put down before, resting", down, down, false},
        Case{"a finger put down before, dragged", down, moved, true}, Case{"a button held", Frame{}, key, true},
        Case{"a button held from before", key, key, true}, Case{"tilted", Frame{}, tilted, true},
        Case{"tilted within the sensor's range", Frame{}, slight, false}}) {
    SCOPED_TRACE(c.what);
    // Clears the last case's input, so that `before` is the only thing held when the round begins.
    Report(Frame{});
    Report(c.before);
    MiniGameRound::Begin();
    EXPECT_FALSE(MiniGameRound::Played()) << "a round begun is not played yet";
    Report(c.in);
    EXPECT_EQ(c.played, MiniGameRound::Played());
    Report(Frame{});
    EXPECT_EQ(c.played, MiniGameRound::Played()) << "a round played stays played";
  }
}

TEST_F(MiniGameRoundTest, ABestIsKeptOnlyForARoundPlayed) {
  ArchiveMess& mess = *GetTitleArchiver()->data_of<ArchiveMess>();
  // The archive is shared, so a record left by another test would spoil the 0 expected below.
  mess = ArchiveMess();
  MiniGameRound::Begin();
  MiniGameRound::KeepBest(ArchiveMess::eWord_MiniGameRecord0, 12);
  EXPECT_EQ(0, mess.mWord[ArchiveMess::eWord_MiniGameRecord0]) << "left alone";
  // No new Begin: the same round turns from left alone to played, and the same 12 is now kept.
  ChildPressesAButton();
  MiniGameRound::KeepBest(ArchiveMess::eWord_MiniGameRecord0, 12);
  EXPECT_EQ(12, mess.mWord[ArchiveMess::eWord_MiniGameRecord0]);
  // Begin forgets the press, so the 9 offered next must leave the 12 standing.
  MiniGameRound::Begin();
  MiniGameRound::KeepBest(ArchiveMess::eWord_MiniGameRecord0, 9);
  EXPECT_EQ(12, mess.mWord[ArchiveMess::eWord_MiniGameRecord0]) << "the next round, left alone";
}

}  // namespace
