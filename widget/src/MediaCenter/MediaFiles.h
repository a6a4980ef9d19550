#pragma once
#include <string>

// The media library's durable file steps. Each step that makes a change
// durable, and each atomic write midway, is reported to the library's step
// hook (power-cut trials).
namespace MediaFiles {
void Step(const char* step, const std::string& path);
// Replaces `path` atomically with `bytes`; false leaves the old file.
bool WriteAtomic(const std::string& path, const std::string& bytes);
// The whole file; `missing` tells a file that is not there from one that cannot be read.
bool ReadWhole(const std::string& path, std::string& bytes, bool* missing = nullptr);
bool SyncFile(const std::string& path);
bool SyncFolderOf(const std::string& path);
bool Unlink(const std::string& path);
bool Rename(const std::string& from, const std::string& to);
std::string FolderOf(const std::string& path);
}  // namespace MediaFiles
