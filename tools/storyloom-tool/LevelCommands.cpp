// storyloom-tool level: a level file as the game world reads it, and a plain
// world running it headless for a number of frames.
#include <GLES/gl.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "BaseFramework/InputManager.h"
#include "BaseFramework/StateMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/GameObjects/XTrigger.h"
#include "GE2D/Map/TerrainManager.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "GE2D/XTriggerInitParams.h"
#include "RenderSystem/GLPort.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "ScreenPng.h"
#include "ToolCommand.h"
#include "TypeInfo/TypeInfoInit.h"
#include "TypeInfo/TypeInfoManager.h"
#include "EventScript.h"
#include "XmlFile.h"

namespace {

namespace fs = std::filesystem;

// Two decimals, "-" for none.
std::string decimals(double value) {
  // The largest float has 39 digits before the point, so 64 bytes hold any float coordinate;
  // snprintf would cut a longer text rather than overrun.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}
// Null and "" both become "-", so a listing line keeps its number of space-separated columns.
std::string orNone(const char* text) { return text && *text ? text : "-"; }

// Registers and numbers the engine's classes, as the application does at start.
void numberClasses() { Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance(); }

// True only for a class that is registered, has a creator and derives from XObject. A registered
// class that fails either of the last two is listed as unknown as well. numberClasses must have
// run before.
bool isObjectClass(const char* name) {
  const TypeInfo* type = name2TypeInfo(name);
  return type && type->getCreator() && type->isKindOf(&XObject::mTypeInfo);
}

// The level document; false, with the reason on standard error.
bool loadLevelDocument(const std::string& path, TiXmlDocument& document) {
  // A file can parse and still hold no root element, which has its own message. After true,
  // callers may use RootElement() without a null test.
  if (XmlFile::LoadOwnFile(document, path)) {
    if (document.RootElement()) return true;
    std::fprintf(stderr, "storyloom-tool: %s: no root element\n", path.c_str());
    return false;
  }
  std::fprintf(stderr, "storyloom-tool: %s: line %d: %s\n", path.c_str(), document.ErrorRow(), document.ErrorDesc());
  return false;
}

// level info

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: storyloom-tool level info LEVEL.xml\n");
    return 2;
  }
  const std::string& path = args[0];
  // Must come before the first isObjectClass call, which looks the names up among the registered
  // classes.
  numberClasses();
  const unsigned savedTrace = setTraceCategory(0);
  TiXmlDocument document;
  if (!loadLevelDocument(path, document)) return 1;
  TerrainManager terrain;
  // Layers are optional: when the terrain does not load or lists no layers, the layer column shows
  // "-" and the exit status is not affected.
  const bool layered = terrain.loadFromXML(path.c_str()) && !terrain.mLayerZValues.empty();
  auto layerOf = [&](float z) { return layered ? std::to_string(terrain.getLegalLayerIndex(z)) : std::string("-"); };

  // A bad element sets the status to 1 but does not stop the listing, so one run shows the
  // problems of the whole level.
  int status = 0;
  const TiXmlElement* root = document.RootElement();
  // Filled by the entity loop and read by the trigger loop, so the entities must be listed first.
  std::set<int> entityIds;
  int bestPriority = 0;
  std::string player = "-";
  if (const TiXmlElement* entities = root->FirstChildElement("Entities")) {
    int index = 0;
    for (const TiXmlElement* element = entities->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
      // Counts from 1 and includes rejected elements, so the number in a message matches the
      // element's place in the file.
      ++index;
      XEntityInitParams record;
      if (!record.read(*element)) {
        std::fprintf(stderr, "storyloom-tool: %s: line %d: entity element %d has no finite position\n", path.c_str(),
                     element->Row(), index);
        status = 1;
        continue;
      }
      const bool known = isObjectClass(record.typeName);
      std::printf("entity %d %s %s %s %s %s %s %s %d%s\n", record.entityId, record.typeName, decimals(record.x).c_str(),
                  decimals(record.y).c_str(), decimals(record.z).c_str(), layerOf(record.z).c_str(),
                  orNone(record.spriteName).c_str(), orNone(record.motionName).c_str(), record.isPlayer,
                  known ? "" : " unknown");
      // An entity of unknown class is still printed, but it is left out of the id set and cannot
      // be the player; a trigger aimed at it shows "-" as its target.
      if (!known) {
        status = 1;
        continue;
      }
      entityIds.insert(record.entityId);
      // isPlayer acts as a priority, not a flag: the highest value above 0 wins, and the first
      // entity wins a tie. Values 1, 3, 3 choose the second entity; if all are 0, the last line
      // reads "player -".
      if (record.isPlayer > bestPriority) {
        bestPriority = record.isPlayer;
        player = std::to_string(record.entityId);
      }
    }
  }
  if (const TiXmlElement* triggers = root->FirstChildElement("Triggers")) {
    int index = 0;
    for (const TiXmlElement* element = triggers->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
      ++index;
      XTriggerInitParams record;
      if (!record.read(*element)) {
        std::fprintf(stderr, "storyloom-tool: %s: line %d: trigger element %d has no finite position\n", path.c_str(),
                     element->Row(), index);
        status = 1;
        continue;
      }
      const bool known = isObjectClass(record.trigTypeName);
      // The file may give the area's corners in either order. Start 200 and end 50 are listed as
      // 50 and 200.
      const int x0 = std::min(record.trigAreaStartX, record.trigAreaEndX);
      const int x1 = std::max(record.trigAreaStartX, record.trigAreaEndX);
      const int y0 = std::min(record.trigAreaStartY, record.trigAreaEndY);
      const int y1 = std::max(record.trigAreaStartY, record.trigAreaEndY);
      // A target the level does not have is the player.
      const std::string target = entityIds.count(record.trigToEntityID) ? std::to_string(record.trigToEntityID) : "-";
      std::printf("trigger %d %s %s %s %s %s %s %s %s %s %d%s\n", record.triggerId, record.trigTypeName,
                  decimals(x0).c_str(), decimals(y0).c_str(), decimals(x1).c_str(), decimals(y1).c_str(),
                  layerOf(record.z).c_str(), orNone(record.trigInCommand).c_str(),
                  orNone(record.trigOutCommand).c_str(), target.c_str(), record.trigTotalCnt, known ? "" : " unknown");
      if (!known) status = 1;
    }
  }
  std::printf("player %s\n", player.c_str());
  setTraceCategory(savedTrace);
  return status;
}

// level run

const char kRunUsage[] =
    "TITLE_FOLDER NODE|LEVEL.xml --frames N [--events FILE] [--print-at LIST] [--capture DIR --capture-at LIST]";

struct RunOptions {
  std::string title;
  std::string level;  // a node of the configuration, or a level file
  // Stays -1 when --frames is not given, which parseRun refuses; 0 is a valid count.
  long frames = -1;
  std::string events;
  std::set<long> printAt;
  std::string capture;
  std::set<long> captureAt;
  // Kept apart from the set, so that an empty --capture-at list is still seen as given and then
  // refused by parseList.
  bool captureListed = false;
};

// The whole text must be a number within the limits, both included: "12x" and "" fail. An
// overflowing text is clamped by strtol to the end of long's range and so falls outside the limits
// used here. `out` may be changed even when the result is false.
bool parseNumber(const std::string& text, long low, long high, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && out >= low && out <= high;
}

// "0,5,10" of frames 0 to `last`.
bool parseList(const std::string& text, long last, std::set<long>& out) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    // An empty item, as in "5,,10" or "5,", reaches parseNumber as "" and makes the whole list
    // fail. Order and repeats do not matter, because the frames go into a set.
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long frame;
    if (!parseNumber(item, 0, last, frame)) return false;
    out.insert(frame);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
  return false;
}

// The options may stand in any order among the two positional arguments. The lists are kept as
// text and parsed after the loop, because their upper limit is the value of --frames, which may
// come later.
bool parseRun(const std::vector<std::string>& args, RunOptions& options) {
  std::vector<std::string> positional;
  std::string printList, captureList;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--frames" && hasValue) {
      if (!parseNumber(args[++i], 0, 1000000, options.frames)) return false;
    } else if (a == "--events" && hasValue) {
      options.events = args[++i];
    } else if (a == "--print-at" && hasValue) {
      printList = args[++i];
    } else if (a == "--capture" && hasValue) {
      options.capture = args[++i];
    } else if (a == "--capture-at" && hasValue) {
      captureList = args[++i];
      options.captureListed = true;
    } else if (a.compare(0, 2, "--") == 0) {
      return false;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2 || options.frames < 0) return false;
  // --capture and --capture-at must come together: the test fails when exactly one of them is
  // given.
  if (options.capture.empty() != !options.captureListed) return false;
  if (!printList.empty() && !parseList(printList, options.frames, options.printAt)) return false;
  if (options.captureListed && !parseList(captureList, options.frames, options.captureAt)) return false;
  options.title = positional[0];
  options.level = positional[1];
  return true;
}

// The world the standard states load, with its table of level ids open.
class RunWorld : public XBaseGameWorld {
 public:
  // Turns the world's table round, from level id to object into object slot to level id, so that
  // printObjects can look up the id of an object it meets in the pool. It is built anew on each
  // call, as the table may change between frames.
  std::map<unsigned, int> levelIds() const {
    std::map<unsigned, int> bySlot;
    for (const auto& entry : mEntityIDs) bySlot[entry.second.mSlot] = entry.first;
    return bySlot;
  }
};

// Prints the camera first, then one line per object in pool order, each starting with the frame
// number. The world is only read.
void printObjects(long frame, RunWorld& world) {
  const XCamera& camera = *world.getCameraPtr();
  std::printf("%ld camera %s %s\n", frame, decimals(camera.getPosition().x).c_str(),
              decimals(camera.getPosition().y).c_str());
  const std::map<unsigned, int> ids = world.levelIds();
  for (XObject* object : world.getObjectPool()) {
    // The pool can hold empty places.
    if (!object) continue;
    const auto id = ids.find(object->getObjID().mSlot);
    // An object that is in the pool but not in the level's id table prints "-" as its id.
    const std::string levelId = id == ids.end() ? "-" : std::to_string(id->second);
    const char* name = object->getTypeInfo()->getName().c_str();
    // An object no longer valid can still be in the pool. It is tested before the casts, so its
    // position and state are not read.
    if (!object->isValid()) {
      std::printf("%ld %s %s removed\n", frame, levelId.c_str(), name);
    } else if (const XTrigger* trigger = dynamic_cast<const XTrigger*>(object)) {
      std::printf("%ld %s %s trigger %d %d\n", frame, levelId.c_str(), name, trigger->isInside() ? 1 : 0,
                  trigger->getFiredCount());
    } else if (XEntity* entity = dynamic_cast<XEntity*>(object)) {
      const tMath::tVector<float, 3> at = entity->getPosition();
      const StateMachine* state = entity->getEntityState();
      // An entity without a state machine prints state 0, the same as one whose current state is
      // 0.
      std::printf("%ld %s %s %s %s %s %d %u %u\n", frame, levelId.c_str(), name, decimals(at.x).c_str(),
                  decimals(at.y).c_str(), decimals(at.z).c_str(), entity->getLayerIndex(),
                  state ? state->getCurrentState() : 0u, entity->getModel().getCurrentAnimationID());
    } else {
      std::printf("%ld %s %s\n", frame, levelId.c_str(), name);
    }
  }
}

// Sets the viewport, clear colour, 2D mode and texture mode on every call instead of relying on
// what loading or an earlier capture left behind. Clearing comes before world.render(), and
// glFinish completes the drawing before the frame is read back.
bool capture(const Morvanta::Zuli::ZuliOpenGLConfig& gl, RunWorld& world, const std::string& path) {
  const int w = Morvanta::Zuli::ZuliOpenGLConfig::kWidth, h = Morvanta::Zuli::ZuliOpenGLConfig::kHeight;
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  RH_ClearScreen();
  RH_Set2DMode(0, 0, w, h);
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GLPort::tglApplyColor4();
  world.render();
  glFinish();
  std::vector<uint8_t> rgba;
  return gl.ReadFrame(rgba) && WriteScreenPng(path, rgba);
}

// Loads the level as the standard states do; false, with the reason said.
bool loadLevel(RunWorld& world, const std::string& level, const std::string& levelFile) {
  // An empty `levelFile` means that `level` is a configuration node. Both branches then go the
  // same way: set the level path, load the map, the terrain and the entities, and build. Only
  // failing entities are fatal; a map that does not load is reported and the run goes on.
  if (!levelFile.empty()) {
    XBaseGameWorld::initPath();
    const fs::path file(levelFile);
    // Set after initPath(), so that the level file's own folder is what stays. The path is a
    // static member shared by all worlds, and a path of kPathSize characters or more is cut short.
    std::snprintf(XBaseGameWorld::mLevelFilePath, XBaseGameWorld::kPathSize, "%s", file.parent_path().c_str());
    const std::string name = file.filename().string();
    // The map is looked for beside the level under the same stem: "levels/a.xml" goes with
    // "levels/a.map". A missing map is no error and gives no message.
    const std::string map = file.stem().string() + ".map";
    if (fs::exists(file.parent_path() / map) && !world.loadMap(map.c_str()))
      std::fprintf(stderr, "storyloom-tool: %s: the map does not load\n", (file.parent_path() / map).c_str());
    world.loadTerrainFromXML(name.c_str());
    if (!world.loadEntityFromXML(name.c_str())) {
      std::fprintf(stderr, "storyloom-tool: %s: the level does not load\n", levelFile.c_str());
      return false;
    }
  } else {
    if (!gConfigFile.isLoaded()) {
      std::fprintf(stderr, "storyloom-tool: the title has no Data/config\n");
      return false;
    }
    // The current path must be set before the two properties are read, since EntityFile and
    // MapFile are taken from this node.
    gConfigFile.setCurrentPath(level.c_str());
    XBaseGameWorld::initPath();
    char mapFile[256] = "", entityFile[256] = "";
    if (!gConfigFile.getProperty_String("EntityFile", entityFile, sizeof entityFile)) {
      std::fprintf(stderr, "storyloom-tool: %s: no EntityFile in the node\n", level.c_str());
      return false;
    }
    // A node without MapFile, or with an empty one, runs without a map and without a message.
    if (gConfigFile.getProperty_String("MapFile", mapFile, sizeof mapFile) && mapFile[0] && !world.loadMap(mapFile))
      std::fprintf(stderr, "storyloom-tool: %s/%s: the map does not load\n", XBaseGameWorld::mLevelFilePath, mapFile);
    world.loadTerrainFromXML(entityFile);
    if (!world.loadEntityFromXML(entityFile)) {
      std::fprintf(stderr, "storyloom-tool: %s/%s: the level does not load\n", XBaseGameWorld::mLevelFilePath,
                   entityFile);
      return false;
    }
  }
  // Comes last, once the map, terrain and entities are in.
  world.buildLevel();
  return true;
}

// Does everything that depends on the caller's folder first: paths made absolute, inputs checked,
// events read, capture folder created. Then it opens GL, enters the title folder and runs the
// world. Usage errors return 2, other failures 1.
int RunRun(const std::vector<std::string>& args) {
  RunOptions options;
  if (!parseRun(args, options)) {
    std::fprintf(stderr, "usage: storyloom-tool level run %s\n", kRunUsage);
    return 2;
  }
  // Paths of the command line are the caller's; the run is in the title folder.
  std::error_code ec;
  // The ending is matched in lower case and needs something before it; anything else is taken for
  // a node of the title's configuration.
  const bool isFile = options.level.size() > 4 && options.level.compare(options.level.size() - 4, 4, ".xml") == 0;
  // Made absolute now, because the working folder changes before the level is loaded. It stays
  // empty for a node, which is how loadLevel tells the two cases apart.
  const std::string levelFile = isFile ? fs::absolute(options.level, ec).string() : std::string();
  const std::string capture = options.capture.empty() ? "" : fs::absolute(options.capture, ec).string();
  // A node is the title configuration's; a level file needs only its world's folder.
  if (!(isFile ? ToolCommand::InputIsFolder(options.title) : ToolCommand::InputIsTitle(options.title)) ||
      (isFile && !ToolCommand::InputIs(levelFile, ToolCommand::Input::Xml)))
    return 1;
  // Read before the change of folder, because the path to the events is used as the caller gave
  // it.
  ZuliHost::EventScript events;
  if (!options.events.empty()) {
    std::string error;
    if (!events.Load(options.events, error)) {
      std::fprintf(stderr, "storyloom-tool: %s: %s\n", options.events.c_str(), error.c_str());
      return 1;
    }
  }
  // An error here is not tested; it shows later, when the first capture cannot be written.
  if (!capture.empty()) fs::create_directories(capture, ec);

  // Declared outside the world's scope and before RH_InitRenderSystem, so the GL context exists
  // from the set-up of the render system until after its shutdown.
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!gl.IsValid()) {
    std::fputs("no GL pbuffer\n", stderr);
    return 1;
  }
  fs::current_path(options.title, ec);
  if (ec) {
    std::fprintf(stderr, "storyloom-tool: cannot enter %s\n", options.title.c_str());
    return 1;
  }
  // Standard output is the run's listing: the player's traces stay out of it.
  const unsigned savedTrace = setTraceCategory(0);
  // The old level and category are kept and put back at the end; every path from here on reaches
  // those lines.
  const unsigned savedLevel = getTraceLevel();
  setTraceLevel(savedLevel & ~kTraceLevelStdout);
  // A level file runs without the title's configuration.
  if (!isFile || fs::exists("Data/config.xml") || fs::exists("Data/config.par")) gConfigFile.load("Data/config");
  numberClasses();
  RH_InitRenderSystem();
  int status = 0;
  {
    // The inner block destroys the world before RH_UninitRenderSystem runs, so whatever its
    // destructor releases still finds the render system up.
    RunWorld world;
    if (!loadLevel(world, options.level, levelFile)) {
      status = 1;
    } else {
      GamePad& pad = InputManager::instance().getGamePad();
      // A fixed step, independent of the clock: 60 frames are one second of world time, however
      // long they take to compute.
      const float dt = 1.0f / 60.0f;
      // Frame 0 is the level as loaded, with no update, so --frames 10 makes 10 updates and 11
      // passes. The limit is inclusive to match the lists, which accept 0 to N. A failed capture
      // ends the loop through `status`.
      for (long frame = 0; frame <= options.frames && status == 0; ++frame) {
        if (frame > 0) {
          // The order within a frame matters: the script's buttons are set, the pad takes them in,
          // then the world updates. Events of other kinds are taken but have no effect here.
          for (const ZuliHost::ScriptEvent& event : events.Take(frame))
            if (event.kind == ZuliHost::ScriptEvent::Buttons) pad.setKeyValue(static_cast<uint32_t>(event.args[0]));
          pad.update();
          world.update(dt);
        }
        if (options.printAt.count(frame)) printObjects(frame, world);
        if (options.captureAt.count(frame)) {
          const std::string path = capture + "/" + std::to_string(frame) + ".png";
          // The leading :: is needed, because the local string `capture` hides the function of
          // that name.
          if (!::capture(gl, world, path)) {
            std::fprintf(stderr, "storyloom-tool: cannot write %s\n", path.c_str());
            status = 1;
          }
        }
        // Flushed on every frame, so the lines of finished frames are already out if a later one
        // ends the process.
        std::fflush(stdout);
      }
    }
  }
  RH_UninitRenderSystem();
  setTraceLevel(savedLevel);
  setTraceCategory(savedTrace);
  return status;
}

const ToolCommand kInfo("level", "info", "LEVEL.xml", RunInfo, 1, ToolCommand::Input::Xml);
// Registered without an input kind, unlike "level info": the second argument may be a node or a
// file, so RunRun checks its inputs itself.
const ToolCommand kRun("level", "run", kRunUsage, RunRun);

}  // namespace
