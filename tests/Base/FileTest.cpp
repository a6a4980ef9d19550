/*
 * Tests File's path clean-up, its reading and its writing on real files in a temporary folder.
 * Paths opened for reading are normalised and checked first, while paths opened for writing are
 * used as given. A mode with a w leaves the target alone until close, which then replaces it whole
 * or, after an error, keeps the old file. The result of close tells these apart: 1 for a replaced
 * file, 0 for nothing to replace and EOF for a failure.
 */
#include "Base/File.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/Trace.h"
#include "ScopedTempFolder.h"

namespace {

TEST(FileCheckFilePath, CollapsesParentFoldersOnlyWhereAllowed) {
  // A folder is removed together with its "../" only if a slash stands before it, so the first
  // name of a relative path stays. For "a/b/c/../../../../x", c and b go, then "a/../" stops the
  // work and leaves "a/../../x". The result is true even when nothing could be collapsed.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a/b/../c", "a/c"},
      {"/a/b/../../c", "/c"},
      {"Data/Sub/../x", "Data/x"},
      {"Data/A/B/../../x", "Data/x"},
      {"../x", "../x"},
      {"data/../x", "data/../x"},
      {"ab/../x", "ab/../x"},
      // The first "../" that cannot be collapsed ends the work.
      {"ab/../c/d/../e", "ab/../c/d/../e"},
      {"a/b/c/../../../../x", "a/../../x"},
      {"plain/path.txt", "plain/path.txt"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string path = c.in;
    EXPECT_TRUE(File::checkFilePath(path, File::kAllPathChecks)) << c.in;
    EXPECT_EQ(c.out, path) << c.in;
  }
}

TEST(FileCheckFilePath, BackslashesAreRefusedOrTurnedIntoSlashes) {
  std::string path = "Data\\Sub\\..\\x";
  EXPECT_FALSE(File::checkFilePath(path, File::kAllPathChecks));
  EXPECT_FALSE(File::checkFilePath(path, File::kRefuseBackslash));
  // Without the refusal flag the backslashes become slashes first, and the collapse then works on
  // "Data/Sub/../x".
  EXPECT_TRUE(File::checkFilePath(path, 0));
  EXPECT_EQ("Data/x", path);
}

class FileTest : public ::testing::Test {
 protected:
  // The tests open relative names such as Data/x for files written through this member, so its
  // folder has to be the working directory while a test runs.
  ScopedTempFolder mFolder{true};
};

TEST_F(FileTest, ReadingOpensTheNormalisedPath) {
  mFolder.write("Data/x", "X");
  File file;
  // Data/Sub does not exist: only the collapsed path can be opened.
  ASSERT_TRUE(file.open("Data/Sub/../x", "rb"));
  EXPECT_EQ('X', file.readChar());
  EXPECT_EQ(0, file.close());
  EXPECT_FALSE(file.isOpened());
  EXPECT_FALSE(file.open("Data/missing", "rb"));
}

// A folder's end offset would be read as the size of its content (up to
// 2^63 - 1), and a size past 32 bits does not fit the buffer's size field.
TEST_F(FileTest, ReadingOpensOnlyRegularFilesWithA32BitSize) {
  mFolder.write("Data/x", "X");
  const std::string huge = mFolder / "huge.bin";
  // 0x100000001 is 2^32 + 1. Cut to 32 bits it would read as 1 byte, which looks like a valid
  // size.
  ASSERT_EQ(0, ::truncate(mFolder.write("huge.bin", "").c_str(), 0x100000001LL));  // sparse
  const unsigned level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  // The trace names the collapsed path, so "Data/Sub/../" is reported as "Data/".
  const struct {
    const char* path;
    const char* mode;
    const char* trace;
  } cases[] = {
      {"Data", "rb", "Data is not a regular file"},
      {"Data/Sub/../", "rb", "Data/ is not a regular file"},
      {"/", "rb", "/ is not a regular file"},
      {"Data", "r+", "Data is not a regular file"},
      {huge.c_str(), "rb", "huge.bin is too large (4294967297 bytes)"},
  };
  for (const auto& c : cases) {
    File file;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(file.open(c.path, c.mode)) << c.path;
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(file.isOpened());
    EXPECT_NE(out.find(c.trace), std::string::npos) << c.path << ": " << out;
    EXPECT_EQ(0u, file.getFileSize());
  }
  setTraceLevel(level);
  File regular("Data/x", "rb");
  EXPECT_EQ(1u, regular.getFileSize());
}

TEST_F(FileTest, BackslashPathIsRefusedForReadingButOpenedForWriting) {
  mFolder.write("Data/x", "X");
  File file;
  EXPECT_FALSE(file.open("Data\\x", "rb"));
  EXPECT_FALSE(file.isOpened());
  EXPECT_FALSE(File::isFileExist("Data\\x"));

  ASSERT_TRUE(file.open("Data\\x", "wb")) << "written paths are used as given";
  EXPECT_EQ(1u, file.write("W", 1, 1));
  EXPECT_EQ(1, file.close());
  struct stat st;
  // On POSIX systems a backslash is an ordinary character in a file name, so this is a second file
  // beside Data/x.
  EXPECT_EQ(0, ::stat("Data\\x", &st)) << "a file literally named with the backslash";
  EXPECT_EQ("X", ScopedTempFolder::read("Data/x"));
}

TEST_F(FileTest, WritingReplacesTheTargetWholeOnClose) {
  mFolder.write("save.dat", "old");
  {
    File file("save.dat", "wb");
    ASSERT_TRUE(file.isOpened());
    EXPECT_EQ(3u, file.write("new", 1, 3));
    // Opening with "wb" would normally empty the file at once, so the old text shows that the
    // target has not been touched. The destructor at the end of the block does the close.
    EXPECT_EQ("old", ScopedTempFolder::read("save.dat")) << "nothing shows before the close";
  }
  EXPECT_EQ("new", ScopedTempFolder::read("save.dat"));
}

TEST_F(FileTest, OnlyModesWithWAreAtomic) {
  mFolder.write("f", "abc");
  const struct {
    const char* mode;
    int closeResult;
  } cases[] = {{"rb", 0}, {"r+", 0}, {"ab", 0}, {"wb", 1}, {"w+", 1}, {"rw", 1}};
  // The modes that need an existing file work because f is written first. "rw" closes with 1 as
  // well: the w decides, not its place in the mode.
  for (const auto& c : cases) {
    File file;
    ASSERT_TRUE(file.open("f", c.mode)) << c.mode;
    EXPECT_EQ(c.closeResult, file.close()) << c.mode;
    EXPECT_EQ(0, file.close()) << "a second close does nothing";
  }
}

TEST_F(FileTest, AFailedWriteLeavesTheOldFile) {
  mFolder.write("save.dat", "good");
  File file("save.dat", "wb");
  ASSERT_TRUE(file.isOpened());
  file.write("bad", 1, 3);
  char c;
  // A read on a write-only stream sets the stream's error flag, which stands in for a failed write
  // without needing a full disk.
  EXPECT_EQ(0u, file.read(&c, 1, 1)) << "reading a write-only stream fails";
  EXPECT_TRUE(file.error());
  EXPECT_EQ(EOF, file.close());
  EXPECT_EQ("good", ScopedTempFolder::read("save.dat"));
}

TEST_F(FileTest, TypedReadsAreLittleEndianAndZeroAtTheEnd) {
  // Read in order: 78 56 34 12 is 0x12345678, FE FF is 0xFFFE or -2 as a short, and 00 00 80 3F is
  // 0x3F800000, the float 1.0. The two single bytes come last.
  const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x9C, 0xAB};
  mFolder.write("typed.bin", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  File file("typed.bin", "rb");
  ASSERT_TRUE(file.isOpened());
  EXPECT_EQ(0x12345678u, file.readUInt());
  EXPECT_EQ(-2, file.readShort());
  EXPECT_EQ(1.0f, file.readFloat());
  EXPECT_EQ(0x9C, file.readUChar());
  EXPECT_EQ(static_cast<char>(0xAB), file.readChar());
  // Past the end the typed reads give 0, which a file can also contain, so a caller has to ask eof
  // to tell the two apart.
  EXPECT_EQ(0u, file.readUInt());
  EXPECT_EQ(0, file.readChar());
  EXPECT_EQ(0, file.readUShort());
  EXPECT_TRUE(file.eof());
}

TEST_F(FileTest, SizeAndWholeFileBuffers) {
  mFolder.write("hundred", std::string(100, 'h'));
  mFolder.write("empty", "");
  File file("hundred", "rb");
  unsigned char head[10];
  ASSERT_EQ(10u, file.read(head, 1, 10));
  EXPECT_EQ(100u, file.getFileSize());
  // Asking for the size leaves the read position alone. The buffer below therefore gets only what
  // is left, 100 - 10 = 90 bytes.
  EXPECT_EQ(10, file.tell());

  File::FBuffer buffer;
  ASSERT_TRUE(file.readFile2Buf(&buffer));
  EXPECT_EQ(90u, buffer.size);
  EXPECT_EQ('h', buffer.data[89]);
  File::releaseFileBuf(&buffer);
  EXPECT_EQ(nullptr, buffer.data);
  EXPECT_EQ(0u, buffer.size);

  File empty("empty", "rb");
  // An empty file gives false just like a closed one, so false does not always mean a read error.
  EXPECT_FALSE(empty.readFile2Buf(&buffer));
  File written("written", "wb");
  written.write("abc", 1, 3);
  EXPECT_EQ(3u, written.getFileSize()) << "bytes still buffered count";
  File closed;
  EXPECT_FALSE(closed.readFile2Buf(&buffer));
  EXPECT_EQ(0u, closed.getFileSize());
}

TEST_F(FileTest, LinesSkipCommentsAndLongLinesSplit) {
  mFolder.write("lines.txt", "// comment\nsecond\nthird");
  File file("lines.txt", "r");
  // Each line comes in its own array, which the caller frees with delete[]. The newline is kept if
  // the file has one.
  char* line = file.getNextLine();
  ASSERT_NE(nullptr, line);
  EXPECT_STREQ("second\n", line);
  delete[] line;
  line = file.getNextLine();
  ASSERT_NE(nullptr, line);
  EXPECT_STREQ("third", line);
  delete[] line;
  EXPECT_EQ(nullptr, file.getNextLine());

  mFolder.write("long.txt", std::string(300, 'L') + "\n");
  File longFile("long.txt", "r");
  line = longFile.getNextLine();
  // A line of 300 characters is cut, and the first piece holds 254 of them without a newline.
  EXPECT_EQ(254u, std::strlen(line));
  delete[] line;

  File text("lines.txt", "r");
  char buffer[64];
  // getString and gets return comment lines too; only getNextLine skips them.
  EXPECT_EQ("// comment\n", text.getString(buffer, sizeof buffer));
  EXPECT_NE(nullptr, text.gets(buffer, sizeof buffer));
  EXPECT_STREQ("second\n", buffer);
}

TEST_F(FileTest, ExistenceAndTimeStamps) {
  const std::string full = mFolder.write("Data/stamp", "s");
  EXPECT_TRUE(File::isFileExist("Data/Sub/../stamp")) << "tested under the collapsed path";
  EXPECT_FALSE(File::isFileExist(nullptr));
  EXPECT_FALSE(File::isFileExist("Data/none"));

  struct stat st;
  ASSERT_EQ(0, ::stat(full.c_str(), &st));
  unsigned access = 0, modify = 0, change = 0;
  EXPECT_TRUE(File::getFileStat("Data/stamp", &access, &modify, &change));
  EXPECT_EQ(static_cast<unsigned>(st.st_mtime), modify);
  EXPECT_EQ(static_cast<unsigned>(st.st_atime), access);
  EXPECT_EQ(static_cast<unsigned>(st.st_ctime), change);
  // Each time is optional, so a call with three nulls only tests whether the file can be examined.
  EXPECT_TRUE(File::getFileStat("Data/stamp", nullptr, nullptr, nullptr));
  EXPECT_FALSE(File::getFileStat("Data/none", &access, nullptr, nullptr));
  EXPECT_FALSE(File::getFileStat("Data\\stamp", nullptr, nullptr, nullptr));
}

TEST(FileRootPath, KeepsAPathOfAtMost254Characters) {
  EXPECT_STREQ("", File::getRootPath());
  EXPECT_TRUE(File::setRootPath("/titles/Book/"));
  EXPECT_STREQ("/titles/Book/", File::getRootPath());
  EXPECT_TRUE(File::setRootPath(std::string(254, 'r').c_str()));
  EXPECT_FALSE(File::setRootPath(std::string(255, 'r').c_str()));
  EXPECT_FALSE(File::setRootPath(nullptr));
  // The refused calls kept the earlier path of 254 characters.
  EXPECT_EQ(254u, std::strlen(File::getRootPath()));
  // The root path is static and outlives the test, and the first check above expects it to be
  // empty.
  File::setRootPath("");
}

}  // namespace
