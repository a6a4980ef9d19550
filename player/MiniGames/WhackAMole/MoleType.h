#pragma once
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/MoleAction.h"

class ConfigFile;

// The phases of a mole, by index into MoleType::actions.
enum eMolePhase {
  eMolePhase_Born = 0,
  eMolePhase_Intro = 1,
  eMolePhase_Living = 2,
  eMolePhase_Outro = 3,
  eMolePhase_Drop = 4,  // never configured, never entered
  eMolePhase_Hit = 5,
  eMolePhase_Docking = 6,
  eMolePhase_Docked = 7,
  eMolePhase_Count = 8,
};

// The middle part of every per-phase configuration key, by phase index.
extern char const* const kMolePhaseKeys[eMolePhase_Count];

// One configured kind of mole: eight phases and how it is generated.
class MoleType {
 public:
  std::string name;  // the id of its control in the scene group "MoleTypes"
  int rangeMin = 0;
  int rangeMax = 0;
  std::vector<std::string> moleBorningPoints;  // empty: any
  int priority = 0;
  std::string grabType;
  wam_real dropDelayTime = 0;
  MoleAction actions[eMolePhase_Count];

  // One frame of one live mole.
  void act(MoleInfo& mole, wam_real dt) const;
};

bool nextAction_Always(MoleType const& type, MoleInfo& mole, wam_real dt);
bool nextAction_Never(MoleType const& type, MoleInfo& mole, wam_real dt);
bool nextAction_MotionEnd(MoleType const& type, MoleInfo& mole, wam_real dt);
bool nextAction_AnimationEnd(MoleType const& type, MoleInfo& mole, wam_real dt);
bool animation_Timeline(MoleType const& type, MoleInfo& mole, wam_real dt);
void parseTimelineAnimation(MoleAction& action, ConfigFile& file, std::string const& prefix);
