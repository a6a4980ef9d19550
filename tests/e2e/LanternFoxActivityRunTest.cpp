// The sample title's activity and the reader's own recording, played by
// zuli-host on the virtual clock: answers to the yes/no questions raise the
// reading level from 1 to 3 and, a round later at level 3, lower it again; a page
// recorded with the recorder's stand-in replaces the page's narration when
// the page is replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LanternFoxRun.h"

namespace {

using namespace LanternFoxRun;

// Where the overlay's repeat button and the reader's menu are touched.
const char kRepeatButton[] = "30 246";
const char kLevelTab[] = "130 19";
const char kLevelTwo[] = "240 102";
const char kLevelThree[] = "240 142";
const char kRecordTab[] = "388 19";
const char kStartRecording[] = "400 62";

// An answer button's face, read on its flat left part beside the word.
const Rgb kAnswerButton{255, 214, 102};
const Rgb kRightMark{0, 200, 200};
const Rgb kWrongMark{200, 0, 200};
const Rgb kLevelUpCard{120, 220, 120};
const Rgb kOverlayButton{240, 140, 20};

// Each record of the device's usage logs without its time: "CorrectAnswer
// 110", "LevelUp 3.0".
std::vector<std::string> Records(const TempFolder& dir, const std::string& log) {
  std::vector<std::string> records;
  std::istringstream lines(ReadAll(dir / ("device/Logs/" + log)));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line.substr(line.find('\t') + 1));
    std::string record, field;
    for (std::getline(fields, record, '\t'); std::getline(fields, field, '\t');)
      if (!field.empty()) record += " " + field;
    records.push_back(record);
  }
  return records;
}

std::vector<std::string> OfKinds(const std::vector<std::string>& records, const std::vector<std::string>& kinds) {
  std::vector<std::string> out;
  for (const std::string& r : records)
    for (const std::string& kind : kinds)
      if (r.compare(0, kind.size() + 1, kind + " ") == 0) out.push_back(r);
  return out;
}

// The reader's level across books, "GlobalBook.dat": the magic and the levels
// reached by the last rise and fall, in the terms of books of level type 0
// and 1 (-1: none).
std::vector<int32_t> GlobalLevels(const TempFolder& dir) {
  const std::string bytes = ReadAll(dir / "device/Players/1/LocalData/Storyloom/GlobalBook.dat");
  std::vector<int32_t> words;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    uint32_t w = 0;
    for (int b = 3; b >= 0; --b) w = w << 8 | static_cast<uint8_t>(bytes[at + b]);
    words.push_back(static_cast<int32_t>(w));
  }
  return words;
}
const int32_t kBookMagic = 0x4B4F4F42;

// The box is up for every answer; the mark of a right or wrong answer
// flashes where it was touched (read below its sign).
void ExpectBoxesAndMarks(const TempFolder& dir, const Answers& a) {
  for (int frame : a.yes) {
    EXPECT_TRUE(Near(At(dir, frame - 2, 118, 135), kAnswerButton)) << "box before " << frame;
    EXPECT_TRUE(Near(At(dir, frame + 5, 150, 147), kRightMark)) << "right mark at " << frame;
  }
  for (int frame : a.no) {
    EXPECT_TRUE(Near(At(dir, frame - 2, 298, 135), kAnswerButton)) << "box before " << frame;
    EXPECT_TRUE(Near(At(dir, frame + 5, 330, 147), kWrongMark)) << "wrong mark at " << frame;
  }
}

// The first captured frame in [from, to] whose pixel (x, y) is `colour`; -1.
int FirstShowing(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour) {
  for (int frame = from; frame <= to; frame += 10)
    if (Near(At(dir, frame, x, y), colour)) return frame;
  return -1;
}

// The frames for --capture-at: `frames`, and every tenth frame of [from, to].
std::string CaptureList(std::set<int> frames, int from, int to) {
  for (int frame = from; frame <= to; frame += 10) frames.insert(frame);
  std::string list;
  for (int frame : frames) list += (list.empty() ? "" : ",") + std::to_string(frame);
  return list;
}

// The reader's menu opened `at`, its level tab and `level` touched, closed.
std::string TakeLevel(int at, const char* level) {
  return std::to_string(at) + " buttons 0x8\n" + std::to_string(at + 2) + " buttons 0\n" + Tap(at + 60, kLevelTab) +
         Tap(at + 140, level) + std::to_string(at + 300) + " buttons 0x4\n" + std::to_string(at + 302) + " buttons 0\n";
}

// Three runs on one device, each taking the activity twice: five answers
// make an assessment, the sixth is left over. Run 1, at level 1: four right
// of five raise the level to 2 with the level-up page; the activity button
// hides until the reader takes level 2 in the reader's menu; the battery runs
// low on the way (the book saves on it, as it does when the run ends). Run 2
// resumes there at level 2: four right of five raise it to 3, again with its page,
// and the reader takes level 3. Run 3 at level 3: three questions answered
// wrong first out of five lower the level to 2, without a level-up page.
TEST(LanternFoxActivityRun, RightAnswersRaiseTheLevelFromOneToThreeAndWrongOnesLowerIt) {
  TempFolder dir;
  NewReader(dir);
  const std::string book = CopyBook(dir, 5);
  const std::vector<std::string> kinds = {"CorrectAnswer", "WrongAnswer", "LevelUp", "LevelDown", "AchievementEarned"};
  struct Round {
    const char* what;
    int firstWait;
    std::vector<bool> rightFirst;
    bool resume, power, rises;
    const char* levelAfter;  // taken in the menu at the end, or null
    std::vector<std::string> records, starts;
    int level;
    std::vector<std::string> counters;
    std::vector<int32_t> global;
  } rounds[] = {
      {"level 1 to 2",
       300,
       {true, true, false},
       false,
       true,
       true,
       kLevelTwo,
       {"CorrectAnswer 110", "CorrectAnswer 120", "WrongAnswer 130", "CorrectAnswer 130", "CorrectAnswer 140",
        "CorrectAnswer 150", "CorrectAnswer 110", "LevelUp 3.0", "AchievementEarned 17"},
       {"ActivityStart 1 2.0", "ActivityStart 1 2.0"},
       2,
       {"counter 17 complete 1 count 1", "counter 18 complete 0 count 0", "counter 19 complete 0 count 0"},
       {kBookMagic, 2, -1, -1, -1}},
      {"level 2 to 3",
       260,
       {true, false, true},
       true,
       false,
       true,
       kLevelThree,
       {"CorrectAnswer 210", "WrongAnswer 220", "CorrectAnswer 220", "CorrectAnswer 230", "CorrectAnswer 240",
        "CorrectAnswer 250", "CorrectAnswer 210", "LevelUp 4.0", "AchievementEarned 19"},
       {"ActivityStart 1 3.0", "ActivityStart 1 3.0"},
       3,
       {"counter 19 complete 1 count 1", "counter 20 complete 0 count 0"},
       {kBookMagic, 3, -1, -1, -1}},
      {"level 3 to 2",
       260,
       {false, false, false},
       true,
       false,
       false,
       nullptr,
       {"WrongAnswer 310", "CorrectAnswer 310", "WrongAnswer 320", "CorrectAnswer 320", "WrongAnswer 330",
        "CorrectAnswer 330", "CorrectAnswer 340", "CorrectAnswer 350", "CorrectAnswer 310", "LevelDown 3.0",
        "AchievementEarned 20"},
       {"ActivityStart 1 4.0", "ActivityStart 1 4.0"},
       2,
       {"counter 20 complete 1 count 1"},
       {kBookMagic, -1, 2, -1, -1}},
  };
  std::vector<std::string> records, starts;
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.what);
    std::filesystem::remove_all(dir / "cap");
    Answers a;
    // "Yes" to the title page's question goes on at the activity.
    if (round.resume) a.events = Tap(60, kResumeYes);
    int frame = a.Run(round.resume ? 300 : 150, round.firstWait, round.rightFirst);
    const int lastAnswer = a.Run(frame + 270, 260, {true, true, true});
    int end = lastAnswer + 400;
    if (round.power) a.events += std::to_string(end) + " power 3\n";
    if (round.levelAfter) {
      a.events += TakeLevel(end + 60, round.levelAfter);
      end += 460;
    }
    WriteAll(dir / "events.txt", a.events);
    const int frames = end;
    RunResult run =
        RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                         " --capture " + Quote(dir / "cap") + " --capture-at " +
                         CaptureList(a.captures, lastAnswer, frames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(MissingIn(run.output, round.resume), "");
    ExpectBoxesAndMarks(dir, a);
    const int card = FirstShowing(dir, lastAnswer, lastAnswer + 400, 240, 136, kLevelUpCard);
    if (round.rises) {
      EXPECT_GT(card, lastAnswer) << "the level-up page";
      // The round button's face above its icon.
      EXPECT_TRUE(Near(At(dir, lastAnswer + 400, 80, 231), kQuiz))
          << "the activity button is hidden: " << At(dir, lastAnswer + 400, 80, 231);
      EXPECT_TRUE(Near(At(dir, frames, 80, 231), kOverlayButton))
          << "and back at the new level: " << At(dir, frames, 80, 231);
    } else {
      EXPECT_EQ(card, -1) << "no level-up page";
    }
    records.insert(records.end(), round.records.begin(), round.records.end());
    EXPECT_EQ(OfKinds(Records(dir, "appmanager.log"), kinds), records);
    starts.insert(starts.end(), round.starts.begin(), round.starts.end());
    EXPECT_EQ(OfKinds(Records(dir, "usage.log"), {"ActivityStart"}), starts);
    const std::string dump = SaveDumpOf(dir);
    EXPECT_EQ(SavedWord(dump, "player level"), round.level) << dump;
    if (round.levelAfter) EXPECT_EQ(SavedWord(dump, "manual level"), round.level) << dump;
    for (const std::string& counter : round.counters)
      EXPECT_NE(dump.find(counter + " goal 1\n"), std::string::npos) << counter << "\n" << dump;
    EXPECT_EQ(GlobalLevels(dir), round.global);
  }
  EXPECT_EQ(OfKinds(Records(dir, "usage.log"), {"ActivityExit"}).size(), 6u);
}

// How loud the mix is over frames [from, to) (RMS), and how loud without the
// tone of `hz` in it.
struct Loudness {
  double all = 0, besideTone = 0;
};
Loudness LoudnessOf(const Mix& mix, int from, int to, double hz) {
  const std::size_t a = static_cast<std::size_t>(from) * mix.rate / 60;
  const std::size_t b = std::min(static_cast<std::size_t>(to) * mix.rate / 60, mix.left.size());
  if (b <= a) return {};
  double energy = 0;
  for (std::size_t i = a; i < b; ++i) energy += mix.left[i] * mix.left[i];
  energy /= static_cast<double>(b - a);
  // A sine of amplitude A has the strength A / 2, the mean energy A * A / 2.
  const double strength = mix.Strength(from, to, hz);
  return {std::sqrt(energy), std::sqrt(std::max(0.0, energy - 2 * strength * strength))};
}

// "Start recording" in the reader's menu on the story's first page pushes the
// installed recorder (the tests' stand-in, which records a 440 Hz tone and
// ends itself); back in the book with the reader's recordings switched on,
// the overlay's repeat button plays the recording and not the narration.
TEST(LanternFoxActivityRun, APageRecordedFromTheMenuIsWhatItsReplayPlays) {
  TempFolder dir;
  const std::string book = CopyBook(dir, 1);
  std::filesystem::create_directories(dir / "device/Widgets/Larkspur");
  std::filesystem::copy_file(RECORDER_STAND_IN, dir / "device/Widgets/Larkspur/libLarkspur.so");
  const int replay = 700, frames = 1000;
  WriteAll(dir / "events.txt", "300 buttons 0x8\n302 buttons 0\n" + Tap(360, kRecordTab) + Tap(440, kStartRecording) +
                                   Tap(replay, kRepeatButton));
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " +
                                   Quote(dir / "events.txt") + " --audio-out " + Quote(dir / "out.wav") +
                                   " --capture " + Quote(dir / "cap") + " --capture-at 290,340,600," +
                                   std::to_string(frames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(MissingIn(run.output), "");
  EXPECT_TRUE(Near(At(dir, 290, 300, 70), kPaper1)) << At(dir, 290, 300, 70);
  EXPECT_FALSE(Near(At(dir, 340, 300, 70), kPaper1)) << "the menu is open";
  EXPECT_TRUE(Near(At(dir, 600, 300, 70), kPaper1)) << "back on the page: " << At(dir, 600, 300, 70);
  EXPECT_TRUE(Near(At(dir, frames, 300, 70), kPaper1)) << At(dir, frames, 300, 70);

  const std::string recording = dir / "device/Players/1/LocalData/LanternFox/RecordAudios/1_1.wav";
  const std::string launch = ReadAll(recording + ".launch");
  EXPECT_EQ(launch, "usedopengl bool true\naudiofilename string " + recording + "\nlimittime int 30\n") << run.output;
  EXPECT_EQ(SavedWord(SaveDumpOf(dir), "user record"), 1) << SaveDumpOf(dir);

  // The page's narration as it opens; after the repeat button (and its
  // cue), the recording alone.
  const Mix mix = ReadMix(dir / "out.wav");
  const Loudness narration = LoudnessOf(mix, 30, 200, 440), replayed = LoudnessOf(mix, replay + 60, frames, 440);
  EXPECT_GT(narration.all, 0.02);
  EXPECT_GT(narration.besideTone, 0.9 * narration.all) << "the narration is no 440 Hz tone";
  EXPECT_GT(replayed.all, 0.1) << "the recording plays";
  EXPECT_LT(replayed.besideTone, 0.1 * narration.all) << "and nothing else";
}

}  // namespace
