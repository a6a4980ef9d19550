// When a game left alone says its rule again: the frames, at 60 a second,
// on which the prompt falls due for a run's input.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "MiniGames/Base/MiniGameRulePrompt.h"

namespace {

// The frames of `frames` on which the rule is due, `held` telling whether
// input is held on a frame.
std::vector<int> DueFrames(int frames, std::function<bool(int)> const& held) {
  MiniGameRulePrompt prompt;
  std::vector<int> due;
  for (int f = 1; f <= frames; ++f)
    if (prompt.Due(1.0f / 60, held(f))) due.push_back(f);
  return due;
}

// Within a frame of `expected` each, the float sum of sixtieths landing
// either side of a whole second.
void ExpectFramesNear(std::vector<int> const& expected, std::vector<int> const& due) {
  ASSERT_EQ(expected.size(), due.size());
  for (std::size_t i = 0; i < due.size(); ++i) EXPECT_NEAR(expected[i], due[i], 1) << "prompt " << i;
}

TEST(MiniGameRulePrompt, FallsDueNineSecondsAfterTheLastInputAndEveryNineSecondsAfterThat) {
  struct Case {
    char const* what;
    std::function<bool(int)> held;
    std::vector<int> due;
  } const cases[] = {
      {"left alone", [](int) { return false; }, {540, 1080, 1620}},
      {"a touch held to frame 500", [](int f) { return f <= 500; }, {1040, 1580}},
      {"a touch between prompts", [](int f) { return f == 700; }, {540, 1240}},
      {"held all along", [](int) { return true; }, {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectFramesNear(c.due, DueFrames(1700, c.held));
  }
}

TEST(MiniGameRulePrompt, ALongFrameSaysItOnceAndARestartCountsFromThen) {
  MiniGameRulePrompt prompt;
  EXPECT_TRUE(prompt.Due(30.0f, false)) << "a frame of 30 s";
  EXPECT_FALSE(prompt.Due(1.0f, false)) << "counted from the prompt, not owed for the rest";
  EXPECT_FALSE(prompt.Due(7.5f, false));
  prompt.Restart();
  EXPECT_FALSE(prompt.Due(8.5f, false));
  EXPECT_TRUE(prompt.Due(0.5f, false));
}

}  // namespace
