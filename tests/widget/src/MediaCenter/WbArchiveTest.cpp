/*
 * Checks WbArchive against a temporary device folder: the paths it builds, the folders an upload
 * mask turns on, user types, directory creation, listing, and file and space queries. Start
 * configures the process-wide DeviceStorage first and then initializes a new archive, whose paths
 * lie under that storage's root. A test that changes the player, the mask or device.json calls
 * Start again to get an archive set up for the new values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseUtils.h"
#include "MediaCenter/MV/WbArchive.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

using ZuliHost::DeviceStorage;

namespace {

class StorageFolders : public ::testing::Test {
 protected:
  void SetUp() override { Start(1); }
  void TearDown() override {
    // The pointer is still null when Configure failed, since that assertion leaves Start before
    // the archive is made.
    if (archive) archive->Destroy();
    DeviceStorage::Get().SetDefaultTitlePath("");
  }
  void Start(tPlayerID player, int uploadMask = 4) {
    ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", player));
    DeviceStorage::Get().SetDefaultTitlePath(dir / "device/Titles/Book/");
    archive = std::make_unique<WbArchive>();
    archive->Initialize(uploadMask);
  }
  std::string Root() const { return DeviceStorage::Get().Root(); }

  // Declared before the archive, so the archive is destructed first, while the folder object still
  // exists.
  TempFolder dir;
  std::unique_ptr<WbArchive> archive;
};

TEST_F(StorageFolders, PathsOfTheDevice) {
  EXPECT_EQ(archive->mTitlePath, dir / "device/Titles/Book/");
  EXPECT_EQ(archive->mMusicPath, Root() + "Shared/Music/");
  EXPECT_EQ(archive->mFileIndexPath, Root() + "Shared/FileIndex/");
  EXPECT_EQ(archive->mVideoCoverPath, Root() + "Shared/Videos/Cover/");
  EXPECT_EQ(archive->mVideoThumbPath, Root() + "Shared/Videos/Thumb/");
  EXPECT_EQ(archive->mPlayerDataPath, Root() + "Players/1/LocalData/");
  // "Book" matches the last folder of the title path set in Start.
  EXPECT_EQ(archive->mLocalDataPath, Root() + "Players/1/LocalData/Book/");
  EXPECT_EQ(archive->GetCountryLocaleId(), "en_US");

  archive->CreateScrapBookSubFolder("/SD-1-7/");
  // The slash is not doubled: "Book/" and "/SD-1-7/" join as "Book/SD-1-7/".
  EXPECT_EQ(archive->mScrapBookPath, Root() + "Players/1/LocalData/Book/SD-1-7/");
  EXPECT_EQ(archive->mScrapBookAudioPath, Root() + "Players/1/LocalData/Book/SD-1-7/Audio/");
  EXPECT_EQ(archive->mStoryBookUploadPath, Root() + "Upload/StoryBooks/");
}

TEST_F(StorageFolders, UploadMaskSelectsFolders) {
  // Mask 4 gives music alone, 15 gives the four folders, and 0x70, which has none of the low four
  // bits set, gives none.
  struct Case {
    int mask;
    bool photo, video, music, art;
  } cases[] = {
      {4, false, false, true, false},
      {0, false, false, false, false},
      {15, true, true, true, true},
      {0x70, false, false, false, false},
  };
  for (const Case& c : cases) {
    Start(1, c.mask);
    EXPECT_EQ(!archive->mPhotoPkgPath.empty(), c.photo) << c.mask;
    EXPECT_EQ(!archive->mVideoPkgPath.empty(), c.video) << c.mask;
    EXPECT_EQ(archive->mMusicPkgPath, c.music ? Root() + "Upload/MusicPkg/" : "") << c.mask;
    EXPECT_EQ(!archive->mArtPkgPath.empty(), c.art) << c.mask;
  }
}

TEST_F(StorageFolders, UserTypes) {
  // Players 0, 1 and 2 are their own type, while 3, -2 and 9 come out as type 3. The player number
  // itself is kept as given.
  for (auto [player, type] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-2, 3}, {9, 3}}) {
    Start(player);
    EXPECT_EQ(archive->GetUserType(), type) << player;
    EXPECT_EQ(archive->getCurrentPlayID(), player);
  }
  // Asked twice, so that a repeated call is held to the same answer as the first.
  EXPECT_EQ(archive->otherPlayerPrivateSize(), 0u);
  EXPECT_EQ(archive->otherPlayerPrivateSize(), 0u);
  EXPECT_EQ(archive->postCalcOtherPlayerPrivateSize(), 0u);
}

TEST_F(StorageFolders, RecursiveCreationMakesOnlySlashEndedPieces) {
  BaseUtils* utils = BaseUtils::Instance();
  const std::string base = dir / "B";
  ASSERT_TRUE(utils->CreateDirectory(base));
  WriteAll(base + "/keep", "k");
  // No slash follows c, so it counts as a file name: a/ and a/b/ are made and c is not.
  EXPECT_TRUE(archive->RecursiveToCreateDirectory(base + "/", "a/b/c"));
  EXPECT_TRUE(utils->DirectoryExists(base + "/a/"));
  EXPECT_TRUE(utils->DirectoryExists(base + "/a/b/"));
  EXPECT_FALSE(utils->FileExists(base + "/a/b/c"));
  // Nothing inserted between base and the pieces.
  EXPECT_TRUE(archive->RecursiveToCreateDirectory(base + "/x", "y/"));
  EXPECT_TRUE(utils->DirectoryExists(base + "/xy"));
  // With no slash in it, "plain" asks for no folder, yet the call still succeeds.
  EXPECT_TRUE(archive->RecursiveToCreateDirectory(base + "/", "plain"));
  EXPECT_FALSE(utils->FileExists(base + "/plain"));
  EXPECT_FALSE(archive->RecursiveToCreateDirectory(base + "/keep", "/z/")) << "a file stands in the way";
}

TEST_F(StorageFolders, ListingGivesBareNames) {
  const std::string folder = dir / "list/";
  BaseUtils::Instance()->CreateDirectory(folder + "sub");
  BaseUtils::Instance()->CreateDirectory(dir / "empty");
  WriteAll(folder + "b.jpg", "b");
  WriteAll(folder + "a.jpg", "a");
  WriteAll(folder + "sub/c.jpg", "c");

  // An entry already in the list stays in front, but is cut to its bare name once files are found:
  // "/old/kept.jpg" turns into "kept.jpg".
  std::vector<std::string> names = {"/old/kept.jpg"};
  EXPECT_TRUE(archive->GetAllFileNameInPath(folder, "*.jpg", names, 0));
  EXPECT_EQ(names, (std::vector<std::string>{"kept.jpg", "a.jpg", "b.jpg"}));
  names.clear();
  // A last argument of 1 also descends into sub and brings c.jpg, which 0 left out above.
  EXPECT_TRUE(archive->GetAllFileNameInPath(folder, "", names, 1));
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));

  names = {"/old/x"};
  EXPECT_FALSE(archive->GetAllFileNameInPath(dir / "empty", "", names, 1));
  EXPECT_EQ(names, (std::vector<std::string>{"/old/x"})) << "unchanged when nothing was found";
  EXPECT_FALSE(archive->GetAllFileNameInPath(dir / "missing", "", names, 0));
}

TEST_F(StorageFolders, FilesAndFreeSpace) {
  WriteAll(dir / "f.bin", "12345");
  EXPECT_EQ(archive->GetFileSize(dir / "f.bin"), 5);
  // A missing file reports size 0, so the size alone cannot tell it from an empty one.
  EXPECT_EQ(archive->GetFileSize(dir / "none"), 0);
  EXPECT_TRUE(archive->IsFileExist(dir / "f.bin"));
  EXPECT_TRUE(archive->IsFileInDirectory("f.bin", dir.Path() + "/"));
  EXPECT_FALSE(archive->IsFileExist(dir / "none"));
  EXPECT_TRUE(archive->ArchiveDeleteFile(dir / "f.bin"));
  EXPECT_FALSE(archive->ArchiveDeleteFile(dir / "f.bin"));
  EXPECT_GT(archive->GetAvailableDiskSpace(), 0u);

  // The settings' free count, above 4 GiB, comes through whole.
  WriteAll(dir / "device/System/device.json", R"({"freeBytes": 5368709120})");
  Start(1);
  // 5368709120 is 5 GiB; cut to 32 bits it would read 1073741824, so a narrow type on the way
  // fails here.
  EXPECT_EQ(archive->GetAvailableDiskSpace(), 5368709120ull);
  // One byte below 500 MiB, which is 524288000.
  WriteAll(dir / "device/System/device.json", R"({"freeBytes": 524287999})");
  Start(1);
  EXPECT_EQ(BaseUtils::Instance()->GetBulkFreeBytes(), 524287999ull);
  WriteAll(dir / "device/System/device.json", "{}");
  Start(1);
  EXPECT_NE(archive->GetAvailableDiskSpace(), 524287999ull) << "without the setting, the real count";
}

}  // namespace
