#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ZuliHost {

// Writes RGBA pictures (rows from the top) as PNG files.
class FrameCapture {
 public:
  // `fast` trades size for speed, for frames that are read back at once.
  static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                       std::string& error, bool fast = false);
  static bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);
};

}  // namespace ZuliHost
