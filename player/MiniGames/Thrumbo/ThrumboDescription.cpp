#include "MiniGames/Thrumbo/ThrumboDescription.h"

#include "MiniGames/Thrumbo/ISThrumboMiniGame.h"
#include "MiniGames/Thrumbo/ISThrumboScene.h"
#include "MiniGames/Thrumbo/ThrumboConfig.h"
#include "UserArchive/ArchiveMess.h"

MiniGameDescription const& ThrumboDescription() {
  static MiniGameDescription const description = [] {
    MiniGameDescription d;
    d.name = "Thrumbo";
    d.make = [](MiniGameParams const& params, void* outer) -> IMiniGameBase* {
      return new IStage::ISThrumboMiniGame(params, outer);
    };
    d.sceneClass = "ISThrumboScene";
    d.files = {"ConfigFilePath"};
    // Without time the round is over at once, without robots won at once;
    // a driver that gains no speed, or may have none, never catches one,
    // and a robot of no size is not seen.
    d.values = {{"ConstValue.TotalTime", GameParameters::Value::kInt, "the round's length in seconds"},
                {"ConstValue.ClankardCount", GameParameters::Value::kInt, "the robots to catch"},
                {"ConstValue.ClankardWidth", GameParameters::Value::kInt, "a robot's width in pixels"},
                {"ConstValue.ClankardHeight", GameParameters::Value::kInt, "a robot's height in pixels"},
                {"ConstValue.SpeedUp", GameParameters::Value::kFloat, "the speed a bongo gives"},
                {"ConstValue.TerminalSpeed", GameParameters::Value::kFloat, "the driver's top speed"}};
    d.valuesFile = "ConfigFilePath";
    d.readsFile = [](char const* path) {
      ThrumboConfig config;
      config.LoadConfigParam(path);
    };
    d.cues = {{ThrumboCues::kExit, 0}, {ThrumboCues::kRetry, 0}, {ThrumboCues::kContinue, 0}};
    // Its file names the rest, from the mini-games' package.
    for (char const* key : {"SoundSequence.LeftBongo_0", "SoundSequence.LeftBongo_1", "SoundSequence.LeftBongo_2",
                            "SoundSequence.RightBongo_0", "SoundSequence.RightBongo_1", "SoundSequence.RightBongo_2",
                            "SoundSequence.CatchRobot", "SoundSequence.DriverMove", "SoundSequence.BackgroundMusic",
                            "SoundSequence.TimesUp", "SoundSequence.Tutorial", "SoundSequence.YouWin"})
      d.fileCues.push_back({key, IStage::ISThrumboScene::kPackage});
    // Its scene asks for slot 3's tutorial word whichever slot it has.
    d.words.family = "the bongo car";
    d.words.tutorial = ArchiveMess::eWord_MiniGameTutorial3;
    return d;
  }();
  return description;
}
