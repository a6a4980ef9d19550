#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// Every entry under a folder with its bytes (a folder's as "/"), to show that
// a command run over a title leaves it as it was, to the byte and the empty
// folder.
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_directory()) {
      entries[name] = "/";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    entries[name] = bytes.str();
  }
  return entries;
}

// The first entry that differs between two snapshots, "" when none does.
inline std::string FirstDifference(const std::map<std::string, std::string>& before,
                                   const std::map<std::string, std::string>& after) {
  for (const auto& entry : after) {
    const auto was = before.find(entry.first);
    if (was == before.end()) return entry.first + " was made";
    if (was->second != entry.second) return entry.first + " was changed";
  }
  for (const auto& entry : before)
    if (!after.count(entry.first)) return entry.first + " was removed";
  return std::string();
}
