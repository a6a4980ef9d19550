#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "UserArchive/TitleArchiver.h"

// The folder of the process's title save file, there for the life of the
// object. The save file keeps the path of its first use in the process: in
// a test program that is the device folder of whichever test used it first,
// removed when that test ended. A test that saves and reads it back makes
// the folder with this (after its device folder and configuration, which the
// first use reads) and leaves nothing of it behind.
class ScopedTitleArchiveFolder {
 public:
  ScopedTitleArchiveFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(GetTitleArchiver()->getPath()).parent_path();
    for (fs::path missing = folder; !missing.empty() && !fs::exists(missing, ec); missing = missing.parent_path())
      mMade = missing;
    if (!mMade.empty()) fs::create_directories(folder, ec);
  }
  ~ScopedTitleArchiveFolder() {
    std::error_code ec;
    if (!mMade.empty()) std::filesystem::remove_all(mMade, ec);
  }
  ScopedTitleArchiveFolder(const ScopedTitleArchiveFolder&) = delete;
  ScopedTitleArchiveFolder& operator=(const ScopedTitleArchiveFolder&) = delete;

 private:
  std::filesystem::path mMade;  // the outermost folder made, empty when it was all there
};
