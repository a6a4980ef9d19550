// The fixture book PageBook's popup spreads played by zuli-host: the reward
// spread earns badge 1, whose reward page shows once the book is quiet and
// goes again; on the shake spread's accelerometer page a shake lights the
// star, a smaller move does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "HostRun.h"

namespace {

using namespace HostRun;

const Rgb kBoard{60, 30, 90};
const Rgb kEarned{240, 210, 40};
const Rgb kUnearned{130, 130, 130};
const Rgb kRewardCard{250, 200, 0};
const Rgb kField{30, 110, 60};
const Rgb kStar{230, 40, 40};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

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
// frame captured.
RunResult Play(const TempFolder& dir, int frames, int step, const std::string& events) {
  WriteAll(dir / "events.txt", events);
  std::string list;
  for (int i = step; i <= frames; i += step) list += (list.empty() ? "" : ",") + std::to_string(i);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + list + " " + Quote(STORYLOOM_LIB) +
                          " " + Quote(dir / "PageBook"));
}

// Sets words of the player's save file, each found by the name the tool's
// dump gives it ("0x0528 ArchiveMess w2 read mode -1").
bool SetSaveWords(const TempFolder& dir, const std::vector<std::pair<std::string, int32_t>>& words) {
  const std::string save = dir / "device/Players/1/LocalData/PageBook/Book.dat";
  const std::string dump = dir / "save-dump.txt";
  if (std::system((Quote(STORYLOOM_TOOL) + " save dump " + Quote(save) + " > " + Quote(dump)).c_str()) != 0) return false;
  const std::string lines = ReadAll(dump);
  std::string bytes = ReadAll(save);
  for (const auto& word : words) {
    const std::size_t named = lines.find(" " + word.first + " ");
    if (named == std::string::npos) return false;
    const std::size_t line = lines.rfind('\n', named) + 1;
    const unsigned long offset = std::stoul(lines.substr(line, named - line), nullptr, 16);
    if (offset + 4 > bytes.size()) return false;
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(word.second) >> (8 * i)) & 0xff);
  }
  WriteAll(save, bytes);
  return true;
}

Rgb At(const TempFolder& dir, int frame, int x, int y) {
  return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y);
}

TEST(PageBookPopupRun, ReadingTheRewardSpreadOnOnesOwnEarnsBadgeOneWhosePageShowsOnceQuietAndGoes) {
  TempFolder dir;
  CopyBook(dir, 10);
  // A first visit leaves the save file; the reader then reads on their own
  // (read mode 2) from the start spread.
  ASSERT_EQ(Play(dir, 5, 5, "").status, 0);
  ASSERT_TRUE(SetSaveWords(dir, {{"ArchiveMess w2 read mode", 2},
                                 {"ArchiveMess w22 latest page", -1},
                                 {"ArchiveMess w23 latest spread", -1}}));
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
  EXPECT_TRUE(Near(At(dir, gone, 240, 136), kBoard));
  EXPECT_EQ(Count(run.output, "AchievementEarned id: 1"), 1u) << run.output;
  // A shown badge goes to the player's profile.
  std::string profile = ReadAll(dir / "device/Players/1/Profile.json");
  profile.erase(std::remove_if(profile.begin(), profile.end(), ::isspace), profile.end());
  EXPECT_NE(profile.find("\"badges\":[1]"), std::string::npos) << profile;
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
