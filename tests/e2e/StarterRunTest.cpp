// The starter title played by zuli-host on the virtual clock as its reader
// meets it: the title page, the story page and its glossary word, the branch
// box on the first press of the right arrow, the question answered right
// three times, the level-up page with its words and the badge, and the
// question when the reader comes back; the glossary word of a reader at
// level 3; and a copy changed by the authoring guide's walk-throughs alone:
// its third spread and second badge, and its berry game.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CatchTitleRun.h"
#include "FrameCapture.h"
#include "HostRun.h"
#include "KeptRun.h"

namespace {

using namespace HostRun;

const char kRightArrow[] = "458 136";
const char kLantern[] = "250 140";  // the word on the story page
const char kGoOn[] = "170 110";     // the branch box's first choice
const char kActivityButton[] = "80 246";
const char kYes[] = "150 135";

const Rgb kTitlePage{255, 210, 170};
const Rgb kStoryPage{170, 215, 245};
const Rgb kBranchPage{240, 200, 140};
const Rgb kQuestionPage{250, 230, 170};
const Rgb kBranchBox{170, 220, 250};
const Rgb kGlossaryBox{250, 240, 180};
const Rgb kBadgeCard{250, 200, 0};
const Rgb kLevelUpCard{120, 220, 120};
const Rgb kResumeBox{200, 170, 230};
const Rgb kMenuBack{36, 96, 72};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

// The reader's way through: the title page, the story page, the branch page,
// the box and "Go on", the question page, the activity button, and "Yes"
// every second from when the first question's box is up until the third
// answer (a yes/no activity asks three questions a run, here the one
// question three times).
std::string ReadThrough() {
  std::string events = Tap(300, kRightArrow) + Tap(560, kRightArrow) + Tap(760, kRightArrow) + Tap(830, kGoOn) +
                       Tap(1000, kActivityButton);
  for (int frame = 1460; frame <= 2300; frame += 60) events += Tap(frame, kYes);
  return events;
}

// Plays `title` for `frames` with `events`, capturing `at` and every tenth
// frame from 1460 to 2440 that the run reaches, with the trace and the mix.
RunResult Play(const TempFolder& dir, const std::string& title, int frames, const std::string& events,
               const std::string& at) {
  WriteAll(dir / "events.txt", events);
  std::string captures = at;
  for (int frame = 1460; frame <= std::min(2440, frames); frame += 10) captures += "," + std::to_string(frame);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + captures + " --audio-out " +
                          Quote(dir / "sound.wav") + " " + Quote(STORYLOOM_LIB) + " " + Quote(title));
}

// The loudest sample of the mix over the frames [from, to).
float PeakOf(const std::string& wav, int from, int to) {
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  if (!file) return -1;
  std::vector<float> all(static_cast<std::size_t>(info.frames) * info.channels);
  sf_readf_float(file, all.data(), info.frames);
  sf_close(file);
  float peak = 0;
  const std::size_t end = std::min(all.size(), static_cast<std::size_t>(to) * info.samplerate / 60 * info.channels);
  for (std::size_t i = static_cast<std::size_t>(from) * info.samplerate / 60 * info.channels; i < end; ++i)
    peak = std::max(peak, std::abs(all[i]));
  return peak;
}

Rgb At(const TempFolder& dir, int frame, int x, int y) {
  return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y);
}

// The first frame of 1460, 1470, ... 2440 whose (x, y) is `colour`; -1.
int FirstShowing(const TempFolder& dir, const Rgb& colour, int x = 240, int y = 136) {
  for (int frame = 1460; frame <= 2440; frame += 10)
    if (Near(At(dir, frame, x, y), colour)) return frame;
  return -1;
}

// Dark pixels (words) in a box of a captured frame.
int InkIn(const TempFolder& dir, int frame, int left, int top, int right, int bottom) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ZuliHost::FrameCapture::ReadPng(dir / ("cap/" + std::to_string(frame) + ".png"), rgba, w, h)) return -1;
  int ink = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      ink += p[0] + p[1] + p[2] < 250;
    }
  return ink;
}

// A box over the story page covers the whole of its line: no word of it
// shows inside the box's rim at either end of the line.
void ExpectNothingBesideTheBox(const TempFolder& dir, int frame) {
  EXPECT_EQ(InkIn(dir, frame, 52, 110, 80, 170), 0) << "the line's start";
  EXPECT_EQ(InkIn(dir, frame, 400, 110, 428, 170), 0) << "the line's end";
}

std::string Badges(const TempFolder& dir) {
  std::string profile = ReadAll(dir / "device/Players/1/Profile.json");
  profile.erase(std::remove_if(profile.begin(), profile.end(), ::isspace), profile.end());
  const std::size_t at = profile.find("\"badges\":");
  return at == std::string::npos ? profile : profile.substr(at + 9, profile.find(']', at) - at - 8);
}

std::string CopyTitle(const TempFolder& dir) {
  const std::string title = dir / "TheStarter";
  std::system(("cp -r " + Quote(STARTER_TITLE) + " " + Quote(title)).c_str());
  return title;
}

// A walk-through of the guide run in `dir` as in the checkout: the samples
// beside, the tool on the PATH. What it printed; its status in `status`.
std::string Walk(const TempFolder& dir, const std::string& script, int& status) {
  WriteAll(dir / "walk.sh", script);
  std::system(("ln -s " + Quote(std::string(STARTER_TITLE) + "/..") + " " + Quote(dir / "samples")).c_str());
  std::string tool = STORYLOOM_TOOL;
  tool.erase(tool.rfind('/'));
  const std::string walked = dir / "walked.txt";
  status = std::system(
      ("cd " + Quote(dir / ".") + " && PATH=" + Quote(tool) + ":$PATH bash -e walk.sh > " + Quote(walked) + " 2>&1")
          .c_str());
  return ReadAll(walked);
}

TEST(StarterRun, TheBranchOpensOnTheFirstPressAndThreeRightAnswersRaiseTheLevelAndEarnTheBadge) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  RunResult run = Play(dir, title, 2450, ReadThrough(), "250,400,650,755,790,990");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Near(At(dir, 250, 300, 70), kTitlePage));
  EXPECT_TRUE(Near(At(dir, 400, 300, 70), kStoryPage));
  EXPECT_TRUE(Near(At(dir, 650, 300, 70), kBranchPage));
  // One press on the branch page opens the box, with its prompt and its two
  // choices' words.
  EXPECT_FALSE(Near(At(dir, 755, 240, 136), kBranchBox));
  ASSERT_TRUE(Near(At(dir, 790, 240, 136), kBranchBox)) << At(dir, 790, 240, 136);
  EXPECT_GT(InkIn(dir, 790, 140, 48, 345, 72), 100) << "the prompt";
  EXPECT_GT(InkIn(dir, 790, 140, 152, 218, 180), 40) << "Go on";
  EXPECT_GT(InkIn(dir, 790, 270, 152, 345, 180), 40) << "Again";
  ExpectNothingBesideTheBox(dir, 790);
  EXPECT_TRUE(Near(At(dir, 990, 300, 70), kQuestionPage)) << "\"Go on\" leads to spread 2";
  EXPECT_GT(PeakOf(dir / "sound.wav", 770, 820), 0.05f) << "the prompt said";

  // Each answer counts once towards the level: the one question answered
  // three times makes the one answer "LvAssessment" asks, assessed when the
  // run ends.
  EXPECT_EQ(Count(run.output, "CorrectAnswer questionID: 320"), 3u) << run.output;
  // The badge's ribbon along the top of the screen, flat at its right end.
  const int badge = FirstShowing(dir, kBadgeCard, 424, 19), levelUp = FirstShowing(dir, kLevelUpCard);
  EXPECT_GT(badge, 0) << "the badge's card";
  EXPECT_GT(levelUp, badge) << "the level-up page, after the run";
  EXPECT_FALSE(Near(At(dir, levelUp, 240, 102), kLevelUpCard)) << "the card stands clear of the page's line";
  EXPECT_GT(InkIn(dir, levelUp, 220, 140, 305, 175), 100) << "its words, right of the star";
  EXPECT_EQ(Count(run.output, "AchievementEarned id: 10"), 1u);
  EXPECT_EQ(Count(run.output, "LevelUp newLevel:"), 1u);
  EXPECT_EQ(Badges(dir), "[10]");

  // The reader back: the book asks whether to go on where they stopped, in
  // its box, and says the question after the box's chime.
  const RunResult back = Play(dir, title, 400, "", "330");
  ASSERT_EQ(back.status, 0) << back.output;
  EXPECT_TRUE(Near(At(dir, 330, 240, 100), kResumeBox)) << At(dir, 330, 240, 100);
  EXPECT_GT(PeakOf(dir / "sound.wav", 280, 380), 0.05f) << "the question said";
}

// The battery pulled after a page turn, and on the way through once the
// badge and the level-up page have shown: the save holds the place, the
// way chosen, the badge and the level reached, the profile the same badge,
// and the next start asks whether to go on, keeping them.
TEST(StarterRun, WhatIsEarnedIsKeptWhenTheBatteryIsPulledAndTheNextStartAsks) {
  const struct {
    const char* what;
    std::string events;
    int kill;
    KeptRun::Earned earned;
  } stops[] = {
      {"a page turn", Tap(300, kRightArrow), 420, {{}, {{"latest spread", 1}}, {}, {}}},
      {"the badge and the level-up page",
       ReadThrough(),
       2440,
       {{"counter 10 complete 1", "counter 19 complete 1", "branch 0 selected 2"}, {{"player level", 3}}, {10}, {}}},
  };
  for (const auto& c : stops) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = CopyTitle(dir);
    const RunResult run = Play(dir, title, c.kill + 10, c.events + std::to_string(c.kill) + " kill\n", "250");
    ASSERT_EQ(run.status, KeptRun::kKilled) << run.output;
    KeptRun::ExpectKept(dir, "TheStarter", c.earned, {10});
    const RunResult back = Play(dir, title, 400, "", "330");
    ASSERT_EQ(back.status, 0) << back.output;
    EXPECT_TRUE(Near(At(dir, 330, 240, 100), kResumeBox)) << At(dir, 330, 240, 100);
    // A start reads at the level the reader takes in the menu; the level
    // reached stays in its record.
    KeptRun::Earned kept = c.earned;
    kept.words.erase("player level");
    KeptRun::ExpectKept(dir, "TheStarter", kept, {10});
  }
}

// The question page speaks as it opens: its offer ("Shall we play a
// game?") read with its words lit in turn; the star's press asks the
// question, whose words ("Does Pip have a lantern?") light as it is said.
TEST(StarterRun, TheQuestionPageReadsItsOfferAndItsQuestionLightingTheirWords) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  std::string xml = ReadAll(title + "/Data/config.xml");
  PageBookRun::SetRootKey(xml, "StartSpread", "int", "2");
  WriteAll(title + "/Data/config.xml", xml);
  WriteAll(dir / "events.txt", Tap(420, kActivityButton));
  std::string at;
  for (int frame = 240; frame <= 700; frame += 5) at += (at.empty() ? "" : ",") + std::to_string(frame);
  const RunResult run = RunHost(dir, "--virtual-clock --frames 701 --events " + Quote(dir / "events.txt") +
                                         " --capture " + Quote(dir / "cap") + " --capture-at " + at + " --audio-out " +
                                         Quote(dir / "sound.wav") + " " + Quote(STORYLOOM_LIB) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  const CatchTitleRun::TextBox line{56, 66, 368, 40, {255, 0, 0}};
  {
    SCOPED_TRACE("the offer");
    CatchTitleRun::ExpectWordsLitInTurn(dir, 240, 415, line, 4, 5);
    EXPECT_GT(PeakOf(dir / "sound.wav", 240, 415), 0.05f) << "the offer said";
  }
  {
    SCOPED_TRACE("the question");
    CatchTitleRun::ExpectWordsLitInTurn(dir, 425, 700, line, 3, 5);
  }
}

// A reader at level 3 (a profile's grade 3), the level the question raises
// to, reads the page's own words and presses its glossary word.
TEST(StarterRun, AtLevelThreeThePressedWordOpensTheGlossaryBoxAndSaysTheWord) {
  TempFolder dir;
  const std::string title = CopyTitle(dir);
  std::system(("mkdir -p " + Quote(dir / "device/Players/1")).c_str());
  WriteAll(dir / "device/Players/1/Profile.json", "{\"grade\": 3}");
  RunResult run = Play(dir, title, 540, Tap(300, kRightArrow) + Tap(480, kLantern), "470,530");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(Near(At(dir, 470, 240, 60), kGlossaryBox));
  EXPECT_TRUE(Near(At(dir, 530, 240, 60), kGlossaryBox)) << At(dir, 530, 240, 60);
  EXPECT_GT(InkIn(dir, 530, 300, 70, 380, 100), 40) << "the word in the box";
  ExpectNothingBesideTheBox(dir, 530);
  EXPECT_EQ(Count(run.output, "Audio File Name: lantern.wav"), 1u) << run.output;
  EXPECT_EQ(Count(run.output, "Audio File Name: page1.wav"), 1u) << "its narration";
}

TEST(StarterRun, TheGuidesWalkThroughAddsASpreadAndASecondBadgeThatARunEarns) {
  TempFolder dir;
  const std::string script = DocumentBlock(GUIDE, "    # The walk-through");
  ASSERT_NE(script.find("storyloom-tool title check"), std::string::npos) << script;
  int status = 0;
  const std::string walked = Walk(dir, script, status);
  ASSERT_EQ(status, 0) << walked;
  EXPECT_NE(walked.find("0 errors, 0 warnings"), std::string::npos) << walked;

  // Through the book again, then on from the question to the new spread.
  // The second badge's card comes before the level-up page: the right arrow
  // is back later than in the starter.
  RunResult run = Play(dir, dir / "MyBook", 2900, ReadThrough() + Tap(2700, kRightArrow), "2850");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Count(run.output, "AchievementEarned id: 10"), 1u) << run.output;
  EXPECT_EQ(Count(run.output, "AchievementEarned id: 11"), 1u) << run.output;
  EXPECT_EQ(Badges(dir), "[10,11]");
  EXPECT_TRUE(Near(At(dir, 2850, 300, 70), kTitlePage)) << "the new spread's picture: " << At(dir, 2850, 300, 70);
  EXPECT_GT(InkIn(dir, 2850, 40, 120, 440, 160), 100) << "its words";
  EXPECT_EQ(Count(run.output, "Audio File Name: home.wav"), 1u) << run.output;
}

// The guide's games walk-through on a fresh copy: the berry game on the story
// page passes both checks and starts from its page (the up arrow, then the
// intro's start button) and from the menu's first game button.
TEST(StarterRun, TheGuidesGamesWalkThroughPlaysTheBerryGameFromItsPageAndFromTheMenu) {
  TempFolder dir;
  const std::string script = DocumentBlock(GUIDE, "    # The games walk-through");
  ASSERT_NE(script.find("storyloom-tool title new Starter MyGame"), std::string::npos) << script;
  int status = 0;
  const std::string out = Walk(dir, script, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("MiniGame3 (XUI2 BerryCatch, slot 3 (save words 12 tutorial, 17 record)): ok"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\n0 errors, 0 warnings"), std::string::npos) << out;

  // On the way through the menu its contents tab shows first (frame 300).
  const struct {
    const char* way;
    std::string events;
    int frames;
    bool contents;
  } ways[] = {
      {"from its page", Tap(300, kRightArrow) + "460 buttons 0x1\n464 buttons 0\n" + Tap(560, "240 210"), 620, false},
      {"from the menu",
       Tap(250, "240 20") + Tap(280, "215 19") + Tap(310, "302 19") + Tap(390, "288 176") + Tap(470, "240 210"), 530,
       true},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // Each way from a first reading: no "go on where you stopped?" question.
    std::system(("rm -rf " + Quote(dir / "device")).c_str());
    const RunResult run =
        Play(dir, dir / "MyGame", w.frames, w.events, (w.contents ? "300,380," : "") + std::to_string(w.frames));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "[MiniGame] MiniGame3 runs BerryCatch"), 1u) << run.output;
    if (!w.contents) continue;
    // One page button a spread, each its page's picture: the third shows
    // the question page's sky; where a fourth would stand, opening a
    // spread the book has not, the menu's back shows.
    EXPECT_TRUE(Near(At(dir, 300, 255, 216), kQuestionPage)) << At(dir, 300, 255, 216);
    EXPECT_TRUE(Near(At(dir, 300, 315, 216), kMenuBack)) << At(dir, 300, 315, 216);
    // The games tab (frame 380) has the one game's button, showing its
    // picture; where the second and third would stand, for games the book
    // has not, the menu's back shows.
    EXPECT_FALSE(Near(At(dir, 380, 288, 176), kMenuBack)) << At(dir, 380, 288, 176);
    for (const int x : {348, 408})
      EXPECT_TRUE(Near(At(dir, 380, x, 176), kMenuBack)) << x << ": " << At(dir, 380, x, 176);
  }
}

}  // namespace
