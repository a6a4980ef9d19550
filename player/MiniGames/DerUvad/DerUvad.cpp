/*
 * Drives the race from construction to exit around one shared string, mRefusal. The constructor
 * checks the configuration keys and enter() the loaded level; while the string is empty, update()
 * runs the chase driver. Once it is set, update() only asks to leave the game. Touches go straight
 * to the world, whatever the state.
 */
#include "MiniGames/DerUvad/DerUvad.h"

#include "Base/InputMessage.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "MiniGames/DerUvad/DerUvadDescription.h"
#include "MiniGames/DerUvad/DerUvadWorldSaveRecord.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/Map/XMap.h"
#include "TitleFile.h"
#include "Xui/Core/XuiTrace.h"

DerUvad::DerUvad(MiniGameParams const& params) : DerUvad(params, &DerUvad::makeRaceWorld) {}

// A refusal is only recorded here; enter() acts on it.
DerUvad::DerUvad(MiniGameParams const& params, WorldMaker maker) : MiniGameVozozerAderi(params, maker) {
  auto const node = nodeCurrent();
  mRefusal = keyRefusal();
}

XBaseGameWorld* DerUvad::makeRaceWorld(MiniGameParams const& params) {
  if (params.saveRecord) return new DerUvadWorldSaveRecord;
  return new DerUvadWorld;
}

std::string DerUvad::keyRefusal() {
  if (!getWorld()) return "no world";
  return GameParameters::Refusal(gConfigFile, DerUvadDescription().values);
}

// Returns the first reason found, in the order map, racer, fit. The world is used unchecked, since
// keyRefusal() has already refused a race without one. An empty "MapFile" is not refused here.
std::string DerUvad::levelRefusal() {
  XBaseGameWorld* world = getWorld();
  std::string map, level;
  gConfigFile.getProperty_String("MapFile", map);
  gConfigFile.getProperty_String("EntityFile", level);
  if (!map.empty() && !world->getMap()) return "the map \"" + map + "\" does not load";
  XObject* racer = world->getPlayerID().getObj(true);
  if (!DerUvadWorld::isRacer(racer)) return DerUvadNoRacerRefusal(level);
  // Where the racer stands now, at the start, against its map.
  float width = 0, height = 0;
  if (world->getMap() && world->getMap()->pixelSize(width, height)) {
    // The cast relies on the isRacer() test above.
    const XEntity* entity = static_cast<const XEntity*>(racer);
    const tMath::tVector<float, 3> at = entity->getPosition();
    const std::vector<std::string> refusals =
        DerUvadDescription().world.mapRefusals(gConfigFile, width, height, at[0], at[1]);
    if (!refusals.empty()) return refusals.front();
  }
  return std::string();
}

// enter() may pass mRefusal itself; assigning a std::string to itself leaves it unchanged.
void DerUvad::refuse(const std::string& why) {
  mRefusal = why;
  Xui::XuiTrace("[DerUvad] the game cannot run: %s\n", why.c_str());
  // The world's end gives the accelerometer back at once.
  exit();
}

int DerUvad::enter() {
  if (!mRefusal.empty()) {
    refuse(mRefusal);
    return 0;
  }
  auto const node = nodeCurrent();
  // Must come before levelRefusal(), which looks at the world's map and player.
  buildMachine(false);
  // The tutorial state has loaded the level.
  const std::string why = levelRefusal();
  if (!why.empty()) {
    TitleFile::Report(gConfigFile.fileName(), gConfigFile.getCurrentPath() + ": " + why + "; the game does not start");
    refuse(why);
  }
  return 0;
}

int DerUvad::update(float seconds) {
  if (mRefusal.empty()) return MiniGameVozozerAderi::update(seconds);
  // update() may be called again before the game is gone, so mLeft keeps the exit request to one.
  if (!mLeft) {
    mLeft = true;
    ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
  }
  return 0;
}

void DerUvad::forwardTouch(InputMessage::Type type, float x, float y) {
  XBaseGameWorld* world = getWorld();
  if (!world) return;
  world->InputMsgHandler(InputMessage::Touch(type, 0, touchPoint(x, y)));
}

int DerUvad::mouseDown(MouseEventArgs& args) {
  // Names IMiniGameBase directly, so a press handler in the chase driver would be passed over.
  // Release and drag call no base handler.
  IMiniGameBase::mouseDown(args);
  forwardTouch(InputMessage::eTouchHit, args.x, args.y);
  return 0;
}

int DerUvad::mouseUp(MouseEventArgs& args) {
  forwardTouch(InputMessage::eTouchReleased, args.x, args.y);
  return 0;
}

int DerUvad::mouseMove(MouseEventArgs& args) {
  forwardTouch(InputMessage::eTouchDragged, args.x, args.y);
  return 0;
}
