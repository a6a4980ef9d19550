// Writes a small valid seed for every fuzz target, made by the tests' own
// fixture writers: fuzz_seeds DIR gives DIR/corpus-<target>/seed-N.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigDefine.h"
#include "ImageTestSupport.h"
#include "MapFileWriter.h"
#include "ParBytes.h"
#include "RenderSystem/DefaultFontData.h"
#include "SpreadFixtures.h"
#include "SpreadXmlSeeds.h"
#include "SpriteTestSupport.h"
#include "TixTestSupport.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveTutorial.h"
#include "UserArchive/TitleArchiver.h"
#include "XmlNesting.h"

namespace {

// A file of the repository, empty when missing.
std::string FileBytes(const std::string& path) {
  std::ifstream in(STORYLOOM_SOURCE_DIR "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A resource archive of two members, one of two blocks, as the packer lays it out.
std::string WafSeed() {
  const std::vector<std::pair<std::string, std::string>> members = {{"res/a.xml", "<a>\r\n<b v=\"1\"/>\r\n</a>\r\n"},
                                                                    {"big.bin", std::string(70000, 'z')}};
  std::string head("waf\0", 4), data;
  PutU32(head, 0x00010000);
  PutU32(head, static_cast<uint32_t>(members.size()));
  size_t directory = head.size();
  for (const auto& m : members) directory += 12 + m.first.size();
  for (const auto& m : members) {
    PutU32(head, static_cast<uint32_t>(m.first.size()));
    head += m.first;
    PutU32(head, static_cast<uint32_t>(m.second.size()));
    PutU32(head, static_cast<uint32_t>(directory + data.size()));
    for (size_t at = 0; at < m.second.size(); at += 65536) {
      const size_t n = std::min<size_t>(65536, m.second.size() - at);
      uLongf length = compressBound(n);
      std::string block(length, '\0');
      compress(reinterpret_cast<Bytef*>(&block[0]), &length, reinterpret_cast<const Bytef*>(m.second.data() + at), n);
      block.resize(length);
      PutU32(data, static_cast<uint32_t>(length));
      data += block;
    }
    PutU32(data, 0);
  }
  return head + data;
}

void PutBigEndian(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A MIDI file written by hand, for what the ABC fixtures do not hold: two
// tracks (format 1), a tempo change, running status, a control change, a
// pitch bend, a drum note, a note ended by a zero velocity, a system message.
std::string MidiSeed() {
  static const char kTempo[] =
      "\0\xff\x51\x03\x07\xa1\x20"
      "\x60\xff\x51\x03\x0f\x42\x40"
      "\0\xff\x2f\0";
  static const char kNotes[] =
      "\0\xc0\x0b"
      "\0\x90\x3c\x64"
      "\x30\x40\x64"
      "\x30\xb0\x07\x50"
      "\0\xe0\0\x50"
      "\0\x99\x24\x64"
      "\x30\x80\x3c\0"
      "\0\x90\x40\0"
      "\0\x89\x24\0"
      "\0\xf0\x05\x7e\x7f\x09\x01\xf7"
      "\x10\xff\x2f\0";
  std::string out("MThd\0\0\0\x06\0\x01\0\x02\0\x60", 14);
  for (const std::string& track : {std::string(kTempo, sizeof kTempo - 1), std::string(kNotes, sizeof kNotes - 1)}) {
    out += "MTrk";
    PutBigEndian(out, static_cast<uint32_t>(track.size()), 4);
    out += track;
  }
  return out;
}

using Seeds = std::map<std::string, std::vector<std::string>>;

// A spread with a record of every kind, as SpreadData::save writes it. The
// file records its source's name and time: a source of a fixed name, named
// from its own folder, and a fixed time keep the seed's bytes the same from
// run to run and machine to machine.
std::string SpreadSeed() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fuzz-seed-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string source = "Spread00.xml";
  std::ofstream(folder / source).put('\n');
  const struct timespec kTime[2] = {{1767225600, 0}, {1767225600, 0}};  // 2026-01-01 00:00:00 UTC
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  IStage::SpreadData data;
  spreadtest::FillEveryKind(data);
  const bool saved = ::utimensat(AT_FDCWD, source.c_str(), kTime, 0) == 0 && data.save("Spread00.spd", source);
  std::filesystem::current_path(previous);
  std::string bytes;
  if (saved) {
    std::ifstream in(folder / "Spread00.spd", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(folder);
  return bytes;
}

// The five sections of a title save file (without its header) holding a
// reading position and a tutorial bit.
std::string bookSections() {
  PlayerProfile profile("/nonexistent/Book.dat");
  RegisterTitleSections(profile);
  profile.data_of<ArchiveMess>()->ReserveSpreadAndPageInfo(3, 2);
  profile.data_of<ArchiveTutorial>()->SetTutorialChecked(eTutorial_StoryMap);
  BinaryAccess::SaveWriter writer;
  for (auto& entry : profile.getRecords()) entry.second->serialize(writer);
  return std::string(reinterpret_cast<const char*>(writer.GetBuffer().data()), writer.GetPosition());
}

// "CatchObject" records: the conveyor game's (crates and bonus items, the
// bonus turning inside the belt) or the turnstile game's (pivot 240,200,
// lines every 36 degrees, two gates, a target and an obstacle).
std::string CatchSeed(bool turnstile) {
  namespace D = ConfigDefine;
  auto f = [](ParBytes& b, const char* name, float v) -> ParBytes& { return b.property(name, D::eDT_FLOAT).f32(v); };
  auto v2 = [](ParBytes& b, const char* name, float x, float y) -> ParBytes& {
    return b.property(name, D::eDT_VECTOR2).f32(x).f32(y);
  };
  ParBytes b;
  if (!turnstile) {
    b.node("CatchObject", 2, 0).node("ItemBaseType", 2, 0).node("Letter", 0, 2);
    b.intProperty("CompleteAppearLine", D::eDT_INT, 100).intProperty("StartPosX", D::eDT_INT, 0);
    b.node("Normal", 0, 2).intProperty("ReverseLineLeft", D::eDT_INT, 150);
    b.intProperty("ReverseLineRight", D::eDT_INT, 300);
    b.node("ItemType", 2, 1).intProperty("Count", D::eDT_INT, 2);
    f(b.node("Type1", 0, 2).textProperty("BaseType", D::eDT_STRING, "Letter"), "Frequency", 3);
    f(b.node("Type2", 0, 2).textProperty("BaseType", D::eDT_STRING, "Normal"), "Frequency", 1);
    return b.str();
  }
  b.node("CatchObject", 3, 0).node("Vehicle", 0, 8);
  v2(b, "RadioPoint", 240, 200).intProperty("RadioLineCount", D::eDT_INT, 6);
  for (int n = 1; n <= 6; ++n) f(b, ("Radio" + std::to_string(n)).c_str(), 36.0f * (n - 1));
  b.node("ItemBaseType", 1, 0).node("GXItem", 0, 5).intProperty("GatePointCount", D::eDT_INT, 2);
  v2(v2(v2(b, "GatePoint1", 183, 181), "GatePoint2", 240, 140), "EnterPoint", 240, 200);
  f(b, "EnterRadio", 10);
  b.node("ItemType", 2, 1).intProperty("Count", D::eDT_INT, 2);
  const char* const kinds[] = {"Target", "Obstacle"};
  const int x[] = {107, 240}, y[] = {157, 60};
  for (int n = 0; n < 2; ++n) {
    b.node("Type" + std::to_string(n + 1), 0, 6).textProperty("BaseType", D::eDT_STRING, "GXItem");
    f(b, "Frequency", 1).textProperty("ItemType", D::eDT_STRING, kinds[n]);
    f(b, "Radio", 8).intProperty("HotPointX", D::eDT_INT, x[n]).intProperty("HotPointY", D::eDT_INT, y[n]);
  }
  return b.str();
}

// The chase target's input: key records (key, type, value), the four save
// words, then a byte a frame. A fast run to a near finish past both cut
// scenes, dodging and changing lanes on the way; and one of every key as
// nothing (no keys, no words).
std::string ChaseSeed(bool run) {
  std::string in;
  if (!run) return std::string(1, '\0');
  auto integer = [&in](int key, int32_t v) {
    in += static_cast<char>(key);
    in += '\0';
    PutU32(in, static_cast<uint32_t>(v));
  };
  auto real = [&in](int key, float v) {
    in += static_cast<char>(key);
    in += '\1';
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(in, bits);
  };
  in += '\x09';
  real(12, 600);    // RunSpeed
  integer(0, 400);  // GameLength
  real(8, 30);      // TotalTime
  integer(1, 2);    // CutScenePageTotalNum
  integer(2, 200);
  integer(3, 150);
  integer(10, 50);                       // ScoreRequied
  real(14, 0.5f);                        // SpeedUpTime
  in += std::string("\x11\x02\x00", 3);  // SpeedUpModelName "speedup"
  for (int32_t word : {0, 0, 5, 0}) PutU32(in, static_cast<uint32_t>(word));
  std::string frames(120, '\0');
  frames[10] = 1;      // the dodge key
  frames[30] = 2 | 8;  // a touch down, held
  frames[31] = 8;
  frames[32] = 4;     // and up
  frames[50] = 0x10;  // the pad up
  frames[70] = 0x20;  // the pad down
  frames[100] = 8;    // a touch after the end
  return in + frames;
}

// The chase target's input with a level after the worlds' frames: a dog
// (the player, at x 100 in the lane behind) before a crossing obstacle of
// parameter 3 with an effect, a breakable one on a missing track, a crouch
// bar, a power-up of each kind, a letter and a block, each on its step of
// 12 along the way, all on the first screen; then 300 frames of a jump on
// every sixtieth.
std::string ChaseLevelSeed() {
  std::string in = ChaseSeed(true);
  const char* const classes = "\x02\x04\x03\x05\x06\x07\x08\x09";  // Dog first, then one of each other
  const uint8_t steps[] = {3, 20, 25, 30, 40, 45, 50, 60};
  in += static_cast<char>(8);
  for (int i = 0; i < 8; ++i) {
    in += classes[i];
    in += '\x02';                            // sprite "ruxen"
    in += static_cast<char>(steps[i] << 1);  // x 60 + 12 step
    in += static_cast<char>(22 << 1);        // y 150 + 2 * 22
    in += '\x01';                            // the lane behind
    PutU32(in, i == 1 ? 3 : 0);              // param1
    PutU32(in, 0);                           // param2
    in += i == 1 ? '\x01' : '\x04';          // an effect, or "none"
    in += i == 2 ? '\x02' : '\x00';          // a missing track
    in += '\x03';                            // facing right
    for (int r = 0; r < 4; ++r) in += static_cast<char>(12 << 1);
  }
  std::string frames(300, '\0');
  for (int f = 30; f < 300; f += 60) frames[static_cast<size_t>(f)] = 1;
  return in + frames;
}

// The race target's input: key records (key, type, value), the mini-game
// index and the three record words, then two bytes a frame. A race over a
// short track with the pet's distances, tilts both ways and a touch; and
// one that sets nothing.
std::string RaceSeed(bool race) {
  if (!race) return std::string(1, '\0');
  std::string in;
  auto integer = [&in](int key, int32_t v) {
    in += static_cast<char>(key);
    in += '\0';
    PutU32(in, static_cast<uint32_t>(v));
  };
  auto real = [&in](int key, float v) {
    in += static_cast<char>(key);
    in += '\1';
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(in, bits);
  };
  in += '\x0b';
  integer(0, 600);                       // GameLength
  real(1, 20);                           // TotalTime
  integer(3, 5);                         // AcceleroMeterRate
  integer(4, 30);                        // AcceleroMeterSensorRange
  real(5, 0.3f);                         // AccelerometerSleepTime
  real(6, 200);                          // RunSpeed
  real(20, 180);                         // Pet_NormalSpeed
  real(23, 800);                         // Pet_Gravity
  real(24, 40);                          // Pet_ShortDistance
  real(26, 200);                         // Pet_LongDistance
  in += std::string("\x1b\x02\x04", 3);  // Pet_JumpSpeedY NaN
  in += '\0';                            // the first mini-game
  for (int32_t word : {45, 0, 0}) PutU32(in, static_cast<uint32_t>(word));
  std::string frames(1200, '\0');
  frames[60] = 20;    // tilt toward the back layer
  frames[200] = -20;  // and the front
  frames[300] = 1;    // a touch down
  return in + frames;
}

// The player's file formats: configuration, save, pictures, fonts, sprites,
// spreads, sounds.
void AddFormatSeeds(Seeds& seeds) {
  seeds["fuzz_config_par"] = {ParBytes()
                                  .node("Root", 1, 2)
                                  .intProperty("Mode", ConfigDefine::eDT_INT, 4)
                                  .textProperty("Name", ConfigDefine::eDT_STRING, "Fox")
                                  .node("Debug", 0, 1)
                                  .intProperty("TraceLevel", ConfigDefine::eDT_UINT, 5)
                                  .str()};
  // The catch configuration is a configuration file too; two more seeds
  // hold a belt of crates and bonus items and a turnstile of two tracks.
  seeds["fuzz_catch_config"] = seeds["fuzz_config_par"];
  seeds["fuzz_catch_config"].push_back(CatchSeed(false));
  seeds["fuzz_catch_config"].push_back(CatchSeed(true));
  // A belt whose type weighs 5.7e22, once past an int in the factories' draws.
  seeds["fuzz_catch_config"].push_back(FileBytes("tests/fuzz/seeds/catch-huge-weight.par"));
  // The container's default header, then a few record words.
  seeds["fuzz_save_file"] = {std::string("FAWL\0\0\x25\x18\1\0\0\0\2\0\0\0\4\0\0\0abc\0", 24)};

  const std::string rgba2x2("\xFF\0\0\xFF\0\xFF\0\xFF\0\0\xFF\xFF\xFF\xFF\xFF\x80", 16);
  imagetest::UdiFields udi;
  udi.width = udi.height = 2;
  udi.texels = rgba2x2;
  seeds["fuzz_image_udi"] = {imagetest::UdiBytes(udi)};
  seeds["fuzz_image_tga"] = {imagetest::TgaHeader(2, 2, 2, 32, 8) + rgba2x2};
  const std::string bgr2x2("\0\0\xFF\0\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\0", 16);  // rows padded to 8 bytes
  seeds["fuzz_image_bmp"] = {imagetest::BmpHeaders(2, 2, 24, 54, 54 + 16) + bgr2x2};
  seeds["fuzz_image_png"] = {imagetest::EncodePng(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba2x2)};
  seeds["fuzz_image_jpeg"] = {imagetest::EncodeJpeg(16, 16, 3, std::string(16 * 16 * 3, '\x60'))};

  seeds["fuzz_font_metrics"] = {
      std::string(reinterpret_cast<const char*>(kDefaultFontMetrics), kDefaultFontMetricsSize)};

  spritetest::AnimFile anim;
  spritetest::Action walk;
  walk.name = "walk";
  walk.keys.resize(2);
  walk.keys[0].image = 0;
  walk.keys[1].time = 0.5f;
  walk.keys[1].image = 1;
  anim.actions.push_back(walk);
  anim.layers.push_back("body");
  seeds["fuzz_sprite_anim"] = {anim.bytes()};
  spritetest::AtlasImage image;
  image.width = image.height = 16;
  image.cells.push_back({0, 0, 0, 0, 0});
  seeds["fuzz_sprite_atlas"] = {spritetest::atlasV2({image})};
  seeds["fuzz_sprite_list"] = {"fox\nhen\r\nowl\n"};
  // The tiled-image bank's writer is private to its test: its header alone
  // ("LATS", one image, version 2, cell size 0) gets the fuzzer past the tag.
  seeds["fuzz_tix_bank"] = {std::string("LATS\1\0\0\0\2\0\0\0\0\0\0\0", 16)};
  // A database of one image, and one whose bank "../" climbs out of its
  // folder (it once reached "/", read as a file of 4 GiB).
  seeds["fuzz_tix_database"] = {tixtest::DatabaseBytes("Data/Book", {{"Bank.tal", "Art/Sky", 0}}),
                                tixtest::DatabaseBytes("Data", {{"../", "a", 0}})};
  seeds["fuzz_spread"] = {SpreadSeed()};
  seeds["fuzz_spread_xml"] = SpreadXmlSeeds();
  seeds["fuzz_book_save"] = {bookSections()};
  seeds["fuzz_resource_store"] = {"@Id\tS1\n\t\ta.udi\n\t\tb.udi\n@End\n"};
  seeds["fuzz_widget_sound_project"] = {
      "<Project><Group Volume=\"50\"><Cue Name=\"SFX\" Volume=\"80\" IsMusic=\"1\" FirstNode=\"0\">"
      "<N Name=\"Mixer\" Children=\"1;2;\"/><N Name=\"Loop\" LoopCount=\"2\" Children=\"3;\"/>"
      "<N Name=\"Random\" Children=\"3;4;\" Weights=\"1;2\"/><N Name=\"Wave\" FileName=\"a.wav\"/>"
      "<N Name=\"Ogg\" FileName=\"b.ogg\"/></Cue></Group></Project>"};
  seeds["fuzz_waf"] = {WafSeed()};
  seeds["fuzz_midi"] = {FileBytes("tests/platform/Midi/a440.mid"), FileBytes("tests/platform/Midi/tune.mid"),
                        MidiSeed()};
}

// The game worlds' terrains, maps and levels.
void AddWorldSeeds(Seeds& seeds) {
  // Game-world levels: a terrain file of a segment and a one-cell grid; a
  // terrain form of one layer and a one-node tree; a map of a full and a
  // standard layer with one animation.
  ByteWriter terrainFile;
  terrainFile.u32(0).u32(0).u16(1).u16(0).u16(0).u16(1).u16(1);
  terrainFile.u8(1).u8(1).f32(0).f32(10).f32(100).f32(10).u16(1).u16(0);
  seeds["fuzz_ge2d_terrain_file"] = {terrainFile.bytes()};
  ByteWriter terrainBin;
  terrainBin.f32(1).f32(0).i32(1).f32(0).i32(1).i32(0).f32(0).u8(3).u8(1).u8(3).u8(0).zeros(32);
  terrainBin.f32(0).f32(50).f32(100).f32(60).i32(1).i32(0);
  for (int i = 0; i < 8; ++i) terrainBin.i32(-1);
  terrainBin.f32(0).f32(0).f32(128).f32(128).i32(1).f32(0).i32(1).u32(0);
  seeds["fuzz_ge2d_terrain_bin"] = {terrainBin.bytes()};
  MapFileWriter map;
  map.layers.push_back(descOf(0, 2, 1, 0, 0));
  map.layers.push_back(descOf(1, 16, 1, 0, 2));
  map.index = {0};
  map.tiles.resize(18, tileOf(1, 1, 0x20));
  map.anims.push_back({1, 8, 2, 0.5f, 0.1f});
  // The map target deflates the body itself: its input is three header words and the plain body.
  ByteWriter mapWords;
  mapWords.u32(uint32_t(map.index.size())).u32(uint32_t(map.tiles.size())).u32(uint32_t(map.layers.size()));
  seeds["fuzz_ge2d_compressed_map"] = {mapWords.bytes() + map.body()};
  // The test title's level, a small one of every kind of element, and one of the
  // character, obstacles, item and bound trigger.
  std::ifstream level(GE2D_WORLD_FIXTURE "/Data/Levels/Level1.xml", std::ios::binary);
  seeds["fuzz_ge2d_level"] = {
      std::string(std::istreambuf_iterator<char>(level), std::istreambuf_iterator<char>()),
      "<L ZSortOn=\"1\"><Entities><E typeName=\"XEntity\" spriteName=\"blue\" isPlayer=\"1\" "
      "motionName=\"loop\"/></Entities><Triggers><T trigglerId=\"2\"/></Triggers></L>",
      "<L ZSortOn=\"1\"><Entities><E typeName=\"XCharacter\" spriteName=\"blue\" isPlayer=\"1\"/><E "
      "typeName=\"BlockObject\" spriteName=\"blue\" motionName=\"loop\"/><E typeName=\"AllLayerBlockObject\" "
      "spriteName=\"blue\" initialPositionZ=\"1\"/><E typeName=\"PickAbleItem\" spriteName=\"blue\"/></Entities>"
      "<Triggers><T trigTypeName=\"XBindTrigger\" trigglerId=\"2\" trigAreaEndX=\"40\" trigAreaEndY=\"40\"/>"
      "</Triggers></L>"};
  // The test title's level terrain file, and a source terrain of every shape kind.
  std::ifstream terrainXml(GE2D_WORLD_FIXTURE "/Data/Levels/Level1_Game.xml", std::ios::binary);
  seeds["fuzz_ge2d_terrain_xml"] = {
      std::string(1, '\0') + std::string(std::istreambuf_iterator<char>(terrainXml), std::istreambuf_iterator<char>()),
      "\1<T TerrainViewOffsetCoefficient=\"1\"><Terrains><G z=\"0\"><Terrain shapeType=\"Rectangle\" x1=\"0\" "
      "y1=\"200\" x2=\"300\" y2=\"260\" usage=\"Terrain\" attribute=\"Solid\"/><Terrain shapeType=\"LineSegment\" "
      "x1=\"300\" y1=\"200\" x2=\"500\" y2=\"100\" usage=\"Terrain\" attribute=\"Slope\"/></G><G z=\"5\">"
      "<Terrain shapeType=\"Rectangle\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"600\" usage=\"Camera\" "
      "attribute=\"ForbidLeft\"/></G></Terrains></T>"};
}

// The built-in games' levels, rides and texts, and the info commands' nodes.
void AddGameSeeds(Seeds& seeds) {
  // Racing levels: the entry count, then 26 bytes an entry (class, sprite with
  // a level sprite in its high bits, track, layer, x and y, the update
  // rectangle, two parameters), the tilt range and sleep, four bytes a frame.
  {
    const auto entry = [](uint8_t kind, uint8_t sprite, uint8_t motion, uint8_t layer, int16_t x, int16_t y,
                          float right, int8_t param1) {
      ByteWriter w;
      w.u8(kind).u8(sprite).u8(motion).u8(layer).u16(static_cast<uint16_t>(x)).u16(static_cast<uint16_t>(y));
      w.f32(0).f32(0).f32(right).f32(272).u8(static_cast<uint8_t>(param1)).u8(0);
      return w.bytes();
    };
    const std::string quernelle = entry(0, 0, 0, 1, 100, 224, 480, 0);
    const std::string dog = entry(1, 0x80 | (3 << 3) | 1, 0, 1, 100, 224, 480, 0);
    const std::string block = entry(2, 2, 1, 1, 200, 224, 1000, 0);
    const std::string waiting = entry(2, 2, 2, 0, 210, 200, 480, 0);
    const std::string allLayer = entry(3, 2, 0, 0, 300, 224, 480, 3);
    const std::string crate = entry(4, 2, 0, 1, 400, 224, 480, 3);
    const std::string star = entry(5, 4, 0, 1, 150, 224, 480, 0);
    const std::string shield = entry(6, 4, 0, 1, 180, 224, 480, 0);
    std::string steering;
    for (int i = 0; i < 8; ++i) steering += std::string("\x08\x01\x14\xec", 4) + std::string("\x10\x80\xf0\x20", 4);
    seeds["fuzz_deruvad_race"] = {
        std::string(1, '\6') + quernelle + star + shield + block + waiting + allLayer + crate + std::string("\x5e", 1) +
            steering,
        std::string(1, '\3') + dog + star + block + crate + std::string("\x1e", 1) + std::string("\x01\x20\xec\x0c", 4),
        std::string(1, '\0') + quernelle + std::string(1, '\0')};
  }
  // The train game: every key's value a scale and a word (102 or 5.7, whose
  // smoke keys pick the puff texture), then the frames: presses every 8th,
  // cues ended, failed starts and touches among them.
  std::string ride102, ride57;
  for (int key = 0; key < 60; ++key) {
    ride102 += std::string("\1\x66\0", 3);
    ride57 += std::string("\0\x3a\2", 3);
  }
  for (int frame = 0; frame < 600; ++frame) {
    const char step = frame % 8 == 0    ? 1
                      : frame % 50 == 0 ? static_cast<char>(0x22 + (frame / 50 % 11) * 16)
                      : frame % 97 == 0 ? 4
                      : frame % 61 == 0 ? 8
                                        : 0;
    ride102 += step;
    ride57 += step;
    if (step == 8) ride102 += '\x34', ride57 += '\x34';
  }
  seeds["fuzz_hobrin_train"] = {ride102, ride57, std::string(180, '\0')};
  seeds["fuzz_race"] = {RaceSeed(true), RaceSeed(false)};
  // A text record's content and time list, then letter positions 0 and 2.
  seeds["fuzz_story_text"] = {std::string("Hello, \"little\" fox|ice&cream -- yes.\0"
                                          "0.5,1.2,2,2.8,3.1,4\0",
                                          58) +
                              std::string("\0\0\0\0\2\0\0\0", 8)};
  // And a run speed of 4.2e16 with a length of 400, which drew the runner
  // beyond the int range.
  seeds["fuzz_chase"] = {
      ChaseSeed(true), ChaseSeed(false),
      std::string("\x09\x0c\x01\x00\x00\x16\x5b\x00\x00\x90\x01\x00\x00\x08\x01\x00\x00"
                  "\xf0\x41\x01\x00\x02\x09\x0c\x01\x00\x00\x16\x44\x00\x00\x90\x01\x00"
                  "\x00\x08\x01\x00\x00\xf0\x41\x01\x00\x02\x00",
                  45),
      ChaseLevelSeed(),
      // A level whose settings carried the camera to x -1e28,
      // which the map's tile loops took as an int.
      std::string("\x09\x0c\x01\x20\x00\x16\x5b\x00\x00\x90\x01\x00\x00\x08\x01\x00\x00\xf0\x00\x00\x04\x00\x03\x18"
                  "\x18\x18\x18\x04\x02\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41\x41"
                  "\x41\x41\x41\x41\x28\x2c\x01\x03\x00\x00\x00\x00\x00\x00\x00\x01\x00\x03\x18\x18\x18\x18\x03\x02"
                  "\x31\x02\x15\x17\x28\x00\x20\x60\x00\x00\x50\x2c\x01\x00\x00\x00\x00\x00\x00\x00\x00\x04\x00\x03"
                  "\x18\x18\x18\x18\x07\x02\x5a\x2c\x01\x00\x00\x00\x00\x00\x00\x00\x00\x04\x00\x03\x18\x18\x18\x18"
                  "\x08\x02\x64\x2c\x01\x00\x00\x00\x00\x00\x00\x00\xf6\x04\x00\x03\x18\x18\x18\x18\x09\x02\x78\x2c"
                  "\x01\x00\x00\x00\x00\x00\x00\x00\x00\x04\x00\x03\x18\x18\x18\x18\x00\x00\x00\x00\x00\x00\xd3\x00"
                  "\xfd\x00\x00\x40\x00\x00\x00\x00\x00\x41\x01\x00\x02\x09\x0c\x01\x00\x00\x16\x44\x00\x00\x70\xfe"
                  "\xff\xff\xf7\xfe\xfc\x00\xf0\x41\x01\x00\x02\x00",
                  204)};
  // A Zeb text (first byte below 128) and a whack-a-mole file (first byte 128 or more).
  seeds["fuzz_zeb"] = {
      std::string("\0if is_score_greater_than 3 then change_score 1 else freeze 0.5 endif : \"note\" play_sequence A"),
      std::string("\x80<config><node name=\"HUD\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">"
                  "<p name=\"TotalTime\" type=\"float\" value=\"2\"/></props><node name=\"TimeEvents\" "
                  "nodeType=\"childNode\"><props nodeType=\"nodeProperty\"><p name=\"1\" type=\"string\" "
                  "value=\"change_score 2\"/><p name=\"MissEvent\" type=\"string\" value=\"change_time -1\"/>"
                  "</props></node></node></config>")};

  // The info commands' nodes: a race, a chase and a train as the samples name
  // them, and a name short of its full path.
  seeds["fuzz_tool_node"] = {std::string(1, '\0') + "Book.RaceDay.MiniGame1", "\1Book.Chase.TowRun",
                             "\2Book.RaceDay.MiniGame3", std::string(1, '\0') + "MiniGame2"};
}

// The widget's loaders, the media library and the content state.
void AddWidgetSeeds(Seeds& seeds) {
  // The widget's loaders: its picture and sprite formats are the player's.
  seeds["fuzz_widget_udi"] = seeds["fuzz_image_udi"];
  seeds["fuzz_widget_tga"] = {seeds["fuzz_image_tga"][0], FileBytes("samples/Larkspur/res/UI/UITexture/btn_ok.tga")};
  seeds["fuzz_widget_bmp"] = seeds["fuzz_image_bmp"];
  seeds["fuzz_widget_sprite_anim"] = seeds["fuzz_sprite_anim"];
  seeds["fuzz_widget_sprite_atlas"] = seeds["fuzz_sprite_atlas"];
  seeds["fuzz_widget_sprite_list"] = seeds["fuzz_sprite_list"];
  // Two bytes of text length and the text, then the widget's own font metrics.
  seeds["fuzz_widget_font_metrics"] = {std::string("\3\0Fox", 5) +
                                       FileBytes("samples/Larkspur/res/Font/MVCurry_18.bin")};
  // A package of one entry "a.tga" (offset 0, 4 bytes) and its 4 bytes.
  std::string pkg;
  PutU32(pkg, 25);
  PutU32(pkg, 1);
  PutU32(pkg, 5);
  pkg += "a.tga";
  PutU32(pkg, 0);
  PutU32(pkg, 4);
  pkg += "abcd";
  seeds["fuzz_widget_texture_pkg"] = {pkg};
  // One node with one property.
  seeds["fuzz_widget_config_par"] = {std::string("\1\0\0\0A\0\0\0\0\1\0\0\0\1\0\0\0b\6\0\0\0\0\0\0\0\0\0\360?", 29)};
  // The tiled-picture description's header, then 16 zero bytes.
  seeds["fuzz_widget_np2t"] = {std::string("T2PN\x2c\1\0\0\xc8\0\0\0\1\0\0\0", 16) + std::string(16, '\0')};
  seeds["fuzz_widget_page"] = {
      "<Page Width='480' Height='272' AnimSetNum='1'><AnimationSet KeyFrameNum='2' Name='in'><KeyFrame/>"
      "<KeyFrame Time='1' ScaleX='0.5'/></AnimationSet><ImageButton Id='1' Width='40' Height='30' NavRight='2'/>"
      "<Image Id='2' x='50'/></Page>",
      FileBytes("samples/Larkspur/res/UI/Page/menu_larkspur.xml")};
  // The media library's targets: a selector byte (the type, the files) and a little of the format.
  seeds["fuzz_media_index"] = {std::string("\0\1\0\0\0\0\0\0\0", 9)};
  seeds["fuzz_media_resid"] = {std::string("\1\0\0\0", 4)};
  seeds["fuzz_media_journal"] = {std::string("\0\7\1\0\0\0a", 7)};
  seeds["fuzz_media_avi"] = {std::string("RIFF\x1c\0\0\0AVI LIST\x10\0\0\0hdrlavih\0\0\0\0", 32)};
  seeds["fuzz_media_jpeg"] = {"\0" + seeds["fuzz_image_jpeg"][0]};
  seeds["fuzz_content_state"] = {std::string("\1\0\0\0\1\0\0\0a\7\0\0\0", 13)};
  seeds["fuzz_content_config"] = {"<StoryList><S><StoryName>a</StoryName><PageNumber>2</PageNumber></S></StoryList>"};
}

// What every reader must refuse or confine: nesting past the limit, paths
// leaving the title, a scene-file header of zero counts.
void AddLimitSeeds(Seeds& seeds) {
  // Elements nested as deep as the XML readers take and one level deeper, which they refuse unparsed.
  for (const int depth : {XmlNesting::kMaxDepth, XmlNesting::kMaxDepth + 1}) {
    std::string nested;
    for (int i = 0; i < depth; ++i) nested = "<a>" + nested + "</a>";
    for (const char* target :
         {"fuzz_spread_xml", "fuzz_content_config", "fuzz_widget_sound_project", "fuzz_widget_page"})
      seeds[target].push_back(nested);
    seeds["fuzz_ge2d_terrain_xml"].push_back(std::string(1, '\0') + nested);
  }
  // Depth hidden from a measure that skips markup as the parser does not: in
  // a processing instruction, a declaration's quoted value, a quote after
  // '<', a character reference; UTF-8 characters that take a quote along; a
  // document type's brackets; and an element of many attributes.
  std::string levels;
  for (int i = 0; i < 300; ++i) levels += "<a>";
  std::string attributes = "<r";
  for (int i = 0; i < 300; ++i) attributes += " a" + std::to_string(i) + "='1'";
  seeds["fuzz_xml_nesting"] = {"<r><a x='&amp;'><b/></a></r>",
                               "<?pi " + levels + "?>",
                               "<?xml version='" + levels + "'?>" + levels,
                               "<r><\"" + levels + "\"></r>",
                               "<r b='&#x' c=\"x;'>" + levels + "\"/>",
                               "\xEF\xBB\xBF<r b='\xE0' '>" + levels + "'/>",
                               "<?xml encoding='UTF-8'?><r b='\xC3\r\n'>\r\n" + levels,
                               "<!DOCTYPE r [<!ENTITY e '>" + levels + "'>]><r/>",
                               attributes + "/>"};
  // Title paths of every kind: inside, through an inside link, absolute,
  // climbing out, through an outside link or out of its target by "..".
  seeds["fuzz_title_path"] = {"Data/a.png",
                              "Data/Spread/in/a.png",
                              "Data\\Spread\\..\\a.png",
                              "/etc/passwd",
                              "C:x.png",
                              "../Outside/secret",
                              "Data/../../secret",
                              "Data/out/secret",
                              "Data/out/../Outside/secret",
                              "Data/dangling",
                              std::string("a.png\0/../../x", 14)};
  // A scene-file header and one record of zero counts behind it.
  seeds["fuzz_xub"] = {std::string("\x08\0\0\0"
                                   "0BUX\0\1\0\0",
                                   12) +
                       "XuiCanvas" + std::string(284 - 9 + 8, '\0')};
}

Seeds MakeSeeds() {
  Seeds seeds;
  AddFormatSeeds(seeds);
  AddWorldSeeds(seeds);
  AddGameSeeds(seeds);
  AddWidgetSeeds(seeds);
  AddLimitSeeds(seeds);
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: fuzz_seeds DIR   writes DIR/corpus-<target>/seed-N for every fuzz target\n", stderr);
    return 2;
  }
  const std::string root = argv[1];
  mkdir(root.c_str(), 0755);
  for (const auto& target : MakeSeeds()) {
    const std::string folder = root + "/corpus-" + target.first;
    mkdir(folder.c_str(), 0755);
    for (size_t i = 0; i < target.second.size(); ++i) {
      const std::string path = folder + "/seed-" + std::to_string(i + 1);
      FILE* out = std::fopen(path.c_str(), "wb");
      if (!out || std::fwrite(target.second[i].data(), 1, target.second[i].size(), out) != target.second[i].size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        if (out) std::fclose(out);
        return 1;
      }
      std::fclose(out);
    }
  }
  return 0;
}
