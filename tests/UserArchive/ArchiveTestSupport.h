#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserArchive/ArchiveEngineState.h"
#include "UserArchive/TitleArchiver.h"
#include "UserProfile/PlayerProfile.h"

// The engine state the state record saves from, set by the test; installed
// for the life of the object.
class FakeEngineState : public ArchiveEngineState {
 public:
  int readMode = 1;
  bool readToMe = false;
  bool userRecord = false;
  bool miniGameRunning = false;
  int returnSpread = -1;
  int returnPage = 1;
  int spread = -1;
  int page = -1;

  FakeEngineState() { Install(this); }
  ~FakeEngineState() override { Install(nullptr); }

  int GetReadMode() const override { return readMode; }
  bool IsReadToMeEnable() const override { return readToMe; }
  bool IsUserRecordEnable() const override { return userRecord; }
  bool IsMiniGameRunning() const override { return miniGameRunning; }
  int GetSpreadIdForMiniGameReturn() const override { return returnSpread; }
  int GetSpreadPageIdForMiniGameReturn() const override { return returnPage; }
  int GetSpreadIndex() const override { return spread; }
  int GetPageId() const override { return page; }
};

// A title save file at `path` with its five sections (the configuration
// must be loaded first).
inline std::unique_ptr<PlayerProfile> makeTitleProfile(const std::string& path) {
  std::unique_ptr<PlayerProfile> profile(new PlayerProfile(path));
  RegisterTitleSections(*profile);
  return profile;
}

// The little-endian word at a byte offset of a file image.
inline std::int32_t wordAt(const std::string& bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return 0x7EADBEEF;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
  return static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

inline void setWordAt(std::string& bytes, std::size_t offset, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(word >> (8 * i));
}
