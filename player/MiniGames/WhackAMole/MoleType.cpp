/*
 * Steps a mole through its type's phases and plays the timeline animation of a phase. Each frame
 * act() runs the phase's animation, then its motion, then asks the next rule whether to leave. The
 * two report through animationFinished and motionFinished, and the rules just read those flags.
 * Leaving runs the event texts and clears the per-phase state, or ends the mole after a last
 * phase.
 */
#include "MiniGames/WhackAMole/MoleType.h"

#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiObjectHandles.h"

// The order must match eMolePhase, as a phase's index picks its key.
char const* const kMolePhaseKeys[eMolePhase_Count] = {".Born",        ".Intro", ".Living",  ".Outro",
                                                      ".Drop(Dummy)", ".Hit",   ".Docking", ".Docked"};

namespace {

constexpr std::uint32_t kFrameCommandGotoAndPlay = 3;

// The caller checks action.eval first; it is called here without a test.
void runText(MoleAction const& action, MoleCommand const& text, MoleType const& type, MoleInfo& mole) {
  action.eval(&type, &mole, text, nullptr);
}

void copyTimelineAnimation(MoleAction& to, MoleAction const& from) {
  to.startFrame = from.startFrame;
  to.endFrame = from.endFrame;
}

void destroyTimelineAnimation(MoleAction& action) {
  action.startFrame.clear();
  action.endFrame.clear();
}

}  // namespace

void MoleType::act(MoleInfo& mole, wam_real dt) const {
  // status is only ever set to a phase index; the bound keeps a bad one out
  // of the table.
  if (mole.status < 0 || mole.status >= eMolePhase_Count) {
    mole.finished = true;
    return;
  }
  MoleAction const& a = actions[mole.status];
  if (a.animation) a.animation(*this, mole, dt);
  if (a.motion) a.motion(*this, mole, dt);
  // Asked last, so a rule sees flags set in this same frame.
  if (!a.nextRule || !a.nextRule(*this, mole, dt)) return;

  // Hit and Docking normally lead on to the next phase; interruptHit makes the mole end there
  // instead.
  bool const interruptible = mole.status == eMolePhase_Hit || mole.status == eMolePhase_Docking;
  bool const ends = mole.status == eMolePhase_Outro || mole.status == eMolePhase_Drop ||
                    mole.status == eMolePhase_Docked || (interruptible && mole.interruptHit);
  if (ends) {
    // An effect still playing is not drawn with the mole any more; nothing
    // else would free it, so it goes now.
    std::vector<_XUIOBJ*> kept;
    for (_XUIOBJ* effect : mole.effects) {
      XUITimeline const* timeline = MoleXui::timelineOf(effect);
      if (!timeline || XUITimeline_IsStopped(timeline)) {
        kept.push_back(effect);
      } else {
        XuiDestroyObject(effect);
      }
    }
    mole.effects.swap(kept);
    // The hidden mole stays in its phase and comes back here while the delay runs. With 1 second
    // left and frames of 0.4 it waits three frames (0.6, 0.2, -0.2) and finishes in the fourth.
    if (mole.dropDelayLeft > 0) {
      mole.dropDelayLeft -= dt;
      MoleXui::show(mole.xuiObj, false);
      return;
    }
    // Of the ending phases only Docked runs its post event.
    if (mole.status == eMolePhase_Docked && a.eval) runText(a, a.postEvent, *this, mole);
    mole.finished = true;
    return;
  }

  if (a.eval) runText(a, a.postEvent, *this, mole);
  // Stays inside the table, as Docked, the last phase, has returned above. Outro returns there
  // too, so this step does not lead into Drop.
  mole.status += 1;
  MoleAction const& b = actions[mole.status];
  if (b.eval) runText(b, b.prevEvent, *this, mole);
  // The reset follows the new phase's prevEvent, so values that event gives these fields are
  // overwritten.
  mole.stopAnimation();
  mole.phaseTime = 0;
  mole.motionStarted = false;
  mole.motionFinished = false;
  mole.animationFinished = false;
}

bool nextAction_Always(MoleType const&, MoleInfo&, wam_real) { return true; }
bool nextAction_Never(MoleType const&, MoleInfo&, wam_real) { return false; }
bool nextAction_MotionEnd(MoleType const&, MoleInfo& mole, wam_real) { return mole.motionFinished; }
bool nextAction_AnimationEnd(MoleType const&, MoleInfo& mole, wam_real) { return mole.animationFinished; }

bool animation_Timeline(MoleType const& type, MoleInfo& mole, wam_real dt) {
  mole.phaseTime += dt;
  XUITimeline* timeline = MoleXui::timelineOf(mole.xuiObj);
  if (!timeline) return true;
  MoleAction const& a = type.actions[mole.status];
  // Both at -1 means the names are not yet resolved for this phase.
  if (mole.animationStart == -1 && mole.animationEnd == -1) {
    std::int32_t const start = MoleXui::namedFrame(timeline, a.startFrame.c_str());
    std::int32_t const end = MoleXui::namedFrame(timeline, a.endFrame.c_str());
    // With a frame name missing nothing plays and animationFinished is not set; the lookup is
    // tried again next frame.
    if (start < 0 || end < 0) return true;
    mole.animationStart = start;
    mole.animationEnd = end;
  }
  if (!mole.animationPlaying) {
    MoleXui::playRange(mole.xuiObj, a.startFrame.c_str(), a.endFrame.c_str());
    mole.animationPlaying = true;
    mole.animationFinished = false;
  }
  if (MoleXui::currentFrame(timeline) != mole.animationEnd) return true;
  XUINamedFrame const* end = XUITimeline_FindNamedFrame(timeline, a.endFrame.c_str());
  // An end frame that jumps back makes a loop, so reaching it is no end.
  if (end && end->mCommand == kFrameCommandGotoAndPlay) return true;
  mole.stopAnimation();
  // stopAnimation() cleared this flag; setting it again keeps the next frame from restarting the
  // range.
  mole.animationPlaying = true;
  mole.animationFinished = true;
  return true;
}

void parseTimelineAnimation(MoleAction& action, ConfigFile& file, std::string const& prefix) {
  if (!file.getProperty_String((prefix + "StartFrame").c_str(), action.startFrame))
    WAM_TRACE("[MoleType] Start timeline frame name required");
  if (!file.getProperty_String((prefix + "EndFrame").c_str(), action.endFrame))
    WAM_TRACE("[MoleType] End timeline frame name required");
  // These two must cover the same fields that are parsed here.
  action.copyAnimationData = &copyTimelineAnimation;
  action.destroyAnimationData = &destroyTimelineAnimation;
}
