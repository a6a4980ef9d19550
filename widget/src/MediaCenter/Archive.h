#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "CSystemData.h"

// The storage folders of the device and the few file operations over them.
// Folder paths end with a separator: callers append file names directly, and
// a folder that was not computed is the empty string.
class Archive {
 public:
  Archive() = default;
  virtual ~Archive() = default;
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  virtual void Initialize(int uploadMask) { (void)uploadMask; }
  virtual void Destroy() {}
  virtual void CreateScrapBookSubFolder(const std::string& name) = 0;
  // Appends the bare names of the files in `folder` (the extension selects
  // nothing); false, with `names` unchanged, when nothing was found.
  virtual bool GetAllFileNameInPath(const std::string& folder, const std::string& extension,
                                    std::vector<std::string>& names, int recursive) const = 0;
  virtual int GetFileSize(const std::string& path) const;
  // 64-bit: a free count above 4 GiB must not wrap to a small one.
  virtual uint64_t GetAvailableDiskSpace() const = 0;
  virtual bool ArchiveDeleteFile(const std::string& path) const = 0;
  // 0, 1 and 2 are the players of those ids; every other id counts as 3.
  virtual int GetUserType() const = 0;
  virtual std::string GetCountryLocaleId() const = 0;
  virtual unsigned otherPlayerPrivateSize() = 0;
  virtual tPlayerID getCurrentPlayID() { return mPlayerId; }

  bool IsFileExist(const std::string& path) const;
  bool IsFileInDirectory(const std::string& name, std::string directory) const;

  std::string mTitlePath;
  std::string mLocalDataPath;
  std::string mFileIndexPath;
  std::string mPhotoPath;
  std::string mPhotoThumbPath;
  std::string mVideoPath;
  std::string mVideoCoverPath;
  std::string mVideoThumbPath;
  std::string mMusicPath;
  std::string mArtPath;
  std::string mArtThumbPath;
  std::string mScrapBookPath;
  std::string mPlayerDataPath;
  std::string mScrapBookAudioPath;
  std::string mScrapBookImagePath;
  std::string mPhotoPkgPath;
  std::string mVideoPkgPath;
  std::string mMusicPkgPath;
  std::string mArtPkgPath;
  std::string mStoryBookUploadPath;
  tPlayerID mPlayerId = 0;
};
