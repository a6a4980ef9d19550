#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ZuliHost {

// Writes RGBA pictures (rows from the top) as PNG files.
class FrameCapture {
 public:
  static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                       std::string& error);
  static bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);
};

}  // namespace ZuliHost
