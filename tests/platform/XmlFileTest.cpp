#include "XmlFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "TitleFile.h"
#include "XmlNesting.h"

namespace {

// What a title holds in place of an XML file, each refused at the door in
// one line and never handed to the parser's file load (which takes a
// folder for a file of unbounded length).
TEST(XmlFile, ATitleFileThatIsNoBoundedRegularFileIsRefusedInOneLine) {
  TempFolder dir;
  const std::string title = dir / "Title/";
  ASSERT_EQ(0, mkdir(title.c_str(), 0755));
  std::ofstream(title + "fine.xml") << "<cues><cue/></cues>";
  std::ofstream(dir / "outside.xml") << "<cues/>";
  ASSERT_EQ(0, mkdir((title + "folder.xml").c_str(), 0755));
  ASSERT_EQ(0, mkfifo((title + "pipe.xml").c_str(), 0644));
  ASSERT_EQ(0, symlink((dir / "outside.xml").c_str(), (title + "link.xml").c_str()));
  std::ofstream(title + "huge.xml") << "<cues>";
  ASSERT_EQ(0, truncate((title + "huge.xml").c_str(), static_cast<off_t>(XmlNesting::kMaxFileBytes) + 1));
  TitleFile::SetTitleFolder(dir / "Title");
  const struct {
    const char* file;
    const char* line;
  } cases[] = {
      {"folder.xml", "is not a regular file"},
      {"pipe.xml", "is not a regular file"},
      {"huge.xml", "is larger than 64 MiB"},
      {"link.xml", "leads outside the title folder"},
      {"../outside.xml", "lies outside the title folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TiXmlDocument document;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(XmlFile::LoadTitleFile(document, title + c.file));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, told.find(title + c.file + ": " + c.line)) << told;
    EXPECT_EQ(1, std::count(told.begin(), told.end(), '\n')) << told;
    EXPECT_EQ(nullptr, document.RootElement());
  }
  TiXmlDocument fine;
  EXPECT_TRUE(XmlFile::LoadTitleFile(fine, title + "fine.xml"));
  ASSERT_NE(nullptr, fine.RootElement());
  EXPECT_STREQ("cues", fine.RootElement()->Value());
  // A missing file is the load's to tell, as for any file that does not open.
  TiXmlDocument missing;
  EXPECT_FALSE(XmlFile::LoadTitleFile(missing, title + "missing.xml"));
  EXPECT_TRUE(missing.Error());
  TitleFile::SetTitleFolder("");
}

// A file that is no title's is bounded alone; a reader that tells the
// refusal in its own line has the reason instead of a report.
TEST(XmlFile, AnOwnFileIsBoundedAndItsRefusalCanBeKept) {
  TempFolder dir;
  ASSERT_EQ(0, mkdir((dir / "folder.xml").c_str(), 0755));
  std::ofstream(dir / "fine.xml") << "<config/>";
  ::testing::internal::CaptureStderr();
  TiXmlDocument document;
  std::string refusal = "stale";
  EXPECT_FALSE(XmlFile::LoadOwnFile(document, dir / "folder.xml", &refusal));
  EXPECT_EQ("is not a regular file", refusal);
  EXPECT_TRUE(XmlFile::LoadOwnFile(document, dir / "fine.xml", &refusal));
  EXPECT_EQ("", refusal);
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(XmlFile::LoadOwnFile(document, dir / "folder.xml"));
  EXPECT_EQ(dir / "folder.xml: is not a regular file\n", ::testing::internal::GetCapturedStderr());
}

}  // namespace
