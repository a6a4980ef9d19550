#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under the temporary folder (TMPDIR, else /tmp), removed with
// its content at the end of the test.
class TempFolder {
 public:
  TempFolder() : TempFolder(Root()) {}
  // Under `parent` instead (a memory file system, for fuzz targets that write
  // a file per run), or under /tmp when it cannot be made there.
  explicit TempFolder(const std::string& parent) {
    std::string name = parent + "/zuli-test-XXXXXX";
    if (mkdtemp(&name[0]) == nullptr) {
      name = "/tmp/zuli-test-XXXXXX";
      mkdtemp(&name[0]);
    }
    mPath = name;
  }
  ~TempFolder() { std::system(("rm -rf '" + mPath + "'").c_str()); }
  const std::string& Path() const { return mPath; }
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }

 private:
  static std::string Root() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
  }
  std::string mPath;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
