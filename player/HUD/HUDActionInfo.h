#pragma once
#include "IStage/Core/ISMonitorNotify.h"

namespace IStage {
class ISSpreadMonitor;
}

// Actions the HUDs defer until the voice cue announcing them has stopped,
// the menu's leaving transition has ended and an optional delay has run
// out; input stays halted meanwhile.
class HUDActionInfo {
 public:
  enum HUDActionType : unsigned {
    HAT_INVALID = 0,
    HAT_LEVEL_1 = 1,
    HAT_LEVEL_2 = 2,
    HAT_LEVEL_3 = 3,
    HAT_READ_WITH_ME = 4,
    HAT_READ_ON_MY_OWN = 5,
    HAT_READ_TO_ME = 6,
    HAT_RECORD = 7,
    HAT_ENTER_ACTIVITY = 8,
    HAT_MONITOR_NOTIFY = 9,
    HAT_HOLD_INPUT = 10,
    HAT_MINI_GAME_RESTART = 11,
    HAT_COUNT = 12,
  };

  bool done(unsigned id) const;
  // Runs the action when done, then frees the input and clears its marks.
  void tryAction(unsigned id);
  void seqStop(unsigned id);
  void transEnd(unsigned id);
  // Halts input and plays the cue with the action as caller id; a cue that
  // cannot play stops at once, so the action never waits for it.
  int playSequence(const char* cue, unsigned id, int package);
  // Every mark and delay cleared; the stored notification stays.
  void clear();
  // When an action still waits, frees the halted input; then clears. For a
  // HUD that goes away, so that nothing is left holding the input.
  void release();
  bool pending() const;

  // Action 9's notification and the monitor it was meant for.
  void storeNotify(IStage::ISSpreadMonitor* monitor, const IStage::ISMonitorNotify& notify);

  unsigned char mCueStopped[HAT_COUNT] = {};
  unsigned char mTransEnded[HAT_COUNT] = {};
  float mDelay[HAT_COUNT] = {};
  IStage::ISSpreadMonitor* mMonitor = nullptr;
  IStage::ISMonitorNotify mNotify = {nullptr, 0, -1, -1, 0};
  // Set while the queue holds the game manager's input halt.
  bool mInputHalted = false;

 private:
  void run(unsigned id);
};

// The one queue of the process, shared by the HUDs.
extern HUDActionInfo actionInfo;
