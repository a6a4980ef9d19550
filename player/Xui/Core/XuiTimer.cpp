#include "Xui/Core/XuiTimer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObject.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

namespace {

// Process-wide, untouched by starting and stopping the framework.
XuiTimer& Timers() {
  static XuiTimer timers;
  return timers;
}

// Counts the timers set and killed: a run that saw none since it gathered
// its due timers knows they are all still set.
std::uint64_t gTimerEdits = 0;

// The first timer not below `key`.
XuiTimer::iterator LowerBound(XuiTimer& timers, TimerID const& key) {
  return std::lower_bound(timers.begin(), timers.end(), key,
                          [](XuiTimer::value_type const& entry, TimerID const& k) { return entry.first < k; });
}

// The timer of `key`, or the end.
XuiTimer::iterator Find(XuiTimer& timers, TimerID const& key) {
  auto const it = LowerBound(timers, key);
  return it != timers.end() && !(key < it->first) ? it : timers.end();
}

}  // namespace

bool TimerID::operator<(TimerID const& other) const {
  std::uintptr_t const a = reinterpret_cast<std::uintptr_t>(mOwner);
  std::uintptr_t const b = reinterpret_cast<std::uintptr_t>(other.mOwner);
  if (a != b) return a < b;
  return mId < other.mId;
}

void XuiKillObjectTimers(_XUIOBJ* object) {
  if (!object) return;
  XuiTimer& timers = Timers();
  for (XuiObject* level = XuiNode(object); level; level = level->mBase) {
    auto const first = LowerBound(timers, TimerID{level, 0});
    auto last = first;
    while (last != timers.end() && last->first.mOwner == level) ++last;
    if (first == last) continue;
    timers.erase(first, last);
    ++gTimerEdits;
  }
}

std::size_t XuiTimerCount() { return Timers().size(); }

}  // namespace Xui

using Xui::TimerDetails;
using Xui::TimerID;

std::int32_t XuiSetTimer(_XUIOBJ* owner, std::uint32_t id, std::uint32_t milliseconds) {
  static std::uint64_t owners = 0;
  Xui::XuiTimer& timers = Xui::Timers();
  // An owner with a live timer keeps its place; a new one comes last.
  auto const same = Xui::LowerBound(timers, TimerID{owner, 0});
  std::uint64_t const order = same != timers.end() && same->first.mOwner == owner ? same->second.mOwnerOrder : ++owners;
  TimerID const key{owner, id};
  auto const at = Xui::LowerBound(timers, key);
  if (at != timers.end() && !(key < at->first)) return XUI_E_FAIL;
  TimerDetails const details = {static_cast<std::int32_t>(milliseconds), 0, owner, order};
  timers.insert(at, {key, details});
  ++Xui::gTimerEdits;
  return XUI_S_OK;
}

std::int32_t XuiKillTimer(_XUIOBJ* owner, std::uint32_t id) {
  Xui::XuiTimer& timers = Xui::Timers();
  auto const found = Xui::Find(timers, TimerID{owner, id});
  if (found == timers.end()) return XUI_E_FAIL;
  timers.erase(found);
  ++Xui::gTimerEdits;
  return XUI_S_OK;
}

std::int32_t XuiTimersRun(int milliseconds) {
  Xui::XuiTimer& timers = Xui::Timers();
  // The timers that fell due in this run, by owner order and id.
  std::vector<std::pair<std::pair<std::uint64_t, std::uint32_t>, TimerID>> pending;
  for (auto& entry : timers) {
    TimerDetails& timer = entry.second;
    // Held in 64 bits: a long-lived timer with a huge interval never overflows.
    std::int64_t elapsed = static_cast<std::int64_t>(timer.mElapsed) + milliseconds;
    if (elapsed > INT32_MAX) elapsed = INT32_MAX;
    if (elapsed < INT32_MIN) elapsed = INT32_MIN;
    timer.mElapsed = static_cast<std::int32_t>(elapsed);
    if (timer.mElapsed >= timer.mInterval) {
      timer.mElapsed = 0;
      pending.push_back({{timer.mOwnerOrder, entry.first.mId}, entry.first});
    }
  }
  std::sort(pending.begin(), pending.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
  std::uint64_t const edits = Xui::gTimerEdits;
  // Collected first, so handlers may set and kill timers freely; a timer
  // killed by an earlier handler is not sent.
  for (auto const& due : pending) {
    TimerID const& key = due.second;
    if (Xui::gTimerEdits != edits && Xui::Find(timers, key) == timers.end()) continue;
    XUIMessageTimer payload;
    XUIMessage message;
    XuiMessage(&message, XM_TIMER);
    _XuiMessageExtra(&message, &payload, sizeof(payload));
    payload.nId = key.mId;
    XuiSendMessage(key.mOwner, &message);
  }
  return XUI_S_OK;
}
