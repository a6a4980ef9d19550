#pragma once
#include <string>

#include "MiniGames/WhackAMole/WamDefine.h"
#include "MiniGames/WhackAMole/ZebCommand.h"

class MoleType;
struct MoleInfo;
class ConfigFile;

// A motion, animation or next rule: one frame of a mole's phase; every one
// answers true (a next rule: the phase is over).
typedef bool (*MoleActionFunc)(MoleType const& type, MoleInfo& mole, wam_real dt);

// One phase of one mole type.
struct MoleAction {
  // Motion data; which words a motion reads is the motion's own.
  wam_real time = 0;
  wam_real timeModulus = 0;
  XuiVector end;
  XuiVector start;
  // The directional motion keeps its unit direction here.
  XuiVector maxStart;
  // The directional motion keeps its length here.
  wam_real curveRange = 0;
  wam_real curveFrequency = 0;

  // Named frames of the mole picture's timeline, for the timeline animation.
  std::string startFrame;
  std::string endFrame;
  // Set with the animation data by its reader.
  void (*copyAnimationData)(MoleAction& to, MoleAction const& from) = nullptr;
  void (*destroyAnimationData)(MoleAction& action) = nullptr;

  MoleCommand command;    // run when the mole is hit in this phase
  MoleCommand prevEvent;  // run when the phase is entered
  MoleCommand postEvent;  // run when the phase is left
  // Set once any of the three texts is configured; null runs none of them.
  EvalFunc eval = nullptr;

  MoleActionFunc motion = nullptr;
  MoleActionFunc animation = nullptr;
  // Null for an unknown rule name: the phase never ends by itself.
  MoleActionFunc nextRule = nullptr;

  // Texts and frame names are values: a copy owns its own.
  void copy(MoleAction const& from) { *this = from; }
};
