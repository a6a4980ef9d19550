// The fixture book PageBook's popup spreads played by zuli-host: on the
// glossary spread a touched word opens its dictionary box, which speaks the
// word and speaks it again on "Replay", and the book's page turns go through
// the glossary's own pages first; the reward spread earns badge 1, whose
// reward page shows once the book is quiet and goes again; on the shake
// spread's accelerometer page a shake lights the star, a smaller move does
// not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "LooksRun.h"
#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const Rgb kBoard{60, 30, 90};
const Rgb kEarned{240, 210, 40};
const Rgb kUnearned{130, 130, 130};
const Rgb kRewardCard{250, 200, 0};
const Rgb kCardInk{58, 36, 16};  // the reward card's title
const Rgb kField{30, 110, 60};
const Rgb kStar{230, 40, 40};

// PageBook copied into dir, opening on `spread`.
void CopyBook(const TempFolder& dir, int spread) {
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  const std::string config = dir / "PageBook/Data/config.xml";
  std::string xml = ReadAll(config);
  const std::string start = "<p name=\"StartSpread\" type=\"int\" value=\"0\"/>";
  const std::size_t at = xml.find(start);
  if (at != std::string::npos)
    xml.replace(at, start.size(), "<p name=\"StartSpread\" type=\"int\" value=\"" + std::to_string(spread) + "\"/>");
  WriteAll(config, xml);
}

// The copied book run for `frames` frames with `events`, every `step`-th
// frame captured; `extra` adds options such as --audio-out.
RunResult Play(const TempFolder& dir, int frames, int step, const std::string& events, const std::string& extra = "") {
  WriteAll(dir / "events.txt", events);
  std::string list;
  for (int i = step; i <= frames; i += step) list += (list.empty() ? "" : ",") + std::to_string(i);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + list + " " + extra + " " +
                          Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
}

// Sets words of the player's save file, each found by the name the tool's
// dump gives it ("0x0528 ArchiveMess w2 read mode -1").
bool SetSaveWords(const TempFolder& dir, const std::vector<std::pair<std::string, int32_t>>& words) {
  const std::string save = dir / "device/Players/1/LocalData/PageBook/Book.dat";
  const std::string dump = dir / "save-dump.txt";
  if (std::system((Quote(STORYLOOM_TOOL) + " save dump " + Quote(save) + " > " + Quote(dump)).c_str()) != 0)
    return false;
  const std::string lines = ReadAll(dump);
  std::string bytes = ReadAll(save);
  for (const auto& word : words) {
    const std::size_t named = lines.find(" " + word.first + " ");
    if (named == std::string::npos) return false;
    const std::size_t line = lines.rfind('\n', named) + 1;
    const unsigned long offset = std::stoul(lines.substr(line, named - line), nullptr, 16);
    if (offset + 4 > bytes.size()) return false;
    for (int i = 0; i < 4; ++i)
      bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(word.second) >> (8 * i)) & 0xff);
  }
  WriteAll(save, bytes);
  return true;
}

// The glossary's look writes its words in navy on the glossary's paper.
const Rgb kGlossaryPaper{200, 230, 200};
const Rgb kDictionaryCard{250, 240, 200};
const Rgb kFoxPicture{240, 120, 20};
const double kFoxHz = 660;
// The fixture's answer responses.
const double kRightHz = 880, kWrongHz = 200;

bool Navy(const Rgb& c) { return c.b > 90 && c.r < 90 && c.g < 90; }
bool Dark(const Rgb& c) { return c.r + c.g + c.b < 200; }

// Whether any pixel of the glossary cell (column, line) of a 480 x 272
// glossary with four lines is inked: cells 120 x 25 from (50, 73), 125
// across and 30 down.
bool CellInked(const Frame& f, int column, int line) {
  for (int y = 73 + 30 * line; y < 73 + 30 * line + 25; ++y)
    for (int x = 50 + 125 * column; x < 50 + 125 * column + 120; ++x)
      if (Navy(f(x, y))) return true;
  return false;
}

TEST(PageBookPopupRun, AGlossaryWordOpensItsDictionaryBoxThatSpeaksItAgainOnReplayAndTheGlossaryTurnsItsOwnPage) {
  TempFolder dir;
  CopyBook(dir, 9);
  KeepHudFromTouches(dir / "PageBook");
  // "fox" (first cell) touched, "Replay" and then "Button0" pressed in its
  // box, then the right-arrow key twice: the glossary's second page, then
  // the book's next spread.
  const int kTouch = 60, kReplay = 150, kClose = 220, kTurn = 280, kTurnAgain = 340, kFrames = 420, kStep = 10;
  RunResult run =
      Play(dir, kFrames, kStep,
           std::to_string(kTouch) + " touch 110 86\n" + std::to_string(kTouch + 2) + " release\n" +
               std::to_string(kReplay) + " touch 120 206\n" + std::to_string(kReplay + 2) + " release\n" +
               std::to_string(kClose) + " touch 360 206\n" + std::to_string(kClose + 2) + " release\n" +
               std::to_string(kTurn) + " buttons 0x1\n" + std::to_string(kTurn + 2) + " buttons 0\n" +
               std::to_string(kTurnAgain) + " buttons 0x1\n" + std::to_string(kTurnAgain + 2) + " buttons 0\n",
           "--audio-out " + Quote(dir / "out.wav"));
  ASSERT_EQ(run.status, 0) << run.output;
  auto frame = [&](int n) {
    Frame f;
    EXPECT_TRUE(f.Read(dir / ("cap/" + std::to_string(n) + ".png"))) << n;
    return f;
  };

  // The first page: twelve words in four lines of three.
  const Frame first = frame(kTouch - 10);
  for (int cell = 0; cell < 12; ++cell) EXPECT_TRUE(CellInked(first, cell % 3, cell / 3)) << "cell " << cell;

  // The box: the picture, eight times as wide as high, fits the 200 x 100
  // frame at (140, 36) by its width, centred down (y 73 to 98); the word
  // under it.
  const Frame box = frame(kTouch + 40);
  const struct {
    int x, y;
    Rgb colour;
    const char* what;
  } points[] = {{142, 86, kFoxPicture, "the picture's left end"},
                {338, 86, kFoxPicture, "its right end"},
                {240, 76, kFoxPicture, "its top"},
                {240, 96, kFoxPicture, "its bottom"},
                {240, 60, kDictionaryCard, "the card above it"},
                {240, 110, kDictionaryCard, "the card below it"},
                {360, 86, kDictionaryCard, "the card right of it"}};
  for (const auto& p : points) EXPECT_TRUE(Near(box(p.x, p.y), p.colour)) << p.what << ": " << box(p.x, p.y);
  int word = 0;
  for (int y = 138; y < 168; ++y)
    for (int x = 140; x < 340; ++x) word += Dark(box(x, y));
  EXPECT_GT(word, 20) << "the word under the picture";

  // The word is spoken once the box is in, and again on "Replay" only.
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_LT(mix.Strength(kTouch - 30, kTouch, kFoxHz), 0.02);
  EXPECT_GT(mix.Strength(kTouch, kTouch + 50, kFoxHz), 0.08);
  EXPECT_LT(mix.Strength(kTouch + 60, kReplay, kFoxHz), 0.02);
  EXPECT_GT(mix.Strength(kReplay, kReplay + 40, kFoxHz), 0.08);
  EXPECT_LT(mix.Strength(kClose, kTurn, kFoxHz), 0.02);

  // Closed, the glossary is back; the key turns it to its second page, with
  // "owl" alone at the left, and then turns the book to spread 10.
  const Frame back = frame(kTurn - 10);
  EXPECT_TRUE(Near(back(240, 60), kGlossaryPaper)) << back(240, 60);
  EXPECT_TRUE(CellInked(back, 0, 0));
  const Frame second = frame(kTurnAgain - 10);
  EXPECT_TRUE(CellInked(second, 0, 0));
  for (int cell = 1; cell < 12; ++cell) EXPECT_FALSE(CellInked(second, cell % 3, cell / 3)) << "cell " << cell;
  EXPECT_TRUE(Near(frame(kFrames)(300, 136), kBoard)) << frame(kFrames)(300, 136);
}

TEST(PageBookPopupRun, ReadingTheRewardSpreadOnOnesOwnEarnsBadgeOneWhosePageShowsOnceQuietAndGoes) {
  TempFolder dir;
  CopyBook(dir, 10);
  // A first visit leaves the save file; the reader then reads on their own
  // (read mode 2) from the start spread.
  ASSERT_EQ(Play(dir, 5, 5, "").status, 0);
  ASSERT_TRUE(SetSaveWords(
      dir,
      {{"ArchiveMess w2 read mode", 2}, {"ArchiveMess w22 latest page", -1}, {"ArchiveMess w23 latest spread", -1}}));
  const int kFrames = 300, kStep = 5;
  RunResult run = Play(dir, kFrames, kStep, "");
  ASSERT_EQ(run.status, 0) << run.output;
  int board = 0, shown = 0, gone = 0;
  for (int frame = kStep; frame <= kFrames; frame += kStep) {
    if (!board && Near(At(dir, frame, 300, 40), kBoard)) board = frame;
    const bool card = Near(At(dir, frame, 240, 136), kRewardCard);
    if (!shown && card) shown = frame;
    if (shown && !gone && !card) gone = frame;
  }
  ASSERT_GT(board, 0) << "the board never showed\n" << run.output;
  // Badge 1 is earned by reading the spread on one's own, badge 2 is not:
  // each keeps its fitting picture.
  const struct {
    int x, y;
    Rgb colour;
    const char* what;
  } badges[] = {{70, 70, kEarned, "T_Badges_1"},
                {150, 70, kBoard, "F_Badges_1 hidden"},
                {70, 170, kBoard, "T_Badges_2 hidden"},
                {150, 170, kUnearned, "F_Badges_2"}};
  for (const auto& b : badges) EXPECT_TRUE(Near(At(dir, board, b.x, b.y), b.colour)) << b.what;
  ASSERT_GT(shown, board) << "the reward page never showed\n" << run.output;
  EXPECT_GT(gone, shown) << "the reward page stayed";
  // Once in, the card says which badge along its top; below, its middle is flat.
  Frame card;
  ASSERT_TRUE(card.Read(dir / ("cap/" + std::to_string(shown + 4 * kStep) + ".png")));
  LooksRun::ExpectWords(card, kCardInk, {{"Own Reader", 180, 100, 300, 132}},
                        {{"the card's middle", 200, 134, 280, 170}});
  EXPECT_TRUE(Near(At(dir, gone, 240, 136), kBoard));
  EXPECT_EQ(Count(run.output, "AchievementEarned id: 1"), 1u) << run.output;
  // A shown badge goes to the player's profile.
  std::string profile = ReadAll(dir / "device/Players/1/Profile.json");
  profile.erase(std::remove_if(profile.begin(), profile.end(), ::isspace), profile.end());
  EXPECT_NE(profile.find("\"badges\":[1]"), std::string::npos) << profile;
}

// PageBook's word-order page (spread 5): the shake hint over the popup (pale
// blue) with "The fox ran home", "The", "fox" and "ran" in blanks.
const Rgb kShakeCard{190, 220, 250};
const Rgb kActivityPage{240, 230, 200};

// Ink of the popup's sentence in the box [x0, x1) x [y0, y1): dark or, with
// `green`, the green of a word found right.
int Ink(const Frame& f, int x0, int y0, int x1, int y1, bool green = false) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = f(x, y);
      n += green ? (c.g > 120 && c.r < 80 && c.b < 80) : (c.r + c.g + c.b < 200);
    }
  return n;
}

// A touch dragged from (x1, y1) to (x2, y2) over ten frames from `frame`.
std::string Drag(int frame, int x1, int y1, int x2, int y2) {
  std::string events = std::to_string(frame) + " touch " + std::to_string(x1) + " " + std::to_string(y1) + "\n";
  for (int i = 1; i <= 4; ++i)
    events += std::to_string(frame + 2 * i) + " touch " + std::to_string(x1 + (x2 - x1) * i / 4) + " " +
              std::to_string(y1 + (y2 - y1) * i / 4) + "\n";
  return events + std::to_string(frame + 10) + " release\n";
}

TEST(PageBookPopupRun, TiltsCloseTheShakeHintTheWordsFlyOutAndDroppedWrongOnesComeBackUntilAllAreRight) {
  TempFolder dir;
  CopyBook(dir, 5);
  ASSERT_TRUE(PrepareSave(dir, {{"player level", 1},
                                {"manual level", 1},
                                {"original level", 1},
                                {"read mode", 1},
                                {"latest spread", -1},
                                {"latest page", -1}}));
  // The overlay's activity button; once the question has been asked, a
  // shake (a new reading every 3 frames); then "ran" and "The" dropped into
  // the wrong blanks and "fox" into its own, confirmed; then the two put
  // right and confirmed. The shuffled row reads "ran The fox".
  const int kShake = 440, kLastDrop = 635, kConfirm = 680, kConfirmAgain = 960, kFrames = 1100;
  std::string events = "220 touch 80 246\n222 release\n";
  for (int i = 0; i < 7; ++i)
    events += std::to_string(kShake + 3 * i) + " tilt " + std::to_string(10 * (i + 1)) + " 0 0\n";
  events += Drag(540, 167, 138, 94, 80) + Drag(580, 297, 138, 172, 80) + Drag(kLastDrop - 10, 233, 138, 252, 80) +
            std::to_string(kConfirm) + " touch 380 190\n" + std::to_string(kConfirm + 2) + " release\n" +
            Drag(880, 233, 138, 94, 80) + Drag(920, 167, 138, 252, 80) + std::to_string(kConfirmAgain) +
            " touch 380 190\n" + std::to_string(kConfirmAgain + 2) + " release\n";
  RunResult run = Play(dir, kFrames, 10, events, "--audio-out " + Quote(dir / "out.wav"));
  ASSERT_EQ(run.status, 0) << run.output;
  auto frame = [&](int n) {
    Frame f;
    EXPECT_TRUE(f.Read(dir / ("cap/" + std::to_string(n) + ".png"))) << n;
    return f;
  };
  auto row = [](const Frame& f) { return Ink(f, 60, 122, 420, 152); };

  // The hint draws nothing: the words staying in their blanks until the
  // shake tell that it is up.
  const Frame asked = frame(kShake - 10);
  EXPECT_TRUE(Near(asked(240, 110), kShakeCard)) << "the popup: " << asked(240, 110) << run.output;
  EXPECT_EQ(row(asked), 0) << "the words still sit in their blanks";
  EXPECT_GT(row(frame(kShake + 100)), 100) << "the words fly into the row";
  // The third drop fills the last container: the confirm control plays the
  // popup's "CheckBegin", which fades the card to half over the page.
  const Frame full = frame(kLastDrop + 5);
  EXPECT_EQ(row(full), 0) << "all three dropped";
  EXPECT_TRUE(Near(full(100, 200), Rgb{215, 225, 225}, 6)) << full(100, 200);

  // "fox" was right and stays, green; the wrong two come back to the row.
  const Frame back = frame(kConfirm + 120);
  EXPECT_GT(Ink(back, 138, 60, 206, 92, true), 20) << "fox in its blank";
  EXPECT_GT(row(back), 50) << "the wrong words came back";
  EXPECT_TRUE(Near(back(100, 200), kShakeCard)) << back(100, 200);

  const Frame done = frame(kFrames);
  EXPECT_TRUE(Near(done(240, 110), kActivityPage)) << "the popup closed: " << done(240, 110);
  EXPECT_NE(ReadAll(dir / "device/Logs/usage.log").find("\tActivityStart\t2\t"), std::string::npos);
  // The words that came back judged the first confirm, the words at rest the
  // second: one wrong answer, then one right.
  const std::string answers = ReadAll(dir / "device/Logs/appmanager.log");
  EXPECT_EQ(Count(answers, "\tWrongAnswer\t51\t"), 1u) << answers;
  EXPECT_EQ(Count(answers, "\tCorrectAnswer\t51\t"), 1u) << answers;
  EXPECT_LT(answers.find("\tWrongAnswer\t51\t"), answers.find("\tCorrectAnswer\t51\t")) << answers;
  // The wrong response after the first confirm; the right one, heard out,
  // after the second; then the activity ends and the reader's HUD is back.
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(mix.Strength(kConfirm + 30, kConfirm + 55, kWrongHz), 0.08);
  EXPECT_LT(mix.Strength(kConfirm, kConfirmAgain, kRightHz), 0.02);
  EXPECT_GT(mix.Strength(kConfirmAgain + 5, kConfirmAgain + 24, kRightHz), 0.08);
  EXPECT_LT(mix.Strength(kConfirmAgain, kFrames, kWrongHz), 0.02);
  EXPECT_FALSE(Near(asked(100, 10), done(100, 10))) << "the activity's overlay was up while it ran";
  EXPECT_TRUE(Near(done(100, 10), frame(200)(100, 10))) << "the reader's HUD: " << done(100, 10);
}

TEST(PageBookPopupRun, OnTheAccelerometerPageAChangeOfEightLightsTheStarAndOneOfSevenDoesNot) {
  TempFolder dir;
  CopyBook(dir, 11);
  // A change of 7 on every axis, then of 8 on one.
  RunResult run = Play(dir, 200, 10, "100 tilt 7 7 7\n140 tilt 15 7 7\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Near(At(dir, 90, 240, 140), kField)) << At(dir, 90, 240, 140) << run.output;
  EXPECT_TRUE(Near(At(dir, 130, 240, 140), kField)) << "a change of 7 shook nothing: " << At(dir, 130, 240, 140);
  EXPECT_TRUE(Near(At(dir, 170, 240, 140), kStar)) << At(dir, 170, 240, 140) << run.output;
  EXPECT_TRUE(Near(At(dir, 170, 100, 60), kField));
}

}  // namespace
