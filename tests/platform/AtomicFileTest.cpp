/*
 * Exercises atomic file replacement on real folders and with real processes. The tests write
 * through fopenAtomic and end the stream with fcloseAtomic, with fabortAtomic or by letting the
 * process die, then compare the target's content and the folder's listing with what a reader may
 * see. Forked children leave through _exit, so they never run on into the rest of the test
 * program, and they hand their result to the parent as an exit status. The stale file test also
 * calls the folder sweep on its own.
 */
#include <dirent.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "fopenAtomic.h"

namespace {

// Names that begin with a dot are skipped, which leaves out "." and ".." but also hidden files. A
// folder that cannot be opened counts as 0.
int CountFiles(const std::string& folder) {
  int count = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') ++count;
    closedir(dir);
  }
  return count;
}

// Applies the same dot rule as CountFiles. The order is whatever readdir gives, so callers may
// rely on the number of names but not on their places.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
  }
  return names;
}

// Distinct content per version, so that a torn or mixed file cannot pass.
std::string Version(int version, size_t size) {
  std::string bytes(size, '\0');
  // Byte 0 is 131 in version 1 and 262 % 251 = 11 in version 2. As 131 and 251 share no factor,
  // versions fewer than 251 apart differ at every offset.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((version * 131 + i * 7 + i / 4096) % 251);
  return bytes;
}

// For a forked child only, as it never returns: status 0 means replaced, 3 that the open failed
// and 4 that the close failed.
void WriteAtomically(const std::string& path, const std::string& bytes) {
  FILE* f = fopenAtomic(path.c_str(), "wb");
  if (!f) _exit(3);
  // Many small writes give a kill the chance to land between them. The last piece is cut to what
  // remains.
  const size_t kChunk = 4096;
  for (size_t at = 0; at < bytes.size(); at += kChunk)
    std::fwrite(bytes.data() + at, 1, std::min(kChunk, bytes.size() - at), f);
  _exit(fcloseAtomic(f) == 0 ? 0 : 4);
}

TEST(AtomicFile, WriterKilledBeforeCloseLeavesOldFileWhole) {
  TempFolder dir;
  const std::string target = dir / "save.dat";
  WriteAll(target, "old content");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FILE* f = fopenAtomic(target.c_str(), "wb");
    if (!f) _exit(3);
    std::fputs("new content that never lands", f);
    // Hands the new bytes to the kernel first. _exit does not flush stdio, so without this they
    // would be lost in the buffer and the test would prove less.
    std::fflush(f);
    _exit(0);  // dies without fcloseAtomic
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // A child that could not open the file exits with 3 and would leave the old content too, so the
  // status must be checked before the content means anything.
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(target), "old content");
}

// Writers of 64 KiB to 1 MiB killed at random moments: the target is always
// exactly the old or the new version, and at most one temporary lies beside
// it. STORYLOOM_ATOMIC_KILL_TRIALS sets the number of trials (the long form
// is 1000).
TEST(AtomicFile, WritersKilledAtRandomLeaveOldOrNewAndAtMostOneTemporary) {
  const char* setting = std::getenv("STORYLOOM_ATOMIC_KILL_TRIALS");
  // Unset, zero, negative or non-numeric settings fall back to 20, since atoi gives 0 for text.
  const int trials = setting && std::atoi(setting) > 0 ? std::atoi(setting) : 20;
  TempFolder dir;
  const std::string target = dir / "Book.dat";
  // The fixed seed repeats the file sizes from run to run. The kill delays also depend on the
  // measured span, so they still vary.
  std::mt19937 random(20261217);
  std::uniform_int_distribution<size_t> sizes(64 * 1024, 1024 * 1024);

  std::string current = Version(0, 64 * 1024);
  WriteAll(target, current);
  // The first writer runs to its end and gives the time scale of the kills.
  std::chrono::microseconds span(2000);
  int killedOld = 0, finishedNew = 0;
  for (int trial = 1; trial <= trials; ++trial) {
    const std::string next = Version(trial, sizes(random));
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteAtomically(target, next);
    if (trial > 1) {
      // Draws from 0 to one and a half times the span, 0 to 3000 microseconds at the floor of
      // 2000, so that kills can fall before, during and after the write.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() * 3 / 2 + 1)));
      // The child may have ended already. It stays a zombie until waitpid below, so its pid cannot
      // have passed to another process.
      kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (trial == 1) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      span = std::max(
          span, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started));
    }
    const std::string now = ReadAll(target);
    if (now == next) {
      ++finishedNew;
      // A finished write is the old version for the next trial.
      current = next;
    } else {
      ASSERT_EQ(now.size(), current.size()) << "trial " << trial << ": neither old nor new";
      // Compared as a bool, so a failure does not print up to 1 MiB of bytes.
      ASSERT_TRUE(now == current) << "trial " << trial << ": neither old nor new";
      ++killedOld;
    }
    const std::vector<std::string> files = FilesIn(dir.Path());
    // The target and one temporary. Leftovers of earlier kills must have gone by now, or the count
    // would grow with the trials.
    ASSERT_LE(files.size(), 2u) << "trial " << trial << ": more than one temporary";
  }
  std::printf("%d trials: %d left the old file, %d the new one\n", trials, killedOld, finishedNew);
}

TEST(AtomicFile, NextOpenInTheFolderRemovesStaleTemporariesAndKeepsLiveOnesAndOthers) {
  TempFolder dir;
  const std::string target = dir / "save.dat";
  WriteAll(target, "old");
  WriteAll(dir / "save.dat.Ab12Cd.tmp", "left by a writer that died");
  WriteAll(dir / "other.dat.x9Y8z7.tmp", "another target's, left the same way");
  // Not the temporary pattern: kept.
  const std::vector<std::string> others = {"save.dat.backup", "notes.tmp", "save.dat.Ab12C.tmp", "save.dat.Ab_2Cd.tmp",
                                           ".Ab12Cd.tmp"};
  // Near misses of name, dot, six letters or digits, ".tmp": one has five characters, one an
  // underscore, one no such part and one no name in front. The last begins with a dot, so FilesIn
  // lists only four of these five.
  for (const std::string& name : others) WriteAll(dir / name, "not ours");

  FILE* live = fopenAtomic(target.c_str(), "wb");
  ASSERT_NE(live, nullptr);
  std::vector<std::string> files = FilesIn(dir.Path());
  EXPECT_EQ(files.size(), 6u) << "the stale temporaries went, the live one came";
  struct stat st;
  EXPECT_NE(stat((dir / "save.dat.Ab12Cd.tmp").c_str(), &st), 0);
  EXPECT_NE(stat((dir / "other.dat.x9Y8z7.tmp").c_str(), &st), 0);

  // Another writer in the folder, and a sweep, while the first is open keep
  // the first one's temporary: its lock says it is live.
  FILE* second = fopenAtomic((dir / "other.dat").c_str(), "wb");
  ASSERT_NE(second, nullptr);
  removeStaleAtomicTemporaries(dir.Path().c_str());
  // The six from before and the second writer's temporary.
  EXPECT_EQ(FilesIn(dir.Path()).size(), 7u);
  std::fputs("second", second);
  ASSERT_EQ(fcloseAtomic(second), 0);
  std::fputs("first", live);
  ASSERT_EQ(fcloseAtomic(live), 0);
  EXPECT_EQ(ReadAll(target), "first");
  // Read by name, so this also covers the hidden file that the counts leave out.
  for (const std::string& name : others) EXPECT_EQ(ReadAll(dir / name), "not ours") << name;
  EXPECT_EQ(FilesIn(dir.Path()).size(), 6u) << "the two targets and the four others shown";

  WriteAll(dir / "save.dat.Qq11Zz.tmp", "stale again");
  removeStaleAtomicTemporaries(dir.Path().c_str());
  EXPECT_NE(stat((dir / "save.dat.Qq11Zz.tmp").c_str(), &st), 0) << "a sweep alone removes it";
}

// Each writer's open sweeps the folder: a sweep must never take a temporary
// that another process has just made and not yet locked.
TEST(AtomicFile, FourProcessesWritingIntoOneFolderLoseNoWrite) {
  TempFolder dir("/dev/shm");
  const int kWriters = 4, kWritesEach = 500;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int lost = 0;
      for (int n = 0; n < kWritesEach; ++n) {
        // Writer 0 cycles through w0.0 to w0.7, so the processes share the folder but never a
        // target. What is read back after the close must therefore be this writer's own n.
        const std::string target = dir / ("w" + std::to_string(w) + "." + std::to_string(n % 8));
        FILE* f = fopenAtomic(target.c_str(), "wb");
        if (!f) {
          ++lost;
          continue;
        }
        std::fprintf(f, "%d", n);
        if (fcloseAtomic(f) != 0 || ReadAll(target) != std::to_string(n)) ++lost;
      }
      // An exit status keeps only eight bits: 256 lost writes would otherwise read as 0.
      _exit(std::min(lost, 100));
    }
    children.push_back(child);
  }
  int lost = 0;
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    lost += WEXITSTATUS(status);
  }
  EXPECT_EQ(lost, 0) << "of " << kWriters * kWritesEach << " writes";
  EXPECT_EQ(CountFiles(dir.Path()), kWriters * 8) << "no temporary left";
}

TEST(AtomicFile, CloseReplacesWholeAndLeavesNoTemporary) {
  TempFolder dir;
  const std::string target = dir / "save.dat";
  WriteAll(target, "old content");
  FILE* f = fopenAtomic(target.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  EXPECT_EQ(ReadAll(target), "old content") << "replaced before close";
  ASSERT_EQ(fcloseAtomic(f), 0);
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(CountFiles(dir.Path()), 1);
}

TEST(AtomicFile, AppendKeepsOldContent) {
  TempFolder dir;
  const std::string target = dir / "log.txt";
  WriteAll(target, "one\n");
  FILE* f = fopenAtomic(target.c_str(), "a");
  ASSERT_NE(f, nullptr);
  std::fputs("two\n", f);
  ASSERT_EQ(fcloseAtomic(f), 0);
  EXPECT_EQ(ReadAll(target), "one\ntwo\n");

  // Appending to a file that does not exist yet creates it.
  FILE* g = fopenAtomic((dir / "new.txt").c_str(), "a");
  ASSERT_NE(g, nullptr);
  std::fputs("x", g);
  ASSERT_EQ(fcloseAtomic(g), 0);
  EXPECT_EQ(ReadAll(dir / "new.txt"), "x");
}

TEST(AtomicFile, AbortAndReadModes) {
  TempFolder dir;
  const std::string target = dir / "a.txt";
  WriteAll(target, "keep");
  FILE* f = fopenAtomic(target.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("drop", f);
  // Ends the stream in place of fcloseAtomic: the target keeps its content and the temporary goes.
  fabortAtomic(f);
  EXPECT_EQ(ReadAll(target), "keep");
  EXPECT_EQ(CountFiles(dir.Path()), 1);

  FILE* r = fopenAtomic(target.c_str(), "rb");
  ASSERT_NE(r, nullptr);
  // Zeroed and longer than the four bytes read, so the text is terminated for EXPECT_STREQ.
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, 4, r), 4u);
  EXPECT_EQ(fcloseAtomic(r), 0);
  EXPECT_STREQ(text, "keep");

  EXPECT_EQ(fopenAtomic((dir / "missing.txt").c_str(), "rb"), nullptr);
  // A missing folder is not created; the open fails.
  EXPECT_EQ(fopenAtomic((dir / "no/such/folder.txt").c_str(), "wb"), nullptr);
}

}  // namespace
