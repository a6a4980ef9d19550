/*
 * Copies the game's configuration file, key by key, into one parameter struct. LoadConfigParam has
 * the base class load the property tree, then reads each value from it into m_Param, floats by way
 * of ReadFloat. Param() hands out these copies and not the tree, so they outlive
 * UnLoadConfigparam, and filled fields are no sign that a tree is still held.
 */
#include "MiniGames/Thrumbo/ThrumboConfig.h"

#include <string>

// Reads into a local, so that a failed read cannot touch the field: a fresh field stays 0.0f, and
// on a second reading one that held 2.5 keeps 2.5.
void ThrumboConfig::ReadFloat(char const* key, float& field) const {
  float value = 0.0f;
  if (getProperty_Real(key, value)) field = value;
}

std::int32_t ThrumboConfig::LoadConfigParam(char const* path) {
  // A second load of a loaded object is refused by the tree; the keys are
  // then read again from the tree already there.
  load(path);
  // Set without asking what load() made of the path, so IsLoaded() tells that a load was asked
  // for, not that the file was found.
  m_nLoaded = 1;
  ConfigParam& p = m_Param;
  getProperty_String("Visual.ClankardVisual", p.Visual.ClankardVisual);

  ConfigParam_VisualTimeline& v = p.VisualTimeline;
  getProperty_String("VisualTimeline.321GoBegin", v._321GoBegin);
  getProperty_String("VisualTimeline.321GoEnd", v._321GoEnd);
  getProperty_String("VisualTimeline.TimeUpBegin", v.TimeUpBegin);
  getProperty_String("VisualTimeline.TimeUpEnd", v.TimeUpEnd);
  getProperty_String("VisualTimeline.YouWinBegin", v.YouWinBegin);
  getProperty_String("VisualTimeline.YouWinEnd", v.YouWinEnd);

  ConfigParam_MainTimeline& m = p.MainTimeline;
  getProperty_String("MainTimeline.321GoBegin", m._321GoBegin);
  getProperty_String("MainTimeline.321GoEnd", m._321GoEnd);
  getProperty_String("MainTimeline.GameStartBegin", m.GameStartBegin);
  getProperty_String("MainTimeline.GameStartEnd", m.GameStartEnd);
  getProperty_String("MainTimeline.GameStopEnd", m.GameStopEnd);
  getProperty_String("MainTimeline.GameStopBegin", m.GameStopBegin);
  getProperty_String("MainTimeline.GamePauseEnd", m.GamePauseEnd);
  getProperty_String("MainTimeline.GamePauseBegin", m.GamePauseBegin);
  getProperty_String("MainTimeline.YouWinBegin", m.YouWinBegin);
  getProperty_String("MainTimeline.YouWinEnd", m.YouWinEnd);

  ConfigParam_ControlName& c = p.ControlName;
  getProperty_String("ControlName.BongosLeft", c.BongosLeft);
  getProperty_String("ControlName.BongosRight", c.BongosRight);
  getProperty_String("ControlName.CountDownTime", c.CountDownTime);
  getProperty_String("ControlName.ScoreName", c.ScoreName);
  getProperty_String("ControlName.321Go", c._321Go);
  getProperty_String("ControlName.TimesUp", c.TimesUp);
  getProperty_String("ControlName.HUDPause", c.HUDPause);
  getProperty_String("ControlName.HUDExit", c.HUDExit);
  getProperty_String("ControlName.Continue", c.Continue);
  getProperty_String("ControlName.Retry", c.Retry);
  getProperty_String("ControlName.YouWin", c.YouWin);

  ConfigParam_ConstValue& k = p.ConstValue;
  // The count is kept as the file gives it; the limit of kMaxRobots belongs to the scene's
  // RobotCount().
  getProperty_Int("ConstValue.ClankardCount", k.ClankardCount);
  getProperty_Int("ConstValue.ClankardWidth", k.ClankardWidth);
  getProperty_Int("ConstValue.ClankardHeight", k.ClankardHeight);
  getProperty_Int("ConstValue.TotalTime", k.TotalTime);
  ReadFloat("ConstValue.SpeedUp", k.SpeedUp);
  ReadFloat("ConstValue.SpeedDown", k.SpeedDown);
  // The track stays plain text here; the scene's MakeTrackInfo turns it into points.
  getProperty_String("ConstValue.TrackInfo", k.TrackInfo);
  ReadFloat("ConstValue.ClankardGadSpeed", k.ClankardGadSpeed);
  ReadFloat("ConstValue.TerminalSpeed", k.TerminalSpeed);

  ConfigParam_SoundSequence& s = p.SoundSequence;
  // The index is part of the key: 0, 1 and 2 read LeftBongo_0 to LeftBongo_2. ThrumboDescription
  // spells out the same names in its list of file cues, so a change of kBongoCueCount has to be
  // made there too.
  for (int i = 0; i < kBongoCueCount; ++i)
    getProperty_String(("SoundSequence.LeftBongo_" + std::to_string(i)).c_str(), s.LeftBongo[i]);
  for (int i = 0; i < kBongoCueCount; ++i)
    getProperty_String(("SoundSequence.RightBongo_" + std::to_string(i)).c_str(), s.RightBongo[i]);
  getProperty_String("SoundSequence.CatchRobot", s.CatchRobot);
  getProperty_String("SoundSequence.DriverMove", s.DriverMove);
  getProperty_String("SoundSequence.BackgroundMusic", s.BackgroundMusic);
  getProperty_String("SoundSequence.TimesUp", s.TimesUp);
  getProperty_String("SoundSequence.Tutorial", s.Tutorial);
  getProperty_String("SoundSequence.YouWin", s.YouWin);
  return 0;
}

std::int32_t ThrumboConfig::UnLoadConfigparam() {
  release();
  m_nLoaded = 0;
  return 1;
}
