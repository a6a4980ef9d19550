/*
 * Builds animation sets (Anim) and atlases (Tal) as byte strings for tests to write to disk.
 * Callers describe the content with plain structs; the two builders walk them in order and append
 * fixed-width little-endian fields through the small helpers. Counts are taken from the vectors,
 * so they agree with the records that follow.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Writes sprite files byte for byte as the readers take them.
namespace SpriteFileWriter {

// Shifting puts the lowest byte first whatever the host's byte order: 0x01020304 is written as 04
// 03 02 01.
inline void U32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void U16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void F32(std::string& out, float f) {
  uint32_t v;
  // Copies the bit pattern, since a cast would convert the value instead: 1.0f is written as
  // 0x3F800000.
  std::memcpy(&v, &f, 4);
  U32(out, v);
}
// The field is exactly 16 bytes. Shorter names are filled with zeros, and one of 16 or more is cut
// and has no terminator.
inline void Name16(std::string& out, const std::string& name) {
  std::string field = name.substr(0, 16);
  field.resize(16, '\0');
  out += field;
}

// Takes 32 bytes in the file: four 32-bit fields, four 16-bit box numbers and two event words.
struct Key {
  uint32_t image = 0;
  int32_t x = 0, y = 0;
  float start = 0.0f;
  uint16_t boxes[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  uint32_t eventCode = 0, eventValue = 0;
};

struct Action {
  std::string name;
  uint32_t mode = 1;
  float length = 1.0f;
  std::vector<Key> keys;
};

struct Box {
  int32_t left, top, right, bottom;
};

inline std::string Anim(const std::vector<Action>& actions, const std::string& layer0 = "body",
                        const std::vector<Box>& boxes = {}) {
  // The part before the actions is 4 + 1 + 4 + 32 = 41 bytes. One action with one key adds 32 +
  // 32, the ten names 160 and the box count 4, so such a set without boxes is 269 bytes.
  std::string out = "MINA";
  out += '\0';
  U32(out, static_cast<uint32_t>(actions.size()));
  out += std::string(32, 'h');
  for (const Action& a : actions) {
    U32(out, static_cast<uint32_t>(a.keys.size()));
    U32(out, a.mode);
    F32(out, a.length);
    F32(out, 1.0f);
    Name16(out, a.name);
    for (const Key& k : a.keys) {
      U32(out, k.image);
      U32(out, static_cast<uint32_t>(k.x));
      U32(out, static_cast<uint32_t>(k.y));
      F32(out, k.start);
      for (uint16_t b : k.boxes) U16(out, b);
      U32(out, k.eventCode);
      U32(out, k.eventValue);
    }
  }
  Name16(out, layer0);
  // Ten layer names are written even when only the first is used, which keeps the box count at a
  // fixed distance after the last action.
  for (int i = 1; i < 10; ++i) Name16(out, "");
  U32(out, static_cast<uint32_t>(boxes.size()));
  for (const Box& b : boxes) {
    U32(out, static_cast<uint32_t>(b.left));
    U32(out, static_cast<uint32_t>(b.top));
    U32(out, static_cast<uint32_t>(b.right));
    U32(out, static_cast<uint32_t>(b.bottom));
  }
  return out;
}

struct Cell {
  uint8_t page, pageColumn, pageRow, column, row;
};

struct Image {
  uint32_t width, height;
  std::vector<Cell> cells;
};

// Format 0 stores 32-bit fields and no place in the image; others 16-bit.
inline std::string Tal(const std::vector<Image>& images, uint32_t format) {
  std::string out = "LATS";
  U32(out, static_cast<uint32_t>(images.size()));
  U32(out, format);
  U32(out, 0);
  for (const Image& image : images) {
    // An image with one cell takes 16 + 12 = 28 bytes here and 6 + 5 = 11 in the other branch. The
    // column and row of a cell are dropped in format 0.
    if (format == 0) {
      U32(out, image.width);
      U32(out, image.height);
      U32(out, 0);
      U32(out, static_cast<uint32_t>(image.cells.size()));
      for (const Cell& c : image.cells) {
        U32(out, c.page);
        U32(out, c.pageColumn);
        U32(out, c.pageRow);
      }
    } else {
      U16(out, image.width);
      U16(out, image.height);
      U16(out, static_cast<uint32_t>(image.cells.size()));
      for (const Cell& c : image.cells)
        out += std::string{(char)c.page, (char)c.pageColumn, (char)c.pageRow, (char)c.column, (char)c.row};
    }
  }
  return out;
}

}  // namespace SpriteFileWriter
