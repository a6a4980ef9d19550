#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MediaCenter/MediaCenter.h"
#include "QVR/CMetaInfo.h"
#include "src/MediaCenter/TestArchive.h"
#include "TempFolder.h"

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

// The names in a folder that end with ".tmp".
inline std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
  }
  return names;
}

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

// A title "BOOK-7" (product 2001, device type "Handheld"), and the six
// marks its audio uploads give the music upload folder.
inline void ExpectMarked(MediaDevice& device) {
  QVR::CMetaInfo meta(device.archive.mMusicPkgPath);
  EXPECT_EQ(meta.GetPackageId(), "BOOK-7");
  EXPECT_EQ(meta.GetDeviceType(), "Handheld");
  EXPECT_EQ(meta.GetPackageType(), "Audio");
  EXPECT_EQ(meta.GetProductId(), 2001ul);
  EXPECT_EQ(meta.GetTagString("PathToUploadContentList"), device.archive.mMusicPkgPath + "UploadAudioList.txt");
  EXPECT_EQ(meta.GetTagString("OptionalUpload"), "1");
}

inline void WriteTitleMeta(MediaDevice& device) {
  WriteAll(device.archive.mTitlePath + "MetaInfo.json",
           R"({"productId": 2001, "packageId": "BOOK-7", "deviceType": "Handheld"})");
}
