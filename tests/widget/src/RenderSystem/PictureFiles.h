#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// Picture files written byte by byte for the widget's tests.
namespace PictureFiles {

inline void U16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void U32(std::string& s, unsigned v) {
  U16(s, v & 0xFFFF);
  U16(s, v >> 16);
}
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// A TGA: type 2 (raw) or 10 (run-length), then the given pixel data as stored.
inline std::string Tga(unsigned type, unsigned width, unsigned height, unsigned depth, unsigned descriptor,
                       const std::string& data) {
  std::string s(2, '\0');
  s += static_cast<char>(type);
  s += std::string(9, '\0');
  U16(s, width);
  U16(s, height);
  s += static_cast<char>(depth);
  s += static_cast<char>(descriptor);
  return s + data;
}

// A BMP with the given pixel offset and rows as given (padding included by the caller).
inline std::string Bmp(int width, int height, unsigned bits, const std::string& rows, unsigned offset = 54,
                       const std::string& gap = "") {
  std::string s = "BM";
  U32(s, static_cast<unsigned>(offset + rows.size()));
  U32(s, 0);
  U32(s, offset);
  U32(s, 40);
  U32(s, static_cast<unsigned>(width));
  U32(s, static_cast<unsigned>(height));
  U16(s, 1);
  U16(s, bits);
  U32(s, 0);
  U32(s, static_cast<unsigned>(rows.size()));
  s += std::string(16, '\0');
  s += gap;
  s.resize(offset, '\0');
  return s + rows;
}

// A ".udi" picture: the header, then `data` raw or zlib-compressed.
inline std::string Udi(unsigned width, unsigned height, unsigned format, unsigned bits, unsigned paletteKind,
                       const std::string& data, bool zlib = false) {
  std::string stored = data;
  if (zlib) {
    uLongf size = compressBound(data.size());
    std::vector<unsigned char> out(size);
    compress(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
    stored.assign(reinterpret_cast<const char*>(out.data()), size);
  }
  std::string s("UDI\0", 4);
  U32(s, 1);
  U32(s, static_cast<unsigned>(36 + data.size()));
  U32(s, static_cast<unsigned>(36 + stored.size()));
  U16(s, width);
  U16(s, height);
  s += static_cast<char>(zlib ? 1 : 0);
  s += std::string(3, '\0');
  s += static_cast<char>(format);
  s += static_cast<char>(bits);
  s += '\0';
  s += static_cast<char>(paletteKind);
  U32(s, 0);
  U32(s, 0);
  return s + stored;
}

}  // namespace PictureFiles
