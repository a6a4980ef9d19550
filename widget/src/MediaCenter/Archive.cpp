/*
 * Answers size and existence questions about files with stat and trial opens; GetFileSize gives 0
 * for a file it cannot examine, the same answer as for an empty one.
 */
#include "MediaCenter/Archive.h"

#include <sys/stat.h>

#include <cstdio>

#include "Base/File.h"

int Archive::GetFileSize(const std::string& path) const {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return static_cast<int>(st.st_size);
}

bool Archive::IsFileExist(const std::string& path) const {
  File file;
  return file.open(path.c_str(), "rb") != 0;
}

bool Archive::IsFileInDirectory(const std::string& name, std::string directory) const {
  FILE* file = std::fopen((directory + name).c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}
