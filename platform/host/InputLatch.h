#pragma once
#include <cstdint>
#include <vector>

#include "EventScript.h"

namespace ZuliHost {

// Keeps a press and its release out of the same frame. Applications read the
// buttons and the touch screen as a state once per Update, so a key tapped
// between two frames would never be seen down: the release, and everything
// after it, waits for the next frame.
class InputLatch {
 public:
  // This frame's events: those held back from the last frame, then `due`, up
  // to the first release of something pressed within the frame.
  std::vector<ScriptEvent> Take(const std::vector<ScriptEvent>& due);
  bool Holding() const { return !mHeld.empty(); }

 private:
  std::vector<ScriptEvent> mHeld;
  uint32_t mButtons = 0;  // the mask delivered so far
  bool mTouching = false;
};

}  // namespace ZuliHost
