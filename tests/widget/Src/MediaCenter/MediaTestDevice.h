#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MediaCenter/MediaCenter.h"
#include "Src/MediaCenter/TestArchive.h"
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
