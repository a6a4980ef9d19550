#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XuiObjectImplBase.h"

namespace IStage {
struct ISSequencerStateChanged;
}  // namespace IStage

class HobrinMiniGameWorld;

// The train game's sound-loop element: the owner of every looping and
// finish cue of the game. A stopped loop starts again, the end of the
// spoken tutorial starts the countdown, and the end of a finish cue plays
// the play-again prompt. The world makes one and destroys it.
class HobrinMiniGameSequencer : public XuiObjectImplBase<HobrinMiniGameSequencer> {
 public:
  // The callers that name the cues' roles.
  enum eCaller : unsigned long {
    eCaller_Once = 0,
    eCaller_Music = 1,
    eCaller_Tutorial = 2,
    eCaller_Slowly = 3,
    eCaller_Normal = 4,
    eCaller_Quickly = 5,
    eCaller_GetStar = 6,
    eCaller_PenguinQuickly = 7,
    eCaller_PenguinSlowly = 8,
    eCaller_NormalWin = 9,
    eCaller_BreakRecord = 10,
  };
  static constexpr int kPackage = 2;
  static constexpr int kCallers = 11;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(HobrinMiniGameSequencer* self, XUIMessage* message);
  // Acts on a stop only; never marks the message handled.
  std::int32_t OnSequencerStateChanged(IStage::ISSequencerStateChanged const* change, std::int32_t& handled);

  typedef int (*PlayFunction)(char const* name, unsigned long callerId, int type, int package, unsigned long exclusive,
                              _XUIOBJ* owner, int notify);
  // ISSnd_PlaySequence; the tests listen through it.
  static PlayFunction sPlay;

  // Starts a cue of the game's package. An owned one (the loops and the
  // finish cues) names the world's element as its owner with notification;
  // the others play unowned. False when the cue could not start.
  static bool Play(std::string const& name, unsigned long caller, bool owned);
  // The countdown: the HUD's "321GO" frames, the visual of its "321GO"
  // element, and the tutorial of the game's slot marked seen; the world's
  // ride may start once they have played.
  static void StartCountdown(HobrinMiniGameWorld* world);
  // The spoken tutorial on caller 2; one that cannot start would never
  // stop, so the countdown starts at once.
  static void PlayTutorial(HobrinMiniGameWorld* world);

  HobrinMiniGameWorld* mpWorld = nullptr;

 private:
  bool Restart(std::string const& name, unsigned long caller);

  // The frame (the engine's total time) in which each owned caller last
  // started, -1 when its last start failed.
  int mStartedAt[kCallers] = {};
};
