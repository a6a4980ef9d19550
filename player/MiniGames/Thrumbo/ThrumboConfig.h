#pragma once
#include <cstdint>
#include <string>

#include "ConfigSystem/ConfigFile.h"

// The tuning of one run of the bongo driving game: the robots' visual and
// size, how many there are, the game time, the driver's speeds, the track and
// the sound cue names, read once from the file the game's "ConfigFilePath"
// names. Every key is read from the root of that file.
class ThrumboConfig : public ConfigFile {
 public:
  static constexpr int kBongoCueCount = 3;

  struct ConfigParam_Visual {
    std::string ClankardVisual;
  };
  // Names a leading digit keeps out of identifiers carry an underscore.
  struct ConfigParam_VisualTimeline {
    std::string _321GoBegin, _321GoEnd, TimeUpBegin, TimeUpEnd, YouWinBegin, YouWinEnd;
  };
  struct ConfigParam_MainTimeline {
    std::string _321GoBegin, _321GoEnd, GameStartBegin, GameStartEnd, GameStopEnd, GameStopBegin, GamePauseEnd,
        GamePauseBegin, YouWinBegin, YouWinEnd;
  };
  struct ConfigParam_ConstValue {
    std::int32_t ClankardCount = 0;
    std::int32_t ClankardWidth = 0;
    std::int32_t ClankardHeight = 0;
    std::int32_t TotalTime = 0;
    float SpeedUp = 0.0f;
    float SpeedDown = 0.0f;
    std::string TrackInfo;
    float ClankardGadSpeed = 0.0f;
    float TerminalSpeed = 0.0f;
  };
  struct ConfigParam_ControlName {
    std::string BongosLeft, BongosRight, CountDownTime, ScoreName, _321Go, TimesUp, HUDPause, HUDExit, Continue, Retry,
        YouWin;
  };
  struct ConfigParam_SoundSequence {
    std::string LeftBongo[kBongoCueCount];
    std::string RightBongo[kBongoCueCount];
    std::string CatchRobot, DriverMove, BackgroundMusic, TimesUp, Tutorial, YouWin;
  };
  struct ConfigParam {
    ConfigParam_Visual Visual;
    ConfigParam_VisualTimeline VisualTimeline;
    ConfigParam_MainTimeline MainTimeline;
    ConfigParam_ConstValue ConstValue;
    ConfigParam_ControlName ControlName;
    ConfigParam_SoundSequence SoundSequence;
  };

  ThrumboConfig() = default;

  // Loads the file (a file that does not load is not reported: its strings
  // read empty, its integers 0) and reads every key. A float field changes
  // only for a property of the float type. Called again on a loaded object
  // it reads the keys again from the tree it holds. Returns 0.
  std::int32_t LoadConfigParam(char const* path);
  // Releases the tree; the fields keep their values. Returns 1.
  std::int32_t UnLoadConfigparam();

  bool IsLoaded() const { return m_nLoaded != 0; }
  ConfigParam const& Param() const { return m_Param; }

 private:
  void ReadFloat(char const* key, float& field) const;

  std::int32_t m_nLoaded = 0;
  ConfigParam m_Param;
};
