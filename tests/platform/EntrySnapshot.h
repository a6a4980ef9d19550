#pragma once
// What stands at a path, link by link and byte by byte, for tests that show
// a run left it as it was; and the shell helpers those tests share.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace EntrySnapshot {

// What a folder holds, link by link and byte by byte, with each entry's mode
// and change time: a file rewritten with its old bytes changes too.
inline std::string Snapshot(const std::string& path, const std::string& shown) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return shown + " absent\n";
  std::ostringstream out;
  out << shown << " mode " << std::oct << st.st_mode << std::dec << " changed " << st.st_ctim.tv_sec << "."
      << st.st_ctim.tv_nsec;
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    out << " -> " << std::string(target, length > 0 ? static_cast<size_t>(length) : 0);
  } else if (S_ISREG(st.st_mode)) {
    out << " " << std::hash<std::string>()(ReadAll(path));
  }
  out << "\n";
  if (S_ISDIR(st.st_mode)) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* e = readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) out << Snapshot(path + "/" + name, shown + "/" + name);
  }
  return out.str();
}

inline size_t LinesNaming(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find(name) != std::string::npos;
  return count;
}

inline bool Sh(const std::string& command) { return std::system(command.c_str()) == 0; }

// Runs as root read through mode 000: tests run their commands as this
// ordinary user then (setpriv), who owns what they write into.
inline bool RunsAsRoot() { return geteuid() == 0; }
const char kUser[] = "65534";
inline std::string AsUser() {
  return RunsAsRoot() ? std::string("setpriv --reuid=") + kUser + " --regid=" + kUser + " --clear-groups " : "";
}

}  // namespace EntrySnapshot
