// What a reader earns in the sample title is on the device the moment it is
// earned: the battery pulled (the event script's "kill") within a second of
// a page turn, a branch chosen, the page badge's card or a level reached,
// the save file, the profile and the badge board hold it and agree, and the
// next start goes on where the reader stopped.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "KeptRun.h"
#include "LanternFoxRun.h"

namespace {

using namespace LanternFoxRun;
using KeptRun::Earned;

const char kModeTab[] = "44 19";
const char kOnMyOwn[] = "78 142";
const Rgb kCrossing{230, 210, 240};
const Rgb kLevelUpCard{120, 220, 120};
const Rgb kWoods{120, 200, 120};
const Rgb kRewardCard{250, 200, 0};

// "Read on my own" on the story's first page; forward, back, forward to the
// branch, where the woods are chosen at frame 830.
std::string ToTheWoods() {
  return Key(100, "0x8") + Tap(160, kModeTab) + Tap(220, kOnMyOwn) + Key(400, "0x1") + Key(480, "0x2") +
         Key(560, "0x1") + Key(640, "0x1") + Key(800, "0x1") + Tap(830, "170 110");
}

// At level 1, two activity runs: four right answers of five raise the level
// to 2. Sets `last` to the frame of the last answer.
std::string ToLevelTwo(int& last) {
  Answers a;
  last = a.Run(a.Run(150, 300, {true, true, false}) + 270, 260, {true, true, true});
  return a.events;
}

TEST(LanternFoxKeptRun, WhatIsEarnedIsOnTheDeviceWhenTheBatteryIsPulledAndTheNextStartGoesOnThere) {
  int lastAnswer = 0;
  const std::string toLevelTwo = ToLevelTwo(lastAnswer);
  const struct Case {
    const char* what;
    int spread;
    std::string events;
    int kill;
    // A frame before the kill that shows the moment: its pixel and colour.
    int shown, x, y;
    Rgb colour;
    Earned earned;
    // The page the next start goes on at, after "Yes": its pixel and colour.
    int resumedX, resumedY;
    Rgb resumed;
  } cases[] = {
      {"a page turn",
       1,
       Key(100, "0x1"),
       160,
       150,
       100,
       60,
       kPaper2,
       {{}, {{"latest spread", 1}, {"latest page", 2}}, {}, {}},
       100,
       60,
       kPaper2},
      {"the branch chosen",
       1,
       ToTheWoods(),
       880,
       0,
       0,
       0,
       {},
       {{"branch 0 selected 3"}, {{"branch count", 1}}, {}, {}},
       300,
       104,
       kCrossing},
      {"the page badge on its card",
       1,
       ToTheWoods(),
       1040,
       1030,
       424,
       19,
       kRewardCard,
       {{"collection 1 complete 1 goal 4 items 4", "branch 0 selected 3"}, {{"latest spread", 3}}, {1}, {}},
       300,
       104,
       kWoods},
      {"level 2 reached",
       5,
       toLevelTwo,
       lastAnswer + 130,
       lastAnswer + 120,
       240,
       136,
       kLevelUpCard,
       {{"counter 17 complete 1 count 1"}, {{"player level", 2}}, {}, {}},
       0,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    NewReader(dir);
    const std::string book = CopyBook(dir, c.spread);
    WriteAll(dir / "events.txt", c.events + std::to_string(c.kill) + " kill\n");
    const std::string shown = std::to_string(c.shown > 0 ? c.shown : c.kill - 1);
    const RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(c.kill + 10) + " --events " +
                                           Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") +
                                           " --capture-at " + shown + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
    ASSERT_EQ(run.status, KeptRun::kKilled) << run.output;
    if (c.shown > 0) EXPECT_TRUE(Near(At(dir, c.shown, c.x, c.y), c.colour)) << At(dir, c.shown, c.x, c.y);
    KeptRun::ExpectKept(dir, "LanternFox", c.earned, kBadgeNumbers);

    // A start stopped during the logo, before the book has read the save,
    // changes nothing of it.
    const std::string config = book + "/Data/config.xml";
    const std::string plain = ReadAll(config);
    std::string logo = plain;
    SetRootKey(logo, "Logo1", "string", "Data/Logo/logo.png");
    WriteAll(config, logo);
    WriteAll(dir / "logo.txt", "20 kill\n");
    ASSERT_EQ(KeptRun::kKilled, RunHost(dir, "--virtual-clock --frames 30 --events " + Quote(dir / "logo.txt") + " " +
                                                 Quote(STORYLOOM_LIB) + " " + Quote(book))
                                    .status);
    KeptRun::ExpectKept(dir, "LanternFox", c.earned, kBadgeNumbers);
    WriteAll(config, plain);

    // The next start opens the title page, which asks; "Yes" goes on at the
    // place; the board, from the menu's contents, shows the badges.
    const RunResult again = NextStart(dir, book, kResumeYes);
    ASSERT_EQ(again.status, 0) << again.output;
    if (c.resumedX > 0)
      EXPECT_TRUE(Near(PixelOf(dir / "again/399.png", c.resumedX, c.resumedY), c.resumed))
          << PixelOf(dir / "again/399.png", c.resumedX, c.resumedY);
    ExpectTheBoard(dir, c.earned.badges);
    // The place is the board's now, and a start reads at the level the
    // reader takes in the menu (the level reached stays in its record); all
    // else stays.
    Earned kept = c.earned;
    for (const char* word : {"latest spread", "latest page", "player level"}) kept.words.erase(word);
    KeptRun::ExpectKept(dir, "LanternFox", kept, kBadgeNumbers);
  }
}

}  // namespace
