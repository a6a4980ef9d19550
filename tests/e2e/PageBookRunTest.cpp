// The fixture book PageBook played by zuli-host: the engine's layers with the
// HUD scene and its button pressed through the popup layers, and the title
// save file at exit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

const Rgb kHudBar{40, 60, 200};
const Rgb kButtonUp{40, 180, 60};
const Rgb kButtonDown{220, 40, 40};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

RunResult PlayPageBook(const TempFolder& dir, const std::string& extra) {
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  // The button is pressed at frame 60 and held until 90.
  WriteAll(dir / "events.txt", "60 touch 420 215\n90 release\n");
  return RunHost(dir, extra + "--virtual-clock --frames 120 --events " + Quote(dir / "events.txt") + " --capture " +
                          Quote(dir / "cap") + " --capture-at 40,75 " + Quote(STORYLOOM_LIB) + " " +
                          Quote(dir / "PageBook"));
}

TEST(PageBookRun, TheHUDShowsOverTheLayersAndTheArchiveIsSavedAtExit) {
  TempFolder dir;
  RunResult run = PlayPageBook(dir, "");
  ASSERT_EQ(run.status, 0) << run.output;
  auto at = [&](int frame, int x, int y) { return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y); };
  EXPECT_TRUE(Near(at(40, 10, 10), kHudBar)) << at(40, 10, 10);
  EXPECT_TRUE(Near(at(40, 420, 215), kButtonUp)) << at(40, 420, 215);
  EXPECT_TRUE(Near(at(75, 10, 10), kHudBar)) << at(75, 10, 10);
  // The touch passes the empty popup roots above and presses the HUD button.
  EXPECT_TRUE(Near(at(75, 420, 215), kButtonDown)) << at(75, 420, 215);
  EXPECT_EQ(run.output.find("Init_Storyloom_Resource failed"), std::string::npos) << run.output;
  EXPECT_TRUE(Exists(dir / "device/Players/1/LocalData/PageBook/Book.dat")) << "saved at exit";
}

TEST(PageBookRun, PlayerThreeIsNeverSaved) {
  TempFolder dir;
  RunResult run = PlayPageBook(dir, "--player 3 ");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(Exists(dir / "device/Players/3/LocalData/PageBook/Book.dat"));
  EXPECT_FALSE(Exists(dir / "device/Players/3/LocalData/Storyloom/GlobalBook.dat"));
}

}  // namespace
