/*
 * Builds action files and version-2 atlases as byte strings in memory, paints page images, and
 * puts them where the sprite managers will look. A test fills an AnimFile or a list of AtlasImage,
 * turns it into bytes, and stores those through SpriteFolder::write. The put helpers append to one
 * growing string, so the order of their calls is the file layout. SpriteFolder replaces
 * process-wide managers and the sprite path when it is made and again when it goes, so two of them
 * must not be alive at once.
 */
#pragma once
// Sprite fixtures written byte by byte: ".anim" action files, ".tal" atlases
// and page images, under a sprite folder of a temporary working directory.
#include <GLES/gl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageCache.h"
#include "RenderSystem/UDImage.h"
#include "ScopedTempFolder.h"

namespace spritetest {

// Stores the least significant byte first whatever the host's order: 0x0102 becomes 02 01 00 00.
// Negative numbers are cast by the callers and keep their two's complement form, so -1 becomes
// four FF bytes.
inline void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Keeps the low 16 bits only, so a box of -1, passed as 0xFFFFFFFF, is stored as FF FF.
inline void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Copies the bit pattern instead of converting the value: 1.0f is stored as 00 00 80 3F.
inline void putFloat(std::string& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  put32(out, bits);
}
// The field is 16 bytes wide in every case. A shorter name is padded with zeros; one of 16 or more
// characters is cut to 16 and has no terminating zero.
inline void putName(std::string& out, const std::string& name) {
  std::string field = name;
  field.resize(16, '\0');
  out += field;
}

// Takes 32 bytes in the file, in another order than declared here: image, x, y, time, boxes,
// event, param, two zero bytes, sound.
struct Key {
  float time = 0.0f;
  int image = 0xFFFF;
  int x = 0, y = 0;
  int event = 0, param = 0;
  int sound = 0;
  int boxes[4] = {-1, -1, -1, -1};
};

struct Action {
  std::string name;
  unsigned mode = 0;
  float length = 1.0f;
  std::vector<Key> keys;
};

struct Box {
  int x0, y0, x1, y1;
};

struct AnimFile {
  std::vector<Action> actions;
  std::vector<std::string> layers;  // slot 0 first
  std::vector<Box> boxes;
  std::string soundTable;  // written after the boxes when not empty

  // Lays out a 41-byte header, then per action 32 bytes followed by its keys, then the layer
  // names, the box count and 16 bytes per box. One action with one key and no boxes gives 41 + 32
  // + 32 + 160 + 4 = 269 bytes. All counts come from the vectors, so they match what follows.
  std::string bytes() const {
    std::string out = "MINA";
    out.push_back(1);
    put32(out, static_cast<uint32_t>(actions.size()));
    out.append(32, '\0');
    for (const Action& action : actions) {
      put32(out, static_cast<uint32_t>(action.keys.size()));
      put32(out, action.mode);
      putFloat(out, action.length);
      putFloat(out, 1.0f);
      putName(out, action.name);
      for (const Key& key : action.keys) {
        put32(out, static_cast<uint32_t>(key.image));
        put32(out, static_cast<uint32_t>(key.x));
        put32(out, static_cast<uint32_t>(key.y));
        putFloat(out, key.time);
        for (int box : key.boxes) put16(out, static_cast<uint32_t>(box));
        // Event and param get one byte each, so anything above 255 loses its high bits.
        out.push_back(static_cast<char>(key.event));
        out.push_back(static_cast<char>(key.param));
        put16(out, 0);
        put32(out, static_cast<uint32_t>(key.sound));
      }
    }
    // The format has exactly ten name slots. Unused ones become 16 zero bytes, which keeps the box
    // count at a fixed distance, and layers past the tenth are not written.
    for (int slot = 0; slot < 10; ++slot) putName(out, slot < static_cast<int>(layers.size()) ? layers[slot] : "");
    put32(out, static_cast<uint32_t>(boxes.size()));
    for (const Box& box : boxes) {
      put32(out, static_cast<uint32_t>(box.x0));
      put32(out, static_cast<uint32_t>(box.y0));
      put32(out, static_cast<uint32_t>(box.x1));
      put32(out, static_cast<uint32_t>(box.y1));
    }
    return out + soundTable;
  }
};

// A version-2 cell: page, page column and row, image column and row.
struct Cell {
  int page, pageColumn, pageRow, column, row;
};
struct AtlasImage {
  int width, height;  // the grid's size, which the sprite layers draw by
  std::vector<Cell> cells;
};

// Writes a 16-byte header, then 10 bytes per image and 5 per cell. The cells follow their own
// image directly, so a reader has to walk the images in order.
inline std::string atlasV2(const std::vector<AtlasImage>& images) {
  std::string out = "LATS";
  put32(out, static_cast<uint32_t>(images.size()));
  put32(out, 2);
  put32(out, 16);
  for (const AtlasImage& image : images) {
    // The size is written twice because the format holds a grid size and an image size; these
    // fixtures make the two equal.
    put16(out, image.width);
    put16(out, image.height);
    put16(out, image.width);
    put16(out, image.height);
    put16(out, static_cast<uint32_t>(image.cells.size()));
    for (const Cell& c : image.cells) {
      out.push_back(static_cast<char>(c.page));
      out.push_back(static_cast<char>(c.pageColumn));
      out.push_back(static_cast<char>(c.pageRow));
      out.push_back(static_cast<char>(c.column));
      out.push_back(static_cast<char>(c.row));
    }
  }
  return out;
}

// A page of `columns` x `rows` bordered cells, each one colour (RGB).
inline void writePage(const std::string& path, int columns, int rows, const std::vector<uint32_t>& colours) {
  // Each cell takes 18 x 18 pixels: 16 of picture and a border of one on every side. The border
  // gets the cell's own colour. `colours` is read row by row and must hold at least columns * rows
  // entries.
  BMPData image;
  image.width = 18 * columns;
  image.height = 18 * rows;
  image.bitsPerPixel = 32;
  image.pixels = new unsigned char[image.width * image.height * 4];
  for (unsigned y = 0; y < image.height; ++y) {
    for (unsigned x = 0; x < image.width; ++x) {
      // With 2 columns, pixel (20, 5) lies in column 1 of row 0 and takes colours[1]; pixel (0,
      // 18) takes colours[2].
      const uint32_t rgb = colours[(y / 18) * columns + x / 18];
      unsigned char* p = image.pixels + (y * image.width + x) * 4;
      // The constant 255 comes first, then red, green and blue: 0x112233 is stored as FF 11 22 33.
      p[0] = 255;
      p[1] = (rgb >> 16) & 0xFF;
      p[2] = (rgb >> 8) & 0xFF;
      p[3] = rgb & 0xFF;
    }
  }
  UDImage::SaveUDIFile(path.c_str(), image, false);
}

// A temporary working directory with the sprite folder "sprites", and a
// fresh texture manager and sprite-data manager.
class SpriteFolder {
 public:
  ScopedTempFolder folder{true};

  SpriteFolder() {
    // The reset comes first because the default texture parameters belong to the manager it
    // deletes; set earlier, they would be lost with it.
    resetManagers();
    anim2d::AnimatedSpriteDataManager::setPath("sprites");
    gxGetTextureManager().SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
  }
  // Runs before the member `folder` is destroyed, so the directory still exists while the managers
  // are torn down. The default path is put back for tests that run later in the process.
  ~SpriteFolder() {
    resetManagers();
    anim2d::AnimatedSpriteDataManager::setPath(anim2d::AnimatedSpriteDataManager::kDefaultPath);
  }
  // "sprites/NAME/NAME<suffix>"
  std::string write(const std::string& sprite, const std::string& suffix, const std::string& bytes) const {
    return folder.write("sprites/" + sprite + "/" + sprite + suffix, bytes);
  }
  std::string path(const std::string& sprite, const std::string& suffix) const {
    return folder / ("sprites/" + sprite + "/" + sprite + suffix);
  }

  // The pointers are cleared after the delete, or the next reset would delete the same object
  // twice. A manager that was never created is fine, since deleting null does nothing.
  static void resetManagers() {
    delete anim2d::AnimatedSpriteDataManager::instance_;
    anim2d::AnimatedSpriteDataManager::instance_ = nullptr;
    delete GLTextureManager::instance_;
    GLTextureManager::instance_ = nullptr;
    // Decoded pages are cached by path, and every fixture writes its own under the same names.
    Imgc_Clear();
  }
};

}  // namespace spritetest
