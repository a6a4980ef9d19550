/*
 * Cuts the queue at the first release of something pressed in the same call, judged by button and
 * touch state kept between calls. The remainder keeps its order and leads the next call.
 */
#include "InputLatch.h"

namespace ZuliHost {

std::vector<ScriptEvent> InputLatch::Take(const std::vector<ScriptEvent>& due) {
  std::vector<ScriptEvent> pending = std::move(mHeld);
  mHeld.clear();
  pending.insert(pending.end(), due.begin(), due.end());

  std::vector<ScriptEvent> now;
  uint32_t pressedThisFrame = 0;
  bool touchedThisFrame = false;
  size_t i = 0;
  for (; i < pending.size(); ++i) {
    const ScriptEvent& event = pending[i];
    if (event.kind == ScriptEvent::Buttons) {
      const uint32_t mask = static_cast<uint32_t>(event.args[0]);
      // After mask 1 is pressed here, mask 0 gives 1 & ~0 = 1 and stops before mButtons changes.
      if (pressedThisFrame & ~mask) break;
      pressedThisFrame |= mask & ~mButtons;
      mButtons = mask;
    } else if (event.kind == ScriptEvent::Touch) {
      if (!mTouching) touchedThisFrame = true;
      mTouching = true;
    } else if (event.kind == ScriptEvent::Release) {
      if (touchedThisFrame) break;
      mTouching = false;
    }
    now.push_back(event);
  }
  mHeld.assign(pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end());
  return now;
}

}  // namespace ZuliHost
