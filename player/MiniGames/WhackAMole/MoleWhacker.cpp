/*
 * Runs the hammer that flies to a tapped point, plays a strike and returns, and the separate
 * animation shown where the player tapped. config() reads the settings and has reset() clone the
 * hammer from the scene. whack() only records a tap and looks up its frames; update() then does
 * the moving, from Struck through Intro, Living and Outro, running the event texts on the way.
 * While busy is set further taps are refused, except late in the return flight.
 */
#include "MiniGames/WhackAMole/MoleWhacker.h"

#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/IMoleLogic.h"
#include "MiniGames/WhackAMole/MoleCommandState.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "Xui/Class/XuiGroup.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiObjectHandles.h"

namespace {

// A missing key keeps the name already held.
void readName(ConfigFile& file, char const* key, std::string& into) {
  std::string value;
  if (file.getProperty_String(key, value)) into = value;
}

void readText(ConfigFile& file, char const* key, MoleCommand& into) {
  std::string value;
  if (file.getProperty_String(key, value)) configImportedCommand(into, value);
}

// A range whose end frame the hammer's timeline lacks ends with its flight
// time instead: waiting for a frame that never comes would hold the hammer
// busy for the rest of the game.
bool atEnd(XUITimeline const* timeline, std::int32_t endFrame) {
  return endFrame < 0 || MoleXui::currentFrame(timeline) == endFrame;
}

}  // namespace

MoleWhacker::~MoleWhacker() {
  if (xuiObj) XuiDestroyObject(xuiObj);
  if (tapAnimation) XuiDestroyObject(tapAnimation);
}

void MoleWhacker::run(MoleCommand const& text) {
  // The hammer's texts run with no type and no mole, unlike those of a mole's phases.
  if (eval && !text.empty()) eval(nullptr, nullptr, text, nullptr);
}

bool MoleWhacker::config(ConfigFile& file) {
  eval = &evalCommand;
  // A scene without a hammer is no error: xuiObj stays null, and whack() and the hammer part of
  // update() then do nothing.
  if (!reset()) return true;
  ConfigDefine::tVector<3> v;
  if (file.getProperty_Vec3("Whacker.Start", v)) start = {v.v[0], v.v[1], v.v[2]};
  // A time of 0 counts as a completed flight in update(), which also avoids dividing by it.
  introTime = outroTime = 0;
  file.getProperty_Real("Whacker.IntroTime", introTime);
  file.getProperty_Real("Whacker.OutroTime", outroTime);
  // A value of -1 turns early taps off, since acceptsTap() wants it above 0.
  if (!file.getProperty_Real("Whacker.WarmingTime", warmingTime)) warmingTime = -1;
  AnimationData& a = animationData;
  readName(file, "Whacker.IntroStartFrame", a.introStart);
  readName(file, "Whacker.IntroEndFrame", a.introEnd);
  readName(file, "Whacker.OutroStartFrame", a.outroStart);
  readName(file, "Whacker.OutroEndFrame", a.outroEnd);
  readName(file, "Whacker.GrabbedStartFrame", a.grabbedStart);
  readName(file, "Whacker.GrabbedEndFrame", a.grabbedEnd);
  readName(file, "Whacker.MissStartFrame", a.missStart);
  readName(file, "Whacker.MissEndFrame", a.missEnd);
  readName(file, "Whacker.FreezeStartFrame", a.freezeStart);
  readName(file, "Whacker.FreezeEndFrame", a.freezeEnd);
  readText(file, "Whacker.IntroPrevEvent", introPrevEvent);
  readText(file, "Whacker.IntroPostEvent", introPostEvent);
  readText(file, "Whacker.OutroPrevEvent", outroPrevEvent);
  readText(file, "Whacker.OutroPostEvent", outroPostEvent);
  return true;
}

_XUIOBJ* MoleWhacker::reset() {
  MoleCommandState::clearSwitches();
  if (xuiObj) {
    XuiDestroyObject(xuiObj);
    xuiObj = nullptr;
    // The timeline was taken from the destroyed clone, so it must not outlive it.
    timeline = nullptr;
  }
  _XUIOBJ* group = MoleXui::findInScene("MoleWhacker", Xui::XuiGroup::s_hClass);
  _XUIOBJ* hammer = MoleXui::childAt(group, 0);
  if (!hammer) return nullptr;
  xuiObj = MoleXui::cloneVisual(hammer);
  MoleXui::show(xuiObj, false);
  // The original serves only as a template and is moved out of view; the game moves the clone.
  MoleXui::setPosition(hammer, {-500, -500, 0});
  return xuiObj;
}

bool MoleWhacker::acceptsTap() const {
  // time starts again at 0 with the return flight, so a warming time of 0.2 lets a new tap in once
  // the hammer has been returning for 0.2 seconds.
  return !busy || (state == eState_Outro && warmingTime > 0 && warmingTime <= time);
}

// Starts a strike at the given point; the type picks the frames played on landing. Taps before the
// game's clock has started are ignored. A tap accepted during the return flight cuts it short, and
// outroPostEvent is then not run for the earlier strike.
void MoleWhacker::whack(wam_real x, wam_real y, std::string const& type) {
  if (!MoleInfo::moleLogic || MoleInfo::moleLogic->getTime() <= 0) return;
  if (!acceptsTap() || !xuiObj) return;
  AnimationData& a = animationData;
  busy = true;
  a.introStartFrame = a.introEndFrame = a.outroStartFrame = a.outroEndFrame = -1;
  time = 0;
  // The next update() shows the hammer and starts the flight.
  state = eState_Struck;
  timeline = MoleXui::timelineOf(xuiObj);
  a.introStartFrame = MoleXui::namedFrame(timeline, a.introStart.c_str());
  a.introEndFrame = MoleXui::namedFrame(timeline, a.introEnd.c_str());
  if (a.introStartFrame < 0 || a.introEndFrame < 0) WAM_TRACE("[MoleWhacker] Cannot find intro key frames");
  a.outroStartFrame = MoleXui::namedFrame(timeline, a.outroStart.c_str());
  a.outroEndFrame = MoleXui::namedFrame(timeline, a.outroEnd.c_str());
  if (a.outroStartFrame < 0 || a.outroEndFrame < 0) WAM_TRACE("[MoleWhacker] Cannot find outro key frames");
  missed = false;
  if (type == "grabbed") {
    // These point at strings inside animationData, so nothing is copied or freed; update() clears
    // them when the strike is over.
    a.livingStart = &a.grabbedStart;
    a.livingEnd = &a.grabbedEnd;
  } else if (type == "freeze") {
    a.livingStart = &a.freezeStart;
    a.livingEnd = &a.freezeEnd;
  } else {
    // The empty type, "miss", and any type the hammer has no range for.
    a.livingStart = &a.missStart;
    a.livingEnd = &a.missEnd;
    missed = true;
  }
  a.livingStartFrame = MoleXui::namedFrame(timeline, a.livingStart->c_str());
  a.livingEndFrame = MoleXui::namedFrame(timeline, a.livingEnd->c_str());
  if (a.livingStartFrame < 0 || a.livingEndFrame < 0) WAM_TRACE("[MoleWhacker] Cannot find outro key frames");
  target = {x, y, 0};
}

void MoleWhacker::update(wam_real dt) {
  // Handled before the hammer's own checks, so the tap animation is cleaned up even while the
  // hammer is idle or frozen.
  if (tapAnimation) {
    XUITimeline const* tapTimeline = MoleXui::timelineOf(tapAnimation);
    // With a known end frame, reaching it ends the animation; without one, a stopped or absent
    // timeline does.
    bool const over = tapAnimationEndFrame >= 0
                          ? tapTimeline && MoleXui::currentFrame(tapTimeline) == tapAnimationEndFrame
                          : !tapTimeline || XUITimeline_IsStopped(tapTimeline);
    if (over) {
      XuiDestroyObject(tapAnimation);
      tapAnimation = nullptr;
    }
  }
  if (!busy || !xuiObj) return;
  // A freeze holds the hammer where it is and stops its clock. The frame that uses up the freeze
  // is spent too: with 0.5 left and frames of 0.3, two frames pass (0.2, then 0) and the third
  // moves again.
  if (freezeTime != 0) {
    freezeTime -= dt;
    if (freezeTime < 0) freezeTime = 0;
    return;
  }
  time += dt;
  AnimationData& a = animationData;
  float p = 0;
  switch (state) {
    case eState_Struck:
      // Struck lasts a single frame, with the hammer shown at its start point.
      state = eState_Intro;
      run(introPrevEvent);
      MoleXui::show(xuiObj, true);
      MoleXui::playRange(xuiObj, a.introStart.c_str(), a.introEnd.c_str());
      p = 0;
      break;
    case eState_Intro: {
      float const t = introTime > 0 ? time / introTime : 1;
      p = t;
      // Both the flight time and the animation must be over before the hammer lands; a long
      // animation therefore delays the strike.
      if (t >= 1 && atEnd(timeline, a.introEndFrame)) {
        time = 0;
        state = eState_Living;
        run(introPostEvent);
        if (a.livingStart) MoleXui::playRange(xuiObj, a.livingStart->c_str(), a.livingEnd->c_str());
      }
      break;
    }
    case eState_Living:
      p = 1;
      // The strike has no time setting of its own; its end frame alone decides, and a missing one
      // ends it at once.
      if (atEnd(timeline, a.livingEndFrame)) {
        a.livingStart = a.livingEnd = nullptr;
        time = 0;
        state = eState_Outro;
        run(outroPrevEvent);
        MoleXui::playRange(xuiObj, a.outroStart.c_str(), a.outroEnd.c_str());
      }
      break;
    case eState_Outro: {
      float const t = outroTime > 0 ? time / outroTime : 1;
      // Runs the path backwards: with an outroTime of 0.4 and 0.1 gone, t is 0.25 and the hammer
      // is still 0.75 of the way out.
      p = 1 - t;
      if (t >= 1 && atEnd(timeline, a.outroEndFrame)) {
        MoleXui::show(xuiObj, false);
        time = 0;
        state = eState_Struck;
        run(outroPostEvent);
        // Cleared after the post event, so a whack() made from that text is still refused.
        busy = false;
        a.outroEndFrame = a.introStartFrame = a.introEndFrame = a.outroStartFrame = -1;
      }
      break;
    }
    default:
      break;
  }
  // p is the share of the way from start to target: from x 400 to x 200, 0.5 gives 300.
  MoleXui::setPosition(xuiObj, {start.x + p * (target.x - start.x), start.y + p * (target.y - start.y),
                                start.z + p * (target.z - start.z)});
}

void MoleWhacker::playAnimationAtLastTapped(std::string const& name, std::string const& startFrame,
                                            std::string const& endFrame) {
  // One tap animation exists at a time. The old one goes first, even when no new one can be made.
  if (tapAnimation) {
    XuiDestroyObject(tapAnimation);
    tapAnimation = nullptr;
  }
  if (!MoleInfo::moleLogic) return;
  float x = 0, y = 0;
  MoleInfo::moleLogic->getLastTapPosition(x, y);
  _XUIOBJ* source = MoleXui::childById(MoleInfo::moleLogic->getMoleTypesGroupXuiObj(), name.c_str());
  if (!source) {
    WAM_TRACE("[MoleWhacker] No tap animation named %s", name.c_str());
    return;
  }
  tapAnimation = MoleXui::cloneVisual(source);
  if (!tapAnimation) return;
  MoleXui::setPosition(tapAnimation, {x, y, 0});
  MoleXui::show(tapAnimation, true);
  MoleXui::playRange(tapAnimation, startFrame.c_str(), endFrame.c_str());
  MoleXui::ownByGameScene(tapAnimation);
  // Negative when the clone has no such frame; update() then waits for the timeline to stop
  // instead.
  tapAnimationEndFrame = MoleXui::namedFrame(MoleXui::timelineOf(tapAnimation), endFrame.c_str());
}
