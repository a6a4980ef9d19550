/*
 * Keeps the script switches and the music's instance id in statics; clearing the switches leaves
 * musicId as it is.
 */
#include "MiniGames/WhackAMole/MoleCommandState.h"

bool MoleCommandState::switches[MoleCommandState::kSwitchCount] = {};
int MoleCommandState::musicId = 0;

void MoleCommandState::clearSwitches() {
  for (bool& s : switches) s = false;
}

// The range test comes first, so && stops before an outside index is read.
bool MoleCommandState::getSwitch(int index) { return index >= 0 && index < kSwitchCount && switches[index]; }

bool MoleCommandState::setSwitch(int index, bool value) {
  if (index < 0 || index >= kSwitchCount) return false;
  switches[index] = value;
  return true;
}
