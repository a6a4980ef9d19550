#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "GE2DContactFixture.h"
#include "../Chase/RunnerSprites.h"
#include "IStage/ISSnd.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSmoke.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameTrain.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"

// The cues the game starts, heard through the sequencer element's play call.
struct HeardCue {
  std::string name;
  unsigned long caller;
  bool owned;
};

// A train world over the game-world test title with the chase runners'
// sprites (the train, its face, body, penguins and effects are all "ruxen",
// whose actions 0..6 have their own colours; a star is "speedup"), a flat
// floor at y 240 and the "Book.Hobrin.Game7." keys of the test, every cue
// named after its key.
class HobrinTrainFixture : public ContactWorld {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  static inline std::vector<HeardCue> sHeard;
  static inline int sPlayResult = 0;

  XBaseGameWorld* newWorld() override { return new HobrinMiniGameWorld; }
  HobrinMiniGameWorld& world() { return static_cast<HobrinMiniGameWorld&>(*mWorld); }
  static HobrinMiniGameConfig& config() { return *HobrinMiniGameWorld::mpHobrinMiniGameConfig; }
  static ArchiveMess& mess() { return *GetTitleArchiver()->data_of<ArchiveMess>(); }

  void SetUp() override {
    ContactWorld::SetUp();
    AddRunnerSprites(mFolder.path());
    mess() = ArchiveMess();
    sHeard.clear();
    sPlayResult = 0;
    HobrinMiniGameSequencer::sPlay = [](char const* name, unsigned long caller, int, int, unsigned long, _XUIOBJ* owner,
                                        int notify) {
      sHeard.push_back({name ? name : "", caller, owner != nullptr && notify != 0});
      return sPlayResult;
    };
    configure({});
  }
  void TearDown() override {
    mWorld.reset();
    HobrinMiniGameWorld::mpSequencer = nullptr;
    HobrinMiniGameSequencer::sPlay = &ISSnd_PlaySequence;
    mConfig.reset();
    ContactWorld::TearDown();
  }

  // The test's keys with `changes` over them, then a world with a floor.
  void configure(const std::vector<TitleConfig::Row>& changes) {
    mWorld.reset();
    std::vector<TitleConfig::Row> rows = {
        {"SpeedValue.MaxSpeed", "float", "300"},
        {"SpeedValue.MinSpeed", "float", "0"},
        {"SpeedValue.SlowSpeed", "float", "50"},
        {"SpeedValue.FastSpeed", "float", "150"},
        {"SpeedValue.SpeedUp", "float", "20"},
        {"SpeedValue.SpeedDown", "float", "0"},
        {"SpeedValue.SpeedStar", "float", "400"},
        {"OtherConfig.TotalDistance", "int", "2000"},
        {"OtherConfig.TapCountOfStarSmokeAppear", "int", "3"},
        {"OtherConfig.FirstTimeRecord", "int", "60"},
        {"OtherConfig.StarSpeedUpTime", "float", "0.5"},
        {"OtherConfig.StarDistance", "vector2", "40 0"},
        {"OtherConfig.StarIncrease", "float", "26"},
        {"OtherConfig.StarDecrease", "float", "0"},
        {"SmokeParam.ParticleMaxNum", "int", "64"},
        {"SmokeParam.ParticleInterval", "float", "0.1"},
        {"SmokeParam.ParticleTotalLife", "float", "1"},
        {"SmokeParam.ParticleMaxSize", "float", "30"},
        {"SmokeParam.HeartSmokeTime", "float", "1"},
    };
    for (const char* model : {"TrainModelName", "HobrinFaceModelName", "Penguin01ModelName", "SFXModelName"})
      rows.push_back({std::string("AnimationModelName.") + model, "string", "ruxen"});
    rows.push_back({"AnimationModelName.StarModelName", "string", "speedup"});
    for (const char* cue :
         {"BackgroundMusic", "TutorialSound", "HobrinSlowly", "HobrinNormal", "HobrinQuickly", "HobrinGetStar",
          "TapButton", "StarJump", "HobrinRunInStar", "HeartShapeRise", "PenguinSlowly", "PenguinQuickly", "NormalWin",
          "BreakRecord", "InactivityPrompt", "NormalWinSFX", "BreakRecordSFX", "PlayAgain"})
      rows.push_back({std::string("SequenceName.") + cue, "string", cue});
    for (const TitleConfig::Row& change : changes) {
      bool replaced = false;
      for (TitleConfig::Row& row : rows)
        if (row.key == change.key) row = change, replaced = true;
      if (!replaced) rows.push_back(change);
    }
    for (TitleConfig::Row& row : rows) row.key = HobrinMiniGameConfig::kKeyPrefix + row.key;
    mConfig.reset();
    mConfig.reset(new TitleConfig(rows));
    makeWorld(group(0, rect(0, 240, 8000, 272)));
    // The element the world would make under its host scene: here only its
    // handle's stand-in, which the cues name as their owner.
    mElement.OnCreate();
    mElement.m_hObj = reinterpret_cast<_XUIOBJ*>(&mElement);
    mElement.mpWorld = &world();
    HobrinMiniGameWorld::mpSequencer = &mElement;
  }

  // The world's player train, its box centred on x, standing on the floor.
  HobrinMiniGameTrain* train(float x = 100) {
    HobrinMiniGameTrain* made = add<HobrinMiniGameTrain>("HobrinMiniGameTrain", "ruxen", x, 240 - 16);
    if (made) mWorld->setPlayerID(made->getObjID(), false);
    return made;
  }
  static int heard(const std::string& name) {
    int n = 0;
    for (const HeardCue& cue : sHeard) n += cue.name == name;
    return n;
  }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      mWorld->update(dt);
      mWorld->render();
    }
  }

  std::unique_ptr<TitleConfig> mConfig;
  HobrinMiniGameSequencer mElement;
};
