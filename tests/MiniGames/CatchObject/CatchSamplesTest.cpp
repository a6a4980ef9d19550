// Nothing lost by luck, in every catch game of the sample titles: each game
// played by its own rules on the sample's own scene, skin and settings,
// round after seeded round as "Retry" starts them, with the catcher left
// where it starts. It catches nothing, and the good things that reach the
// catcher's line while the round runs (those a child who plays well can
// take) come at least twice the goal in every round, never with a long wait
// between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "Base/Math/float/tMath.h"
#include "CatchTestKit.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchScene.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftLetter.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftScene.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItem.h"
#include "MiniGames/CatchObject/Gantrix/GantrixScene.h"
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/PenguinCatch/PenguinCatchScene.h"

namespace {

std::string ReadSample(std::string const& path) {
  std::ifstream in(SAMPLES_DIR "/" + path);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What lies inside a sample canvas, after its own properties: a scene's root
// element, or a skin's visuals.
std::string InsideCanvas(std::string const& canvas) {
  std::size_t const from = canvas.find("</Properties>") + std::string("</Properties>").size();
  return canvas.substr(from, canvas.rfind("</XuiCanvas>") - from);
}

CatchObjectItemBase* ItemOf(_XUIOBJ* element) {
  CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
  return frame ? frame->mItem : nullptr;
}

// A good thing at the catcher's line: the bottom of a falling thing's judge
// box down to the top of the catcher's, a turnstile's thing at its gates.
bool AtTheLine(CatchObjectItemBase const* item) {
  CatchObjectParamReader const& r = CatchObjectParamReader::Get();
  CatchObjectItemBase::Vec3 origin = item->GetHotPoint(), size;
  const_cast<CatchObjectItemBase*>(item)->GetJudgeAAWH(origin, size);
  return std::max(origin.y, origin.y + size.y) >= r.mGame.mStartPosY - r.mGame.mJudgeHeight / 2.0f;
}
bool AtTheGates(CatchObjectItemBase const* item) {
  CatchObjectParamReader const& r = CatchObjectParamReader::Get();
  float const dx = item->GetHotPoint().x - r.mGame.mStartPosX, dy = item->GetHotPoint().y - r.mGame.mStartPosY;
  return std::sqrt(dx * dx + dy * dy) <= 72;  // the gates lie 60 px from the pivot
}

struct Sample {
  char const* name;
  char const* folder;  // under samples/, with the scene, its skin and its settings
  char const* scene;   // the files' common name
  // A good thing of the game on its way (a berry falling, a penguin, a
  // crate, a present), and one at the catcher's line.
  bool (*good)(CatchObjectItemBase const*);
  bool (*arrived)(CatchObjectItemBase const*);
};

struct Round {
  int goal = 0;
  int caught = 0;   // anything the card would count or name
  int arrived = 0;  // good things at the line while the round ran
  float wait = 0;   // the longest time without one, from the start to the last
};

template <class S>
int Tally(S const& game) {
  return game.mCard.things + game.mCard.bonuses + game.mCard.costs;
}
// The conveyor's card counts its score, which nothing lowers.
int Tally(CrateloftScene const& game) { return game.mScore; }

bool Berry(CatchObjectItemBase const* item) {
  auto const* tree = dynamic_cast<CatchObjectClickableItem const*>(item);
  return tree && tree->mTreeKind == BerryCatchItemFactory::eTree_Berry &&
         tree->getItemState() == CatchObjectNormal::eAction_Fall;
}
bool Penguin(CatchObjectItemBase const* item) {
  auto const* normal = dynamic_cast<CatchObjectNormal const*>(item);
  return normal && item->mItemKind != CatchObjectItemFactory::eItem_Effect && normal->mScore > 0;
}
bool Crate(CatchObjectItemBase const* item) { return dynamic_cast<CrateloftLetter const*>(item) != nullptr; }
bool Present(CatchObjectItemBase const* item) {
  auto const* thing = dynamic_cast<GantrixItem const*>(item);
  return thing && thing->mType == GantrixItem::eType_Target;
}

class CatchSamples;
struct Row {
  Sample sample;
  std::vector<Round> (*play)(CatchSamples&, Sample const&, int);
};

void PrintTo(Row const& row, std::ostream* out) { *out << row.sample.name; }

class CatchSamples : public CatchTest, public testing::WithParamInterface<Row> {
 public:
  using CatchTest::Frames;
  using CatchTest::LaunchGame;
  using CatchTest::Send;
  using CatchTest::Start;
};

// `rounds` seeded rounds of the sample's game S, its catcher never touched.
template <class S>
std::vector<Round> Play(CatchSamples& t, Sample const& sample, int rounds) {
  std::string const dir = std::string(sample.folder) + "/" + sample.scene;
  t.Start(InsideCanvas(ReadSample(dir + "Skin.xui")));
  CatchKit::Write("Data/G/sample.xml", ReadSample(dir + ".xml"));
  _XUIOBJ* scene = t.LaunchGame(std::string(sample.scene) + ".xui", InsideCanvas(ReadSample(dir + ".xui")),
                                "Data/G/sample.xml", "MiniGame1", 3);
  S* game = S::FromHandle(scene);
  std::vector<Round> out;
  if (!game) {
    ADD_FAILURE() << "did not start";
    return out;
  }
  float const dt = 0.05f;
  for (int seed = 1; seed <= rounds; ++seed) {
    // Each round as "Retry" starts it.
    if (seed > 1) game->ResetGame();
    tMath::iRandomSeed(seed);
    t.Send(scene, XM_TIMELINE_END);
    t.Send(scene, XM_TIMELINE_END);
    if (game->GetGameState() != S::eGameState_Running) {
      ADD_FAILURE() << "round " << seed << " never ran";
      break;
    }
    Round round;
    round.goal = CatchObjectParamReader::Get().mGame.mGoal;
    std::map<_XUIOBJ*, bool> atLine;  // each good thing in play, and whether it reached the line
    float last = 0, time = 0;
    for (; time < 120; time += dt) {
      t.Frames(1, dt);
      if (game->GetGameState() != S::eGameState_Running) break;
      std::map<_XUIOBJ*, bool> now;
      for (_XUIOBJ* e : game->mItems) {
        CatchObjectItemBase const* item = ItemOf(e);
        if (!item || !sample.good(item)) continue;
        auto const before = atLine.find(e);
        bool const counted = before != atLine.end() && before->second;
        bool const there = sample.arrived(item);
        if (there && !counted) {
          ++round.arrived;
          round.wait = std::max(round.wait, time - last);
          last = time;
        }
        now[e] = there || counted;
      }
      atLine.swap(now);
    }
    round.caught = Tally(*game);
    out.push_back(round);
  }
  return out;
}

TEST_P(CatchSamples, ACatcherLeftAloneCatchesNothingAndAChildWhoPlaysWellHasTwiceTheGoalInEveryRound) {
  tMath::generateFloatTrigonometricFunctionTable();
  Row const& row = GetParam();
  std::vector<Round> const rounds = row.play(*this, row.sample, 40);
  ASSERT_EQ(40u, rounds.size());
  int fewest = 1000, caught = 0;
  float longest = 0;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    SCOPED_TRACE("seed " + std::to_string(i + 1));
    EXPECT_EQ(0, rounds[i].caught) << "caught, left alone";
    EXPECT_GE(rounds[i].arrived, 2 * rounds[i].goal) << "good things in reach";
    EXPECT_LE(rounds[i].wait, 6.0f) << "seconds without one, less than half a round";
    caught += rounds[i].caught;
    fewest = std::min(fewest, rounds[i].arrived);
    longest = std::max(longest, rounds[i].wait);
  }
  std::cout << row.sample.name << ": in 40 rounds left alone " << caught << " caught, at least " << fewest
            << " good things in reach, at most " << longest << " s without one\n";
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CatchSamples,
    testing::Values(
        Row{{"BerryBasket", "TheBerryPatch/Data/BerryPatch/MiniGame/Berry", "Berry", Berry, AtTheLine},
            Play<BerryCatchScene>},
        Row{{"PenguinBoat", "TheBerryPatch/Data/BerryPatch/MiniGame/Penguin", "Penguin", Penguin, AtTheLine},
            Play<PenguinCatchScene>},
        Row{{"ConveyorCart", "TheToyFactory/Data/ToyFactory/MiniGame/Crates", "Crates", Crate, AtTheLine},
            Play<CrateloftScene>},
        Row{{"ToyGate", "TheToyFactory/Data/ToyFactory/MiniGame/Turnstile", "Turnstile", Present, AtTheGates},
            Play<GantrixScene>}),
    [](testing::TestParamInfo<Row> const& info) { return std::string(info.param.sample.name); });

}  // namespace
