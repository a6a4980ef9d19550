// The title-path resolver and the door every title file passes, over a title
// folder that holds links leading inside and outside it. Whatever either
// accepts must name a file inside the title; the fuzzer aborts otherwise.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TitleFile.h"
#include "TitlePath.h"

namespace {

void Quiet(const char*) {}

// A title beside an outside folder, with a link of each kind.
struct Fixture {
  std::string root;
  std::string title;
  std::string titleReal;
  Fixture() {
    char name[] = "/tmp/fuzz-title-XXXXXX";
    root = mkdtemp(name);
    title = root + "/Title/";
    std::system(("mkdir -p " + title + "Data/Spread " + root + "/Outside && touch " + title + "Data/a.png " + root +
                 "/Outside/secret")
                    .c_str());
    symlink((root + "/Outside").c_str(), (title + "Data/out").c_str());
    symlink("../Data", (title + "Data/Spread/in").c_str());
    symlink((root + "/Outside/none").c_str(), (title + "Data/dangling").c_str());
    char real[PATH_MAX];
    titleReal = std::string(realpath(title.c_str(), real)) + "/";
    TitleFile::SetReportSink(Quiet);
    TitleFile::SetTitleFolder(title);
  }
  ~Fixture() { std::system(("rm -rf " + root).c_str()); }
};

bool Inside(const std::string& path, const std::string& folder) {
  return path.compare(0, folder.size(), folder) == 0 || path + "/" == folder;
}

// An admitted name that exists must really lie inside the title.
void CheckAdmitted(const Fixture& fixture, const std::string& path) {
  const std::string full = path[0] == '/' ? path : fixture.title + path;
  char real[PATH_MAX];
  if (!realpath(full.c_str(), real)) return;
  if (!Inside(real, fixture.titleReal)) {
    std::fprintf(stderr, "admitted %s, which lies at %s\n", path.c_str(), real);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Fixture fixture;
  const std::string path(reinterpret_cast<const char*>(data), size);

  std::string resolved;
  if (TitlePath::Resolve(path, resolved)) {
    // Relative, without empty, "." or ".." parts, backslashes or NUL bytes.
    const std::string walled = "/" + resolved + "/";
    if (resolved.empty() || resolved[0] == '/' || walled.find("//") != std::string::npos ||
        walled.find("/./") != std::string::npos || walled.find("/../") != std::string::npos ||
        resolved.find('\\') != std::string::npos || resolved.find('\0') != std::string::npos)
      std::abort();
    if (TitleFile::Admit(resolved)) CheckAdmitted(fixture, resolved);
  }
  if (!path.empty() && TitleFile::Admit(path)) CheckAdmitted(fixture, path);
  if (TitleFile::Admit("Data/Spread/", path) && !path.empty() && path[0] != '/')
    CheckAdmitted(fixture, "Data/Spread/" + path);
  return 0;
}
