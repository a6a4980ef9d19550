/*
 * Checks that a press and its release arriving in the same frame are handed out over two frames,
 * so that code looking once a frame still sees the press. Event scripts are parsed into events,
 * split by frame and passed to InputLatch::Take, one call per frame. What each call delivers is
 * turned into text and compared with the expected frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventScript.h"
#include "InputLatch.h"

using ZuliHost::EventScript;
using ZuliHost::InputLatch;
using ZuliHost::ScriptEvent;

namespace {

// A script that does not parse is reported as a test failure here, yet the test goes on with
// whatever events the parser holds.
std::vector<ScriptEvent> Script(const std::string& text) {
  EventScript script;
  std::string error;
  EXPECT_TRUE(script.Parse(text, error)) << error;
  return script.Events();
}

// The kinds and first values delivered, as "buttons 512" / "touch" / "release".
std::string Names(const std::vector<ScriptEvent>& events) {
  std::string out;
  for (const ScriptEvent& e : events) {
    if (!out.empty()) out += ", ";
    switch (e.kind) {
      case ScriptEvent::Buttons:
        // The mask is printed in decimal, so 0x200 in a script shows up as 512 in the expected
        // text.
        out += "buttons " + std::to_string(e.args[0]);
        break;
      case ScriptEvent::Touch:
        out += "touch";
        break;
      case ScriptEvent::Release:
        out += "release";
        break;
      case ScriptEvent::Exit:
        out += "exit";
        break;
      default:
        out += "other";
        break;
    }
  }
  return out;
}

TEST(InputLatch, PressAndReleaseInOneFrameSpanTwoFrames) {
  struct Case {
    const char* script;
    std::vector<std::string> frames;
  } cases[] = {
      {"1 buttons 0x200\n1 buttons 0\n", {"buttons 512", "buttons 0"}},
      {"1 touch 5 5\n1 touch 6 6\n1 release\n", {"touch, touch", "release"}},
      // What follows the held release keeps its order behind it.
      {"1 buttons 1\n1 buttons 0\n1 exit\n", {"buttons 1", "buttons 0, exit"}},
      // A tap of a second key while the first stays down.
      {"1 buttons 1\n1 buttons 3\n1 buttons 1\n1 buttons 0\n", {"buttons 1, buttons 3", "buttons 1, buttons 0"}},
      // A key held from an earlier frame is released at once.
      {"0 buttons 1\n1 buttons 0\n1 buttons 2\n", {"buttons 1", "buttons 0, buttons 2"}},
      {"0 touch 1 1\n1 release\n", {"touch", "release"}},
  };
  for (const Case& c : cases) {
    InputLatch latch;
    std::vector<ScriptEvent> events = Script(c.script);
    std::vector<ScriptEvent> frame0, frame1;
    // Scripts here use only frames 0 and 1, so anything not in frame 0 belongs to frame 1.
    for (const ScriptEvent& e : events) (e.frame == 0 ? frame0 : frame1).push_back(e);
    std::vector<std::string> seen;
    if (!frame0.empty()) {
      seen.push_back(Names(latch.Take(frame0)));
      // The same latch takes both frames, because it has to remember that the key or touch was
      // already down before frame 1 began.
      seen.push_back(Names(latch.Take(frame1)));
    } else {
      seen.push_back(Names(latch.Take(frame1)));
      // An empty frame still has to be taken: that call is what delivers the release held back
      // from the frame before.
      seen.push_back(Names(latch.Take({})));
    }
    EXPECT_EQ(seen, c.frames) << c.script;
    // Two calls must be enough to deliver everything; an event still held here would reach the
    // program a frame later than expected.
    EXPECT_FALSE(latch.Holding()) << c.script;
  }
}

}  // namespace
