#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "Xui/Core/XUIClass.h"

// Periodic XM_TIMER messages, advanced once per frame after the timelines.
std::int32_t XuiSetTimer(_XUIOBJ* owner, std::uint32_t id, std::uint32_t milliseconds);
std::int32_t XuiKillTimer(_XUIOBJ* owner, std::uint32_t id);
std::int32_t XuiTimersRun(int milliseconds);

namespace Xui {

// At most one timer per (owner handle, id); ordered owner first, then id.
struct TimerID {
  _XUIOBJ* mOwner;
  std::uint32_t mId;
  bool operator<(TimerID const& other) const;
};

struct TimerDetails {
  std::int32_t mInterval;
  std::int32_t mElapsed;
  _XUIOBJ* mOwner;
  // Due timers fire owner by owner in the order the owners set their first
  // live timer, then by id: the same run fires in the same order whatever
  // addresses the heap handed out.
  std::uint64_t mOwnerOrder = 0;
};

// Sorted by TimerID in one block of memory: a frame's run reads every timer
// straight through, where the nodes of a tree lie all over the heap.
typedef std::vector<std::pair<TimerID, TimerDetails>> XuiTimer;

// Drops every timer owned by the given level or any level toward the root
// (given the outer level: the whole object). A destroyed owner is never sent
// XM_TIMER, not even when its node's address is reused.
void XuiKillObjectTimers(_XUIOBJ* object);
// Number of timers set, for checks.
std::size_t XuiTimerCount();

}  // namespace Xui
