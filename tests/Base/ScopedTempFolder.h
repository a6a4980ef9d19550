#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test; optionally the working directory while it
// lives.
class ScopedTempFolder {
 public:
  explicit ScopedTempFolder(bool enter = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "foundation-XXXXXX").string();
    if (::mkdtemp(pattern.data())) mPath = pattern;
    if (enter && !mPath.empty()) {
      mPrevious = std::filesystem::current_path().string();
      std::filesystem::current_path(mPath);
    }
  }
  ~ScopedTempFolder() {
    std::error_code ignored;
    if (!mPrevious.empty()) std::filesystem::current_path(mPrevious, ignored);
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
  }
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::string& path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }

  // Writes `bytes` into a file under the folder, making its parent folders.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string full = *this / name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string mPath;
  std::string mPrevious;
};
