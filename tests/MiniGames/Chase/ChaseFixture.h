#pragma once
#include <cstdio>
#include <string>

#include "../../ConfigSystem/ConfigTestFiles.h"
#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2DContactFixture.h"
#include "RunnerSprites.h"
#include "MiniGames/Chase/VozOzerAderiWorld.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

namespace X = ConfigXml;

// The game-world test title with the runners' sprites (Runners/, made by
// make-chase-runners.sh) added, a chase configuration node "Game" and a
// fresh save section. Levels are written by the tests (ContactWorld).
class ChaseFixture : public ContactWorld {
 protected:
  // Every level runs in a chase world, so that runners find their HUD.
  XBaseGameWorld* newWorld() override { return new VozOzerAderiWorld; }
  VozOzerAderiWorld& world() { return static_cast<VozOzerAderiWorld&>(*mWorld); }

  void SetUp() override {
    ContactWorld::SetUp();
    AddRunnerSprites(mFolder.path());
    mess() = ArchiveMess();
    InputManager::instance().getGamePad().reset();
    configure("");
  }
  void TearDown() override {
    ContactWorld::TearDown();
    InputManager::instance().getGamePad().reset();
    gConfigFile.release();
    gConfigFile.setCurrentPath("");
  }
  static ArchiveMess& mess() { return *GetTitleArchiver()->data_of<ArchiveMess>(); }

  // The runner keys every test has, then `more`.
  void configure(const std::string& more) {
    gConfigFile.release();
    const std::string props = X::property("RunSpeed", "float", "value=\"100\"") +
                              X::property("ColliedSpeedReduce", "float", "value=\"0.5\"") +
                              X::property("SpeedUpTime", "float", "value=\"2\"") +
                              X::property("InvincibleTime", "float", "value=\"1\"") +
                              X::property("SpeedUpModelName", "string", "value=\"speedup\"") +
                              X::property("InvincibleModelName", "string", "value=\"invincible\"") + more;
    ASSERT_TRUE(
        gConfigFile.load(mFolder.write("game.xml", X::document(X::node("Game", X::properties(props)))).c_str()));
    gConfigFile.setCurrentPath("Game");
  }
  static std::string intKey(const char* name, int v) {
    return X::property(name, "int", "value=\"" + std::to_string(v) + "\"");
  }
  static std::string floatKey(const char* name, float v) {
    return X::property(name, "float", "value=\"" + std::to_string(v) + "\"");
  }
  // Two lanes of floor with their top at y 240: index 0 behind (z 1), index
  // 1 in front (z 0).
  void twoLanes() { makeWorld(group(1, rect(0, 240, 4000, 272)) + group(0, rect(0, 240, 4000, 272))); }
  // An object of the class made from a record of the test title's level,
  // with an effect sprite ("param3") and its action ("param2") when given.
  template <class T>
  T* placed(const char* className, XEntityInitParams r, const char* effect = nullptr, int effectAction = 0) {
    if (effect) std::snprintf(r.param3, sizeof r.param3, "%s", effect);
    r.param2 = effectAction;
    T* made = dynamic_cast<T*>(mWorld->getObjectPool().CreateGameObject(className));
    if (!made) {
      ADD_FAILURE() << className;
      return nullptr;
    }
    made->setWorld(mWorld.get());
    EXPECT_EQ(made->initialize(&r), 1);
    mWorld->insertObject(made->getObjID());
    return made;
  }
  template <class T>
  T* runner(const char* className, const char* sprite, float x, int lane) {
    T* made = add<T>(className, sprite, x, 240 - 16, lane == 0 ? 1.0f : 0.0f);
    if (made) mWorld->setPlayerID(made->getObjID(), false);
    return made;
  }
};
