/*
 * Feeds sequences of shown frames to StillFrame and checks when it allows a probe: only while the
 * two latest frames both changed little.
 */
#include "RenderSystem/StillFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  const char* what;
  std::vector<bool> small;  // whether each frame shown changed a small part at most
  bool probes;              // whether the next frame is probed
};

TEST(StillFrame, ProbesOnlyAfterTwoFramesInARowChangedLittle) {
  const Case cases[] = {
      {"a first frame", {false}, false},
      {"one small change", {false, true}, false},
      {"two small changes", {false, true, true}, true},
      {"a large change after a still stretch", {true, true, true, false}, false},
      {"a picture that changes mostly every other frame", {true, false, true, false, true, false}, false},
  };
  for (const Case& c : cases) {
    // A new object per case keeps one sequence from counting towards the next.
    StillFrame still;
    for (bool s : c.small) still.Shown(s);
    EXPECT_EQ(still.ProbeNext(), c.probes) << c.what;
  }
  // Three small changes are enough for a probe, so the refusal below must come from Forget.
  StillFrame still;
  for (int i = 0; i < 3; ++i) still.Shown(true);
  still.Forget();
  EXPECT_FALSE(still.ProbeNext()) << "forgetting starts again";
}

}  // namespace
