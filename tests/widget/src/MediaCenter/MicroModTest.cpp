/*
 * Checks how the small modules read their counts and lists from an XML file and how the
 * application module holds its menu textures. In the configuration tests a folder is written, its
 * path goes to a module through SetMicroModPath, and the getters are compared after
 * LoadMicroModFromFile. Failing loads run with stdout captured, since some tests also look for the
 * printed message. The texture test needs the texture manager to exist from before the first load
 * until its last check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "External/tinyXml/tinyxmlAdd.h"
#include "MediaCenter/MicroModApplication.h"
#include "MediaCenter/MicroModFizzograph.h"
#include "MediaCenter/MicroModLumbrisk.h"
#include "MediaCenter/MicroModTalvenor.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "src/RenderSystem/PictureFiles.h"
#include "src/RenderSystem/WidgetTestGL.h"
#include "TempFolder.h"

namespace {

// A content folder (with its trailing "/") holding one configuration file.
class ModuleFolder {
 public:
  explicit ModuleFolder(const std::string& xml) { Write(xml); }
  // Replaces the file in the same folder, so a module that is already set up can be loaded again
  // with other content.
  void Write(const std::string& xml) const { WriteAll(Path() + "MicroModsConfig.xml", xml); }
  // The trailing slash is needed because the file name is appended to the path directly.
  std::string Path() const { return mFolder.Path() + "/"; }

 private:
  TempFolder mFolder;
};

TEST(GetTextElementValue, ReadsTheLeadingNumberOfTheFirstNamedChild) {
  // The result tells whether the child has text, not whether a number was read: "word" and the too
  // large 99999999999 return true and leave 99. Reading is decimal and stops at the first other
  // character, so "0x10" gives 0. An empty child or one holding an element returns false.
  struct Case {
    const char* xml;
    bool found;
    int value;  // starting from 99
  } cases[] = {
      {"<r><n> 7 word</n></r>", true, 7},    {"<r><n>-12</n><n>5</n></r>", true, -12}, {"<r><n>0x10</n></r>", true, 0},
      {"<r><n>word</n></r>", true, 99},      {"<r><n>99999999999</n></r>", true, 99},  {"<r><n></n></r>", false, 99},
      {"<r><n><b>3</b></n></r>", false, 99}, {"<r><m>3</m></r>", false, 99},
  };
  for (const Case& c : cases) {
    TiXmlDocument document;
    document.Parse(c.xml);
    // The XML itself must parse, so that a false result below can only come from the lookup.
    ASSERT_FALSE(document.Error()) << c.xml;
    int value = 99;
    EXPECT_EQ(GetTextElementValue<int>(document.RootElement(), "n", value), c.found) << c.xml;
    EXPECT_EQ(value, c.value) << c.xml;
  }
}

TEST(MicroModFizzograph, ReadsTheCountsItFindsAndKeepsTheOthers) {
  // Text that is no number still loads and leaves its count at 0. A wrong root, an unclosed root
  // and an empty file make the load fail.
  struct Case {
    const char* xml;
    bool loaded;
    int brush, stamp, frame;
  } cases[] = {
      {"<MicroMods><StampNumber>12</StampNumber></MicroMods>", true, 0, 12, 0},
      {"<?xml version=\"1.0\"?><MicroMods><BrushNumber>3</BrushNumber><StampNumber>4</StampNumber>"
       "<FrameNumber> 5 </FrameNumber></MicroMods>",
       true, 3, 4, 5},
      {"<MicroMods><BrushNumber>many</BrushNumber></MicroMods>", true, 0, 0, 0},
      {"<StoryList><StampNumber>12</StampNumber></StoryList>", false, 0, 0, 0},
      {"<MicroMods><StampNumber>12</StampNumber>", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ModuleFolder folder(c.xml);
    MicroModFizzograph module;
    module.SetMicroModPath(folder.Path());
    testing::internal::CaptureStdout();
    EXPECT_EQ(module.LoadMicroModFromFile(), c.loaded) << c.xml;
    // Ends the capture even though the text is not used, because only one stdout capture may be
    // open at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(module.GetBrushNum(), c.brush) << c.xml;
    EXPECT_EQ(module.GetStampNum(), c.stamp) << c.xml;
    EXPECT_EQ(module.GetFrameNum(), c.frame) << c.xml;
    EXPECT_EQ(module.mType, eMMT_Fizzograph);
    EXPECT_EQ(module.mState, 0);
  }

  ModuleFolder folder("<MicroMods><FrameNumber>8</FrameNumber></MicroMods>");
  MicroModFizzograph module;
  // Set before loading, to show that a load does not reset counts which the file leaves out.
  module.mBrushNum = 6;
  module.SetMicroModPath(folder.Path());
  EXPECT_TRUE(module.LoadMicroModFromFile());
  EXPECT_EQ(module.GetBrushNum(), 6) << "a missing count keeps its value";
  EXPECT_EQ(module.GetFrameNum(), 8);
}

TEST(MicroModTalvenor, ReadsEveryItemInDocumentOrderWhateverItsName) {
  // Each child element of the root is one item, whatever its tag and the order of its fields. The
  // empty Other element counts, while the loose text and the comment do not, which makes three.
  ModuleFolder folder(
      "<StoryList><Story><StoryName>Fox</StoryName><PageNumber> 7 word</PageNumber></Story>"
      "<Tale><PageNumber>3</PageNumber><StoryName>Owl</StoryName></Tale>"
      "<Other/>text<!-- note --></StoryList>");
  MicroModTalvenor module;
  module.SetMicroModPath(folder.Path());
  EXPECT_EQ(module.GetMicroModPath(), folder.Path());
  // The second pass would find six stories if a load added to the old ones.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(module.LoadMicroModFromFile());
    ASSERT_EQ(module.GetStoryNum(), 3) << "loading again replaces the stories";
    const std::vector<TalvenorStory>& stories = *module.GetStoryVec();
    EXPECT_EQ(stories[0].storyName, "Fox");
    EXPECT_EQ(stories[0].pageNumber, 7);
    EXPECT_EQ(stories[1].storyName, "Owl");
    EXPECT_EQ(stories[1].pageNumber, 3);
    EXPECT_EQ(stories[2].storyName, "") << "an item without a name or number";
    EXPECT_EQ(stories[2].pageNumber, 0);
  }

  // An empty list under the right root is a good load with no stories, unlike the wrong root
  // below, which fails although it holds a StoryName.
  folder.Write("<StoryList/>");
  EXPECT_TRUE(module.LoadMicroModFromFile());
  EXPECT_EQ(module.GetStoryNum(), 0);

  folder.Write("<MissionList><M><StoryName>Fox</StoryName></M></MissionList>");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(module.LoadMicroModFromFile());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("[MicroModTalvenor]"), std::string::npos);
}

TEST(MicroModLumbrisk, ReadsMissionsAndAFailedLoadLeavesNone) {
  ModuleFolder folder(
      "<MissionList><A><MissionName>Find red</MissionName><ElementNumber>4</ElementNumber></A>"
      "<B><MissionName>Find blue</MissionName><ElementNumber>-2</ElementNumber></B></MissionList>");
  MicroModLumbrisk module;
  module.SetMicroModPath(folder.Path());
  ASSERT_TRUE(module.LoadMicroModFromFile());
  ASSERT_EQ(module.GetMissionNum(), 2);
  EXPECT_EQ((*module.GetMissionVec())[0].missionName, "Find red");
  EXPECT_EQ((*module.GetMissionVec())[0].elementNumber, 4);
  // The sign is kept; a negative number is not refused or changed to zero.
  EXPECT_EQ((*module.GetMissionVec())[1].elementNumber, -2);

  folder.Write("<StoryList/>");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(module.LoadMicroModFromFile());
  testing::internal::GetCapturedStdout();
  // The two missions from the first load must be gone, not left over beside a failed result.
  EXPECT_EQ(module.GetMissionNum(), 0);
}

TEST(MicroModsConfig, APathOfMoreThan255BytesIsRefused) {
  TempFolder base;
  for (size_t total : {255u, 256u}) {
    // The folder with its "/", then "MicroModsConfig.xml" (19 bytes).
    const size_t name = total - 19 - base.Path().size() - 2;
    const std::string folder = base.Path() + "/" + std::string(name, total == 255 ? 'a' : 'b') + "/";
    // Guards the length sum. With a base path of 20 bytes the name gets 255 - 19 - 20 - 2 = 214,
    // the 2 being the slashes around it, and the folder has 236 bytes.
    ASSERT_EQ(folder.size() + 19, total);
    std::filesystem::create_directory(folder);
    WriteAll(folder + "MicroModsConfig.xml", "<MicroMods><StampNumber>1</StampNumber></MicroMods>");
    MicroModFizzograph module;
    module.SetMicroModPath(folder);
    testing::internal::CaptureStdout();
    // 255 bytes are still accepted; at 256 the load fails although the file exists, and the count
    // stays 0.
    EXPECT_EQ(module.LoadMicroModFromFile(), total == 255) << total;
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_EQ(module.GetStampNum(), total == 255 ? 1 : 0) << total;
    if (total == 256) {
      EXPECT_NE(trace.find("longer than 255 bytes"), std::string::npos) << trace;
    }
  }
}

TEST(MicroModApplication, KeepsItsThreeMenuTexturesOrNone) {
  BeginWidgetTestFrame();
  // Has to come before any load, as the textures are registered with this manager.
  GLTextureManager::sCreate();
  TempFolder folder;
  const std::string root = folder.Path() + "/";
  // Two by two pixels of 24 bits need 2 * 2 * 3 = 12 bytes.
  const std::string red = PictureFiles::Tga(2, 2, 2, 24, 0x20, std::string(12, '\x40'));
  for (const char* name : {"TexFontDesc", "TexThumbnail", "TexAnimation"}) WriteAll(root + name + ".tga", red);
  {
    // The inner block ends this module's life, so the lookup after it shows whether its destructor
    // released the textures.
    MicroModApplication module;
    ASSERT_TRUE(module.LoadMenuTexFrom(root));
    ASSERT_NE(module.mTexFontDesc, nullptr);
    ASSERT_NE(module.mTexThumbnail, nullptr);
    ASSERT_NE(module.mTexAnimation, nullptr);
    EXPECT_EQ(module.mTexAnimation->GetWidth(), 2u);
    // Textures are found under their full path, not the bare file name.
    EXPECT_NE(GLTextureManager::sInstance().FindTextureByName(root + "TexThumbnail.tga"), nullptr);
  }
  EXPECT_EQ(GLTextureManager::sInstance().FindTextureByName(root + "TexThumbnail.tga"), nullptr)
      << "the module gives its textures back";

  // The other two pictures stay on disk, so the null pointers below show that one missing picture
  // undoes the whole load.
  std::filesystem::remove(root + "TexAnimation.tga");
  MicroModApplication module;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(module.LoadMenuTexFrom(root));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("TexAnimation"), std::string::npos);
  EXPECT_EQ(module.mTexFontDesc, nullptr);
  EXPECT_EQ(module.mTexThumbnail, nullptr);
  EXPECT_EQ(module.mTexAnimation, nullptr);
  // Null pointers alone would not show a leak; the manager must have let go of the texture too.
  EXPECT_EQ(GLTextureManager::sInstance().FindTextureByName(root + "TexFontDesc.tga"), nullptr);
  // The second module is still alive here, but it holds no textures, so its destructor has none to
  // return to a manager that is gone.
  GLTextureManager::sDestroy();
}

}  // namespace
