// Every sample title played by zuli-host on the virtual clock, each of its
// games reached from the reader's menu: on a page of the book the left arrow
// opens the menu, its "Games" tab shows each game's own picture on its
// button, the button shows the game's intro and the intro's start button launches
// it; the game is played to a win and the book comes back on the page the
// menu was opened on, where the menu opens again for the next game. The
// games' pages of the games spread are the other road, run by each title's
// own tests. The mixed sound, the save file's words and badges and the
// usage log tell the same story as the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CatchTitleRun.h"
#include "LanternFoxRun.h"

namespace {

using namespace CatchTitleRun;
using LanternFoxRun::DragToPlate;

const char kStart[] = "240 210";  // "T_Start" of an intro or outro
const Rgb kWinCard{250, 210, 40};
const Rgb kMenuBack{90, 40, 120};
const double kGamesSelectHz = 1500;  // the menu's cue as a game button is pressed

// The middle of the menu's game button n.
int ButtonX(int n) { return 228 + 60 * n; }
const int kButtonY = 176;
// Where a button's picture is looked at: below the recording switch, which
// reaches past the third button's top.
const int kPictureY = 190;
// The picture of a game button: the game's drawing on the kit's light card,
// within the button's 48 x 24 picture box.
const Rgb kPictureCard{255, 246, 224};
const int kPictureTop = 168;
// The pixels of game button n's picture box that are its light card, and
// where two buttons' picture boxes differ.
int CardPixels(const Frame& f, int n) {
  int count = 0;
  for (int y = kPictureTop; y < kPictureTop + 24; ++y)
    for (int x = ButtonX(n) - 24; x < ButtonX(n) + 24; ++x) count += Near(f(x, y), kPictureCard, 6);
  return count;
}
int Differing(const Frame& f, int a, int b) {
  int count = 0;
  for (int y = kPictureTop; y < kPictureTop + 24; ++y)
    for (int dx = -24; dx < 24; ++dx) count += !Near(f(ButtonX(a) + dx, y), f(ButtonX(b) + dx, y), 12);
  return count;
}
// The menu's buttons of the reading modes (x 20) or of the levels (x 180)
// marked yellow at `frame`, each row's left end looked at: the mode and the
// level in use.
int Marked(const TempFolder& dir, int frame, int x) {
  int marked = 0;
  for (int y : {62, 102, 142}) {
    const Rgb c = At(dir, frame, x, y);
    marked += c.r > 200 && c.g > 160 && c.b < 90 ? 1 : 0;
  }
  return marked;
}
// Where an intro's flat colour shows, left of the start button and clear of
// the picture above it.
const int kIntroX = 12, kIntroY = 196;

// From the page: the left arrow (key code 3) opens the menu at `open`, the
// "Games" tab is touched at open + 40, game button n at open + 100, the
// intro's start button at open + 200.
std::string FromTheMenu(int open, int n) {
  return Key(open, "0x8") + Tap(open + 40, "302 19") +
         Tap(open + 100, (std::to_string(ButtonX(n)) + " " + std::to_string(kButtonY)).c_str()) +
         Tap(open + 200, kStart);
}

struct MenuGame {
  const char* name;
  int button;        // its "MiniGameButton" number, the entry's slot
  int open;          // the frame the menu is opened
  Rgb intro;         // at kIntroX, kIntroY
  std::string play;  // from the launch to the book: the game won and left
  int wonX, wonY;    // where the won card shows
  Rgb won;
  double musicHz;
};

struct Word {
  const char* label;
  long least, most;
};

struct ShelfTitle {
  const char* name;
  const char* source;
  int spread;  // the page the menu is opened on: this spread's first
  Rgb page;    // at (100, 100)
  int frames;
  std::vector<MenuGame> games;
  std::vector<Word> words;
  std::vector<int> badges;
};

void PrintTo(const ShelfTitle& title, std::ostream* out) { *out << title.name; }

// A finger held on the turnstile's tracks, 100 px from its pivot.
const char* const kToward18 = "145 169";
const char* const kToward126 = "299 119";
const char* const kToward162 = "335 169";

std::vector<ShelfTitle> Titles() {
  std::vector<ShelfTitle> titles;
  // The moles come at random, so the whack-a-mole goes first, on the
  // draws a fresh start makes: three moles in its 12 seconds, each hit,
  // after a tutorial card as long as its rule.
  // Each fair game's countdown (a second a number and half a second of
  // "Go!") is 151 frames longer than the one its frames were first timed
  // by; L is that, on a captured frame.
  const int L = (3 * 60 + 30 - 59 + kEvery - 1) / kEvery * kEvery;
  titles.push_back(
      {"TheLanternFox",
       SAMPLE_TITLE,
       1,
       {250, 235, 200},
       4520 + 3 * L,
       {{"WhackAMole",
         2,
         100,
         {60, 110, 30},
         Taps(560 + L, 1270 + L, 4, {"90 170", "240 170", "390 170"}) + Tap(1370 + L, "300 195") +
             Tap(1520 + L, kStart),
         240,
         58,
         kWinCard,
         294},
        {"StepByStep2",
         1,
         1620 + L,
         {200, 60, 120},
         DragToPlate(2420 + 2 * L, 60, 140) + DragToPlate(2500 + 2 * L, 318, 48) + DragToPlate(2580 + 2 * L, 314, 144) +
             Tap(2660 + 2 * L, "370 242") + Tap(2770 + 2 * L, "240 136") + Tap(2900 + 2 * L, kStart),
         130,
         10,
         kWinCard,
         262},
        {"Thrumbo",
         3,
         3020 + 2 * L,
         {200, 100, 20},
         Taps(3730 + 3 * L, 4130 + 3 * L, 10, {"190 235", "290 235"}) + Tap(4270 + 3 * L, "300 190") +
             Tap(4420 + 3 * L, kStart),
         240,
         68,
         kWinCard,
         294}},
       {{"mini-game 1 tutorial seen", 1, 1}, {"mini-game 2 tutorial seen", 1, 1}, {"mini-game 3 tutorial seen", 1, 1}},
       {14, 15, 16}});
  // Berries and penguins come at random too; the drags follow where they
  // fall on the draws of this run.
  titles.push_back(
      {"TheBerryPatch",
       BERRYPATCH_TITLE,
       0,
       {60, 140, 70},
       4070,
       {{"BerryCatch",
         1,
         100,
         {170, 40, 60},
         "845 touch 419 228\n846 touch 71 228\n915 touch 212 228\n960 touch 351 228\n1045 touch 71 228\n1115 touch "
         "212 228\n1160 touch 351 228\n1350 touch 71 228\n1420 touch 211 228\n1485 touch 351 228\n1585 release\n" +
             Tap(1690, "300 215") + Tap(1820, kStart),
         240,
         66,
         kWinCard,
         261.63},
        {"PenguinCatch",
         2,
         2060,
         {20, 60, 140},
         "2784 touch 165 175\n2785 touch 390 175\n2884 touch 240 175\n2984 touch 90 175\n3104 release\n" +
             Tap(3644, "300 215") + Tap(3774, kStart),
         240,
         66,
         kWinCard,
         174.61}},
       {{"mini-game 3 tutorial seen", 1, 1}, {"mini-game 2 tutorial seen", 1, 1}, {"mini-game 2 record", 3, 100}},
       {}});
  // The cart starts at the floor's left end and waits under the first
  // chute, catching the stars that come there too (each 3 s more); the
  // turnstile follows what comes on the draws of this run.
  std::string turns;
  for (const auto& turn : std::vector<std::pair<int, const char*>>{{3380, kToward126},
                                                                   {3440, kToward18},
                                                                   {3485, kToward126},
                                                                   {3635, kToward18},
                                                                   {3685, kToward162},
                                                                   {3740, kToward18},
                                                                   {3795, kToward126},
                                                                   {3835, kToward18},
                                                                   {3945, kToward126},
                                                                   {4005, kToward18}})
    turns += std::to_string(turn.first) + " touch " + turn.second + "\n";
  titles.push_back(
      {"TheToyFactory",
       TOYFACTORY_TITLE,
       0,
       {150, 100, 50},
       4800,
       {{"Crateloft",
         1,
         100,
         {120, 60, 20},
         "923 touch 40 245\n924 touch 80 245\n925 touch 125 245\n1673 release\n" + Key(2080, "0x1") + Tap(2220, kStart),
         240,
         68,
         kWinCard,
         349},
        {"Gantrix",
         2,
         2500,
         {30, 40, 90},
         turns + "4200 release\n" + Tap(4513, "300 215") + Tap(4593, kStart),
         240,
         68,
         kWinCard,
         294}},
       {{"mini-game 1 tutorial seen", 1, 1}, {"mini-game 2 tutorial seen", 1, 1}},
       {}});
  // A chase's "ExitGame" shows the outro, which goes back to the book by
  // itself. Each world game's frames come later by its HUD's start and
  // those of the games before it.
  const std::string chaseHud = CHASE_TITLE "/Data/Chase/MiniGame/Hud";
  const int tow = ReadWorldStart(chaseHud, "TowHUD").later(),
            skelvane = tow + ReadWorldStart(chaseHud, "SkelvaneHUD").later(),
            dog = skelvane + ReadWorldStart(chaseHud, "DogHUD").later();
  titles.push_back({"TheChase",
                    CHASE_TITLE,
                    0,
                    {230, 150, 60},
                    4300 + dog,
                    {{"VozozerAderi",
                      1,
                      100,
                      {40, 130, 40},
                      Tap(560 + tow, "240 150") + Tap(1200 + tow, "300 195"),
                      240,
                      34,
                      kWinCard,
                      392},
                     {"SkelvaneWorld",
                      2,
                      1500 + tow,
                      {20, 100, 110},
                      Key(1960 + skelvane, "0x1") + Tap(2600 + skelvane, "300 195"),
                      240,
                      34,
                      kWinCard,
                      294},
                     // The dog's record run: touches jump it over the crosses.
                     {"VozozerAderi",
                      3,
                      2900 + skelvane,
                      {140, 80, 30},
                      Tap(3475 + dog, "240 150") + Tap(3675 + dog, "240 150") + Tap(4000 + dog, "300 195"),
                      240,
                      34,
                      kWinCard,
                      330}},
                    {{"mini-game 1 tutorial seen", 1, 1},
                     {"mini-game 2 tutorial seen", 1, 1},
                     {"mini-game 3 tutorial seen", 1, 1},
                     {"mini-game 0 record", 1, 15},
                     {"mini-game 1 record", 1, 30},
                     {"mini-game 2 record", 1, 60}},
                    {14, 15, 16}});
  // The races' and the train's frames likewise (the train's countdown
  // first ended at frame 60 of its HUD).
  const std::string raceHud = RACEDAY_TITLE "/Data/RaceDay/MiniGame";
  const int race = ReadWorldStart(raceHud + "/WorldHud", "QuernelleHUD").later(),
            dogRace = race + ReadWorldStart(raceHud + "/WorldHud", "DogHUD").later(),
            train = dogRace + WorldStart::Captures(SceneFrame(raceHud + "/Hud/RaceHud.xui", "End321GO") - 60) -
                    kTrainOpenedLate;
  std::string presses;
  for (int frame = 3120; frame < 3500; frame += 8) presses += Tap(frame + train, "410 220");
  // The dog's race is won running fast (up held) and changing lanes past
  // the rocks: the left arrow to the lane behind, the right arrow to the
  // one in front.
  std::string dash;
  for (const auto& press : std::vector<std::pair<int, const char*>>{{1850, "0x1"},
                                                                    {1908, "0x9"},
                                                                    {1916, "0x1"},
                                                                    {1980, "0x5"},
                                                                    {1988, "0x1"},
                                                                    {2055, "0x9"},
                                                                    {2063, "0x1"},
                                                                    {2120, "0x5"},
                                                                    {2128, "0x1"},
                                                                    {2250, "0"}})
    dash += std::to_string(press.first + dogRace) + " buttons " + press.second + "\n";
  titles.push_back({"TheRaceDay",
                    RACEDAY_TITLE,
                    0,
                    {220, 150, 60},
                    4000 + train,
                    {{"DerUvad",
                      1,
                      100,
                      {30, 110, 30},
                      std::to_string(560 + race) + " tilt 40 0 0\n" + std::to_string(566 + race) + " tilt 0 0 0\n" +
                          Tap(1200 + race, "300 195") + Tap(1350 + race, kStart),
                      240,
                      34,
                      kWinCard,
                      196},
                     {"DerUvad",
                      2,
                      1450 + race,
                      {30, 50, 140},
                      dash + Tap(2550 + dogRace, "300 195") + Tap(2700 + dogRace, kStart),
                      240,
                      34,
                      kWinCard,
                      196},
                     // The train's new record card.
                     {"HobrinTrainTrip",
                      3,
                      2800 + dogRace,
                      {180, 60, 20},
                      presses + Tap(3700 + train, "300 195") + Tap(3850 + train, kStart),
                      240,
                      58,
                      {240, 120, 200},
                      92.5}},
                    {{"mini-game 1 tutorial seen", 1, 1},
                     {"mini-game 2 tutorial seen", 1, 1},
                     {"mini-game 3 tutorial seen", 1, 1},
                     {"mini-game 0 record", 1, 29},
                     {"mini-game 1 record", 1, 29},
                     {"train game best time", 1, 29}},
                    {16}});
  return titles;
}

class ShelfMenuRun : public testing::TestWithParam<ShelfTitle> {};

TEST_P(ShelfMenuRun, EachGameFromTheMenusGamesTabIsWonAndTheBookComesBackWhereTheMenuWasOpened) {
  const ShelfTitle& t = GetParam();
  TempFolder dir;
  const std::string title = CopyTitle(dir, t.source, "Title", 1, t.spread);
  std::string events;
  for (const MenuGame& g : t.games) events += FromTheMenu(g.open, g.button) + g.play;
  const RunResult run = Play(dir, title, events, t.frames);
  ASSERT_EQ(0, run.status) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");

  EXPECT_TRUE(Near(At(dir, 90, 100, 100), t.page)) << "the page the menu opens on";
  for (size_t i = 0; i < t.games.size(); ++i) {
    const MenuGame& g = t.games[i];
    SCOPED_TRACE(g.name);
    const int end = i + 1 < t.games.size() ? t.games[i + 1].open : t.frames;
    // From the menu's first frame, the mode and the level in use marked.
    EXPECT_EQ(1, Marked(dir, g.open, 20)) << "one mode marked as the menu shows";
    EXPECT_EQ(1, Marked(dir, g.open, 180)) << "one level marked as the menu shows";
    const int tab = g.open + 95;
    // Each game's button shows its own picture, not another game's.
    Frame games;
    ASSERT_TRUE(games.Read(dir / ("cap/" + std::to_string(tab) + ".png")));
    EXPECT_GT(CardPixels(games, g.button), 100) << "the game's picture on its button of the \"Games\" tab";
    for (const MenuGame& other : t.games)
      if (other.button != g.button)
        EXPECT_GT(Differing(games, g.button, other.button), 60) << "the same picture as " << other.name << "'s";
    // A book of two games has no third button.
    for (int n = static_cast<int>(t.games.size()) + 1; n <= 3; ++n)
      EXPECT_TRUE(Near(At(dir, tab, ButtonX(n), kPictureY), kMenuBack))
          << "button " << n << ": " << At(dir, tab, ButtonX(n), kPictureY);
    EXPECT_GT(Loudest(mix, g.open + 95, g.open + 140, kGamesSelectHz), 0.02) << "the menu's cue for the button";
    // The menu's cues from its opening to the game's start sound one at a time,
    // none piled on another: the close and the game's start follow the
    // button's cue within a few frames.
    EXPECT_LT(mix.Peak(g.open, g.open + 140), 0.6f) << "the menu's cues piled up";
    const int intro = FirstShowing(dir, g.open + 100, g.open + 200, kIntroX, kIntroY, g.intro);
    EXPECT_GT(intro, 0) << "the intro";
    const int won = FirstShowing(dir, g.open + 200, end, g.wonX, g.wonY, g.won);
    ASSERT_GT(won, 0) << "never won\n" << run.output;
    EXPECT_GT(Loudest(mix, g.open + 200, won, g.musicHz), 0.008) << "the game's music in play";
    const int back = FirstShowing(dir, won, end, 100, 100, t.page);
    ASSERT_GT(back, 0) << "the book never came back; at the end " << At(dir, end / kEvery * kEvery, 100, 100);
    // The page's own narration starts again soon after and may share the
    // music's notes: only the second after the book came back counts.
    EXPECT_LT(Loudest(mix, back + 10, std::min(end, back + 70), g.musicHz), 0.01) << "the music ends with the game";
  }

  // The book was left where the menu was opened; each game's words and badge.
  const std::string dump = SaveDump(dir, "Title");
  EXPECT_EQ(t.spread, SavedWord(dump, "latest spread")) << dump;
  EXPECT_EQ(1, SavedWord(dump, "latest page"));
  for (const Word& w : t.words) {
    EXPECT_GE(SavedWord(dump, w.label), w.least) << w.label << "\n" << dump;
    EXPECT_LE(SavedWord(dump, w.label), w.most) << w.label;
  }
  for (int badge : t.badges)
    EXPECT_NE(dump.find("counter " + std::to_string(badge) + " complete 1 count 1 "), std::string::npos)
        << "badge " << badge << "\n"
        << dump;

  // The usage log has the title's start and its exit at the last frame, by
  // the device clock (1 s at the start): the book logs no game launches.
  const std::string usage = ReadAll(dir / "device/Logs/usage.log");
  EXPECT_EQ(0u, usage.find("1000\tTitleStart\t")) << usage;
  EXPECT_EQ(2u, Count(usage, "\n")) << "one record more\n" << usage;
  long exitMs = 0;
  const size_t exitAt = usage.find('\n') + 1;
  ASSERT_EQ(1, std::sscanf(usage.c_str() + std::min(exitAt, usage.size()), "%ld\tTitleExit\t0\n", &exitMs)) << usage;
  EXPECT_NEAR(exitMs, 1000 + t.frames * 1000.0 / 60, 2) << usage;
}

INSTANTIATE_TEST_SUITE_P(EachTitle, ShelfMenuRun, testing::ValuesIn(Titles()),
                         [](const testing::TestParamInfo<ShelfTitle>& info) { return std::string(info.param.name); });

}  // namespace
