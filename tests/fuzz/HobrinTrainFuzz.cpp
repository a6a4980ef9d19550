// The train game over "Book.Hobrin.Game7." values from the input: a train on
// a floor of the game-world test title (tests/GE2D/World, with the chase
// runners' sprites) ridden for 600 frames, updated and drawn into a
// pbuffer, while the rest of the input presses the engine button, ends the
// game's cues, lets their starts fail and touches the screen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../MiniGames/Chase/RunnerSprites.h"
#include "../RenderSystem/ImageTestSupport.h"
#include "../UserArchive/TitleConfig.h"
#include "Base/InputMessage.h"
#include "FuzzWorld.h"
#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/XBaseGameWorld.h"
#include "IStage/ISSequencerMessages.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameTrain.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

namespace {

typedef HobrinMiniGameConfig::Key Key;

// What the game's cue starts return this frame (0 started).
int gPlayResult = 0;

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string folder = copyFuzzTitle(GE2D_WORLD_FIXTURE, "hobrin-train-fuzz");
  AddRunnerSprites(folder);
  std::filesystem::current_path(folder);
  std::filesystem::create_directories("Data/Smoke");
  std::ofstream("Data/Smoke/puff.png", std::ios::binary)
      << imagetest::EncodePng(4, 4, PNG_COLOR_TYPE_RGBA, 8, std::string(64, '\xff'));
  std::ofstream("Data/Levels/Floor.xml")
      << "<T id=\"1\" TerrainViewOffsetCoefficient=\"0\" TerrainViewOffsetDegree=\"0\"><Terrains><G z=\"0\">"
         "<Terrain shapeType=\"Rectangle\" x1=\"-400\" y1=\"240\" x2=\"8000\" y2=\"272\"/></G></Terrains></T>";
  std::ofstream("Data/Levels/Train.xml")
      << "<Level ZSortOn=\"0\"><Entities><Entity typeName=\"HobrinMiniGameTrain\" spriteName=\"ruxen\" entityId=\"1\" "
         "isPlayer=\"1\" initialPositionX=\"100\" initialPositionY=\"224\" initialPositionZ=\"0\" "
         "UpdateRectleft=\"-480\" UpdateRecttop=\"-272\" UpdateRectright=\"8000\" UpdateRectbottom=\"272\"/>"
         "</Entities></Level>";
  startFuzzWorld();
  std::snprintf(XBaseGameWorld::mLevelFilePath, XBaseGameWorld::kPathSize, "Data/Levels");
  HobrinMiniGameSequencer::sPlay = [](char const*, unsigned long, int, int, unsigned long, _XUIOBJ*, int) {
    return gPlayResult;
  };
}

// The input read from the front, zeros once it runs out. Every value of a
// key takes three bytes: a scale and a 16-bit word.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t byte() {
    if (!size) return 0;
    --size;
    return *data++;
  }
  int word(int& scale) {
    scale = byte() % 3;
    const int low = byte();
    return static_cast<std::int16_t>(low | byte() << 8);
  }
  // The word times a hundredth, one or 128, by the scale.
  std::string real() {
    int scale = 0;
    const int w = word(scale);
    char text[32];
    std::snprintf(text, sizeof text, "%g", w * (scale == 0 ? 0.01 : scale == 1 ? 1.0 : 128.0));
    return text;
  }
  // The word, or 128 times it.
  int integer() {
    int scale = 0;
    const int w = word(scale);
    return scale == 2 ? w * 128 : w;
  }
  // The text keys: sprites of the runners' title, cues named after their
  // keys, the smoke's textures a puff, a missing file or none, by the word.
  std::string text(const std::string& rest) {
    const int choice = integer();
    if (rest.rfind("AnimationModelName.", 0) == 0) return rest.find("Star") != std::string::npos ? "speedup" : "ruxen";
    if (rest.rfind("SmokeParam.", 0) != 0) return rest.substr(rest.find('.') + 1);
    switch (choice & 3) {
      case 0:
        return "";
      case 1:
        return "Data/Smoke/none.png";
      default:
        return "Data/Smoke/puff.png";
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepare();
  Reader in{data, size};
  std::vector<TitleConfig::Row> rows;
  for (const Key& key : HobrinMiniGameConfig::Keys()) {
    switch (key.kind) {
      case Key::eInt:
        rows.push_back({key.name(), "int", std::to_string(in.integer())});
        break;
      case Key::eFloat:
        rows.push_back({key.name(), "float", in.real()});
        break;
      case Key::eText:
        rows.push_back({key.name(), "string", in.text(key.rest)});
        break;
      case Key::eVector2:
        rows.push_back({key.name(), "vector2", in.real() + " " + in.real()});
        break;
      case Key::eVector3:
        rows.push_back({key.name(), "vector3", in.real() + " " + in.real() + " " + in.real()});
        break;
    }
  }
  TitleConfig config(rows);
  ArchiveMess& mess = *GetTitleArchiver()->data_of<ArchiveMess>();
  mess = ArchiveMess();
  mess.mWord[ArchiveMess::eWord_TrainBestTime] = in.integer();
  mess.mWord[ArchiveMess::eWord_MiniGameTutorial3] = in.byte() & 1;
  SCDataManager::instance().reset();

  gPlayResult = 0;
  HobrinMiniGameWorld* world = new HobrinMiniGameWorld;
  // The element the world would make under its host scene: its handle's
  // stand-in, which the cues name as their owner.
  HobrinMiniGameSequencer element;
  element.OnCreate();
  element.m_hObj = reinterpret_cast<_XUIOBJ*>(&element);
  element.mpWorld = world;
  HobrinMiniGameWorld::mpSequencer = &element;
  world->getTerrain().loadFromOriXML("Data/Levels/Floor.xml");
  world->loadEntityFromXML("Train.xml");
  world->buildLevel();

  // Each frame one byte: bit 0 presses the engine button, bit 1 ends a cue
  // (its caller from bits 4..7), bit 2 makes the frame's cue starts fail,
  // bit 3 touches the screen where the next byte says.
  for (int frame = 0; frame < 600; ++frame) {
    const std::uint8_t step = in.byte();
    gPlayResult = step & 4 ? -1 : 0;
    if (step & 1) world->playerSpeedUp();
    if (step & 2) {
      IStage::ISSequencerStateChanged stopped{static_cast<unsigned long>(step >> 4) % HobrinMiniGameSequencer::kCallers,
                                              1, 0, 0};
      std::int32_t handled = 0;
      element.OnSequencerStateChanged(&stopped, handled);
    }
    if (step & 8) {
      const std::uint8_t at = in.byte();
      world->InputMsgHandler(InputMessage{InputMessage::eTouchHit, 1, (at & 15u) * 30u | (at >> 4) * 17u << 16});
    }
    world->update(1.0f / 60);
    world->render();
    world->isPlayerArrive();
  }
  HobrinMiniGameWorld::mpSequencer = nullptr;
  delete world;
  return 0;
}
