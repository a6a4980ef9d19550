/*
 * Parses event scripts of one "frame kind arguments" line each and checks the order, the values
 * and the errors that come out. Take then hands out the events up to a given frame, each of them
 * once.
 */
#include <gtest/gtest.h>

#include "EventScript.h"

using ZuliHost::EventScript;
using ZuliHost::ScriptEvent;

TEST(EventScript, ParsesKindsInFrameOrder) {
  EventScript script;
  std::string error;
  // The lines are out of frame order on purpose: frame 2 follows frame 5 and must come first after
  // parsing.
  ASSERT_TRUE(
      script.Parse("# a comment\n"
                   "5 touch 10 20\n"
                   "2 buttons 0x210   # hex mask\n"
                   "5 release\n"
                   "7 tilt -3 4 5\n"
                   "8 suspend\n9 resume\n9 power 3\n10 appstate 4\n11 exit\n12 mic 0\n13 kill\n",
                   error))
      << error;
  const auto& e = script.Events();
  ASSERT_EQ(e.size(), 11u);
  EXPECT_EQ(e[0].frame, 2);
  EXPECT_EQ(e[0].kind, ScriptEvent::Buttons);
  EXPECT_EQ(e[0].args[0], 0x210);
  EXPECT_EQ(e[1].kind, ScriptEvent::Touch);  // same frame: file order kept
  EXPECT_EQ(e[2].kind, ScriptEvent::Release);
  EXPECT_EQ(e[3].args[0], -3);
  EXPECT_EQ(e[9].kind, ScriptEvent::Mic);
  EXPECT_EQ(e[9].args[0], 0);
  EXPECT_EQ(e[10].kind, ScriptEvent::Kill);

  EXPECT_TRUE(script.Take(1).empty());
  // Frames 2, 5 and 5 are due by 6; the next take gets 7, 8, 9 and 9 and none of these again.
  EXPECT_EQ(script.Take(6).size(), 3u) << "events of skipped frames come with the next take";
  EXPECT_EQ(script.Take(9).size(), 4u);
}

TEST(EventScript, RejectsBadLinesNamingTheLine) {
  const char* bad[] = {
      "x touch 1 2",
      "3 jump",
      "3 touch 1",
      "3 release 1",
      "-1 release",
      "3 touch 1 2 3",
      "3 buttons banana",
      "3 touch 40000 1",
      // Values outside their kind's range, frames that are not plain decimals.
      "3 buttons -1",
      "3 buttons 0x100000000",
      "3 power -1",
      "3 power 5",
      "3 orientation 99",
      "3 orientation -1",
      "3 appstate 999",
      "3 appstate -1",
      "3 usb 2",
      "0x10 release",
      "+3 release",
      "3.0 release",
      "1e2 release",
      "3 tilt 1 2 3000000000",
      "3 mic 2",
      "3 mic",
      "3 kill 9",
  };
  for (const char* text : bad) {
    EventScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(std::string("1 release\n") + text + "\n", error)) << text;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
  EventScript script;
  std::string error;
  // The largest values still accepted, next to refused ones above: 0xFFFFFFFF against 0x100000000,
  // power 4 against 5. Read as octal, 010 would be frame 8.
  EXPECT_TRUE(script.Parse("010 buttons 0xFFFFFFFF\n3 orientation 3\n3 appstate 255\n3 power 4\n", error)) << error;
  EXPECT_EQ(script.Events().back().frame, 10) << "a leading zero is still decimal";
}
