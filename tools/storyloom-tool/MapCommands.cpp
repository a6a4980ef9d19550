// storyloom-tool map: a level's compressed tile map and its texture folder
// made from pictures, and what the player reads of a map.
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Base/File.h"
#include "Base/Trace.h"
#include "GE2D/Map/MapTile.h"
#include "GE2D/Map/XCompressedMapData.h"
#include "GE2D/Map/XMap.h"
#include "GE2D/Map/XMapCompresser.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/UDImage.h"
#include "ToolCommand.h"

namespace {

namespace fs = std::filesystem;
using CompressedMap::XLayerDesc;

// Packs a level from a text description and PNG pictures, and lists what the player makes of a
// packed map. RunPack calls parseDescription, build and mapFile in that order, each filling what
// the next one reads, and writes textures, list and map once the three have succeeded. Pack is the
// state they share: build first takes in the authored textures, then cuts the layer pictures into
// 16 x 16 cells and gives equal cells the same tile. RunInfo goes the other way and loads a map
// through XMap itself inside a GL context. To name texture files it reads back, with listNames,
// the list that RunPack writes.
const unsigned kCell = 16;
// A page of 256 x 256 pixels holds 16 x 16 cells, which is the 256 tiles a one-byte tile number
// can tell apart. This side and kTilesPerTexture have to change together.
const unsigned kGeneratedSide = 256;
const unsigned kTilesPerTexture = 256;
const unsigned kLayers = 6;
const char kListName[] = "MapTextureNameList.mtext";

// RGBA, four bytes a pixel with no padding between rows. The cell arithmetic relies on both sides
// being multiples of 16, which readPicture enforces.
struct Picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows from the top
  // The 16 x 16 cell's bytes, row by row.
  std::string cell(unsigned cx, unsigned cy) const {
    std::string bytes;
    // In a picture 32 pixels wide, cell (1, 2) starts at pixel row 32, column 16: (32 * 32 + 16) *
    // 4 = byte 4160. Nothing checks the range, so callers keep cx and cy inside the picture.
    for (unsigned y = 0; y < kCell; ++y)
      bytes.append(reinterpret_cast<const char*>(&rgba[((cy * kCell + y) * width + cx * kCell) * 4]), kCell * 4);
    return bytes;
  }
};

// Looks at the alpha bytes alone, at offsets 3, 7, 11 and so on. A cell with colour left under
// zero alpha therefore still counts as clear.
bool clearCell(const std::string& cell) {
  for (std::size_t i = 3; i < cell.size(); i += 4)
    if (cell[i] != 0) return false;
  return true;
}

bool readPicture(const fs::path& path, Picture& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path.string() + ": not a PNG picture";
    return false;
  }
  // The format has to be set before PNG_IMAGE_SIZE is used, since that macro works out the buffer
  // size from it. Asking for RGBA makes libpng convert grey, palette and opaque pictures to the
  // same four bytes.
  image.format = PNG_FORMAT_RGBA;
  out.width = image.width;
  out.height = image.height;
  out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    error = path.string() + ": not a PNG picture";
    return false;
  }
  // The size is tested for zero as well, because 0 % 16 is 0 and an empty picture would otherwise
  // pass.
  if (out.width == 0 || out.height == 0 || out.width % kCell || out.height % kCell) {
    error = path.string() + ": " + std::to_string(out.width) + " x " + std::to_string(out.height) +
            " is not a whole number of 16 x 16 tiles";
    return false;
  }
  return true;
}

struct TextureEntry {
  std::string name;  // with ".tga"
  Picture picture;
};

// One "layer" line. Scroll defaults to 100 percent on both axes, and given tells a layer described
// as "-" from one that was not described at all.
struct LayerLine {
  bool given = false;
  std::string picture;  // empty: "-"
  int depth = 0;
  int scrollX = 100, scrollY = 100;
  bool occluder = false;
};

// One "anim" line. flags is 8 for frames, 2 for scroll-u and 4 for scroll-v; frames and seconds
// matter to the first kind, speed to the other two, and the unused ones keep their defaults.
struct AnimLine {
  unsigned entry;
  uint8_t flags;
  unsigned frames;
  float speed, seconds;
};

struct Description {
  fs::path root;
  // Stays -1 until a textures line is read, which is how parseDescription notices that the line is
  // absent.
  int folder = -1;
  std::vector<std::string> textures;
  LayerLine layers[kLayers];
  std::vector<AnimLine> anims;
};

// Accepts text only when strtol consumes it whole, so "12" passes and "12x" does not. An
// overflowing number is clamped by strtol and then fails the range test. out is written even when
// the result is false.
bool number(const std::string& text, long low, long high, long& out) {
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && out >= low && out <= high;
}
// Same whole-text rule as number(). strtof also reads "inf" and "nan", and turns a too large value
// into infinity, so isfinite is needed to turn these away.
bool real(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out);
}

// Reads the description line by line, splitting at white space, and stops at the first line it
// cannot accept. The checks that need the whole file, such as a layer without a line, come after
// the loop.
bool parseDescription(const fs::path& path, Description& d, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot be read";
    return false;
  }
  const fs::path base = path.parent_path();
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    ++row;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string where = path.string() + ": line " + std::to_string(row) + ": ";
    long n = 0;
    // The folder number is held to 0 to 99 because RunPack turns it into a two-digit folder name.
    if (w[0] == "textures" && w.size() == 3 && number(w[2], 0, 99, n)) {
      // Paths are taken relative to the description's own folder, not the working directory. An
      // absolute path replaces the base, as fs::path's / operator does.
      d.root = base / w[1];
      d.folder = static_cast<int>(n);
    } else if (w[0] == "texture" && w.size() == 2) {
      d.textures.push_back((base / w[1]).string());
    } else if (w[0] == "layer" && w.size() >= 5 && number(w[1], 0, kLayers - 1, n) && w[3] == "depth") {
      LayerLine& layer = d.layers[n];
      long depth = 0;
      // The given test comes first, so a repeated layer is reported as such even if its depth is
      // bad too. Depth must fit the descriptor's signed 16 bits.
      if (layer.given || !number(w[4], -32768, 32767, depth)) {
        error = where + (layer.given ? "layer " + w[1] + " given twice" : "depth " + w[4] + " is no 16-bit number");
        return false;
      }
      layer.given = true;
      layer.picture = w[2] == "-" ? "" : (base / w[2]).string();
      layer.depth = static_cast<int>(depth);
      for (std::size_t i = 5; i < w.size(); ++i) {
        long h = 0, v = 0;
        if (w[i] == "scroll" && i + 2 < w.size() && number(w[i + 1], 0, 255, h) && number(w[i + 2], 0, 255, v)) {
          layer.scrollX = static_cast<int>(h);
          layer.scrollY = static_cast<int>(v);
          // Steps over the two numbers just used; without it they would be read as options and
          // refused.
          i += 2;
        } else if (w[i] == "occluder") {
          layer.occluder = true;
        } else {
          error = where + "'" + w[i] + "' is neither scroll H V nor occluder";
          return false;
        }
      }
    } else if (w[0] == "anim" && w.size() >= 4 && number(w[1], 1, XMap::kMaxTextureNumber, n)) {
      // The 1 is a frame count of one, and both floats start at 0.2. The branches below overwrite
      // just the fields their kind of animation uses.
      AnimLine anim{static_cast<unsigned>(n), 0, 1, 0.2f, 0.2f};
      long frames = 0;
      if (w[2] == "frames" && w.size() == 5 && number(w[3], 1, 255, frames) && real(w[4], anim.seconds) &&
          anim.seconds > 0) {
        anim.flags = 8;
        anim.frames = static_cast<unsigned>(frames);
      } else if ((w[2] == "scroll-u" || w[2] == "scroll-v") && w.size() == 4 && real(w[3], anim.speed) &&
                 anim.speed != 0) {
        anim.flags = w[2] == "scroll-u" ? 2 : 4;
      } else {
        error = where + "anim ENTRY frames COUNT SECONDS, or anim ENTRY scroll-u|scroll-v SPEED";
        return false;
      }
      d.anims.push_back(anim);
    } else {
      error = where + "'" + line + "' is not a line of a map description";
      return false;
    }
  }
  if (d.folder < 0) {
    error = path.string() + ": no textures ROOT NN line";
    return false;
  }
  // A layer without a picture still needs its line, with "-" in place of the path.
  for (unsigned i = 0; i < kLayers; ++i)
    if (!d.layers[i].given) {
      error = path.string() + ": no line for layer " + std::to_string(i);
      return false;
    }
  // build gives layers without a picture the size of layer 2, so that one cannot itself be empty.
  if (d.layers[2].picture.empty()) {
    error = path.string() + ": layer 2 gives the map its size and needs a picture";
    return false;
  }
  return true;
}

// Everything the pack writes, made before anything is written.
struct Pack {
  // Tiles name a texture by its position here plus one, which leaves 0 for cells without a tile.
  // Generated pages follow the authored textures, so nothing already numbered may be moved or
  // removed.
  std::vector<TextureEntry> textures;    // entry i + 1
  std::map<std::string, MapTile> known;  // cell bytes to its tile
  Layer layers[kLayers];
  std::vector<AnimLine> anims;
  // How many cells the newest generated page holds. It is 0 before the first page exists.
  unsigned generated = 0;

  // The tile of a cell: an authored one, one generated before, or a new one.
  bool tileOf(const std::string& cell, MapTile& out, std::string& error) {
    const auto found = known.find(cell);
    if (found != known.end()) {
      out = found->second;
      return true;
    }
    // Opens a fresh page at the first unknown cell and again after 256 of them, so the 257th new
    // cell starts the second page.
    if (generated == 0 || generated == kTilesPerTexture) {
      if (textures.size() >= XMap::kMaxTextureNumber) {
        error = "the pictures need more than " + std::to_string(XMap::kMaxTextureNumber) + " textures";
        return false;
      }
      TextureEntry entry;
      entry.name = "tiles" + std::to_string(textures.size() + 1) + ".tga";
      entry.picture.width = entry.picture.height = kGeneratedSide;
      // Zero bytes leave the unused cells of a page fully transparent.
      entry.picture.rgba.assign(kGeneratedSide * kGeneratedSide * 4, 0);
      textures.push_back(entry);
      generated = 0;
    }
    // The last texture is the page being filled. This holds because build adds the authored
    // textures before it asks for a tile.
    Picture& page = textures.back().picture;
    // Places cells left to right, then down, 16 to a row. For generated = 17, px is (17 % 16) * 16
    // = 16 and py is (17 / 16) * 16 = 16.
    const unsigned px = (generated % (kGeneratedSide / kCell)) * kCell,
                   py = (generated / (kGeneratedSide / kCell)) * kCell;
    for (unsigned y = 0; y < kCell; ++y)
      std::memcpy(&page.rgba[((py + y) * kGeneratedSide + px) * 4], cell.data() + y * kCell * 4, kCell * 4);
    out = MapTile();
    out.tile = static_cast<uint8_t>(generated);
    out.texture = static_cast<uint8_t>(textures.size());
    // Remembers the tile before any layer flag is set on it, so later cells with the same pixels
    // reuse it whatever layer they lie in.
    known.emplace(cell, out);
    ++generated;
    return true;
  }
};

// Turns the parsed description into textures and tile layers. The authored textures must come
// first, both for their numbering and so that layer cells can match them before a page is
// generated.
bool build(const Description& d, Pack& pack, std::string& error) {
  for (const std::string& path : d.textures) {
    TextureEntry entry;
    if (!readPicture(path, entry.picture, error)) return false;
    const unsigned cx = entry.picture.width / kCell, cy = entry.picture.height / kCell;
    // A tile number is one byte, so no texture may hold more than 256 cells, whatever its shape.
    if (cx * cy > kTilesPerTexture) {
      error = path + ": " + std::to_string(cx * cy) + " tiles, a texture holds at most 256";
      return false;
    }
    entry.name = fs::path(path).stem().string() + ".tga";
    if (entry.name.size() < XMap::kMinTextureNameLength || entry.name.size() > XMap::kMaxTextureNameLength) {
      error = path + ": the texture's name " + entry.name + " is longer than 31 characters";
      return false;
    }
    // The name keeps the file's stem without its folder, so pictures from two folders can collide.
    // They would then be written to the same .tga file.
    for (const TextureEntry& other : pack.textures)
      if (other.name == entry.name) {
        error = path + ": a second texture named " + entry.name;
        return false;
      }
    if (pack.textures.size() >= XMap::kMaxTextureNumber) {
      error = "more than " + std::to_string(XMap::kMaxTextureNumber) + " textures";
      return false;
    }
    pack.textures.push_back(entry);
    for (unsigned y = 0; y < cy; ++y)
      for (unsigned x = 0; x < cx; ++x) {
        MapTile tile;
        // Numbers cells by the texture's own width. In a picture 8 cells wide, cell (3, 2) is tile
        // 2 * 8 + 3 = 19.
        tile.tile = static_cast<uint8_t>(y * cx + x);
        tile.texture = static_cast<uint8_t>(pack.textures.size());
        // emplace leaves an existing key alone, so when two authored cells have equal pixels the
        // earlier one is used. Clear cells land here too, but the layer loop skips those before
        // any lookup.
        pack.known.emplace(pack.textures.back().picture.cell(x, y), tile);
      }
  }

  Picture pictures[kLayers];
  // Reads the pictures in a loop of their own, because layers 0 and 1 may need the size of layer 2
  // before the next loop gets there.
  for (unsigned i = 0; i < kLayers; ++i)
    if (!d.layers[i].picture.empty() && !readPicture(d.layers[i].picture, pictures[i], error)) return false;
  for (unsigned i = 0; i < kLayers; ++i) {
    const LayerLine& line = d.layers[i];
    const Picture& picture = line.picture.empty() ? pictures[2] : pictures[i];
    Layer& layer = pack.layers[i];
    layer.desc = XLayerDesc();
    layer.desc.scrollPercentX = static_cast<uint8_t>(line.scrollX);
    layer.desc.scrollPercentY = static_cast<uint8_t>(line.scrollY);
    layer.desc.textureFolder = static_cast<uint8_t>(d.folder);
    // Layer 0 is stored full and the others in the standard arrangement. mapFile picks its
    // compresser by the same i == 0 test, so both places must agree.
    layer.desc.arrangement = i == 0 ? CompressedMap::eArrangeFull : CompressedMap::eArrangeStandard;
    layer.desc.depth = static_cast<int16_t>(line.depth);
    const unsigned width = picture.width / kCell, height = picture.height / kCell;
    // Tested before the casts below, which would cut larger sizes down to 16 bits. The row stride
    // is also the room that one row of a Layer has.
    if (width > Layer::kRowStride || height > 0xFFFF) {
      error = "layer " + std::to_string(i) + " is wider than " + std::to_string(Layer::kRowStride) + " tiles";
      return false;
    }
    layer.desc.width = static_cast<uint16_t>(width);
    layer.desc.height = static_cast<uint16_t>(height);
    layer.resize(height);
    // An empty layer keeps its size and its untouched tiles, so it is still written to the map
    // like the others.
    if (line.picture.empty()) continue;
    for (unsigned y = 0; y < height; ++y)
      for (unsigned x = 0; x < width; ++x) {
        const std::string cell = picture.cell(x, y);
        if (clearCell(cell)) continue;
        MapTile tile;
        if (!pack.tileOf(cell, tile, error)) return false;
        // The flag goes on this layer's copy of the tile. The remembered tile stays without it, so
        // the same cell in a layer that is no occluder is not marked.
        if (line.occluder) tile.flags |= MapTile::kOpaque;
        layer.row(y)[x] = tile;
      }
  }
  for (const AnimLine& anim : d.anims) {
    // A frame animation takes consecutive textures: entry 5 with 4 frames needs 5 to 8, so last is
    // 8. A scroll needs just its own entry. The check waits until the layers are done because
    // generated pages count as well.
    const unsigned last = anim.entry + (anim.flags == 8 ? anim.frames - 1 : 0);
    if (last > pack.textures.size()) {
      error = "anim " + std::to_string(anim.entry) + " names textures past the " +
              std::to_string(pack.textures.size()) + " of the map";
      return false;
    }
  }
  pack.anims = d.anims;
  return true;
}

// Low byte first, whatever the host's order: 0x1234 becomes 34 12.
void putU16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void putU32(std::string& out, uint32_t v) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}
void putF32(std::string& out, float f) {
  // Copies the float's bit pattern into an integer so that putU32 can write it in the same byte
  // order as the other words.
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  putU32(out, v);
}

// The map file: header, then one zlib stream of descriptors, block index,
// tile pool and animation records.
bool mapFile(const Pack& pack, std::string& out, std::string& error) {
  std::vector<XLayerDesc> descs;
  std::vector<uint16_t> index;
  std::vector<MapTile> tiles;
  CompressedMap::XOrigArrangeMapCompresser full;
  CompressedMap::XStandardArrangeMapCompresser standard;
  for (unsigned i = 0; i < kLayers; ++i) {
    const Layer& layer = pack.layers[i];
    // Blocks are 16 tiles wide, so the width is rounded up: 20 tiles become (20 + 15) / 16 * 16 =
    // 32. With a height of 10 that gives room for 20 index entries and 320 tiles, plus one spare
    // element each.
    const unsigned rounded = (layer.desc.width + 15u) / 16u * 16u;
    std::vector<uint16_t> layerIndex(static_cast<std::size_t>(layer.desc.height) * rounded / 16u + 1);
    std::vector<MapTile> layerTiles(static_cast<std::size_t>(layer.desc.height) * rounded + 1);
    int indexCount = 0, tileCount = 0;
    std::unique_ptr<CompressedMap::XCompressedMapData> data;
    if (i == 0) {
      data.reset(new CompressedMap::XOrigArrangeMapData);
      full.compress(data.get(), layer, layerIndex.data(), layerTiles.data(), indexCount, tileCount);
    } else {
      data.reset(new CompressedMap::XStandardArrangeCompressData);
      standard.compress(data.get(), layer, layerIndex.data(), layerTiles.data(), indexCount, tileCount);
      // Index entries are 16 bits wide, which limits how many 16-tile blocks a standard layer may
      // have. Layer 0 takes the other branch and is not tested here.
      if (tileCount / 16 >= 0xFFFF) {
        error = "layer " + std::to_string(i) + " holds more blocks than its index can name";
        return false;
      }
    }
    XLayerDesc desc = data->mDesc;
    // Both positions count elements, not bytes, and must be taken before this layer's data is
    // appended: they are where its part of the shared arrays begins.
    desc.blockIndexPos = static_cast<uint32_t>(index.size());
    desc.tilePos = static_cast<uint32_t>(tiles.size());
    descs.push_back(desc);
    index.insert(index.end(), layerIndex.begin(), layerIndex.begin() + indexCount);
    tiles.insert(tiles.end(), layerTiles.begin(), layerTiles.begin() + tileCount);
  }
  std::string body;
  // A descriptor takes 20 bytes: six single bytes, three 16-bit words and two 32-bit words. The
  // order of these writes is the file's layout.
  for (const XLayerDesc& d : descs) {
    body.push_back(static_cast<char>(d.scrollPercentX));
    body.push_back(static_cast<char>(d.scrollPercentY));
    body.push_back(static_cast<char>(d.unused2));
    body.push_back(static_cast<char>(d.unused3));
    body.push_back(static_cast<char>(d.textureFolder));
    body.push_back(static_cast<char>(d.arrangement));
    // The cast keeps a negative depth's two's complement bits, so -1 is written as FF FF.
    putU16(body, static_cast<uint16_t>(d.depth));
    putU16(body, d.width);
    putU16(body, d.height);
    putU32(body, d.blockIndexPos);
    putU32(body, d.tilePos);
  }
  for (uint16_t e : index) putU16(body, e);
  for (const MapTile& t : tiles) {
    body.push_back(static_cast<char>(t.tile));
    body.push_back(static_cast<char>(t.texture));
    body.push_back(static_cast<char>(t.flags));
    body.push_back(static_cast<char>(t.extra));
  }
  // The animation count comes before its records because the header carries just the index and
  // tile counts.
  putU32(body, static_cast<uint32_t>(pack.anims.size()));
  for (const AnimLine& a : pack.anims) {
    putU32(body, a.entry);
    body.push_back(static_cast<char>(a.flags));
    // Three zero bytes fill the flags out to four, which makes a record 20 bytes long.
    body.append(3, '\0');
    putU32(body, a.frames);
    putF32(body, a.speed);
    putF32(body, a.seconds);
  }
  // compressBound gives the worst case for this input. compress2 then sets size to the length
  // really used, and the resize below cuts the rest off.
  uLongf size = compressBound(body.size());
  std::string stream(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&stream[0]), &size, reinterpret_cast<const Bytef*>(body.data()), body.size(),
                9) != Z_OK) {
    error = "the map does not compress";
    return false;
  }
  stream.resize(size);
  out.clear();
  putU32(out, 0);
  // The second word is the length of the finished file: 24 bytes of header, the stream and the
  // closing zero word. The third is the same sum with the stream unpacked. A body of 1000 bytes
  // packed into 300 gives 328 and 1028.
  putU32(out, static_cast<uint32_t>(24 + stream.size() + 4));
  putU32(out, static_cast<uint32_t>(body.size() + 28));
  putU32(out, static_cast<uint32_t>(index.size()));
  putU32(out, static_cast<uint32_t>(tiles.size()));
  putU32(out, kLayers);
  out += stream;
  putU32(out, 0);
  return true;
}

// Succeeds only if the file opens, takes the full byte count and closes with 1, so an error that
// first shows at closing is reported too.
bool writeWhole(const std::string& path, const std::string& bytes) {
  File file;
  return file.open(path.c_str(), "wb") &&
         file.write(bytes.data(), 1, static_cast<unsigned>(bytes.size())) == bytes.size() && file.close() == 1;
}

bool writeTga(const std::string& path, const Picture& picture) {
  BMPData image;
  image.width = picture.width;
  image.height = picture.height;
  image.bitsPerPixel = 32;
  image.pixelFormat = 0;
  image.pixels = new unsigned char[picture.rgba.size()];
  // The 0 and 32 passed to PackTexel repeat the pixelFormat and bitsPerPixel set above. Changing
  // one without the other would make the pixels disagree with their description.
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
    UDImage::PackTexel(0, 32, &picture.rgba[i], image.pixels + i);
  return SaveTGA32Data(path.c_str(), &image) == kImageOk;
}

// Returns 2 for wrong usage, 1 for a failure and 0 when the files are written. A write that fails
// part way leaves the files before it in place.
int RunPack(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: storyloom-tool map pack DESC.txt OUT_MAP\n");
    return 2;
  }
  if (!ToolCommand::OutputMayBeWritten(args[1])) return 1;
  Description description;
  Pack pack;
  std::string error;
  if (!parseDescription(args[0], description, error) || !build(description, pack, error)) {
    std::fprintf(stderr, "storyloom-tool: %s\n", error.c_str());
    return 1;
  }
  std::string map;
  if (!mapFile(pack, map, error)) {
    std::fprintf(stderr, "storyloom-tool: %s\n", error.c_str());
    return 1;
  }
  char folderName[8];
  // Folder 7 becomes "07". The parser's limit of 99 keeps the name at two digits.
  std::snprintf(folderName, sizeof folderName, "%02d", description.folder);
  const fs::path folder = description.root / folderName;
  std::error_code ec;
  // The error code is not looked at here; a folder that cannot be made shows up as a failed write
  // below.
  fs::create_directories(folder, ec);
  // After the magic and the count, each name is stored as its length, its characters and a zero
  // byte that the length leaves out. "wall.tga" has length 8 and takes 4 + 8 + 1 = 13 bytes.
  std::string list = "LNTM";
  putU32(list, static_cast<uint32_t>(pack.textures.size()));
  for (const TextureEntry& entry : pack.textures) {
    putU32(list, static_cast<uint32_t>(entry.name.size()));
    list += entry.name;
    list.push_back('\0');
  }
  for (const TextureEntry& entry : pack.textures)
    if (!writeTga((folder / entry.name).string(), entry.picture)) {
      std::fprintf(stderr, "storyloom-tool: cannot write %s\n", (folder / entry.name).c_str());
      return 1;
    }
  if (!writeWhole((folder / kListName).string(), list) || !writeWhole(args[1], map)) {
    std::fprintf(stderr, "storyloom-tool: cannot write the map or its texture list\n");
    return 1;
  }
  unsigned tiles = 0;
  // build numbers textures from 1, so a non-zero texture marks a cell that got a tile.
  for (const Layer& layer : pack.layers)
    for (const MapTile& tile : layer.tiles) tiles += tile.texture != 0;
  std::printf("layers %u textures %zu tiles %u\n", kLayers, pack.textures.size(), tiles);
  return 0;
}

// The names of a texture list, as the map reads them; empty when it has none.
std::vector<std::string> listNames(const fs::path& list) {
  std::vector<std::string> names;
  std::ifstream in(list, std::ios::binary);
  char magic[4] = {};
  uint32_t count = 0;
  if (!in.read(magic, 4) || std::memcmp(magic, "LNTM", 4) || !in.read(reinterpret_cast<char*>(&count), 4)) return names;
  for (uint32_t i = 0; i < count && i < XMap::kMaxTextureNames; ++i) {
    uint32_t length = 0;
    if (!in.read(reinterpret_cast<char*>(&length), 4) || length > XMap::kMaxTextureNameLength) break;
    std::string name(length + 1, '\0');
    // Reads the closing zero byte along with the name, so that the next length is read from the
    // right place; the resize then drops it.
    if (!in.read(&name[0], length + 1)) break;
    name.resize(length);
    // Cuts off the four characters of the extension, so "wall.tga" becomes "wall" and RunInfo can
    // try it with .udi and .tga.
    names.push_back(name.size() >= 4 ? name.substr(0, name.size() - 4) : name);
  }
  return names;
}

// Lists the map after a real load by XMap. The listing is printed even when the load fails, with
// whatever the map then holds; the failure follows on stderr and sets status 1.
int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: storyloom-tool map info MAP ROOT\n");
    return 2;
  }
  std::error_code ec;
  if (!fs::is_directory(args[1], ec)) {
    std::fprintf(stderr, "storyloom-tool: no such folder: %s\n", args[1].c_str());
    return 1;
  }
  // Declared before the render system is started and the map is loaded, so the context is still
  // there when both are torn down.
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!gl.IsValid()) {
    std::fputs("no GL pbuffer\n", stderr);
    return 1;
  }
  // Standard output is the listing: the player's traces stay out of it.
  const unsigned savedLevel = getTraceLevel();
  setTraceLevel(savedLevel & ~kTraceLevelStdout);
  RH_InitRenderSystem();
  // loadMapFile takes no folder argument, so the texture root has to be in this static before the
  // call.
  std::snprintf(XMap::sTexturePath, sizeof XMap::sTexturePath, "%s", args[1].c_str());
  int status = 0;
  {
    // The inner block destroys the map, and the textures it holds, before RH_UninitRenderSystem
    // runs.
    XMap map;
    const int loaded = map.loadMapFile(args[0].c_str());
    for (unsigned i = 0; i < kLayers; ++i) {
      const CompressedMap::XCompressedMapData* data = map.mCompressedMap.getLayerData(i);
      if (!data) {
        std::printf("layer %u -\n", i);
        continue;
      }
      const XLayerDesc& d = data->mDesc;
      std::printf("layer %u %s %u x %u depth %d scroll %u %u folder %02u\n", i,
                  d.arrangement == CompressedMap::eArrangeFull ? "full" : "standard", d.width, d.height, d.depth,
                  d.scrollPercentX, d.scrollPercentY, d.textureFolder);
    }
    const CompressedMap::XCompressedMapData* layer2 = map.mCompressedMap.getLayerData(2);
    char folderName[8];
    // The texture folder is taken from layer 2, with "00" when that layer is absent.
    std::snprintf(folderName, sizeof folderName, "%02u", layer2 ? layer2->mDesc.textureFolder : 0u);
    const fs::path folder = fs::path(args[1]) / folderName;
    const std::vector<std::string> names = listNames(folder / kListName);
    // Tiles use texture 0 for no texture, so the listing starts at 1, and texture i has the list's
    // name i - 1.
    for (std::size_t i = 1; i < map.mTextures.size(); ++i) {
      const GLTextureEx& entry = map.mTextures[i];
      std::string file = "-";
      if (entry.mTexture && i - 1 < names.size()) {
        const fs::path udi = folder / (names[i - 1] + ".udi");
        // Prefers the .udi file when one exists. The .tga path is printed without checking that
        // the file is there.
        file = fs::exists(udi) ? udi.string() : (folder / (names[i - 1] + ".tga")).string();
      }
      std::printf("texture %zu %s\n", i, file.c_str());
      // Frames are tested first, so an entry that also has a scroll flag is listed as frames only.
      if (entry.mAnimFlags & GLTextureEx::kAnimFrames)
        std::printf("anim %zu frames %u %.2f\n", i, entry.mFrameCount, entry.mFrameTime);
      else if (entry.mAnimFlags & (GLTextureEx::kAnimScrollU | GLTextureEx::kAnimScrollV))
        std::printf("anim %zu %s %.2f\n", i, entry.mAnimFlags & GLTextureEx::kAnimScrollU ? "scroll-u" : "scroll-v",
                    entry.mScrollSpeed);
    }
    if (!loaded) {
      std::fprintf(stderr, "storyloom-tool: %s: the player does not load this map\n", args[0].c_str());
      status = 1;
    }
  }
  RH_UninitRenderSystem();
  setTraceLevel(savedLevel);
  return status;
}

// These two objects are the only users of RunPack and RunInfo; constructing them is what makes the
// commands known to ToolCommand.
const ToolCommand kPack("map", "pack", "DESC.txt OUT_MAP", RunPack, 1);
const ToolCommand kInfo("map", "info", "MAP ROOT", RunInfo, 1);

}  // namespace
