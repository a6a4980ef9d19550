#include "RenderSystem/StillFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  const char* what;
  std::vector<uint64_t> shown;  // the signatures of the frames drawn, in order
  bool probes;                  // whether the next frame is probed
};

TEST(StillFrame, ProbesOnlyAfterTwoFramesInARowDrewTheSamePicture) {
  const Case cases[] = {
      {"a first frame", {7}, false},
      {"one repeat", {7, 7}, false},
      {"two repeats", {7, 7, 7}, true},
      {"a change after a still stretch", {7, 7, 7, 8}, false},
      {"a picture that changes every other frame", {7, 8, 7, 8, 7, 8}, false},
      {"frames without a signature", {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    StillFrame still;
    for (uint64_t s : c.shown) still.Shown(s);
    EXPECT_EQ(still.ProbeNext(), c.probes) << c.what;
  }
}

TEST(StillFrame, AProbeMatchesOnlyThePictureOnScreenAndForgettingItStartsAgain) {
  StillFrame still;
  for (int i = 0; i < 3; ++i) still.Shown(7);
  EXPECT_TRUE(still.Matches(7));
  EXPECT_FALSE(still.Matches(8));
  EXPECT_FALSE(still.Matches(0));
  still.Forget();
  EXPECT_FALSE(still.ProbeNext());
  EXPECT_FALSE(still.Matches(7));
}

}  // namespace
