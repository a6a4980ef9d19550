#pragma once
#include <string>

#include "CLogData.h"

// A usage-log file of the device: each record appended as one line.
class CLogFile {
 public:
  explicit CLogFile(const std::string& path);
  // The device's usage log.
  static CLogFile* Instance();

  // 0 on success.
  int Append(CLogData& record);
  const std::string& GetPath() const { return mPath; }

 private:
  std::string mPath;
};
