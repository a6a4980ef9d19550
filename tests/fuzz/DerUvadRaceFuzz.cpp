// A racing level made of fuzzed entries (racers, racing obstacles, the race's
// items and the engine's blocks with their boxes, layers, update rectangles, parameters,
// level sprites and tracks) on two lanes of road, run for 300 frames under
// fuzzed tilt, pad and touch and now and then a start or collision message,
// drawn every tenth frame into a pbuffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "FuzzWorld.h"
#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/Motion2DDataManager.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/DerUvad/DerUvadBlockObject.h"
#include "MiniGames/DerUvad/DerUvadInvincible.h"
#include "MiniGames/DerUvad/DerUvadStar.h"
#include "MiniGames/DerUvad/DoubleDog.h"
#include "MiniGames/DerUvad/Quernelle.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"

namespace {

const int kFrames = 300;
// The bytes addEntry takes: four single bytes, two 16-bit positions, four floats and two signed
// parameters, 4 + 4 + 16 + 2 = 26. A field added there must be counted here, or the last ones read
// as zero.
const int kEntrySize = 26;
// The order matters: addEntry offers only the first two kinds as the player.
const char* const kClasses[] = {"Quernelle",   "DoubleDog",   "DerUvadBlockObject", "AllLayerBlockObject",
                                "BlockObject", "DerUvadStar", "DerUvadInvincible"};
const char* const kSprites[] = {"quernelle", "doubledog", "raceblock", "dogbadge", "racestar", "no-such-sprite"};
const int kClassCount = sizeof kClasses / sizeof *kClasses;
const int kSpriteCount = sizeof kSprites / sizeof *kSprites;
// addEntry picks from these with a literal 4, so a name added here isn't reached until that number
// changes as well.
const char* const kMotions[] = {"", "raceloop", "racewait", "loop"};
// Linked in whole, as the player links them.
const TypeInfo* const kRaceClasses[] = {&Quernelle::mTypeInfo,          &DoubleDog::mTypeInfo,
                                        &DerUvadBlockObject::mTypeInfo, &AllLayerBlockObject::mTypeInfo,
                                        &DerUvadStar::mTypeInfo,        &DerUvadInvincible::mTypeInfo};
const TypeInfo* volatile gLinked;

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
void append(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::app) << text; }

std::string floatKey(const char* name, float v) {
  return "<p name=\"" + std::string(name) + "\" type=\"float\" value=\"" + std::to_string(v) + "\"/>";
}
std::string intKey(const char* name, int v) {
  return "<p name=\"" + std::string(name) + "\" type=\"int\" value=\"" + std::to_string(v) + "\"/>";
}

// The game-world title with the racing sprites and tracks in a folder of its
// own, which becomes the working folder; the racer keys under "Game".
void prepare() {
  // The setup is done once per process, because it changes the working folder and appends to the
  // list files; a second pass would add the same names again.
  static bool done = false;
  if (done) return;
  done = true;
  const std::string folder = copyFuzzTitle(GE2D_WORLD_FIXTURE, "deruvad-race-fuzz");
  // Where both folders have a file of the same name the title's copy stays, so the sprite list is
  // not replaced and the racers' names are appended to it below.
  std::filesystem::copy(DERUVAD_RACERS_FIXTURE "/Data/AnimatedSprites", folder + "/Data/AnimatedSprites",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  // The relative paths from here on, in this function and in each run, depend on this change of
  // folder.
  std::filesystem::current_path(folder);
  std::ifstream names("Data/AnimatedSprites/names.txt");
  append("Data/AnimatedSprites/AnimatedSpritesList.txt", std::string(std::istreambuf_iterator<char>(names), {}));
  write("Data/MotionTrack/raceloop.xml",
        "<AnimatedMotion moveMode=\"0\"><KeyFrame id=\"0\" x=\"0\" y=\"0\" time=\"0\"/><KeyFrame id=\"0\" x=\"40\" "
        "y=\"0\" time=\"1\"/><KeyFrame id=\"0\" x=\"0\" y=\"0\" time=\"2\"/></AnimatedMotion>");
  write("Data/MotionTrack/racewait.xml",
        "<AnimatedMotion moveMode=\"1\"><KeyFrame id=\"0\" x=\"0\" y=\"0\" time=\"0\"/><KeyFrame id=\"0\" x=\"0\" "
        "y=\"40\" time=\"1\"/></AnimatedMotion>");
  append("Data/MotionTrack/MotionTrack.txt", "raceloop\nracewait\n");
  write("Data/Levels/Race.xml",
        "<T id=\"1\" TerrainViewOffsetCoefficient=\"1\" TerrainViewOffsetDegree=\"0\"><Terrains>"
        "<G z=\"1\"><Terrain shapeType=\"Rectangle\" usage=\"Terrain\" x1=\"0\" y1=\"240\" x2=\"4000\" y2=\"272\"/></G>"
        "<G z=\"0\"><Terrain shapeType=\"Rectangle\" usage=\"Terrain\" x1=\"0\" y1=\"240\" x2=\"4000\" y2=\"272\"/></G>"
        "</Terrains></T>");
  write("Data/Levels/RaceLevel.xml", "<Level ZSortOn=\"0\"><Entities/></Level>");
  write("race.xml", "<config><node name=\"Game\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">" +
                        floatKey("RunSpeed", 100) + floatKey("ColliedSpeedReduce", 0.5f) + floatKey("SpeedUpTime", 2) +
                        floatKey("InvincibleTime", 1) + floatKey("FastSpeed", 150) + floatKey("SlowSpeed", 60) +
                        floatKey("InvincibleSpeed", 300) + intKey("AccelerometerX", 20) + intKey("AccelerometerY", 20) +
                        "<p name=\"InvincibleModelName\" type=\"string\" value=\"invincible\"/>"
                        "<p name=\"SpeedUpModelName\" type=\"string\" value=\"speedup\"/></props></node></config>");
  gConfigFile.load("race.xml");
  gConfigFile.setCurrentPath("Game");
  std::snprintf(XBaseGameWorld::mLevelFilePath, XBaseGameWorld::kPathSize, "Data/Levels");
  startFuzzWorld();
  SCDataManager::instance().reset();
  // Both name tables are read again only now, after the sprite and track lists have been extended,
  // so the added names can get their ids.
  anim2d::AnimatedSpriteDataManager::instance().reLoadSpriteName2ID();
  Motion2DDataManager::instance().reLoadMotionName2ID();
}

// Takes one value from the front and moves the cursor past it. When too few bytes are left it
// gives zero and jumps to the end, so each later take gives zero too. The memcpy allows any
// alignment, and a float can have any bit pattern, NaN included.
template <class T>
T take(const uint8_t*& at, const uint8_t* end) {
  T value{};
  if (end - at >= static_cast<std::ptrdiff_t>(sizeof value)) {
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
  } else {
    at = end;
  }
  return value;
}

void addEntry(XBaseGameWorld& world, const uint8_t* entry, bool& havePlayer) {
  const uint8_t* at = entry;
  const uint8_t* end = entry + kEntrySize;
  const uint8_t kind = take<uint8_t>(at, end) % kClassCount;
  const uint8_t sprite = take<uint8_t>(at, end);
  const uint8_t motion = take<uint8_t>(at, end);
  const uint8_t layer = take<uint8_t>(at, end);
  XEntityInitParams r;
  std::snprintf(r.spriteName, sizeof r.spriteName, "%s", kSprites[sprite % kSpriteCount]);
  std::snprintf(r.motionName, sizeof r.motionName, "%s", kMotions[motion % 4]);
  // The sprite byte serves twice. With 0x8A (138) the sprite is 138 % 6 = 0, "quernelle"; the high
  // bit is set, so param3 is filled from 138 >> 3 = 17, 17 % 6 = 5, "no-such-sprite".
  if (sprite & 0x80) std::snprintf(r.param3, sizeof r.param3, "%s", kSprites[(sprite >> 3) % kSpriteCount]);
  r.x = static_cast<float>(take<int16_t>(at, end));
  r.y = static_cast<float>(take<int16_t>(at, end));
  // Layers 0 to 2, while the race level has road only on 0 and 1, so some entries stand on a layer
  // without ground.
  r.z = static_cast<float>(layer % 3);
  r.UpdateRectleft = take<float>(at, end);
  r.UpdateRecttop = take<float>(at, end);
  r.UpdateRectright = take<float>(at, end);
  r.UpdateRectbottom = take<float>(at, end);
  r.param1 = take<int8_t>(at, end);
  r.param2 = take<int8_t>(at, end);
  XObject* object = world.getObjectPool().CreateGameObject(kClasses[kind]);
  // The cast gives null for a null object as well, so one test covers a failed creation and an
  // object that is no entity.
  XEntity* entity = dynamic_cast<XEntity*>(object);
  if (!entity) return;
  entity->setWorld(&world);
  if (!entity->initialize(&r)) {
    // The object came from the world's pool, so it is not deleted here, only marked invalid and
    // left out of the world.
    entity->setValid(false);
    return;
  }
  world.insertObject(entity->getObjID());
  // The flag takes the world's answer, so if one racer is refused as player the next one is tried.
  if (kind < 2 && !havePlayer) havePlayer = world.setPlayerID(entity->getObjID(), false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  // The volatile store makes the table count as used, which keeps the references to the classes in
  // the program.
  gLinked = kRaceClasses[size % (sizeof kRaceClasses / sizeof *kRaceClasses)];
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  const int entries = size ? data[0] % 12 + 1 : 0;
  if (size) ++at;

  XBaseGameWorld world;
  world.getTerrain().loadFromOriXML("Data/Levels/Race.xml");
  world.loadEntityFromXML("RaceLevel.xml");
  world.buildLevel();
  bool havePlayer = false;
  // Only whole entries are taken, and what is left feeds the range byte and the frames. With 60
  // bytes and a first byte of 4, five entries are asked for, but the 59 bytes after it hold two; 7
  // remain, one for the range and 6 for frames, of which 4 are used.
  for (int i = 0; i < entries && end - at >= kEntrySize; ++i, at += kEntrySize) addEntry(world, at, havePlayer);

  InputManager& input = InputManager::instance();
  // The input manager is shared by all runs, so the pad and touch state of the last input is
  // cleared first.
  input.getGamePad().reset();
  input.getTouchScreen().reset();
  const uint8_t range = at < end ? *at++ : 0;
  input.getAccelerometer().setSensorRange(range % 64);
  // The low six bits are the range and the top two the cool-down in quarters: 0xC5 gives range 5
  // and length 0.75.
  input.getAccelerometer().setCoolDownLength(static_cast<float>(range >> 6) * 0.25f);
  // Four bytes a frame, taken in turn: pad bits, the finger, tilt x and y.
  const uint8_t* frames = at;
  // Rounded down to whole records, so wrapping round lands on the start of one: 10 bytes give 8,
  // and frame 2 reads the first record again.
  const std::ptrdiff_t frameBytes = (end - at) / 4 * 4;
  for (int frame = 0; frame < kFrames; ++frame) {
    uint8_t in[4] = {0, 0, 0, 0};
    if (frameBytes > 0) std::memcpy(in, frames + (frame * 4) % frameBytes, 4);
    // The second byte is shared out: bit 0x40 is a pad key here, the low four bits place the
    // finger, bit 0 also presses it, and 0x20 and 0x80 send the messages below. So 0x23 means x
    // 103, pressed, with a collision message.
    input.getGamePad().setKeyValue(static_cast<uint32_t>(in[0] & 0x3F) | ((in[1] & 0x40) ? 0x100u : 0u));
    input.getGamePad().update();
    TPData point;
    point.x = 100 + (in[1] & 0x0F);
    point.y = 100;
    point.pressed = (in[1] & 1) != 0;
    input.getTouchScreen().setTpData(point);
    input.getTouchScreen().update();
    Morvanta::Zuli::tAccelerometerData sample{};
    sample.x = static_cast<int8_t>(in[2]);
    sample.y = static_cast<int8_t>(in[3]);
    input.getAccelerometer().setAccelData(sample);
    // The world's own trigger of waiting tracks, now and then.
    if (in[1] & 0x80) {
      XGameMsg start;
      start.mType = XGM_StartMotion;
      // Ids are built for sixteen slots without asking whether an object lives there, so the world
      // also gets messages for empty slots.
      for (unsigned slot = 0; slot < 16; ++slot) {
        start.mReceiver = XObjectID{world.getObjectPool().getPoolIndex(), static_cast<uint16_t>(slot)};
        world.messageHandle(start);
      }
    }
    // A collision message of any length, as a peer of another build might
    // send it, to one slot.
    if (in[1] & 0x20) {
      XGameMsg hit;
      hit.mType = XGM_CollisionDetected;
      hit.mReceiver = XObjectID{world.getObjectPool().getPoolIndex(), static_cast<uint16_t>(in[2] % 16)};
      // Writes 0 to 12 bytes, going round the frame's four: a last byte of 30 gives 30 % 13 = 4 of
      // them.
      for (int byte = 0; byte < in[3] % 13; ++byte) hit.write(in[byte % 4]);
      world.messageHandle(hit);
    }
    // A fixed step instead of the clock, so the same input plays out the same times on each run.
    world.update(1.0f / 60);
    if (frame % 10 == 0) world.render();
  }
  world.releaseLevel();
  input.getAccelerometer().setCoolDownLength(0);
  return 0;
}
