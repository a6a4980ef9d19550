#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes a frame read back from the 480 x 272 pbuffer (RGBA, top row first)
// as a PNG, replacing the file whole; false when it cannot be written.
bool WriteScreenPng(const std::string& path, const std::vector<uint8_t>& rgba);
