#include "TitleFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "TitlePath.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// Bounds what a title full of bad references can make the process keep; past
// it lines are printed again rather than remembered.
const std::size_t kMaxRemembered = 1024;

std::mutex sMutex;
TitleFile::tReportSink sSink = nullptr;
std::vector<std::string> sReferrers;
// The title folder as the platform names it and as it really lies, each
// absolute and ending with '/'; empty while no title runs.
std::string sTitleNamed;
std::string sTitleReal;

// The file each title file was first named in, and the files told missing.
std::map<std::string, std::string>& NamedBy() {
  static std::map<std::string, std::string> names;
  return names;
}

std::set<std::string>& ToldMissing() {
  static std::set<std::string> files;
  return files;
}

std::set<std::string>& Reported() {
  static std::set<std::string> lines;
  return lines;
}

std::string AsFolder(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// "/a/./b//../c" walked as the kernel walks it when no link is met (and
// backslashes taken as separators, which only refuses more); false when it
// climbs above "/".
bool Lexical(const std::string& absolute, std::string& out) {
  std::string inside;
  if (absolute.empty() || !TitlePath::Resolve(absolute.substr(1), inside)) return false;
  out = "/" + inside;
  return true;
}

// `folder` ends with '/'; the folder itself counts as inside.
bool Inside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  return path.compare(0, folder.size(), folder) == 0 || path + "/" == folder;
}

std::string Real(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

enum class RealPath { kFound, kDangling, kLoop, kUnknown };

// The real path of `path`: of its deepest existing part, with the parts that
// do not exist yet joined after it, for a missing file.
RealPath RealOf(const std::string& path, std::string& real) {
  std::string existing = path;
  std::string rest;
  for (;;) {
    const std::string found = Real(existing);
    if (!found.empty()) {
      real = found == "/" ? rest : found + rest;
      if (real.empty()) real = "/";
      return RealPath::kFound;
    }
    if (errno == ELOOP) return RealPath::kLoop;
    if (errno != ENOENT && errno != ENOTDIR) return RealPath::kUnknown;
    struct stat st;
    if (lstat(existing.c_str(), &st) == 0) return S_ISLNK(st.st_mode) ? RealPath::kDangling : RealPath::kUnknown;
    const std::size_t slash = existing.rfind('/');
    if (slash == std::string::npos || existing == "/") return RealPath::kUnknown;
    rest = existing.substr(slash) + rest;
    existing = slash == 0 ? "/" : existing.substr(0, slash);
  }
}

std::string DeviceFolder() {
  const ZuliHost::DeviceStorage& device = ZuliHost::DeviceStorage::Get();
  return device.IsConfigured() ? AsFolder(device.Root()) : std::string();
}

bool Refuse(const std::string& path, const std::string& why) {
  std::string referrer;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    if (!sReferrers.empty()) referrer = sReferrers.back();
  }
  if (referrer.empty()) return TitleFile::Report(path, why), false;
  return TitleFile::Report(referrer, "\"" + path + "\" " + why), false;
}

}  // namespace

TitleFile::Referrer::Referrer(const std::string& file) {
  std::lock_guard<std::mutex> lock(sMutex);
  sReferrers.push_back(file);
}

TitleFile::Referrer::~Referrer() {
  std::lock_guard<std::mutex> lock(sMutex);
  sReferrers.pop_back();
}

void TitleFile::SetTitleFolder(const std::string& folder) {
  std::string named;
  if (!folder.empty() && folder[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) named = std::string(cwd) + "/";
  }
  named += folder;
  std::string lexical;
  if (folder.empty() || !Lexical(named, lexical)) lexical.clear();
  std::lock_guard<std::mutex> lock(sMutex);
  sTitleNamed = AsFolder(lexical);
  sTitleReal = lexical.empty() ? std::string() : AsFolder(Real(lexical));
}

bool TitleFile::Admit(const std::string& path) {
  std::string named, real;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    named = sTitleNamed;
    real = sTitleReal;
  }
  if (named.empty() || path.empty()) return true;
  // The C calls that open it would see a shorter name than the one checked.
  if (path.find('\0') != std::string::npos) {
    std::string shown;
    for (const char c : path) shown += c ? std::string(1, c) : std::string("\\0");
    return Refuse(shown, "has a NUL character in its name");
  }
  const bool absolute = path[0] == '/';
  std::string lexical;
  if (!Lexical(absolute ? path : named + path, lexical)) return Refuse(path, "climbs out of the title folder");
  const std::string device = absolute ? DeviceFolder() : std::string();
  if (!Inside(lexical, named) && !Inside(lexical, real) && !Inside(lexical, device))
    return Refuse(path, absolute ? "lies outside the title folder" : "climbs out of the title folder");

  // The kernel walks the name as written: "link/.." leaves the link's
  // target, not the folder the link stands in.
  std::string target;
  switch (RealOf(absolute ? path : named + path, target)) {
    case RealPath::kDangling:
      return false;
    case RealPath::kLoop:
      return Refuse(path, "is a link that leads back to itself");
    case RealPath::kUnknown:
      return true;  // not there to be read: the open fails as for any missing file
    case RealPath::kFound:
      break;
  }
  const std::string deviceReal = device.empty() ? std::string() : AsFolder(Real(device));
  if (!Inside(target, real) && !Inside(target, deviceReal)) {
    // A device file is not a title file: its link leads out of the device folder.
    const bool deviceFile =
        !device.empty() && Inside(lexical, device) && !Inside(lexical, named) && !Inside(lexical, real);
    return Refuse(path, deviceFile ? "is reached through a link out of the device folder (to " + target + ")"
                                   : "leads outside the title folder (to " + target + ")");
  }
  // A named pipe or a device would hold the loader's open or read for good.
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return Refuse(path, "is not a regular file");
  return true;
}

bool TitleFile::Admit(const std::string& folder, const std::string& reference) {
  bool running;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    running = !sTitleNamed.empty();
  }
  // "/x", "\\x" and "C:x" alike: a title names its files inside its own folder.
  const bool absolute =
      !reference.empty() &&
      (reference[0] == '/' || reference[0] == '\\' ||
       (reference.size() > 1 && reference[1] == ':' && std::isalpha(static_cast<unsigned char>(reference[0]))));
  if (running && absolute) return Refuse(reference, "is an absolute path");
  return Admit(folder + reference);
}

void TitleFile::SetReportSink(tReportSink sink) {
  std::lock_guard<std::mutex> lock(sMutex);
  sSink = sink;
}

bool TitleFile::Report(const std::string& referrer, const std::string& reason) {
  std::string line = referrer + ": " + reason;
  // One line even when a name or a reason carries a line break of its own.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  tReportSink sink;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    std::set<std::string>& reported = Reported();
    if (reported.count(line)) return false;
    if (reported.size() < kMaxRemembered) reported.insert(line);
    sink = sSink;
  }
  if (sink) {
    sink(line.c_str());
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
  return true;
}

namespace {

// One spelling of a title path ("a\\b/../c" and "a/c" alike), the key of
// what is remembered of it.
std::string Key(const std::string& path) {
  std::string key;
  return TitlePath::Resolve(path, key) ? key : path;
}

}  // namespace

void TitleFile::Named(const std::string& path) {
  if (path.empty()) return;
  const std::string key = Key(path);
  std::lock_guard<std::mutex> lock(sMutex);
  if (sReferrers.empty() || sReferrers.back().empty()) return;
  std::map<std::string, std::string>& names = NamedBy();
  if (names.size() < kMaxRemembered) names.emplace(key, sReferrers.back());
}

std::string TitleFile::NamedIn(const std::string& path) {
  const std::string key = Key(path);
  std::lock_guard<std::mutex> lock(sMutex);
  const auto named = NamedBy().find(key);
  return named == NamedBy().end() ? std::string() : named->second;
}

bool TitleFile::Missing(const std::string& path, const std::string& from) {
  // Something is there: refused at the door (a named pipe, a file nested too
  // deep) or unreadable, and told so where that was found.
  struct stat st;
  if (!path.empty() && stat(path.c_str(), &st) == 0) return false;
  std::string referrer = from;
  const std::string key = Key(path);
  {
    std::lock_guard<std::mutex> lock(sMutex);
    std::set<std::string>& told = ToldMissing();
    if (told.count(key)) return false;
    if (told.size() < kMaxRemembered) told.insert(key);
    if (referrer.empty()) {
      const auto named = NamedBy().find(key);
      if (named != NamedBy().end())
        referrer = named->second;
      else if (!sReferrers.empty() && Key(sReferrers.back()) != key)
        referrer = sReferrers.back();
    }
  }
  return Report(path, referrer.empty() || referrer == path ? std::string("no such file")
                                                           : "no such file (named in " + referrer + ")");
}
