#pragma once
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/WamDefine.h"

struct _XUIOBJ;
struct XUIMessageRender;
class IMoleLogic;
class MoleType;

// One live mole, walking through its type's phases.
struct MoleInfo {
  // The running game while one runs, null otherwise.
  static IMoleLogic* moleLogic;

  int typeIndex = -1;
  int status = 0;  // the phase index
  bool finished = false;
  _XUIOBJ* xuiObj = nullptr;      // destroyed by the game
  std::vector<_XUIOBJ*> effects;  // owned
  int priority = 0;
  wam_real phaseTime = 0;
  std::string slot;
  bool interruptHit = false;
  int skipHit = 0;
  bool motionStarted = false;
  XuiVector motionFrom;
  XuiVector motionTo;
  bool overrideUsed = false;
  bool motionOverride = false;
  XuiVector motionDirection;
  wam_real motionLength = 0;
  bool motionFinished = false;
  bool animationFinished = false;
  int animationStart = -1;
  int animationEnd = -1;
  bool animationPlaying = false;
  wam_real dropDelayLeft = -1;

  MoleInfo() = default;
  ~MoleInfo();
  // A copy would destroy the same effect clones twice; copy() takes every
  // field but the effects.
  MoleInfo(MoleInfo const&) = delete;
  MoleInfo& operator=(MoleInfo const&) = delete;
  void copy(MoleInfo const& from);

  bool hitable(MoleType const& type) const;
  void hit(MoleType const& type);
  void stopAnimation();
  void addEffect(std::string const& name, std::string const& startFrame, std::string const& endFrame);
  void renderEffect(XUIMessageRender* render);
};
