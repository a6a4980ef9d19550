#include "TitleFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

std::vector<std::string> gSunk;

void Sink(const char* line) { gSunk.push_back(line); }

std::string ReportToStderr(const std::string& referrer, const std::string& reason, bool* reported = nullptr) {
  ::testing::internal::CaptureStderr();
  const bool now = TitleFile::Report(referrer, reason);
  if (reported) *reported = now;
  return ::testing::internal::GetCapturedStderr();
}

TEST(TitleFile, ReportsEachLineOnceOnStandardError) {
  bool reported = false;
  EXPECT_EQ("Data/config.xml: cannot be read\n", ReportToStderr("Data/config.xml", "cannot be read", &reported));
  EXPECT_TRUE(reported);
  // The same line again (a loader asked every frame) stays quiet; another reason does not.
  EXPECT_EQ("", ReportToStderr("Data/config.xml", "cannot be read", &reported));
  EXPECT_FALSE(reported);
  EXPECT_EQ("Data/config.xml: no such file\n", ReportToStderr("Data/config.xml", "no such file"));
  // Line breaks in a name from title data do not split the line.
  EXPECT_EQ("Data/a b.xml: bad  name\n", ReportToStderr("Data/a\nb.xml", "bad\r\nname"));
}

TEST(TitleFile, SinkTakesTheLineInsteadOfStandardError) {
  TitleFile::SetReportSink(Sink);
  gSunk.clear();
  EXPECT_EQ("", ReportToStderr("Data/Book/Spread01.xml", "refused"));
  EXPECT_EQ("", ReportToStderr("Data/Book/Spread01.xml", "refused"));
  TitleFile::SetReportSink(nullptr);
  EXPECT_EQ(std::vector<std::string>{"Data/Book/Spread01.xml: refused"}, gSunk);
}

// A missing file is told once, whoever asks for it and however its path is
// spelt, with the file that named it: the one remembered when it was named
// (a picture is looked for after its scene has been read), else the file
// being read, else none.
TEST(TitleFile, AMissingFileIsToldOnceWithTheFileThatNamedIt) {
  auto missing = [](const std::string& path, const std::string& from = "") {
    ::testing::internal::CaptureStderr();
    TitleFile::Missing(path, from);
    return ::testing::internal::GetCapturedStderr();
  };
  {
    TitleFile::Referrer skin("Data/Xui/Skin/Default.xui");
    TitleFile::Named("Data/Xui/Skin/box.png");
    TitleFile::Named("Fonts/Sans.ttf");
  }
  {
    TitleFile::Referrer scene("Data/Book/Spread01/Spread01.xui");
    TitleFile::Named("Data/Xui/Skin/box.png");  // named first in the skin
    EXPECT_EQ("Data/Xui/Skin/box.png: no such file (named in Data/Xui/Skin/Default.xui)\n",
              missing("Data/Xui/Skin/box.png"));
    EXPECT_EQ("", missing("Data\\Xui/Skin/../Skin/box.png")) << "the same file, spelt otherwise";
    EXPECT_EQ("Data/Book/Spread01/page1.png: no such file (named in Data/Book/Spread01/Spread01.xui)\n",
              missing("Data/Book/Spread01/page1.png"));
  }
  EXPECT_EQ("Data/Fonts/Sans.ttf: no such file (named in Data/Xui/Skin/Default.xui)\n",
            missing("Data/Fonts/Sans.ttf", TitleFile::NamedIn("Fonts/Sans.ttf")));
  EXPECT_EQ("Data/Sound/Cues/turn.wav: no such file\n", missing("Data/Sound/Cues/turn.wav"));
}

// A title, a device folder and an outside folder side by side, with links
// of every kind a parent's copy of a title may hold.
class TitleFileAdmit : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"Title", "Title/Data", "Title/Data/Spread01", "Outside", "Outside/Spread"})
      mkdir((mDir / folder).c_str(), 0755);
    ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mDir / "Device", 1));
    for (const char* file :
         {"Title/Data/page.png", "Outside/secret.txt", "Outside/Spread/page.png", "Device/Fonts/a.ttf"})
      WriteAll(mDir / file, "x");
    symlink((mDir / "Outside/secret.txt").c_str(), (mDir / "Title/Data/narration.wav").c_str());
    symlink((mDir / "Outside/Spread").c_str(), (mDir / "Title/Data/Spread02").c_str());
    symlink("../page.png", (mDir / "Title/Data/Spread01/page.png").c_str());
    symlink((mDir / "Device/Fonts").c_str(), (mDir / "Title/Data/Fonts").c_str());
    symlink((mDir / "Outside/none.txt").c_str(), (mDir / "Title/Data/dangling.png").c_str());
    mkfifo((mDir / "Title/Data/pipe.wav").c_str(), 0644);
    symlink("pipe.wav", (mDir / "Title/Data/piped.ttf").c_str());
    symlink("logo.png", (mDir / "Title/Data/logo.png").c_str());
    TitleFile::SetTitleFolder(mDir / "Title");
  }
  void TearDown() override { TitleFile::SetTitleFolder(""); }

  TempFolder mDir;
};

TEST_F(TitleFileAdmit, RefusesEveryWayOutAndNamesTheReferringFile) {
  struct Case {
    std::string path;
    bool admitted;
    std::string line;  // on standard error, "" for none
  };
  const std::string outside = mDir / "Outside/secret.txt";
  const Case cases[] = {
      {"Data/page.png", true, ""},
      {"Data/Spread01/../page.png", true, ""},
      {"Data/Spread01/page.png", true, ""},  // a link that stays inside
      {"Data/missing.png", true, ""},        // opens and fails as any missing file
      {mDir / "Title/Data/page.png", true, ""},
      {mDir / "Title/Data/../Data/page.png", true, ""},
      {mDir / "Device/Fonts/a.ttf", true, ""},  // named by the platform in the device folder
      {outside, false, "Data/config.xml: \"" + outside + "\" lies outside the title folder\n"},
      {"../Outside/secret.txt", false, "Data/config.xml: \"../Outside/secret.txt\" climbs out of the title folder\n"},
      {"Data/../../Outside/secret.txt", false,
       "Data/config.xml: \"Data/../../Outside/secret.txt\" climbs out of the title folder\n"},
      {"/../../etc/passwd", false, "Data/config.xml: \"/../../etc/passwd\" climbs out of the title folder\n"},
      {"Data/narration.wav", false,
       "Data/config.xml: \"Data/narration.wav\" leads outside the title folder (to " + outside + ")\n"},
      {"Data/Spread02/page.png", false,
       "Data/config.xml: \"Data/Spread02/page.png\" leads outside the title folder (to " +
           mDir / "Outside/Spread/page.png" + ")\n"},
      {"Data/Spread02/none.png", false,
       "Data/config.xml: \"Data/Spread02/none.png\" leads outside the title folder (to " +
           mDir / "Outside/Spread/none.png" + ")\n"},
      // A title's own name for the device folder is still its own folder's business.
      {"Data/Fonts/a.ttf", false,
       "Data/config.xml: \"Data/Fonts/a.ttf\" leads outside the title folder (to " + mDir / "Device/Fonts/a.ttf" +
           ")\n"},
      {"Data/dangling.png", false, ""},  // read as missing
      {"Data", true, ""},
      // A named pipe holds its loader's open for good.
      {"Data/pipe.wav", false, "Data/config.xml: \"Data/pipe.wav\" is not a regular file\n"},
      {"Data/piped.ttf", false, "Data/config.xml: \"Data/piped.ttf\" is not a regular file\n"},
      // A link to itself opens never: it is told, as is a NUL in a name.
      {"Data/logo.png", false, "Data/config.xml: \"Data/logo.png\" is a link that leads back to itself\n"},
      {std::string("Data/a\0.wav", 11), false, "Data/config.xml: \"Data/a\\0.wav\" has a NUL character in its name\n"},
      // The kernel leaves a link's target by "..": the name is checked as it walks it.
      {"Data/Spread02/../secret.txt", false,
       "Data/config.xml: \"Data/Spread02/../secret.txt\" leads outside the title folder (to " + outside + ")\n"},
  };
  TitleFile::Referrer referrer("Data/config.xml");
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TitleFile::Admit(c.path), c.admitted) << c.path;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.path;
  }
}

TEST_F(TitleFileAdmit, AReferenceInAFolderIsRefusedWhenAbsoluteWhateverItNames) {
  TitleFile::Referrer referrer("Data/Book/Spread01.xml");
  const std::string inside = mDir / "Title/Data/page.png";
  const std::string head = "Data/Book/Spread01.xml: \"";
  const struct {
    std::string reference;
    bool admitted;
    std::string line;
  } cases[] = {{"page.png", true, ""},
               {"../page.png", true, ""},
               {"../../../Outside/secret.txt", false,
                head + "Data/Spread01/../../../Outside/secret.txt\" climbs out of the title folder\n"},
               {inside, false, head + inside + "\" is an absolute path\n"},
               {"\\Data\\page.png", false, head + "\\Data\\page.png\" is an absolute path\n"},
               {"C:page.png", false, head + "C:page.png\" is an absolute path\n"}};
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TitleFile::Admit("Data/Spread01/", c.reference), c.admitted) << c.reference;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.reference;
  }
}

TEST_F(TitleFileAdmit, NamesThePathItselfWithoutAReferrerAndConfinesNothingWithoutATitle) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(TitleFile::Admit("../Outside/Spread/page.png"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "../Outside/Spread/page.png: climbs out of the title folder\n");

  TitleFile::SetTitleFolder("");
  EXPECT_TRUE(TitleFile::Admit(mDir / "Outside/Spread/page.png"));
  EXPECT_TRUE(TitleFile::Admit("../x"));
}

}  // namespace
