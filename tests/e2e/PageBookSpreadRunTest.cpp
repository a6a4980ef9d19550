// The fixture book PageBook played by zuli-host up to its first spread: the
// title opens spread 0 on layer 0, from its description, from its compiled
// twin and, with each kind of damaged twin, from the description again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

const Rgb kCover{230, 150, 30};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// PageBook copied into dir, its twin replaced by `twin` (none when empty,
// as it is unless `keep`), run for 60 frames with a capture at frame 50.
RunResult PlaySpreadZero(const TempFolder& dir, bool keep, const std::string& twin = "") {
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  const std::string twinPath = dir / "PageBook/Data/PageBook/Spread00/Spread00.spd";
  if (!keep) std::remove(twinPath.c_str());
  if (!twin.empty()) WriteBytes(twinPath, twin);
  return RunHost(dir, "--virtual-clock --frames 60 --capture " + Quote(dir / "cap") + " --capture-at 50 " +
                          Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
}

void ExpectCover(const TempFolder& dir, const RunResult& run, const char* what) {
  ASSERT_EQ(run.status, 0) << what << run.output;
  const Rgb page = PixelOf(dir / "cap/50.png", 200, 120);
  EXPECT_TRUE(Near(page, kCover)) << what << ": " << page;
}

TEST(PageBookSpreadRun, TheTitleOpensSpreadZeroFromItsDescription) {
  TempFolder dir;
  ExpectCover(dir, PlaySpreadZero(dir, false), "description");
}

TEST(PageBookSpreadRun, TheTitleOpensSpreadZeroFromItsTwin) {
  TempFolder dir;
  ExpectCover(dir, PlaySpreadZero(dir, true), "twin");
}

TEST(PageBookSpreadRun, EachDamagedTwinFallsBackToTheDescription) {
  const std::string good = ReadAll(std::string(PAGEBOOK_TITLE) + "/Data/PageBook/Spread00/Spread00.spd");
  ASSERT_GT(good.size(), 64u);
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string schema15 = good;
  schema15[4] = 15;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"bad magic", badMagic}, {"schema 15", schema15}, {"cut short", good.substr(0, good.size() / 2)}};
  for (const auto& c : cases) {
    TempFolder dir;
    ExpectCover(dir, PlaySpreadZero(dir, true, c.bytes), c.name);
  }
}

}  // namespace
