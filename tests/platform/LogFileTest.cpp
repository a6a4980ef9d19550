/*
 * Checks that the usage log stays a file of whole lines, one record each, whatever the fields
 * contain and however a write ends. Records are appended through CLogFile and the file is then
 * read back as raw text. The last test forks a child with a file size limit, so that a write
 * really fails partway without limiting the test program itself.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "CLogFile.h"
#include "LogData/Quernelle.h"
#include "TempFolder.h"

TEST(LogFile, EachRecordIsOneLineInOrder) {
  TempFolder dir;
  CLogFile log(dir / "usage.log");
  LogData::Quernelle::CTitleStart start(1001, "FX-1", "1.0", 1);
  LogData::Quernelle::CActivityStart activity("quiz\tone", "read\nto me", "2");
  // 70000 does not fit in 16 bits: masking leaves 70000 - 65536 = 4464, the number expected in the
  // third line.
  LogData::Quernelle::CWrongAnswerTimed wrong(7, "p", "a", static_cast<unsigned short>(70000 & 0xffff));
  ASSERT_EQ(log.Append(start), 0);
  ASSERT_EQ(log.Append(activity), 0);
  ASSERT_EQ(log.Append(wrong), 0);

  const std::string text = ReadAll(dir / "usage.log");
  std::vector<std::string> lines;
  // Collects only text that ends in a line feed, so a last record without one would be missing
  // from the count below.
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 3u) << "a field's tab or line end must not split a record";
  // Each search begins at the tab before the record's name, which leaves the field in front of it
  // unchecked.
  EXPECT_NE(lines[0].find("\tTitleStart\t1001\tFX-1\t1.0\t1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\tActivityStart\tquiz one\tread to me\t2"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\tWrongAnswerTimed\t7\tp\ta\t4464"), std::string::npos) << lines[2];

  CLogFile nowhere(dir / "no/such/dir/usage.log");
  // A folder that does not exist must give an error result from Append.
  EXPECT_NE(nowhere.Append(start), 0);
}

TEST(LogFile, ARecordStartsOnItsOwnLineAfterATornOne) {
  TempFolder dir;
  WriteAll(dir / "usage.log", "1000\tTitleStart\t1001\tFX-1\t1.0\t1\n2000\tTitleSt");
  CLogFile log(dir / "usage.log");
  LogData::Quernelle::CTitleStart start(1002, "FX-2", "2.0", 1);
  ASSERT_EQ(log.Append(start), 0);
  // The torn record keeps its text and only gains a line end, so that the new record does not run
  // into it.
  const std::string torn = "1000\tTitleStart\t1001\tFX-1\t1.0\t1\n2000\tTitleSt\n";
  const std::string text = ReadAll(dir / "usage.log");
  ASSERT_EQ(text.substr(0, torn.size()), torn) << text;
  const std::string next = text.substr(torn.size());
  EXPECT_NE(next.find("\tTitleStart\t1002\tFX-2\t2.0\t1\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(next.begin(), next.end(), '\n'), 1) << text;
}

// A record the file has no room for is not written at all, and the failure
// is one line naming the file and the cause however often it recurs.
TEST(LogFile, ARecordThatDoesNotFitIsTakenBackAndToldOnce) {
  TempFolder dir;
  const std::string path = dir / "usage.log";
  const std::string old = "1000\tTitleStart\t1001\tFX-1\t1.0\t1\n";
  WriteAll(path, old);
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Files may grow by a few bytes: the next write is cut short.
    signal(SIGXFSZ, SIG_IGN);
    // Leaves room for 5 bytes past the old content, so a record is cut off partway. With SIGXFSZ
    // ignored, the write reports an error instead of the signal ending the child.
    rlimit limit{static_cast<rlim_t>(old.size() + 5), static_cast<rlim_t>(old.size() + 5)};
    setrlimit(RLIMIT_FSIZE, &limit);
    dup2(errors[1], STDERR_FILENO);
    CLogFile log(path);
    LogData::Quernelle::CTitleStart start(1002, "FX-2", "2.0", 1);
    // Appends twice on one log object, since the message must appear once for two failures.
    const bool failed = log.Append(start) != 0 && log.Append(start) != 0;
    // _exit ends the child at once, without running the exit handlers or flushing the buffers it
    // inherited from the test program.
    _exit(failed ? 0 : 1);
  }
  // The parent's copy of the write end must be closed, or the read below would wait forever if the
  // child had written nothing.
  close(errors[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string told(4096, '\0');
  const ssize_t got = read(errors[0], &told[0], told.size());
  close(errors[0]);
  told.resize(got > 0 ? static_cast<size_t>(got) : 0);
  EXPECT_EQ(ReadAll(path), old) << "nothing of the record stays";
  EXPECT_EQ(told, "device: cannot write " + path + ": File too large; the old file stays\n");
}
