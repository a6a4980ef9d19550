/*
 * Turns folders under a temporary device's download directory into archive modules and checks the
 * list, its queries and the binary file that keeps module states. A test lays out folders with
 * AddContent, runs Scan, then compares the archive's list or the bytes of the state file. Each
 * Scan rebuilds the list, so a state changed in memory outlives it only if
 * WriteMicroModInformation ran first. The device storage, configuration and texture manager are
 * process-wide, so the fixture sets them up before the archive and takes them down around it.
 */
#include "MediaCenter/MV/WbArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ConfigSystem/CameraConfig.h"
#include "MediaCenter/MicroModApplication.h"
#include "MediaCenter/MicroModBlorvex.h"
#include "MediaCenter/MicroModCutOut.h"
#include "MediaCenter/MicroModFizzograph.h"
#include "MediaCenter/MicroModLumbrisk.h"
#include "MediaCenter/MicroModTalvenor.h"
#include "MediaCenter/MicroModVellomar.h"
#include "RenderSystem/GLTextureManager.h"
#include "src/MediaCenter/MediaTestDevice.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// A device whose player 1 has downloaded content, and a started archive with
// the widget configuration that names the module-state file.
class ContentScan : public ::testing::Test {
 protected:
  // The storage has to be configured before its Root() is read, because the download path is built
  // from it once and kept for the whole test.
  void SetUp() override {
    ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mDir / "device", 1));
    mDownloads = ZuliHost::DeviceStorage::Get().Root() + "Players/1/Downloads/";
    Configure("modules.dat");
    GLTextureManager::sCreate();
    mArchive = std::make_unique<WbArchive>();
    mArchive->Initialize(4);
  }
  void TearDown() override {
    // The archive goes first, so its modules are released while the texture manager and the
    // configuration still exist.
    mArchive.reset();
    GLTextureManager::sDestroy();
    CameraConfig::sDestroy();
  }

  // May be called again in mid-test: the old instance is dropped before the new file is loaded, so
  // no earlier value lingers. The ASSERT leaves only this function, not the test that called it.
  void Configure(const std::string& stateFileName) {
    CameraConfig::sDestroy();
    CameraConfig::sCreate();
    const std::string xml = mDir / "CamCfg.xml";
    WriteAll(xml,
             "<Config><node name=\"Archive\" nodeType=\"childNode\"><group nodeType=\"nodeProperty\">"
             "<p name=\"ArchiveDataFileName\" type=\"string\" value=\"" +
                 stateFileName + "\"/></group></node></Config>");
    ASSERT_TRUE(CameraConfig::sInstance().loadFromXMLFile(xml.c_str()));
  }
  // A content folder with its meta information; returns its path without "/".
  std::string AddContent(const std::string& folder, const std::string& kind, const std::string& packageId,
                         const std::string& appSo = "") {
    const std::string path = mDownloads + folder;
    std::filesystem::create_directories(path);
    // The arguments are pasted into the JSON unescaped, so they must not contain quotes or
    // backslashes.
    WriteAll(path + "/MetaInfo.json", "{\"packageId\": \"" + packageId + "\", \"tagStrings\": {\"FunlibType\": \"" +
                                          kind + "\", \"AppSo\": \"" + appSo + "\"}}");
    return path;
  }
  // Matches the name given in SetUp; after Configure with another name this path is no longer the
  // configured one.
  std::string StateFile() const { return mArchive->mFileIndexPath + "modules.dat"; }
  // Captures standard output during the scan so that a test can search the log; each call replaces
  // the text of the one before.
  void Scan() {
    testing::internal::CaptureStdout();
    mArchive->TryToLoadMicroMods();
    mScanOutput = testing::internal::GetCapturedStdout();
  }
  // Follows the order of mMicroModList, which in these tests is the order of the folder names, not
  // of the module types.
  std::vector<int> States() const {
    std::vector<int> states;
    for (const MicroMod* module : mArchive->mMicroModList) states.push_back(module->mState);
    return states;
  }
  // One entry of the state file: a four-byte id length, the id without a terminator, then a
  // four-byte state. Record("b", 5) is thus 4 + 1 + 4 = 9 bytes.
  static std::string Record(const std::string& id, uint32_t state) {
    return Words({static_cast<uint32_t>(id.size())}) + id + Words({state});
  }

  TempFolder mDir;
  std::string mDownloads;
  std::unique_ptr<WbArchive> mArchive;
  std::string mScanOutput;
};

TEST_F(ContentScan, EachBuiltInAppsFolderBecomesItsModule) {
  const std::string cut = AddContent("a", "Pindler", "pkg.cut");
  const std::string app = AddContent("b", "Application", "pkg.app", "game.so");
  const std::string ships = AddContent("c", "Blorvex", "pkg.ships");
  const std::string music = AddContent("d", "Vellomar", "pkg.music");
  std::filesystem::create_directories(music + "/Musics/inner");
  WriteAll(music + "/Musics/tune2.ogg", "x");
  WriteAll(music + "/Musics/tune1.ogg", "x");
  WriteAll(music + "/Musics/inner/deep.ogg", "x");
  const std::string photo = AddContent("e", "Lumbrisk", "pkg.photo");
  WriteAll(photo + "/MicroModsConfig.xml",
           "<MissionList><M><MissionName>Red</MissionName><ElementNumber>2</ElementNumber></M></MissionList>");
  const std::string story = AddContent("f", "Talvenor", "pkg.story");
  WriteAll(story + "/MicroModsConfig.xml", "<StoryList><S><StoryName>Fox</StoryName></S></StoryList>");
  const std::string draw = AddContent("g", "Fizzograph", "pkg.draw");
  WriteAll(draw + "/MicroModsConfig.xml", "<MicroMods><BrushNumber>9</BrushNumber></MicroMods>");
  // The kind is compared with its case, so this folder gives no module; neither do the two after
  // it, which have an empty kind and no MetaInfo.json.
  AddContent("h", "fizzograph", "pkg.case");
  AddContent("i", "", "pkg.empty");
  std::filesystem::create_directories(mDownloads + "j");  // no meta information at all

  Scan();
  const std::vector<MicroMod*>& list = mArchive->mMicroModList;
  ASSERT_EQ(list.size(), 7u);
  // The folders a to g were created in the order of the type values 1 to 7, so position and type
  // line up here.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(list[i]->mType, i + 1);
  EXPECT_EQ(list[0]->mPackageId, "pkg.cut");
  EXPECT_EQ(list[6]->mPackageId, "pkg.draw");
  EXPECT_EQ(States(), std::vector<int>(7, 1)) << "no state file";

  EXPECT_EQ(static_cast<MicroModCutOut*>(list[0])->mTemplatePath, cut + "/Templates/");
  const MicroModApplication* application = static_cast<MicroModApplication*>(list[1]);
  EXPECT_EQ(application->mAppSoPath, app + "/game.so");
  EXPECT_EQ(application->mTexFontDesc, nullptr) << "listed without its menu";
  EXPECT_NE(mScanOutput.find("[MicroModApplication][LoadMenuTexFrom] " + app + "/"), std::string::npos) << mScanOutput;
  const MicroModBlorvex* game = static_cast<MicroModBlorvex*>(list[2]);
  EXPECT_EQ(game->mBackgroundPath, ships + "/GameBG/");
  EXPECT_EQ(game->mUserShipPath, ships + "/GameShip/UserShip/");
  EXPECT_EQ(game->mEnemyShipPath, ships + "/GameShip/EnemyShip/");
  const MicroModVellomar* tunes = static_cast<MicroModVellomar*>(list[3]);
  EXPECT_EQ(tunes->mMusicFolder, music + "/Musics/");
  // The files were created in reverse and one lies in a subfolder: the list is sorted by name and
  // does not descend into folders.
  EXPECT_EQ(tunes->mMusicFiles, std::vector<std::string>({"tune1.ogg", "tune2.ogg"}));
  const MicroModLumbrisk* missions = static_cast<MicroModLumbrisk*>(list[4]);
  EXPECT_EQ(missions->GetMicroModPath(), photo + "/");
  ASSERT_EQ(missions->mMissions.size(), 1u);
  EXPECT_EQ(missions->mMissions[0].elementNumber, 2);
  EXPECT_EQ(static_cast<MicroModTalvenor*>(list[5])->mStories.at(0).storyName, "Fox");
  EXPECT_EQ(static_cast<MicroModFizzograph*>(list[6])->GetBrushNum(), 9);

  // A new scan replaces the modules (the old ones are released).
  std::filesystem::remove_all(draw);
  Scan();
  // Folder g is gone, so seven modules become six; a scan that appended to the old list would give
  // thirteen.
  EXPECT_EQ(mArchive->mMicroModList.size(), 6u);
}

TEST_F(ContentScan, StatesAreWrittenWholeAndReadBack) {
  AddContent("a", "Pindler", "one");
  AddContent("b", "Vellomar", "a.much.longer.package.id");
  AddContent("c", "Blorvex", "3");
  Scan();
  mArchive->mMicroModList[0]->mState = 7;
  mArchive->mMicroModList[1]->mState = -2;
  mArchive->WriteMicroModInformation();
  // Records follow the list order behind a count of 3. The state -2 is stored as its two's
  // complement 0xFFFFFFFE, and the untouched third module is written with its default 1.
  EXPECT_EQ(ReadAll(StateFile()),
            Words({3}) + Record("one", 7) + Record("a.much.longer.package.id", 0xFFFFFFFE) + Record("3", 1));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(mArchive->mFileIndexPath))
    files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>({"modules.dat"})) << "no temporary left beside it";

  Scan();
  // The list was rebuilt by the scan above, so these values can only have come from the file.
  EXPECT_EQ(States(), std::vector<int>({7, -2, 1}));
  // Packages that are gone leave the file at the next write.
  std::filesystem::remove_all(mDownloads + "b");
  Scan();
  mArchive->WriteMicroModInformation();
  EXPECT_EQ(ReadAll(StateFile()), Words({2}) + Record("one", 7) + Record("3", 1));
}

TEST_F(ContentScan, RecordsReachTheirModulesInAnyOrder) {
  AddContent("a", "Pindler", "short");
  AddContent("b", "Pindler", "a-rather-long-package-id");
  AddContent("c", "Pindler", "twin");
  AddContent("d", "Pindler", "twin");
  // The records are in another order than the folders and one names a package that is not
  // installed, so matching by position would hand out wrong states; only the id may decide.
  WriteAll(StateFile(), Words({4}) + Record("a-rather-long-package-id", 5) + Record("gone", 8) + Record("short", 6) +
                            Record("twin", 9));
  Scan();
  EXPECT_EQ(States(), std::vector<int>({6, 5, 9, 1})) << "of two folders with one id only the first";
}

TEST_F(ContentScan, AShortOrBrokenFileKeepsTheRecordsBeforeTheBreak) {
  // An id of 1023 bytes is the longest that is read back; one more byte ends the read.
  const std::string longId(1023, 'x');
  AddContent("a", "Pindler", "a");
  AddContent("b", "Pindler", "b");
  AddContent("c", "Pindler", longId);
  // Each case gives the raw file and the states expected for folders a, b and c, where 1 means no
  // record arrived. In the cut state, 7 of the 9 bytes of b's record remain, so the id is whole
  // but two state bytes are missing and b keeps 1. After the 1024-byte id, b's intact record is no
  // longer reached, so only a gets its 4.
  struct Case {
    const char* name;
    std::string file;
    std::vector<int> states;
  } cases[] = {
      {"empty file", "", {1, 1, 1}},
      {"count beyond the records", Words({9}) + Record("a", 4) + Record("b", 5), {4, 5, 1}},
      {"count below the records", Words({1}) + Record("a", 4) + Record("b", 5), {4, 1, 1}},
      {"cut inside a state", Words({2}) + Record("a", 4) + Record("b", 5).substr(0, 7), {4, 1, 1}},
      {"cut inside an id", Words({2}) + Record("a", 4) + Words({40}) + "b", {4, 1, 1}},
      {"length far beyond the file", Words({2}) + Record("a", 4) + Words({0xFFFFFFFF}) + Record("b", 5), {4, 1, 1}},
      {"1023-byte id", Words({2}) + Record(longId, 3) + Record("b", 5), {1, 5, 3}},
      {"1024-byte id ends the read", Words({3}) + Record("a", 4) + Record(longId + "y", 3) + Record("b", 5), {4, 1, 1}},
  };
  for (const Case& c : cases) {
    WriteAll(StateFile(), c.file);
    // The rescan builds new modules that start from 1, so no state carries over from the previous
    // case.
    Scan();
    EXPECT_EQ(States(), c.states) << c.name;
  }
}

TEST_F(ContentScan, QueriesHandOutModulesByType) {
  // Starts with one null entry to show that a query which finds nothing also empties the vector.
  std::vector<MicroMod*> out(1, nullptr);
  EXPECT_FALSE(mArchive->GetMicroModes(out)) << "nothing scanned";
  EXPECT_TRUE(out.empty());
  AddContent("a", "Vellomar", "m1");
  AddContent("b", "Pindler", "c1");
  AddContent("c", "Vellomar", "m2");
  Scan();
  ASSERT_TRUE(mArchive->GetMicroModes(out));
  ASSERT_EQ(out.size(), 3u);
  // The query sorts by type: c1 has type 1 and comes before the two modules of type 4, although
  // its folder is the second. Within a type the folder order stays.
  EXPECT_EQ(out[0]->mPackageId, "c1");
  EXPECT_EQ(out[1]->mPackageId, "m1");
  EXPECT_EQ(out[2]->mPackageId, "m2");
  ASSERT_TRUE(mArchive->GetMicroModsByType(eMMT_Vellomar, out));
  EXPECT_EQ(out.size(), 2u);
  EXPECT_FALSE(mArchive->GetMicroModsByType(eMMT_Application, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(ContentScan, ModulesOfOnePackageIdKeepTheFirstStateThroughAWrite) {
  AddContent("a", "Pindler", "twin");
  AddContent("b", "Blorvex", "twin");
  AddContent("c", "Pindler", std::string(1024, 'z'));
  AddContent("d", "Pindler", "last");
  Scan();
  // The states become 10, 11, 12 and 13. After the write and rescan, 11 and 12 are back to 1,
  // while 13 shows that the read got past the places of both.
  for (int i = 0; i < 4; ++i) mArchive->mMicroModList[i]->mState = 10 + i;
  mArchive->WriteMicroModInformation();
  Scan();
  EXPECT_EQ(States(), std::vector<int>({10, 1, 1, 13}))
      << "the twin's record would overwrite the first state, an unreadable id would end the read";
}

TEST_F(ContentScan, WithoutAPlainStateFileNameNothingIsReadOrWritten) {
  AddContent("a", "Pindler", "a");
  // An empty name, one that climbs out of the index folder, and the parent directory itself.
  for (const char* name : {"", "../escape.dat", ".."}) {
    Configure(name);
    // Planted where the second name would lead. Reading it would give the module state 4, and
    // writing it would replace the record with state 6.
    WriteAll(mArchive->mFileIndexPath + "../escape.dat", Words({1}) + Record("a", 4));
    Scan();
    // From the second round on, this also shows that the state 6 set in the round before was
    // stored nowhere the scan looks.
    EXPECT_EQ(States(), std::vector<int>({1})) << name;
    mArchive->mMicroModList[0]->mState = 6;
    mArchive->WriteMicroModInformation();
    EXPECT_EQ(ReadAll(mArchive->mFileIndexPath + "../escape.dat"), Words({1}) + Record("a", 4)) << name;
  }
}

}  // namespace
