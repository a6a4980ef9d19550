/*
 * Stands in for real device storage: the constructor creates the folders under one root at once
 * and stores their paths with a trailing slash, so that a file name can be appended directly. The
 * overrides answer from those folders or from fixed values, and a test changes mFree to steer
 * whatever depends on free space.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MediaCenter/Archive.h"

// An archive over a scratch folder laid out like the device's media storage,
// with a free-space count the test sets.
class TestArchive : public Archive {
 public:
  explicit TestArchive(const std::string& root) {
    mTitlePath = Make(root + "/Title/");
    mFileIndexPath = Make(root + "/Shared/FileIndex/");
    mPhotoPath = Make(root + "/Shared/Photos/");
    mPhotoThumbPath = Make(root + "/Shared/Photos/Thumb/");
    mVideoPath = Make(root + "/Shared/Videos/");
    mVideoCoverPath = Make(root + "/Shared/Videos/Cover/");
    mVideoThumbPath = Make(root + "/Shared/Videos/Thumb/");
    mMusicPath = Make(root + "/Shared/Music/");
    mArtPath = Make(root + "/Shared/Art/");
    mArtThumbPath = Make(root + "/Shared/Art/Thumb/");
    mPlayerDataPath = Make(root + "/Players/1/LocalData/");
    mPhotoPkgPath = Make(root + "/Upload/PhotosPkg/");
    mMusicPkgPath = Make(root + "/Upload/MusicPkg/");
    mUploadRoot = root + "/Upload/";
    mPlayerId = 1;
  }
  void CreateScrapBookSubFolder(const std::string& name) override {
    // The name brings its own slashes: "/7/" gives "LocalData/pkg/7/". That folder is not created
    // here, while the upload folder below is.
    mScrapBookPath = mPlayerDataPath + "pkg" + name;
    mStoryBookUploadPath = Make(mUploadRoot + "StoryBooks/");
  }
  bool GetAllFileNameInPath(const std::string& folder, const std::string&, std::vector<std::string>& names,
                            int) const override {
    // Pattern and last argument are ignored. The sort is needed because directory_iterator
    // promises no order. With the error code a missing folder gives an empty range, hence false
    // and an unchanged list.
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.is_regular_file()) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return !found.empty();
  }
  uint64_t GetAvailableDiskSpace() const override { return mFree; }
  bool ArchiveDeleteFile(const std::string& path) const override { return std::remove(path.c_str()) == 0; }
  int GetUserType() const override { return mPlayerId; }
  std::string GetCountryLocaleId() const override { return "en_US"; }
  unsigned otherPlayerPrivateSize() override { return 0; }

  // 2 GiB; the ull suffix makes the shift 64-bit, since 2 << 30 does not fit a 32-bit int.
  uint64_t mFree = 2ull << 30;

 private:
  static std::string Make(const std::string& folder) {
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::string mUploadRoot;
};
