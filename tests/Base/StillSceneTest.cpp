#include "Base/StillScene.h"

#include <gtest/gtest.h>

namespace {

// One walk of the scene: a clear in the root, then a draw in a callback
// tracked or not, a draw outside the root, and marks during or after it.
struct Walk {
  const char* what;
  bool drawInRoot = true;
  bool trackedCallback = true;
  bool markDuring = false;
  bool markAfter = false;
  bool clean;  // the next frame
};

void WalkOnce(const Walk& w) {
  StillScene::WalkBegin();
  {
    StillScene::Root root;
    StillScene::Drew();
    StillScene::Callback callback(w.trackedCallback);
    StillScene::Drew();
    if (w.markDuring) StillScene::Mark();
  }
  if (!w.drawInRoot) StillScene::Drew();
  if (w.markAfter) StillScene::Mark();
}

TEST(StillScene, CleanOnlyAfterAWalkOfTrackedStateThatNothingChangedSince) {
  Walk walks[] = {
      {"a walk of tracked state", true, true, false, false, true},
      {"something changed after it", true, true, false, true, false},
      {"something changed while it drew", true, true, true, false, false},
      {"an untracked callback", true, false, false, false, false},
      {"a draw outside the tracked root", false, true, false, false, false},
  };
  for (const Walk& w : walks) {
    WalkOnce(Walk{"a clean walk first", true, true, false, false, true});
    WalkOnce(w);
    EXPECT_EQ(StillScene::Clean(), w.clean) << w.what;
    WalkOnce(Walk{"then a clean walk", true, true, false, false, true});
    EXPECT_TRUE(StillScene::Clean()) << w.what << ": the next clean walk";
  }
  // An untracked callback taints the walk even when a tracked one inside it draws.
  StillScene::WalkBegin();
  {
    StillScene::Root root;
    StillScene::Callback outer(false);
    StillScene::Callback inner(true);
    StillScene::Drew();
  }
  EXPECT_FALSE(StillScene::Clean());
  WalkOnce(Walk{"a clean walk", true, true, false, false, true});
  StillScene::Forget();
  EXPECT_FALSE(StillScene::Clean()) << "a forgotten picture is walked again";
}

}  // namespace
