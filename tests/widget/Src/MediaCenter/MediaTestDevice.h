#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "TempFolder.h"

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
    mScrapBookPath = mPlayerDataPath + "pkg" + name;
    mStoryBookUploadPath = Make(mUploadRoot + "StoryBooks/");
  }
  bool GetAllFileNameInPath(const std::string& folder, const std::string&, std::vector<std::string>& names,
                            int) const override {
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

  uint64_t mFree = 2ull << 30;

 private:
  static std::string Make(const std::string& folder) {
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::string mUploadRoot;
};

// A scratch device with a started library; Restart makes a fresh library
// over the same files, as the next start of the widget does.
class MediaDevice {
 public:
  MediaDevice() : archive(folder.Path()) { Restart(); }
  void Restart(std::vector<EResType> types = {eRT_Audio, eRT_SpecificFolderAudio}) {
    media = std::make_unique<MediaCenter>(nullptr);
    media->Initialize(&archive);
    for (EResType type : types) media->InitResInfo(type, "");
  }
  std::string Music(const std::string& name) const { return archive.mMusicPath + name; }
  std::string Index(EResType type) const { return media->IndexPath(type); }

  TempFolder folder;
  TestArchive archive;
  std::unique_ptr<MediaCenter> media;
};

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline std::string Words(std::initializer_list<uint32_t> words) {
  std::string bytes;
  for (uint32_t word : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
  return bytes;
}

inline uint32_t WordAt(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes.at(offset + i));
  return value;
}

// Records a new recording as the microphone does: capture file, then the protected store.
inline int RecordAudio(MediaDevice& device, EResType type = eRT_Audio) {
  ResInfo* res = device.media->CreateNewRes(type);
  if (res == nullptr) return INVALID_RES_ID;
  const int id = res->mResId;
  WriteAll(device.media->temporaryAudioName(), "RIFF capture " + std::to_string(id));
  return device.media->StoreRecording(type, id) ? id : INVALID_RES_ID;
}
