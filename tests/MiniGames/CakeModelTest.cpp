// The cake game's model rules (tiers, creams, decorations, undo, clear) and
// its command queue, on a model without an owner game and on a game that has
// not entered (no scene, so its presentation does nothing).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "MiniGames/StepByStep/MGStepByStep2.h"

namespace {

using OpInfo = MGStepByStep2::OpInfo;

// Steps written as words: "T" a tier, "c3" the cream of cup 3, "d2"
// decoration 2, "u" Undo, "x" Clear.
void Steps(OpInfo& info, std::string const& steps) {
  std::istringstream in(steps);
  std::string step;
  while (in >> step) {
    int const value = step.size() > 1 ? std::stoi(step.substr(1)) : 0;
    switch (step[0]) {
      case 'T':
        MC_AddCake(info);
        break;
      case 'c':
        MC_AddCream(info, value);
        break;
      case 'd':
        MC_AddDecorate(info, value);
        break;
      case 'u':
        MC_Undo(info);
        break;
      case 'x':
        MC_Clear(info);
        break;
      default:
        FAIL() << "unknown step " << step;
    }
  }
}

// The history in the same words.
std::string History(OpInfo const& info) {
  std::string text;
  for (OpInfo::OpType const& op : info.mHistory) {
    if (!text.empty()) text += ' ';
    if (op.kind == OpInfo::eCake) text += "T";
    if (op.kind == OpInfo::eCream) text += "c" + std::to_string(op.value);
    if (op.kind == OpInfo::eDecorate) text += "d" + std::to_string(op.value);
  }
  return text;
}

std::vector<int> Decorates(OpInfo const& info) { return {info.mDecorates.begin(), info.mDecorates.end()}; }

// What the history says the top tier carries must be what the model holds.
void ExpectConsistent(OpInfo const& info, std::string const& context) {
  int tiers = 0, cream = -1;
  std::vector<int> decorates;
  for (OpInfo::OpType const& op : info.mHistory) {
    if (op.kind == OpInfo::eCake) {
      ++tiers;
      cream = -1;
      decorates.clear();
    }
    if (op.kind == OpInfo::eCream) cream = op.value;
    if (op.kind == OpInfo::eDecorate) decorates.push_back(op.value);
  }
  EXPECT_EQ(tiers, info.mCakeCount) << context;
  EXPECT_EQ(cream, info.mCurrentCream) << context;
  EXPECT_EQ(decorates, Decorates(info)) << context;
  EXPECT_LE(info.mDecorates.size(), 3u) << context;
}

struct Case {
  char const* steps;
  char const* history;
  std::vector<int> decorates;
  int cream;
};

TEST(CakeModelTest, EachSequenceLeavesTheHistoryAndTheTopTierInStep) {
  Case const cases[] = {
      // A fourth decoration pushes out the oldest, in the list and the history.
      {"T d0 d1 d2 d3", "T d1 d2 d3", {1, 2, 3}, -1},
      {"T d0 d1 d2 d3 u", "T d1 d2", {1, 2}, -1},
      // Of three equal decorations the oldest entry goes, counted over
      // decorations only: the cream between them is not counted.
      {"T d0 c1 d0 d0 d1", "T c1 d0 d0 d1", {0, 0, 1}, 1},
      // The same cream again changes nothing.
      {"T c2 c2", "T c2", {}, 2},
      // A new cream replaces the entry of the old; Undo leaves no cream.
      {"T c1 c2", "T c2", {}, 2},
      {"T c1 c2 u", "T", {}, -1},
      {"T c1 d0 c2 u", "T d0", {0}, -1},
      // Undo takes the newest first; the tier goes only when bare.
      {"T c1 d0 u", "T c1", {}, 1},
      {"T c1 d0 u u", "T", {}, -1},
      {"T c1 d0 u u u", "", {}, -1},
      // Undoing the second tier gives the first one back as the top tier.
      {"T c4 d0 d1 T u", "T c4 d0 d1", {0, 1}, 4},
      {"T c4 d0 d1 T u d2 d3", "T c4 d1 d2 d3", {1, 2, 3}, 4},
      {"T c4 d0 d1 T u d2 u", "T c4 d0 d1", {0, 1}, 4},
      // Decorations of the top tier never reach below it.
      {"T d0 d1 d2 T d3 d4 d0 d1", "T d0 d1 d2 T d4 d0 d1", {4, 0, 1}, -1},
      {"T d0 T c3 u u", "T d0", {0}, -1},
      // At most three tiers.
      {"T T T T", "T T T", {}, -1},
      // Nothing without a tier; nothing to undo after Clear.
      {"c1 d1 u", "", {}, -1},
      {"T c1 d2 T x", "", {}, -1},
      {"T c1 x u", "", {}, -1},
      {"T x T d0", "T d0", {0}, -1},
  };
  for (Case const& c : cases) {
    OpInfo info;
    std::istringstream in(c.steps);
    std::string step, done;
    while (in >> step) {
      done += step + " ";
      Steps(info, step);
      ExpectConsistent(info, done);
    }
    EXPECT_EQ(c.history, History(info)) << c.steps;
    EXPECT_EQ(c.decorates, Decorates(info)) << c.steps;
    EXPECT_EQ(c.cream, info.mCurrentCream) << c.steps;
  }
}

TEST(CakeModelTest, AddingATierAnswersWhetherItStood) {
  OpInfo info;
  EXPECT_TRUE(MC_AddCake(info));
  Steps(info, "c5 d1");
  EXPECT_TRUE(MC_AddCake(info));
  EXPECT_EQ(-1, info.mCurrentCream) << "a new tier starts bare";
  EXPECT_TRUE(info.mDecorates.empty());
  EXPECT_TRUE(MC_AddCake(info));
  EXPECT_FALSE(MC_AddCake(info));
  EXPECT_EQ("T c5 d1 T T", History(info));
}

struct RemoveCase {
  char const* history;
  OpInfo::OpType entry;
  int index;
  int counted;
  bool removed;
  char const* after;
};

TEST(CakeModelTest, RemovingAnEntryWalksFromTheNewestAndStopsAtTheTopTier) {
  RemoveCase const cases[] = {
      {"T d0 d1 d0", {3, 0}, -1, -1, true, "T d0 d1"},
      {"T d0 d1 d0", {3, 0}, 2, 3, true, "T d1 d0"},
      {"T d0 d1 d0", {3, 0}, 1, 3, false, "T d0 d1 d0"},
      {"T d0 c2 d0", {3, 0}, 2, -1, true, "T c2 d0"},
      {"T d0 c2 d0", {3, 0}, 2, 3, false, "T d0 c2 d0"},
      {"T c1 T d0", {2, 1}, -1, -1, false, "T c1 T d0"},
      {"T c1 T", {1, 0}, -1, -1, true, "T c1"},
      // A tier entry is looked for across tiers; the index counts every entry.
      {"T c1 T d0", {1, 0}, 0, -1, false, "T c1 T d0"},
      {"T c1 T d0", {1, 0}, 1, -1, true, "T c1 d0"},
      {"T c1 T d0", {1, 0}, 3, -1, true, "c1 T d0"},
      {"", {3, 0}, -1, -1, false, ""},
  };
  for (RemoveCase const& c : cases) {
    OpInfo info;
    // The history is set directly: these are the walk's rules, not a game.
    std::istringstream in(c.history);
    std::string word;
    while (in >> word) {
      int const kind = word[0] == 'T' ? 1 : word[0] == 'c' ? 2 : 3;
      info.mHistory.push_back({kind, word.size() > 1 ? std::stoi(word.substr(1)) : 0});
    }
    EXPECT_EQ(c.removed, MC_RemoveLastOP(info, c.entry, c.index, c.counted)) << c.history << " / " << c.index;
    EXPECT_EQ(c.after, History(info)) << c.history << " / " << c.index;
  }
}

TEST(CakeModelTest, TheQueueKeepsCommandsInOrderWithTheirCups) {
  MGStepByStep2 game({}, nullptr);
  EXPECT_FALSE(game.commandInQueue());
  game.removeCommand();
  game.addCommand(MGStepByStep2::kCommandCream) << static_cast<MGStepByStep2::CreamType>(6);
  game.addCommand(7) << static_cast<MGStepByStep2::CreamType>(2);
  ASSERT_TRUE(game.commandInQueue());
  std::int32_t type = 0;
  MGStepByStep2::CreamType cup = -1;
  game.readCommand(type) >> cup;
  EXPECT_EQ(MGStepByStep2::kCommandCream, type);
  EXPECT_EQ(6, cup);
  game.removeCommand();
  ASSERT_TRUE(game.commandInQueue());
  game.readCommand(type) >> cup;
  EXPECT_EQ(7, type);
  EXPECT_EQ(2, cup);
  game.removeCommand();
  EXPECT_FALSE(game.commandInQueue());
}

TEST(CakeModelTest, AQueuedCreamIsAppliedOnlyWhenItRuns) {
  MGStepByStep2 game({}, nullptr);
  game.addCommand(MGStepByStep2::kCommandCream) << static_cast<MGStepByStep2::CreamType>(3);
  game.executeCommand();
  EXPECT_FALSE(game.commandInQueue()) << "it is removed even without a tier";
  EXPECT_TRUE(game.cake().mHistory.empty());

  MC_AddCake(game.cake());
  game.addCommand(MGStepByStep2::kCommandCream) << static_cast<MGStepByStep2::CreamType>(3);
  EXPECT_EQ(-1, game.cake().mCurrentCream) << "held back while queued";
  game.executeCommand();
  EXPECT_EQ(3, game.cake().mCurrentCream);
  EXPECT_EQ("T c3", History(game.cake()));
  EXPECT_FALSE(game.commandInQueue());
  game.executeCommand();
  EXPECT_EQ("T c3", History(game.cake())) << "an empty queue runs nothing";
}

}  // namespace
