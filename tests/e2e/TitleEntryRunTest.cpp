// The title's entry hooks through zuli-host on the page fixture title: the
// save file written on low power and at exit, kept for player 3, set aside
// when it was garbage.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

using namespace HostRun;

std::string SavePath(const TempFolder& dir, int player) {
  return dir / ("device/Players/" + std::to_string(player) + "/LocalData/PageBook/Book.dat");
}

RunResult Play(const TempFolder& dir, const std::string& events, const std::string& extra = "", bool trace = true) {
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  WriteAll(dir / "events.txt", events);
  return RunHost(dir,
                 extra + "--virtual-clock --frames 90 --events " + Quote(dir / "events.txt") + " " +
                     Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"),
                 trace);
}

std::string Dump(const TempFolder& dir, const std::string& file) {
  const std::string out = dir / "dump.txt";
  std::system((Quote(STORYLOOM_TOOL) + " save dump " + Quote(file) + " > " + Quote(out) + " 2>&1").c_str());
  return ReadAll(out);
}

TEST(TitleEntryRun, LowPowerAndExitWriteTheSaveFileThatTheToolReads) {
  TempFolder dir;
  RunResult run = Play(dir, "30 power 3\n60 exit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string save = SavePath(dir, 1);
  ASSERT_FALSE(ReadAll(save).empty()) << run.output;
  const std::string dump = Dump(dir, save);
  EXPECT_NE(std::string::npos, dump.find("ArchiveMess w20 valid")) << dump;
  EXPECT_NE(std::string::npos, dump.find("ArchiveMess w2 read mode")) << dump;
  EXPECT_NE(std::string::npos, dump.find("ArchiveLevel")) << dump;
}

TEST(TitleEntryRun, APlacedFileOfPlayerThreeStaysByteForByte) {
  TempFolder dir;
  // A first run of player 1 gives a real file to place.
  ASSERT_EQ(Play(dir, "30 power 3\n").status, 0);
  const std::string placed = ReadAll(SavePath(dir, 1));
  ASSERT_FALSE(placed.empty());
  std::system(("mkdir -p " + Quote(dir / "device/Players/3/LocalData/PageBook")).c_str());
  WriteAll(SavePath(dir, 3), placed);
  std::system(("rm -rf " + Quote(dir / "PageBook")).c_str());
  RunResult run = Play(dir, "30 power 3\n", "--player 3 ");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(placed, ReadAll(SavePath(dir, 3)));
}

TEST(TitleEntryRun, AGarbageFileIsSetAsideWithOneLineAndTheBookStartsAfresh) {
  TempFolder dir;
  std::system(("mkdir -p " + Quote(dir / "device/Players/1/LocalData/PageBook")).c_str());
  WriteAll(SavePath(dir, 1), "not a save file at all");
  RunResult run = Play(dir, "", "", false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadAll(SavePath(dir, 1) + ".bad"), "not a save file at all") << "the old bytes are kept";
  const std::string bad = RealPath(SavePath(dir, 1) + ".bad");
  const std::string save = bad.substr(0, bad.size() - 4);
  EXPECT_EQ(run.errors, "Storyloom: save file " + save + ": not a save file (bad header); set aside as " + bad + "\n");
  const std::string saved = ReadAll(SavePath(dir, 1));
  ASSERT_GE(saved.size(), 8u);
  EXPECT_EQ("BOOK", saved.substr(0, 4));
  EXPECT_NE(std::string::npos, Dump(dir, SavePath(dir, 1)).find("ArchiveMess w20 valid"));
}

// On a full device every write of the run fails. Each failing file is told
// once, however often the book tries it (the low-power save, the exit save,
// every usage-log record), and every old file stays byte for byte.
TEST(TitleEntryRun, AFullDeviceTellsEachFailingFileOnceAndKeepsEveryOldFile) {
  TempFolder dir;
  ASSERT_EQ(Play(dir, "30 power 3\n").status, 0) << "a first run leaves a real save file";
  std::system(
      ("rm -rf " + Quote(dir / "PageBook") + " && mv " + Quote(dir / "device") + " " + Quote(dir / "kept")).c_str());
  // A page of whole records: the next one needs a page the device lacks.
  const std::string record = "1000\tTitleStart\t1\tFX-1\t1.0\t1\n";
  std::string log;
  while (log.size() + record.size() <= 4096) log += record;
  log += std::string(4095 - log.size(), '#') + "\n";
  WriteAll(dir / "kept/Logs/usage.log", log);
  WriteAll(dir / "kept/Players/1/Profile.json", "{\"badges\": [1, 2, 3], \"grade\": 0, \"points\": 50}\n");
  const std::vector<std::string> files = {"Logs/usage.log", "Players/1/LocalData/PageBook/Book.dat",
                                          "Players/1/Profile.json"};

  // A small memory file system of its own, seen by this test and the host it starts.
  mkdir((dir / "device").c_str(), 0755);
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", (dir / "device").c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  std::system(("cp -r " + Quote(dir / "kept") + "/. " + Quote(dir / "device") + " && cat /dev/zero > " +
               Quote(dir / "device/filler") + " 2>/dev/null")
                  .c_str());
  RunResult run = Play(dir, "30 power 3\n", "", false);
  const std::string device = RealPath(dir / "device");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.errors, "device: cannot write " + device +
                            "/Logs/usage.log: No space left on device; the old file stays\n"
                            "device: cannot write " +
                            device + "/" + files[1] + ": No space left on device; the old file stays\n");
  for (const std::string& file : files) {
    const std::string old = ReadAll(dir / ("kept/" + file));
    EXPECT_FALSE(old.empty()) << file;
    EXPECT_TRUE(ReadAll(dir / ("device/" + file)) == old) << file << " changed";
  }
  umount((dir / "device").c_str());
}

}  // namespace
