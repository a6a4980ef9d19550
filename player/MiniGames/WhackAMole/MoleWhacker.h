#pragma once
#include <cstdint>
#include <string>

#include "MiniGames/WhackAMole/WamDefine.h"
#include "MiniGames/WhackAMole/ZebCommand.h"

class ConfigFile;
struct _XUIOBJ;
struct XUITimeline;

// The hammer: each accepted tap flies a clone of its picture from start to
// the tapped point, plays the range of what was hit and flies back.
class MoleWhacker {
 public:
  enum { eState_Struck = 0, eState_Intro = 1, eState_Living = 2, eState_Outro = 3 };

  // Named frames of the hammer's timeline; empty when not configured.
  struct AnimationData {
    std::string introStart, introEnd;
    // One of the three pairs below, chosen at each strike; null between.
    std::string const* livingStart = nullptr;
    std::string const* livingEnd = nullptr;
    std::string outroStart, outroEnd, grabbedStart, grabbedEnd, missStart, missEnd, freezeStart, freezeEnd;
    std::int32_t introStartFrame = -1, introEndFrame = -1, livingStartFrame = -1, livingEndFrame = -1,
                 outroStartFrame = -1, outroEndFrame = -1;
  };

  XuiVector start;
  XuiVector target;
  float introTime = 0;
  float outroTime = 0;
  AnimationData animationData;
  _XUIOBJ* xuiObj = nullptr;
  _XUIOBJ* tapAnimation = nullptr;
  std::int32_t tapAnimationEndFrame = -1;
  XUITimeline* timeline = nullptr;
  float time = 0;
  float warmingTime = -1;
  bool busy = false;
  float freezeTime = 0;
  int state = eState_Struck;
  bool missed = false;
  MoleCommand introPrevEvent, introPostEvent, outroPrevEvent, outroPostEvent;
  EvalFunc eval = nullptr;

  MoleWhacker() = default;
  ~MoleWhacker();
  // It owns its clones.
  MoleWhacker(MoleWhacker const&) = delete;
  MoleWhacker& operator=(MoleWhacker const&) = delete;

  bool config(ConfigFile& file);
  // Clears the switches and clones the hammer afresh; the hammer's clone, null
  // when the scene has none.
  _XUIOBJ* reset();
  void whack(wam_real x, wam_real y, std::string const& type);
  void update(wam_real dt);
  void playAnimationAtLastTapped(std::string const& name, std::string const& startFrame, std::string const& endFrame);
  // Whether a tap may start a strike now, as far as the strike under way goes.
  bool acceptsTap() const;

 private:
  void run(MoleCommand const& text);
};
