// storyloom-spritepack: packs PNG frames into a sprite's ".tal" atlas (version
// 2, bordered 16 x 16 cells on UDI pages) and writes its ".anim" action file.
//
//   storyloom-spritepack DESCRIPTION OUT_FOLDER
//
// The description, one statement a line ('#' starts a comment):
//   sprite NAME LAYER
//   action NAME once|loop|ping-pong LENGTH
//   key TIME FRAME.png X Y [event N [PARAM]] [sound NUMBER]   (FRAME "-" shows none)
//   box X0 Y0 X1 Y1        the set's box table, in order; "keybox INDEX" gives it to the last key
//   sound NAME             the next entry of the sound-name table
// A time equal to a key's start still shows the key before it, and the last
// key of an action only ends it: give every action a closing key.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/ImageBytes.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/SpriteAtlas.h"
#include "RenderSystem/UDImage.h"

namespace {

const unsigned kCell = anim2d::kSpriteCellSize;
const unsigned kPitch = anim2d::kCellPitchV2;
const unsigned kPageSide = 256;
const unsigned kCellsPerPageRow = kPageSide / kPitch;
const unsigned kCellsPerPage = kCellsPerPageRow * kCellsPerPageRow;
const unsigned kMaxPages = 64;
const unsigned kVersionByte = 1;

struct Key {
  float time = 0;
  int image = 0xFFFF;
  int x = 0, y = 0;
  int event = 0, param = 0, sound = 0;
  int boxes[4] = {-1, -1, -1, -1};
};
struct Action {
  std::string name;
  unsigned mode = 0;
  float length = 1;
  std::vector<Key> keys;
};
struct PackedImage {
  unsigned width, height;
  std::vector<unsigned char> cells;  // 5 bytes each
};

void put32(std::string& out, uint32_t v) {
  unsigned char b[4];
  ImageBytes::PutU32(b, v);
  out.append(reinterpret_cast<char*>(b), 4);
}
void put16(std::string& out, uint32_t v) {
  unsigned char b[2];
  ImageBytes::PutU16(b, v);
  out.append(reinterpret_cast<char*>(b), 2);
}
void putFloat(std::string& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  put32(out, bits);
}
void putName(std::string& out, const std::string& name) {
  std::string field = name.substr(0, 15);
  field.resize(16, '\0');
  out += field;
}

class Packer {
 public:
  std::vector<PackedImage> images;
  std::vector<BMPData*> pages;

  ~Packer() {
    for (BMPData* page : pages) delete page;
  }

  // Index of the frame's image, packing it at its first use; -1 on failure.
  int image(const std::string& file) {
    const auto known = mByFile.find(file);
    if (known != mByFile.end()) return known->second;
    BMPData frame;
    if (LoadPNGFile(file.c_str(), &frame) != 0 || frame.bitsPerPixel != 32 || frame.paletteMode != 0) {
      std::fprintf(stderr, "storyloom-spritepack: %s is not a 32-bit PNG\n", file.c_str());
      return -1;
    }
    toArgb(frame);
    PackedImage packed;
    const unsigned columns = (frame.width + kCell - 1) / kCell;
    const unsigned rows = (frame.height + kCell - 1) / kCell;
    packed.width = columns * kCell;
    packed.height = rows * kCell;
    for (unsigned r = 0; r < rows; ++r) {
      for (unsigned c = 0; c < columns; ++c) {
        if (!opaqueAnywhere(frame, c, r)) continue;
        unsigned page, pageColumn, pageRow;
        if (!place(frame, c, r, page, pageColumn, pageRow)) return -1;
        const unsigned char record[5] = {static_cast<unsigned char>(page), static_cast<unsigned char>(pageColumn),
                                         static_cast<unsigned char>(pageRow), static_cast<unsigned char>(c),
                                         static_cast<unsigned char>(r)};
        packed.cells.insert(packed.cells.end(), record, record + 5);
      }
    }
    images.push_back(packed);
    return mByFile[file] = static_cast<int>(images.size() - 1);
  }

 private:
  std::map<std::string, int> mByFile;
  unsigned mPlaced = 0;

  // The decoder gives PNG texels as R, G, B, A (pixel format 1); cells and
  // pages are A, R, G, B.
  static void toArgb(BMPData& frame) {
    if (frame.pixelFormat != 1) return;
    for (std::size_t i = 0; i < std::size_t(frame.width) * frame.height; ++i) {
      unsigned char* t = frame.pixels + i * 4;
      const unsigned char rgba[4] = {t[0], t[1], t[2], t[3]};
      t[0] = rgba[3];
      t[1] = rgba[0];
      t[2] = rgba[1];
      t[3] = rgba[2];
    }
    frame.pixelFormat = 0;
  }
  // A, R, G, B of texel (x, y), clamped to the frame, transparent beyond it.
  static const unsigned char* texel(const BMPData& frame, unsigned x, unsigned y) {
    static const unsigned char kClear[4] = {0, 0, 0, 0};
    if (x >= frame.width || y >= frame.height) return kClear;
    return frame.pixels + (std::size_t(y) * frame.width + x) * 4;
  }
  static bool opaqueAnywhere(const BMPData& frame, unsigned c, unsigned r) {
    for (unsigned y = 0; y < kCell; ++y)
      for (unsigned x = 0; x < kCell; ++x)
        if (texel(frame, c * kCell + x, r * kCell + y)[0] != 0) return true;
    return false;
  }
  bool place(const BMPData& frame, unsigned c, unsigned r, unsigned& page, unsigned& pageColumn, unsigned& pageRow) {
    page = mPlaced / kCellsPerPage;
    if (page >= kMaxPages) {
      std::fputs("storyloom-spritepack: more cells than 64 pages hold\n", stderr);
      return false;
    }
    pageColumn = mPlaced % kCellsPerPageRow;
    pageRow = (mPlaced % kCellsPerPage) / kCellsPerPageRow;
    ++mPlaced;
    if (page == pages.size()) {
      BMPData* fresh = new BMPData;
      fresh->width = fresh->height = kPageSide;
      fresh->bitsPerPixel = 32;
      fresh->pixels = new unsigned char[kPageSide * kPageSide * 4]();
      pages.push_back(fresh);
    }
    // The border repeats the cell's edge texels, so filtering at the edge
    // never reaches a neighbour.
    BMPData& target = *pages[page];
    for (unsigned y = 0; y < kPitch; ++y) {
      for (unsigned x = 0; x < kPitch; ++x) {
        const unsigned sx = c * kCell + (x == 0 ? 0 : x == kPitch - 1 ? kCell - 1 : x - 1);
        const unsigned sy = r * kCell + (y == 0 ? 0 : y == kPitch - 1 ? kCell - 1 : y - 1);
        unsigned char* out = target.pixels + ((pageRow * kPitch + y) * kPageSide + pageColumn * kPitch + x) * 4;
        std::memcpy(out, texel(frame, sx, sy), 4);
      }
    }
    return true;
  }
};

unsigned playMode(const std::string& word) {
  return word == "loop" ? anim2d::kPlayLoop : word == "ping-pong" ? anim2d::kPlayPingPong : anim2d::kPlayOnce;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const char* const usage = "usage: storyloom-spritepack DESCRIPTION OUT_FOLDER\n";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "storyloom-spritepack: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
  }
  if (argc != 3) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::ifstream description(argv[1]);
  if (!description) {
    std::fprintf(stderr, "storyloom-spritepack: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string sprite, layer, line;
  std::vector<Action> actions;
  std::vector<int> boxes;
  std::string soundTable;
  Packer packer;
  for (int number = 1; std::getline(description, line); ++number) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    if (!(words >> word)) continue;
    bool ok = true;
    if (word == "sprite") {
      ok = static_cast<bool>(words >> sprite >> layer);
    } else if (word == "action") {
      Action action;
      std::string mode;
      ok = static_cast<bool>(words >> action.name >> mode >> action.length);
      action.mode = playMode(mode);
      actions.push_back(action);
    } else if (word == "key" && !actions.empty()) {
      Key key;
      std::string frame, option;
      ok = static_cast<bool>(words >> key.time >> frame >> key.x >> key.y);
      if (ok && frame != "-") ok = (key.image = packer.image(frame)) >= 0;
      while (ok && words >> option) {
        if (option == "event")
          ok = static_cast<bool>(words >> key.event) && (words >> key.param || true);
        else if (option == "sound")
          ok = static_cast<bool>(words >> key.sound);
        else
          ok = false;
        words.clear();
      }
      actions.back().keys.push_back(key);
    } else if (word == "box") {
      int v[4];
      ok = static_cast<bool>(words >> v[0] >> v[1] >> v[2] >> v[3]);
      boxes.insert(boxes.end(), v, v + 4);
    } else if (word == "keybox" && !actions.empty() && !actions.back().keys.empty()) {
      ok = static_cast<bool>(words >> actions.back().keys.back().boxes[0]);
    } else if (word == "sound") {
      std::string name;
      ok = static_cast<bool>(words >> name);
      soundTable += name + anim2d::kSoundNameSeparator;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "storyloom-spritepack: %s:%d: cannot read \"%s\"\n", argv[1], number, line.c_str());
      return 1;
    }
  }
  if (sprite.empty() || actions.empty() || actions.size() > anim2d::kMaxActions) {
    std::fputs("storyloom-spritepack: a sprite needs a name and 1 to 100 actions\n", stderr);
    return 1;
  }

  std::string anim(anim2d::kAnimMagic, sizeof anim2d::kAnimMagic);
  anim.push_back(static_cast<char>(kVersionByte));
  put32(anim, static_cast<uint32_t>(actions.size()));
  anim.append(anim2d::kAnimHeaderBytes, '\0');
  for (const Action& action : actions) {
    put32(anim, static_cast<uint32_t>(action.keys.size()));
    put32(anim, action.mode);
    putFloat(anim, action.length);
    putFloat(anim, 1.0f);
    putName(anim, action.name);
    for (const Key& key : action.keys) {
      put32(anim, static_cast<uint32_t>(key.image));
      put32(anim, static_cast<uint32_t>(key.x));
      put32(anim, static_cast<uint32_t>(key.y));
      putFloat(anim, key.time);
      for (int box : key.boxes) put16(anim, static_cast<uint32_t>(box));
      anim.push_back(static_cast<char>(key.event));
      anim.push_back(static_cast<char>(key.param));
      put16(anim, 0);
      put32(anim, static_cast<uint32_t>(key.sound));
    }
  }
  putName(anim, layer);
  for (unsigned slot = 1; slot < anim2d::kLayerSlotCount; ++slot) putName(anim, "");
  put32(anim, static_cast<uint32_t>(boxes.size() / 4));
  for (int v : boxes) put32(anim, static_cast<uint32_t>(v));
  anim += soundTable;

  std::string tal(anim2d::kSpriteAtlasMagic, sizeof anim2d::kSpriteAtlasMagic);
  put32(tal, static_cast<uint32_t>(packer.images.size()));
  put32(tal, anim2d::kAtlasVersion2);
  put32(tal, kCell);
  for (const PackedImage& image : packer.images) {
    put16(tal, image.width);
    put16(tal, image.height);
    put16(tal, image.width);
    put16(tal, image.height);
    put16(tal, static_cast<uint32_t>(image.cells.size() / 5));
    tal.append(image.cells.begin(), image.cells.end());
  }

  const std::string base = std::string(argv[2]) + "/" + sprite;
  if (!writeFile(base + ".anim", anim) || !writeFile(base + "_" + layer + ".tal", tal)) {
    std::fprintf(stderr, "storyloom-spritepack: cannot write into %s\n", argv[2]);
    return 1;
  }
  for (std::size_t p = 0; p < packer.pages.size(); ++p) {
    const std::string page = base + "_" + layer + "_page" + std::to_string(p) + ".udi";
    if (UDImage::SaveUDIFile(page.c_str(), *packer.pages[p], true) != 0) {
      std::fprintf(stderr, "storyloom-spritepack: cannot write %s\n", page.c_str());
      return 1;
    }
  }
  std::printf("%s: %zu actions, %zu images, %zu pages\n", sprite.c_str(), actions.size(), packer.images.size(),
              packer.pages.size());
  return 0;
}
