/*
 * Builds tile banks and the database naming their images as byte strings, with all numbers
 * little-endian. Tests describe the content in records and may pass a wrong tag, version or string
 * length to get a malformed file.
 */
#pragma once
// Tiled-image title files written byte by byte: banks of cell records and
// the database that names their images.
#include <string>
#include <vector>

#include "RenderSystem/TiTilingTextureBank.h"

namespace tixtest {

inline void PutU16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, which keeps the whole number little-endian.
inline void PutU32(std::string& s, unsigned v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}
// A database string: i16 length, then the bytes.
inline std::string DbText(const std::string& text, unsigned storedLength) {
  std::string s;
  PutU16(s, storedLength);
  return s + text;
}
inline std::string DbText(const std::string& text) { return DbText(text, static_cast<unsigned>(text.size())); }

struct CellRecord {
  unsigned page, pageColumn, pageRow, column, row;
};
struct ImageRecord {
  unsigned gridWidth, gridHeight, width, height;
  std::vector<CellRecord> cells;
};

// A 16-byte header, 10 bytes per image and 5 per cell: one image with 20 cells gives 126 bytes.
// The header's last field stays 0, which the bank parser takes as a cell size of 16.
inline std::string BankBytes(const std::vector<ImageRecord>& images,
                             unsigned magic = TilingTexture::TiTilingTextureBank::kMagic, unsigned version = 2) {
  std::string s;
  PutU32(s, magic);
  PutU32(s, static_cast<unsigned>(images.size()));
  PutU32(s, version);
  PutU32(s, 0);
  for (const ImageRecord& image : images) {
    PutU16(s, image.gridWidth);
    PutU16(s, image.gridHeight);
    PutU16(s, image.width);
    PutU16(s, image.height);
    PutU16(s, static_cast<unsigned>(image.cells.size()));
    for (const CellRecord& c : image.cells) {
      for (unsigned b : {c.page, c.pageColumn, c.pageRow, c.column, c.row}) s.push_back(static_cast<char>(b));
    }
  }
  return s;
}

struct DbEntry {
  std::string bankFile, name;
  int index;
};
inline std::string DatabaseBytes(const std::string& base, const std::vector<DbEntry>& entries) {
  std::string s;
  PutU16(s, static_cast<unsigned>(entries.size()));
  s += DbText(base);
  for (const DbEntry& e : entries) {
    s += DbText(e.bankFile) + DbText(e.name);
    // An index of -1 is stored as 0xFFFF.
    PutU16(s, static_cast<unsigned>(e.index) & 0xFFFF);
  }
  return s;
}

}  // namespace tixtest
