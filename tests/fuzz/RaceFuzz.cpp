// The racing game's settings from the input: the world's, the HUD's, the
// racers' and the pet's ("Pet_") keys, each of a type the input chooses
// (ints, floats with NaN and infinities, names), and the save words the HUD
// reads. A fixture race (two layers of floor, the player's racer, the pet
// behind it, obstacles and stars) is then built in the plain and in the
// record world, run for 600 updates under the input's tilt, pad and
// touches, drawn every sixtieth frame, and destroyed, storing its record.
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
#include "MiniGames/DerUvad/DerUvadWorldSaveRecord.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

namespace {

// Sprites of a fixture folder added to the title's sprite list.
void addSprites(const std::filesystem::path& from, const std::filesystem::path& sprites) {
  if (!std::filesystem::exists(from)) return;
  std::filesystem::copy(from, sprites,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  std::ifstream names(from / "names.txt");
  std::ofstream(sprites / "AnimatedSpritesList.txt", std::ios::app) << names.rdbuf();
}

// The racers stand first with the higher player rank; a runner stands in
// for them where the racers are not linked.
const char kLevel[] =
    "<Level ZSortOn=\"0\"><Entities>"
    "<E typeName=\"Quernelle\" spriteName=\"quernelle\" entityId=\"1\" isPlayer=\"3\" initialPositionX=\"100\" "
    "initialPositionY=\"224\" initialPositionZ=\"0\"/>"
    "<E typeName=\"Ruxen\" spriteName=\"ruxen\" entityId=\"2\" isPlayer=\"1\" initialPositionX=\"100\" "
    "initialPositionY=\"224\" initialPositionZ=\"0\"/>"
    "<E typeName=\"Pet\" spriteName=\"green\" entityId=\"3\" initialPositionX=\"40\" initialPositionY=\"224\" "
    "initialPositionZ=\"0\"/>"
    "<E typeName=\"BlockObject\" spriteName=\"red\" entityId=\"4\" initialPositionX=\"300\" initialPositionY=\"224\" "
    "initialPositionZ=\"0\"/>"
    "<E typeName=\"DerUvadBlockObject\" spriteName=\"raceblock\" entityId=\"5\" initialPositionX=\"400\" "
    "initialPositionY=\"224\" initialPositionZ=\"1\"/>"
    "<E typeName=\"DerUvadStar\" spriteName=\"racestar\" entityId=\"6\" initialPositionX=\"200\" "
    "initialPositionY=\"224\" initialPositionZ=\"1\"/>"
    "<E typeName=\"DerUvadInvincible\" spriteName=\"raceshield\" entityId=\"7\" initialPositionX=\"250\" "
    "initialPositionY=\"224\" initialPositionZ=\"0\"/>"
    "</Entities></Level>";
const char kTerrain[] =
    "<Level id=\"1\" TerrainViewOffsetCoefficient=\"0\" TerrainViewOffsetDegree=\"0\">"
    "<LayerZValue><a z=\"1\"/><b z=\"0\"/></LayerZValue><QuatTree FileType=\"QuatTreeFile\"><Tree QuadTreeSize=\"1\">"
    "<QuadTreeNode QTNodeIndex=\"0\" BBoxMinX=\"0\" BBoxMinY=\"0\" BBoxMaxX=\"4000\" BBoxMaxY=\"544\" "
    "indexChild0=\"-1\" indexChild1=\"-1\" indexChild2=\"-1\" indexChild3=\"-1\">"
    "<QuadTreeNodeData LayerZValue=\"0\"><QuadTreeLayerData LayerData=\"0 1\"/></QuadTreeNodeData></QuadTreeNode>"
    "</Tree><Shapes ShapeDataSize=\"2\">"
    "<shapeNode id=\"0\" z=\"0\" geoShapeType=\"3\" X1=\"0\" Y1=\"240\" X2=\"4000\" Y2=\"260\" geoUsage=\"1\"/>"
    "<shapeNode id=\"1\" z=\"1\" geoShapeType=\"3\" X1=\"0\" Y1=\"240\" X2=\"4000\" Y2=\"260\" geoUsage=\"1\"/>"
    "</Shapes></QuatTree></Level>";

// The fixture title in a folder of its own, the working folder.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::current_path(copyFuzzTitle(GE2D_WORLD_FIXTURE, "race-fuzz"));
  const std::filesystem::path sprites = "Data/AnimatedSprites";
  addSprites(CHASE_RUNNERS_FIXTURE "/Data/AnimatedSprites", sprites);
  addSprites(DERUVAD_RACERS_FIXTURE "/Data/AnimatedSprites", sprites);
  std::ofstream("Data/Levels/Race.xml") << kLevel;
  std::ofstream("Data/Levels/Race_Game.xml") << kTerrain;
  startFuzzWorld();
}

const char* const kKeys[] = {"GameLength",
                             "TotalTime",
                             "DefaultRecordTime",
                             "AcceleroMeterRate",
                             "AcceleroMeterSensorRange",
                             "AccelerometerSleepTime",
                             "RunSpeed",
                             "FastSpeed",
                             "SlowSpeed",
                             "InvincibleSpeed",
                             "Gravity",
                             "ColliedSpeedReduce",
                             "SpeedUpTime",
                             "InvincibleTime",
                             "Camera_X_Offset",
                             "AccelerometerX",
                             "AccelerometerY",
                             "SpeedUpModelName",
                             "InvincibleModelName",
                             "CameraMode",
                             "Pet_NormalSpeed",
                             "Pet_FastSpeed",
                             "Pet_SlowSpeed",
                             "Pet_Gravity",
                             "Pet_ShortDistance",
                             "Pet_YYDistance",
                             "Pet_LongDistance",
                             "Pet_JumpSpeedY",
                             "Pet_JumpDectectDistance"};
const char* const kNames[] = {"speedup", "invincible", "quernelle", "", "none"};
// Values the racing keys are known to be touchy about.
const float kEdges[] = {0.0f, -1.0f, 1e30f, -1e30f, __builtin_nanf(""), __builtin_inff(), 3.0f, 0.5f};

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
      return head + "float\" value=\"" + fuzzNumber(kEdges[in.byte() % (sizeof kEdges / sizeof *kEdges)]) + "\"/>";
    default:
      return head + "string\" value=\"" + kNames[in.byte() % (sizeof kNames / sizeof *kNames)] + "\"/>";
  }
}

void configure(const std::string& keys) {
  std::ofstream("fuzz.xml") << "<?xml version=\"1.0\"?><config><node name=\"Race\" nodeType=\"childNode\">"
                               "<props nodeType=\"nodeProperty\">"
                            << keys << "</props></node></config>";
  gConfigFile.release();
  gConfigFile.load("fuzz.xml");
  gConfigFile.setCurrentPath("Race");
}

// The frames' input, two bytes a frame: the tilt sample's x and y (signed),
// then bits 0 to 2 the touch (down, up, held) and 3 to 7 the pad.
void run(XBaseGameWorld& world, const std::string& frames) {
  InputManager& input = InputManager::instance();
  for (size_t frame = 0; frame < 600; ++frame) {
    const size_t at = frame * 2;
    const int8_t x = at < frames.size() ? static_cast<int8_t>(frames[at]) : 0;
    const int8_t y = at + 1 < frames.size() ? static_cast<int8_t>(frames[at + 1]) : 0;
    const uint8_t b = at < frames.size() ? static_cast<uint8_t>(frames[at] ^ frames[at + 1]) : 0;
    Morvanta::Zuli::tAccelerometerData sample{};
    sample.x = x;
    sample.y = y;
    input.getAccelerometer().setAccelData(sample);
    input.getGamePad().setKeyValue(b >> 3);
    input.getGamePad().update();
    input.getTouchScreen().setTpData(TPData{static_cast<int>(frame % 480), 100, (b & 4) != 0});
    input.getTouchScreen().update();
    if (b & 1) world.InputMsgHandler(InputMessage{InputMessage::eTouchHit, 0, 100u << 16});
    if (b & 2) world.InputMsgHandler(InputMessage{InputMessage::eTouchReleased, 0, 100u << 16});
    world.update(1.0f / 60);
    if (frame % 60 == 59) world.render();
  }
}

template <class World>
void play(const std::string& frames) {
  XBaseGameWorld::initPath();
  anim2d::AnimatedSpriteDataManager::instance().reLoadSpriteName2ID();
  std::unique_ptr<World> world(new World);
  world->loadTerrainFromXML("Race.xml");
  world->loadEntityFromXML("Race.xml");
  world->buildLevel();
  run(*world, frames);
  world->isWinTheGame();
  world->isTimeUp();
  world->releaseMap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  FuzzBytes in(data, size);
  std::string keys;
  for (int n = in.byte() % 32; n > 0; --n) keys += keyRecord(in);
  ArchiveMess& mess = *GetTitleArchiver()->data_of<ArchiveMess>();
  mess = ArchiveMess();
  mess.mWord[ArchiveMess::eWord_MiniGameIndex] = static_cast<int32_t>(in.byte() % 4);
  for (int i = 0; i < 3; ++i) mess.mWord[ArchiveMess::eWord_MiniGameRecord0 + i] = static_cast<int32_t>(in.word());
  std::string frames;
  for (int frame = 0; frame < 1200; ++frame) frames.push_back(static_cast<char>(in.byte()));
  configure(keys);
  play<DerUvadWorld>(frames);
  play<DerUvadWorldSaveRecord>(frames);
  InputManager& input = InputManager::instance();
  input.getGamePad().reset();
  input.getTouchScreen().reset();
  input.getAccelerometer().setAccelData(Morvanta::Zuli::tAccelerometerData{});
  return 0;
}
