// The chase games' settings from the input: the worlds', the HUD's and the
// runners' keys, each of a type the input chooses (ints, floats with NaN
// and infinities, names, vectors), and the save words the HUD reads (the
// current mini-game index and the three records). Each chase world (the
// plain and the record world over the tow truck's level, the Skelvane world
// over Skelvane's) of the sample title The Chase is then built, loaded as
// the games load it, run for 120 updates with the input's keys, touches and
// pad, drawn every twentieth frame, and destroyed, storing its record.
// Then a level of the input's making, entities of every chase class (the
// first a runner, the player) with the places, parameters, sprites,
// effects, tracks and update rectangles it gives, runs in the world of its
// runner over the tow truck's ground for 300 frames of the input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Base/InputMessage.h"
#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "FuzzBytes.h"
#include "FuzzWorld.h"
#include "GE2D/GameObjects/XTrigger.h"
#include "MiniGames/Chase/SkelvaneWorld.h"
#include "MiniGames/Chase/VozOzerAderiWorldSaveRecord.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

namespace {

// The levels' trigger class is linked in, as the player links it.
const TypeInfo* volatile gLinked = nullptr;

// The title copied once into a folder of its own, the working folder.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  gLinked = &XTrigger::mTypeInfo;
  std::filesystem::current_path(copyFuzzTitle(CHASE_TITLE, "chase-fuzz"));
  startFuzzWorld();
}

const char* const kKeys[] = {"GameLength",      "CutScenePageTotalNum", "CutScenePos0",        "CutScenePos1",
                             "CutScenePos2",    "CutScenePos3",         "CutScenePos4",        "CutScenePos5",
                             "TotalTime",       "DefaultRecordTime",    "ScoreRequied",        "Gravity",
                             "RunSpeed",        "ColliedSpeedReduce",   "SpeedUpTime",         "InvincibleTime",
                             "Camera_X_Offset", "SpeedUpModelName",     "InvincibleModelName", "CameraMode"};
const char* const kNames[] = {"speedup", "invincible", "ruxen", "", "none"};
// The runners first: a level's player is one of them.
const char* const kClasses[] = {"Ruxen",        "Skelvane",   "Dog",     "BreakAbleObject", "CrossObject",
                                "CrouchObject", "Invincible", "SpeedUp", "PomberlyLetter",  "BlockObject"};
const char* const kTracks[] = {"", "lift", "none"};
const int kLevelFrames = 300;

// One key record of a type the input picks.
std::string keyRecord(FuzzBytes& in) {
  const char* name = kKeys[in.byte() % (sizeof kKeys / sizeof *kKeys)];
  const std::string head = std::string("<p name=\"") + name + "\" type=\"";
  switch (in.byte() % 4) {
    case 0:
      return head + "int\" value=\"" + std::to_string(static_cast<int32_t>(in.word())) + "\"/>";
    case 1:
      return head + "float\" value=\"" + fuzzNumber(in.real()) + "\"/>";
    case 2:
      return head + "string\" value=\"" + kNames[in.byte() % (sizeof kNames / sizeof *kNames)] + "\"/>";
    default: {
      const std::string x = fuzzNumber(in.real()), y = fuzzNumber(in.real()), z = fuzzNumber(in.real());
      return head + "vector3\" v0=\"" + x + "\" v1=\"" + y + "\" v2=\"" + z + "\"/>";
    }
  }
}

// Each world's level and its node, with the input's keys after the data folders.
void configure(const std::string& keys) {
  std::string nodes;
  for (const char* level : {"Tow", "Skelvane"})
    nodes += std::string("<node name=\"") + level + "\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">" +
             "<p name=\"LevelPath\" type=\"string\" value=\"Data/Chase/World/Levels\"/>" +
             "<p name=\"MapPath\" type=\"string\" value=\"Data/Chase/World/MapTextures\"/>" +
             "<p name=\"AnimatedPath\" type=\"string\" value=\"Data/Chase/World/AnimatedSprites\"/>" +
             "<p name=\"MotionPath\" type=\"string\" value=\"Data/Chase/World/MotionTrack\"/>" + keys +
             "</props></node>";
  std::ofstream("fuzz.xml") << "<?xml version=\"1.0\"?><config>" << nodes << "</config>";
  gConfigFile.release();
  gConfigFile.load("fuzz.xml");
}

// A coordinate: mostly a whole step on the run's way, else any float.
std::string place(FuzzBytes& in, int from, int step) {
  const uint8_t b = in.byte();
  return b & 1 ? fuzzNumber(in.real()) : std::to_string(from + (b >> 1) * step);
}

// The input's level of chase entities, written where the worlds find their
// levels; returns its player's class.
std::string writeLevel(FuzzBytes& in) {
  const char* const depths[] = {"0", "1", "0.5"};
  const size_t names = sizeof kNames / sizeof *kNames;
  std::string text = "<Level ZSortOn=\"1\"><Entities>";
  const char* player = kClasses[0];
  const int count = 1 + in.byte() % 24;
  // Each value read in turn, in the order of the record below.
  for (int i = 0; i < count; ++i) {
    const char* type = kClasses[in.byte() % (i == 0 ? 3 : sizeof kClasses / sizeof *kClasses)];
    if (i == 0) player = type;
    const char* sprite = kNames[in.byte() % names];
    const std::string x = place(in, 60, 12);
    const std::string y = place(in, 150, 2);
    const uint8_t depth = in.byte();
    const std::string z = depth < 3 ? std::string(depths[depth]) : fuzzNumber(in.real());
    const int32_t param1 = static_cast<int32_t>(in.word()), param2 = static_cast<int32_t>(in.word());
    const char* effect = kNames[in.byte() % names];
    const char* track = kTracks[in.byte() % (sizeof kTracks / sizeof *kTracks)];
    const int direction = in.byte() % 5;
    const std::string left = place(in, -480, 40), top = place(in, -272, 40);
    const std::string right = place(in, 0, 40), bottom = place(in, 0, 40);
    text += std::string("<Entity typeName=\"") + type + "\" entityId=\"" + std::to_string(i + 1) + "\" spriteName=\"" +
            sprite + "\" initialPositionX=\"" + x + "\" initialPositionY=\"" + y + "\" initialPositionZ=\"" + z +
            "\" param1=\"" + std::to_string(param1) + "\" param2=\"" + std::to_string(param2) + "\" param3=\"" +
            effect + "\" motionName=\"" + track + "\" initialDirection=\"" + std::to_string(direction) +
            "\" UpdateRectleft=\"" + left + "\" UpdateRecttop=\"" + top + "\" UpdateRectright=\"" + right +
            "\" UpdateRectbottom=\"" + bottom + "\"" + (i == 0 ? " isPlayer=\"1\"" : "") + "/>";
  }
  std::ofstream("Data/Chase/World/Levels/Fuzz.xml") << text << "</Entities></Level>";
  return player;
}

// The frames' input, one byte a frame: bit 0 the dodge key, 1 a touch down,
// 2 a touch up, 3 the touch held, 4 to 7 the pad's arrows.
void run(XBaseGameWorld& world, const std::string& frames) {
  InputManager& input = InputManager::instance();
  for (size_t frame = 0; frame < frames.size(); ++frame) {
    const uint8_t b = frame < frames.size() ? static_cast<uint8_t>(frames[frame]) : 0;
    input.getGamePad().setKeyValue(b >> 4);
    input.getGamePad().update();
    input.getTouchScreen().setTpData(TPData{static_cast<int>(frame * 4), 100, (b & 8) != 0});
    input.getTouchScreen().update();
    if (b & 1) world.InputMsgHandler(InputMessage{InputMessage::eKeyDown, 5, 0});
    if (b & 2) world.InputMsgHandler(InputMessage{InputMessage::eTouchHit, 0, 100u << 16});
    if (b & 4) world.InputMsgHandler(InputMessage{InputMessage::eTouchReleased, 0, 100u << 16});
    world.update(1.0f / 60);
    if (frame % 20 == 19) world.render();
  }
}

// The world over a node's ground (and map) with the entities of a level.
template <class World>
void play(const char* level, const std::string& frames, const char* entityFile = nullptr) {
  gConfigFile.setCurrentPath(level);
  XBaseGameWorld::initPath();
  std::unique_ptr<World> world(new World);
  const std::string map = std::string(level) + ".map", entities = std::string(level) + ".xml";
  world->loadMap(map.c_str());
  world->loadTerrainFromXML(entities.c_str());
  world->loadEntityFromXML(entityFile ? entityFile : entities.c_str());
  world->buildLevel();
  run(*world, frames);
  world->isWinTheGame();
  world->releaseMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  FuzzBytes in(data, size);
  std::string keys;
  for (int n = in.byte() % 24; n > 0; --n) keys += keyRecord(in);
  ArchiveMess& mess = *GetTitleArchiver()->data_of<ArchiveMess>();
  mess = ArchiveMess();
  mess.mWord[ArchiveMess::eWord_MiniGameIndex] = static_cast<int32_t>(in.word());
  for (int i = 0; i < 3; ++i) mess.mWord[ArchiveMess::eWord_MiniGameRecord0 + i] = static_cast<int32_t>(in.word());
  std::string frames;
  for (int frame = 0; frame < 120; ++frame) frames.push_back(static_cast<char>(in.byte()));
  configure(keys);
  play<VozOzerAderiWorld>("Tow", frames);
  play<VozOzerAderiWorldSaveRecord>("Tow", frames);
  play<SkelvaneWorld>("Skelvane", frames);
  const std::string player = writeLevel(in);
  std::string levelFrames;
  for (int frame = 0; frame < kLevelFrames; ++frame) levelFrames.push_back(static_cast<char>(in.byte()));
  if (player == "Skelvane")
    play<SkelvaneWorld>("Tow", levelFrames, "Fuzz.xml");
  else
    play<VozOzerAderiWorld>("Tow", levelFrames, "Fuzz.xml");
  InputManager::instance().getGamePad().reset();
  InputManager::instance().getTouchScreen().reset();
  return 0;
}
