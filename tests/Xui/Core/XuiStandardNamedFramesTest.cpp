/*
 * Checks how a timeline lookup for a visual state falls back when the exact frame is absent, how
 * state names map to their end names, and what the published name tables hold. Fixture tests build
 * a small timeline through Frames and print missing results through NameOf. The fallback tree and
 * end-name map are globals, so EndNames, which tears them down, has to build them again before it
 * finishes.
 */
#include "Xui/Core/XuiStandardNamedFrames.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/tStringID.h"
#include "XuiAnimTestKit.h"

using animtest::AnimFixture;

namespace {

class NamedFrameFallback : public AnimFixture {
 protected:
  XUITimeline* Frames(std::vector<char const*> const& names) {
    std::vector<animtest::FrameSpec> frames;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Frames sit ten apart in list order, so three names land at 0, 10 and 20.
      frames.push_back({names[i], static_cast<std::uint32_t>(10 * i), kXUINamedFrameStop, -1});
    }
    return MakeLengthOnly(MakeElement(), 100, frames);
  }
  static char const* NameOf(XUINamedFrame const* frame) { return frame ? frame->mName : "<none>"; }
};

}  // namespace

TEST_F(NamedFrameFallback, EveryStateFallsBackToNormal) {
  XUITimeline* timeline = Frames({"Normal", "EndNormal"});
  for (char const* state : {"Normal", "Focus", "KillFocus", "InitFocusDisable", "PressDisable", "DragDisable",
                            "InitFocusCheckDisable", "NormalSelCheckDisable", "ScrollMoreDisable"}) {
    EXPECT_STREQ(NameOf(Xui::XuiFindVisualNamedframe(timeline, state)), "Normal") << state;
  }
  EXPECT_EQ(Xui::XuiFindVisualNamedframe(timeline, "NormalHover"), nullptr) << "not in the tree";
  EXPECT_EQ(Xui::XuiFindVisualNamedframe(timeline, "TransTo"), nullptr);
}

TEST_F(NamedFrameFallback, TheNearestAncestorPresentWins) {
  XUITimeline* timeline = Frames({"Normal", "Focus", "NormalPress"});
  // Normal is present too, but Focus is met first on the way up.
  EXPECT_STREQ(NameOf(Xui::XuiFindVisualNamedframe(timeline, "InitFocusDisable")), "Focus");
  EXPECT_STREQ(NameOf(Xui::XuiFindVisualNamedframe(timeline, "FocusCheck")), "Normal");
  // PressDisable ends at NormalPress while Press ends at Focus, so the path of PressDisable does
  // not run through Press.
  EXPECT_STREQ(NameOf(Xui::XuiFindVisualNamedframe(timeline, "PressDisable")), "NormalPress");
  EXPECT_STREQ(NameOf(Xui::XuiFindVisualNamedframe(timeline, "Press")), "Focus");
}

TEST_F(NamedFrameFallback, EndNames) {
  EXPECT_STREQ(Xui::XuiFindEndNameFrame("Press"), "EndPress");
  EXPECT_STREQ(Xui::XuiFindEndNameFrame("ScrollMoreKillHover"), "EndScrollMoreKillHover");
  EXPECT_EQ(Xui::XuiFindEndNameFrame("TransTo"), nullptr);
  EXPECT_EQ(Xui::g_EndNameMap.size(), 32u);
  EXPECT_EQ(Xui::g_FastNodeMap.size(), 26u);

  XUITimeline* timeline = Frames({"Normal", "Focus"});
  Xui::XuiUninitStandardNamedframePrecedenceMap();
  EXPECT_EQ(Xui::XuiFindEndNameFrame("Press"), nullptr);
  EXPECT_EQ(Xui::XuiFindVisualNamedframe(timeline, "Press"), nullptr) << "only exact names after the stop";
  EXPECT_STREQ(NameOf(Xui::XuiFindVisualNamedframe(timeline, "Focus")), "Focus");
  // EXPECT checks do not abort, so this rebuild runs even when one above fails.
  Xui::XuiInitStandardNamedframePrecedenceMap();
  Xui::XuiInitStandardNamedframePrecedenceMap();
  EXPECT_EQ(Xui::g_FastNodeMap.size(), 26u) << "built twice, the same tree";
  EXPECT_STREQ(NameOf(Xui::XuiFindVisualNamedframe(timeline, "Press")), "Focus");
}

TEST(XuiStandardNamedFrameTables, PublishedVocabulary) {
  EXPECT_STREQ(XUI_STANDARD_NAMED_FRAMES_NAME_TABLE[1], "[NormalState]");
  EXPECT_STREQ(XUI_STANDARD_NAMED_FRAMES_NAME_TABLE[24], "PressDisable");
  EXPECT_STREQ(XUI_STANDARD_NAMED_FRAMES_NAME_TABLE[58], "");
  // EXPECT_EQ compares no characters: the entry must be the same interned string that AddString
  // returns.
  EXPECT_EQ(XUI_STANDARD_NAMED_FRAMES_NAME_TABLE[2], (tStringID<char, 0, 61>::AddString("Normal")));
  EXPECT_STREQ(XUI_SCENE_TRANSITION_NAMED_FRAMES_NAME_TABLE[8], "EndTransBackFrom");
}
