/*
 * Runs zuli-host as a separate process on a small fixture application and checks what it leaves
 * behind. Each test makes a temporary folder with a title whose fixture.json steers the
 * application, runs the host to its end, and then reads the exit status, the captured pictures and
 * the application's journal. The journal lies in the device storage under the title folder's name
 * and the "name" from fixture.json, so both must match what a test asks for. Tests that read a
 * journal assert the status first, since without a finished run there may be nothing to read.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

using namespace HostRun;

// "name" also names the journal file, here fixture-journal.txt. The background and quad colours
// are the ones the pixel checks expect.
const char* kPlainTitle = R"({"name": "fixture", "background": [32, 96, 160], "quad": [255, 200, 0],
                              "touchColour": [255, 255, 255]})";

TEST(HostRun, CapturesTheRequestedFramePixelExact) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", kPlainTitle);
  RunResult run = RunHost(dir, "--virtual-clock --frames 3 --capture " + Quote(dir / "cap") + " --capture-at 2 " +
                                   Quote(FIXTURE_APP) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string png = dir / "cap/2.png";
  // The quad covers x 10 to 49 and y 10 to 39: (49, 39) is its last pixel and (50, 40) is already
  // background. A missing picture, or one not 480 by 272, reads as -1, -1, -1 and fails here.
  EXPECT_EQ(PixelOf(png, 10, 10), (Rgb{255, 200, 0})) << "quad corner at (10, 10) from the top-left";
  EXPECT_EQ(PixelOf(png, 49, 39), (Rgb{255, 200, 0}));
  EXPECT_EQ(PixelOf(png, 50, 40), (Rgb{32, 96, 160}));
  EXPECT_EQ(PixelOf(png, 479, 271), (Rgb{32, 96, 160}));
  struct stat st;
  EXPECT_NE(stat((dir / "cap/1.png").c_str(), &st), 0) << "only the listed frames are written";

  // The virtual clock: exactly one step per frame.
  const auto updates = Matching(Journal(dir, "Title", "fixture"), "update");
  ASSERT_EQ(updates.size(), 3u);
  // A step is 1/60 s rounded to 16667 microseconds, and the time is the sum of the rounded steps:
  // 3 x 16667 = 50001 after the third, not 50000.
  EXPECT_EQ(updates[0], "update 1 dt=16667 t=16667");
  EXPECT_EQ(updates[2], "update 3 dt=16667 t=50001");
  // A file written atomically and a usage-log record.
  EXPECT_EQ(ReadAll(dir / "device/Players/1/LocalData/Title/state.txt"), "runs 1\n");
  EXPECT_NE(ReadAll(dir / "device/Logs/usage.log").find("\tGameStart\tfixture"), std::string::npos);
}

TEST(HostRun, ScriptedEventsReachListenersInOrderBetweenUpdates) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", kPlainTitle);
  // An event of frame N arrives before that frame's update, so "1 buttons 0x10" is journalled as
  // "event@0 buttons 16". The number counts updates, not frames: frame 607 comes after updates in
  // frames 1 to 4, 605 and 606, hence event@6.
  WriteAll(dir / "events.txt",
           "1 buttons 0x10\n"
           "2 touch 100 50\n2 touch 110 60\n"
           "3 release\n"
           "4 tilt 1 -2 3\n4 power 3\n"
           "5 suspend\n"
           "6 buttons 0x20   # listeners are unregistered while suspended\n"
           "6 power 3\n"
           "605 resume\n"
           "607 orientation 2\n"
           "608 appstate 4\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames 610 --events " + Quote(dir / "events.txt") + " " +
                                   Quote(FIXTURE_APP) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  const auto journal = Journal(dir, "Title", "fixture");
  std::vector<std::string> seen;
  // `rfind` with position 0 tests for a prefix. Update lines are left out here and counted
  // separately below.
  for (const std::string& line : journal)
    if (line.rfind("event", 0) == 0 || line.rfind("suspend", 0) == 0 || line.rfind("resume", 0) == 0 ||
        line.rfind("exit", 0) == 0)
      seen.push_back(line);
  const std::vector<std::string> expected = {
      "event@0 buttons 16",
      "event@1 touch 1 100 50",
      "event@1 touch 1 110 60",
      "event@2 touch 0 110 60",
      "event@3 tilt 1 -2 3",
      "event@3 power 3",
      "suspend",
      "resume paused=10000200",  // 600 frames of the virtual clock: 10 s measured
      "event@6 orientation 2",
      "exit state=4",
  };
  EXPECT_EQ(seen, expected) << "no OTHER-THREAD mark: listeners run on the application's thread";
  // No update runs from frame 5 to frame 604, the 600 suspended frames, which leaves 4 before and
  // 6 after.
  EXPECT_EQ(Matching(journal, "update").size(), 610u - 600u);
}

TEST(HostRun, RealClockIsMonotonic) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", kPlainTitle);
  RunResult run = RunHost(dir, "--frames 5 " + Quote(FIXTURE_APP) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  // Real times differ from run to run, so only their order is checked; starting at -1 lets the
  // first time be 0.
  long previous = -1;
  for (const std::string& line : Matching(Journal(dir, "Title", "fixture"), "update")) {
    long frame = 0, dt = 0, t = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "update %ld dt=%ld t=%ld", &frame, &dt, &t), 3) << line;
    EXPECT_GT(dt, 0);
    EXPECT_GT(t, previous);
    previous = t;
  }
}

TEST(HostRun, PushedApplicationRunsOnTopAndReturnsItsResult) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title",
                                      R"({"name": "fixture", "background": [0, 255, 0], "quad": [255, 0, 0],
                                          "pushAt": 2, "pushWidget": "FixtureWidget"})");
  // The pushed application is found by name in the device storage, as Widgets/NAME/libNAME.so, so
  // it must be in place before the host starts. It is the same library as the caller, steered by
  // its own fixture.json.
  const std::string widgets = dir / "device/Widgets";
  std::system(("mkdir -p " + Quote(widgets + "/FixtureWidget")).c_str());
  std::system(("cp " + Quote(FIXTURE_APP) + " " + Quote(widgets + "/FixtureWidget/libFixtureWidget.so")).c_str());
  WriteAll(widgets + "/FixtureWidget/fixture.json",
           R"({"name": "widget", "background": [0, 0, 255], "quad": [255, 255, 0], "popAt": 3})");

  // The three pictures fall before the push, while the widget is on top, and after it has popped.
  RunResult run = RunHost(dir, "--virtual-clock --frames 8 --capture " + Quote(dir / "cap") + " --capture-at 1,4,7 " +
                                   Quote(FIXTURE_APP) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PixelOf(dir / "cap/1.png", 200, 200), (Rgb{0, 255, 0}));
  EXPECT_EQ(PixelOf(dir / "cap/4.png", 200, 200), (Rgb{0, 0, 255})) << "the pushed application is shown";
  EXPECT_EQ(PixelOf(dir / "cap/4.png", 20, 20), (Rgb{255, 255, 0}));
  EXPECT_EQ(PixelOf(dir / "cap/7.png", 200, 200), (Rgb{0, 255, 0})) << "the caller is back";

  const auto caller = Journal(dir, "Title", "fixture");
  // Leaves out the updates and cuts the measured pause from the resume line, so "resume
  // paused=..." compares as plain "resume".
  const auto flow = [&] {
    std::vector<std::string> out;
    for (const std::string& l : caller)
      if (l.rfind("update", 0) != 0) out.push_back(l.substr(0, l.find(" paused")));
    return out;
  }();
  // Guards the indexes up to 4 below; a shorter journal ends the test here instead of reading past
  // its end.
  ASSERT_GE(flow.size(), 5u);
  EXPECT_EQ(flow[1], "push FixtureWidget");
  EXPECT_EQ(flow[2], "suspend");
  EXPECT_EQ(flow[3], "resume");
  EXPECT_EQ(flow[4], "returned filename=widget-result.wav");

  const auto widget = Journal(dir, "FixtureWidget", "widget");
  ASSERT_GE(widget.size(), 2u);
  EXPECT_EQ(widget[0].rfind("enter title=", 0), 0u);
  EXPECT_NE(widget[0].find("/Widgets/FixtureWidget/"), std::string::npos) << "its own folder is its title";
  EXPECT_EQ(widget[1], "params colour=blue");
  EXPECT_EQ(Matching(widget, "update").size(), 3u);
}

TEST(HostRun, FailuresToStartAreReportedWithNonZeroStatus) {
  TempFolder dir;
  const std::string failing = MakeTitle(dir, "Failing", R"({"failEnter": true})");
  const std::string plain = MakeTitle(dir, "Title", kPlainTitle);
  // A touch needs two coordinates, so this script is refused at its first line.
  WriteAll(dir / "bad-events.txt", "1 touch 5\n");
  // Status 1 is for an application that cannot be loaded or entered, status 2 for a mistake in the
  // arguments, the title path or the event script.
  struct Case {
    std::string args;
    int status;
    const char* message;
  } cases[] = {
      {Quote(dir / "missing.so") + " " + Quote(plain), 1, "cannot load"},
      {Quote(NO_ENTRY_LIB) + " " + Quote(plain), 1, "does not export CreateApp"},
      {Quote(FIXTURE_APP) + " " + Quote(failing), 1, "Enter failed"},
      {Quote(FIXTURE_APP) + " " + Quote(dir / "no-title"), 2, "does not exist"},
      {"--events " + Quote(dir / "bad-events.txt") + " " + Quote(FIXTURE_APP) + " " + Quote(plain), 2, "line 1"},
      {"--events", 2, "needs a value"},
  };
  for (const Case& c : cases) {
    // The frame limit ends the run even if a case starts when it should not.
    RunResult run = RunHost(dir, "--frames 2 " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // A sanitizer's report would contain this word, so a memory error on a failure path is caught
    // even when status and message are right.
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  }
}

}  // namespace
