// The looks the sample titles share, as a child sees them: the overlay's
// arrows show their arrowheads and the repeat button its icon in every
// title, and the resume question's words stay inside its card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CatchTitleRun.h"
#include "LooksRun.h"

namespace {

using namespace LooksRun;

const Rgb kIconInk{74, 58, 90};   // the arrowheads (and the plates' rims)
const Rgb kRoundInk{60, 30, 10};  // the round buttons' icons
const Rgb kInk{58, 36, 16};       // the resume question's words
const Rgb kResumeCard{200, 170, 230};
const Rgb kPlayInk{255, 255, 255};  // the play button's triangle and ring

struct Title {
  const char* name;
  const char* folder;
  bool gamePage = false;  // its spread 1 opens on a game's page
};

// The title copied into dir, opening spread 1, played with `events` until
// `frame`, which is captured; `fresh` false plays the copy already there.
Frame Look(const TempFolder& dir, const Title& title, int frame, const std::string& events, bool fresh = true) {
  const std::string copy = fresh ? CatchTitleRun::CopyTitle(dir, title.folder, title.name, 1) : dir / title.name;
  WriteAll(dir / "events.txt", events);
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frame + 1) + " --events " +
                                   Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                                   std::to_string(frame) + " " + Quote(STORYLOOM_LIB) + " " + Quote(copy));
  EXPECT_EQ(run.status, 0) << run.output;
  Frame f;
  EXPECT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) << run.output;
  return f;
}

TEST(SampleLooksRun, TheOverlaysArrowsShowTheirArrowheadsAndTheRepeatButtonItsIcon) {
  const Title titles[] = {{"TheStarter", STARTER_TITLE},
                          {"TheBerryPatch", BERRYPATCH_TITLE, true},
                          {"TheToyFactory", TOYFACTORY_TITLE, true},
                          {"TheChase", CHASE_TITLE, true},
                          {"TheRaceDay", RACEDAY_TITLE, true}};
  for (const Title& title : titles) {
    SCOPED_TRACE(title.name);
    TempFolder dir;
    const Frame f = Look(dir, title, 150, "");
    // Each arrowhead points its way: its broad end on the side it leaves;
    // beside it the plate stays flat. On a game's page the right arrow,
    // which opens the game, is a play button instead: a white triangle in a
    // ring on green.
    ExpectWords(f, kIconInk, {{"left arrowhead", 14, 120, 22, 152}, {"menu arrowhead", 234, 20, 246, 30}},
                {{"left arrow's right side", 31, 120, 36, 152},
                 {"menu arrow left of its head", 228, 10, 234, 14},
                 {"menu arrow right of its head", 247, 10, 253, 14}});
    if (title.gamePage)
      ExpectWords(f, kPlayInk, {{"play button's triangle", 455, 130, 463, 142}},
                  {{"play button's plate left of its ring", 442, 120, 443, 152}});
    else
      ExpectWords(f, kIconInk, {{"right arrowhead", 452, 120, 460, 152}},
                  {{"right arrow's left side", 444, 120, 449, 152}});
    ExpectWords(f, kRoundInk, {{"repeat icon", 20, 236, 40, 256}}, {});
  }
}

TEST(SampleLooksRun, TheResumeQuestionsWordsStayInsideItsCard) {
  const Title titles[] = {{"TheLanternFox", SAMPLE_TITLE}, {"TheStarter", STARTER_TITLE}};
  for (const Title& title : titles) {
    SCOPED_TRACE(title.name);
    TempFolder dir;
    // A first run leaves the book on the story's second page; the next
    // start asks.
    Look(dir, title, 280, Tap(200, "458 136"));
    const Frame f = Look(dir, title, 60, "", false);
    // The card's flat face on a row above the words, then the words' ink on
    // the rows of the question across the card: words that run past its
    // edges leave ink at them.
    int cardLeft = 480, cardRight = -1;
    for (int x = 0; x < 480; ++x)
      if (Near(f(x, 90), kResumeCard, 6)) cardLeft = std::min(cardLeft, x), cardRight = std::max(cardRight, x);
    ASSERT_GT(cardRight, cardLeft) << "the question's card";
    int inkLeft = 480, inkRight = -1, ink = 0;
    for (int y = 96; y < 146; ++y)
      for (int x = cardLeft; x <= cardRight; ++x)
        if (Near(f(x, y), kInk, 30)) ++ink, inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
    ASSERT_GT(ink, 100) << "the question's words";
    EXPECT_GE(inkLeft, cardLeft + 8) << "the words start inside the card, card " << cardLeft << ".." << cardRight;
    EXPECT_LE(inkRight, cardRight - 8) << "the words end inside the card, card " << cardLeft << ".." << cardRight;
  }
}

}  // namespace
