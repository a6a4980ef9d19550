// The reader's menu of the fixture book PageBook played by zuli-host: opened
// from the page overlay's menu arrow, a level, a read mode and a page of the
// contents chosen; the frames show the menu and then the chosen spread, and
// the save file keeps the choices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

const Rgb kMenuBack{90, 40, 120};
const Rgb kCover{230, 150, 30};
const Rgb kSky{90, 140, 220};

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// Where the controls of the fixture's menu and overlay are touched.
const char kMenuArrow[] = "240 20";
const char kLevelTab[] = "130 19";
const char kLevelThree[] = "240 142";
const char kModeTab[] = "44 19";
const char kOnMyOwn[] = "78 142";
const char kContentsTab[] = "216 19";
const char kSecondPreview[] = "165 216";
const char kRecordTab[] = "388 19";
const char kStartRecording[] = "400 62";

// Reading on its own earns the book's badge, and its reward card comes up over
// the reopened menu (about frames 980 to 1050) and takes touches while it shows:
// the preview is chosen once it has gone.
TEST(MenuRun, ALevelAReadModeAndAPreviewChosenFromTheMenuStayInTheSaveFile) {
  TempFolder dir;
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  const std::string events = Tap(300, kMenuArrow) + Tap(340, kLevelTab) + Tap(420, kLevelThree) + Tap(600, kMenuArrow) +
                             Tap(640, kModeTab) + Tap(720, kOnMyOwn) + Tap(900, kMenuArrow) + Tap(940, kContentsTab) +
                             Tap(1100, kSecondPreview) + "1300 exit\n";
  WriteAll(dir / "events.txt", events);
  RunResult run = RunHost(dir, "--virtual-clock --frames 1400 --events " + Quote(dir / "events.txt") + " --capture " +
                                   Quote(dir / "cap") + " --capture-at 290,330,1000,1250 " + Quote(STORYLOOM_LIB) +
                                   " " + Quote(dir / "PageBook"));
  ASSERT_EQ(run.status, 0) << run.output;
  auto at = [&](int frame, int x, int y) { return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y); };
  EXPECT_TRUE(Near(at(290, 200, 120), kCover)) << at(290, 200, 120);
  EXPECT_TRUE(Near(at(330, 320, 150), kMenuBack)) << "the menu is open: " << at(330, 320, 150);
  EXPECT_TRUE(Near(at(1000, 320, 150), kMenuBack)) << "the contents are open: " << at(1000, 320, 150);
  EXPECT_TRUE(Near(at(1250, 240, 100), kSky)) << "closed on spread 1: " << at(1250, 240, 100);

  const std::string save = dir / "device/Players/1/LocalData/PageBook/Book.dat";
  const std::string out = dir / "dump.txt";
  std::system((Quote(STORYLOOM_TOOL) + " save dump " + Quote(save) + " > " + Quote(out) + " 2>&1").c_str());
  const std::string dump = ReadAll(out);
  EXPECT_NE(std::string::npos, dump.find("ArchiveLevel w1 manual level 3\n")) << dump;
  EXPECT_NE(std::string::npos, dump.find("ArchiveMess w2 read mode 2\n")) << dump;
}

TEST(MenuRun, StartRecordingPushesTheInstalledRecorderForThePageWithTheBooksLimit) {
  TempFolder dir;
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  std::system(("mkdir -p " + Quote(dir / "device/Widgets/Larkspur") + " && cp " + Quote(RECORDER_STAND_IN) + " " +
               Quote(dir / "device/Widgets/Larkspur/libLarkspur.so"))
                  .c_str());
  WriteAll(dir / "events.txt", Tap(300, kMenuArrow) + Tap(340, kRecordTab) + Tap(420, kStartRecording) + "700 exit\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames 800 --events " + Quote(dir / "events.txt") + " " +
                                   Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string recordings = dir / "device/Players/1/LocalData/PageBook/RecordAudios/";
  const std::string launch = ReadAll(recordings + "0_1.wav.launch");
  ASSERT_FALSE(launch.empty()) << "the recorder was not started\n" << run.output;
  EXPECT_EQ(0u, launch.find("usedopengl bool true\naudiofilename string ")) << launch;
  EXPECT_NE(std::string::npos, launch.find("0_1.wav\nlimittime int 30\n")) << launch;
  EXPECT_FALSE(ReadAll(recordings + "0_1.wav").empty());

  const std::string out = dir / "dump.txt";
  std::system((Quote(STORYLOOM_TOOL) + " save dump " + Quote(dir / "device/Players/1/LocalData/PageBook/Book.dat") +
               " > " + Quote(out) + " 2>&1")
                  .c_str());
  EXPECT_NE(std::string::npos, ReadAll(out).find("user record 1\n")) << ReadAll(out);
}

}  // namespace
