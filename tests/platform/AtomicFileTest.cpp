#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "fopenAtomic.h"

namespace {

int CountFiles(const std::string& folder) {
  int count = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') ++count;
    closedir(dir);
  }
  return count;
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
    std::fflush(f);
    _exit(0);  // dies without fcloseAtomic
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(target), "old content");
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
  fabortAtomic(f);
  EXPECT_EQ(ReadAll(target), "keep");
  EXPECT_EQ(CountFiles(dir.Path()), 1);

  FILE* r = fopenAtomic(target.c_str(), "rb");
  ASSERT_NE(r, nullptr);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, 4, r), 4u);
  EXPECT_EQ(fcloseAtomic(r), 0);
  EXPECT_STREQ(text, "keep");

  EXPECT_EQ(fopenAtomic((dir / "missing.txt").c_str(), "rb"), nullptr);
  EXPECT_EQ(fopenAtomic((dir / "no/such/folder.txt").c_str(), "wb"), nullptr);
}

}  // namespace
