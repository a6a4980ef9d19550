// storyloom-tool story split: one line per piece with its numbers and the
// narration window of each word, and a warning when the counts differ.
// story narrate: the words spoken into a WAV whose TimeParam it prints.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace {

TEST(StoryCommands, SplitPrintsEachPieceWithItsNumbersAndTimeWindow) {
  const ToolRun run = runTool("story split 'Hello, ice&cream -- yes.' '0.5,1.2,2'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line : {
           "0    \"Hello\"              0         1    1    0       0-500 ms\n",
           "1    \", \"                 1         -    -    -       -\n",
           "2    \"ice cream\"          0         2    2    1       500-1200 ms\n",
           "4    \"--\"                 1         3    -    -       -\n",
           "6    \"yes\"                0         4    3    2       1200-2000 ms\n",
       }) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  EXPECT_EQ(run.err, "");
}

TEST(StoryCommands, SplitFailsWhenTheTimeListDoesNotMatchTheWords) {
  const ToolRun run = runTool("story split 'One two three' '1,2'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("2 time values for 3 narration words"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("\"three\""), std::string::npos);
  EXPECT_EQ(runTool("story split").status, 2);
}

// The loudness (RMS) of samples [from, to) of a mono sound.
double Loudness(const std::vector<short>& sound, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to && i < sound.size(); ++i) sum += double(sound[i]) * sound[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST(StoryCommands, NarrateSpeaksEachWordWhereItsTimeSays) {
  char folder[] = "/tmp/narrate-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string wav = std::string(folder) + "/page.wav";
  // "ice&cream" is one word of the story text, spoken as two.
  const ToolRun run = runTool("story narrate 'The fox ate ice&cream.' " + wav);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<double> times;
  std::istringstream list(run.out);
  for (std::string t; std::getline(list, t, ',');) times.push_back(std::atof(t.c_str()));
  ASSERT_EQ(times.size(), 4u) << run.out;

  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(info.samplerate, 22050);
  EXPECT_EQ(info.channels, 1);
  std::vector<short> sound(static_cast<std::size_t>(info.frames));
  sf_read_short(file, sound.data(), info.frames);
  sf_close(file);
  EXPECT_NEAR(times.back(), double(info.frames) / 22050, 0.001) << "the last word ends the sound";
  // Each word's window holds speech and ends in its tenth of a second of
  // quiet (the times are rounded to the millisecond).
  double from = 0;
  for (double to : times) {
    ASSERT_GT(to, from + 0.1) << run.out;
    const auto end = static_cast<std::size_t>(to * 22050);
    EXPECT_GT(Loudness(sound, static_cast<std::size_t>(from * 22050), end - 2205), 500) << from;
    EXPECT_LT(Loudness(sound, end - 2150, end - 50), 1) << to;
    from = to;
  }
  std::system(("rm -rf " + std::string(folder)).c_str());
}

TEST(StoryCommands, NarrateRefusesWhatItCannotSpeakOrWrite) {
  EXPECT_EQ(runTool("story narrate 'One'").status, 2);
  const ToolRun empty = runTool("story narrate ' , ' /tmp/never-written.wav");
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("no word"), std::string::npos) << empty.err;
  const ToolRun folder = runTool("story narrate 'One' /nonexistent-folder/out.wav");
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("cannot write /nonexistent-folder/out.wav"), std::string::npos) << folder.err;
  EXPECT_EQ(access("/nonexistent-folder/out.wav.part", F_OK), -1);
}

}  // namespace
