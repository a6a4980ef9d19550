#pragma once

// What the Zeb commands keep from one text to the next, for the whole
// process.
struct MoleCommandState {
  static constexpr int kSwitchCount = 16;
  // Written by "set_switch", read by "get_switch"; every whacker reset clears them.
  static bool switches[kSwitchCount];
  // The sound instance started by "play_music"; 0 when none, -1 when it
  // could not start.
  static int musicId;

  static void clearSwitches();
  // switches[index], false for an index outside 0 .. 15.
  static bool getSwitch(int index);
  // Ignores an index outside 0 .. 15 (the script comes from the title).
  static bool setSwitch(int index, bool value);
};
