/*
 * Plays a temporary copy of the demo title once with scripted touches, then judges the run by
 * single pixels of the captured frames. The copy's config is edited first, as its SceneDemo value
 * starts out empty. Touches and captures are both set by frame number, so moving one means moving
 * the other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

// The demo's pictures: the meadow scene with its yellow "Forward" control,
// the night scene with its orange "Back" control.
const Rgb kMeadow{60, 160, 80};
const Rgb kForward{240, 200, 40};
const Rgb kNight{40, 50, 120};
const Rgb kBack{200, 90, 40};
const Rgb kTitleBackground{245, 209, 115};

// Each channel may be off by 2: against kMeadow, a red of 62 passes and 63 fails.
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

TEST(SceneDemoRun, TouchesNavigateBetweenTheTwoScenesWithTheirTransitions) {
  TempFolder dir;
  std::system(("cp -r " + Quote(DEMO_TITLE) + " " + Quote(dir / "Title")).c_str());
  std::string config = ReadAll(dir / "Title/Data/config.xml");
  const std::string off = "name=\"SceneDemo\" type=\"string\" value=\"\"";
  // Without a match, find gives npos and the replace below would throw instead of failing the test
  // cleanly.
  ASSERT_NE(config.find(off), std::string::npos);
  config.replace(config.find(off), off.size(), "name=\"SceneDemo\" type=\"string\" value=\"Data/Xui/Demo/\"");
  WriteAll(dir / "Title/Data/config.xml", config);
  // Forward is pressed at frame 50, Back at 120; a touch beside the control
  // at 190 changes nothing.
  WriteAll(dir / "events.txt",
           "50 touch 420 220\n52 release\n"
           "120 touch 60 220\n122 release\n"
           "190 touch 240 100\n192 release\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames 240 --events " + Quote(dir / "events.txt") + " --capture " +
                                   Quote(dir / "cap") + " --capture-at 5,40,62,110,180,240 " + Quote(STORYLOOM_LIB) +
                                   " " + Quote(dir / "Title"));
  ASSERT_EQ(run.status, 0) << run.output;
  auto at = [&](int frame, int x, int y) { return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y); };

  EXPECT_FALSE(Near(at(5, 10, 10), kMeadow)) << "the first scene fades in: " << at(5, 10, 10);
  EXPECT_TRUE(Near(at(40, 10, 10), kMeadow)) << at(40, 10, 10);
  EXPECT_TRUE(Near(at(40, 420, 220), kForward)) << at(40, 420, 220);

  // Frame 62 is 12 frames after the press at 50; matching any one flat colour would mean the
  // scenes aren't being blended.
  const Rgb halfway = at(62, 10, 10);
  EXPECT_FALSE(Near(halfway, kMeadow) || Near(halfway, kNight) || Near(halfway, kTitleBackground))
      << "both scenes drawn mid-way: " << halfway;

  EXPECT_TRUE(Near(at(110, 10, 10), kNight)) << at(110, 10, 10);
  EXPECT_TRUE(Near(at(110, 60, 220), kBack)) << at(110, 60, 220);

  EXPECT_TRUE(Near(at(180, 10, 10), kMeadow)) << "back on the first scene: " << at(180, 10, 10);
  // Taken 50 frames after the stray touch at 190, so a transition it had started would show here.
  EXPECT_TRUE(Near(at(240, 420, 220), kForward)) << at(240, 420, 220);
}

}  // namespace
