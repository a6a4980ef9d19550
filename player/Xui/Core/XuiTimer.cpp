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

}  // namespace

bool TimerID::operator<(TimerID const& other) const {
  std::uintptr_t const a = reinterpret_cast<std::uintptr_t>(mOwner);
  std::uintptr_t const b = reinterpret_cast<std::uintptr_t>(other.mOwner);
  if (a != b) return a < b;
  return mId < other.mId;
}

void XuiKillObjectTimers(_XUIOBJ* object) {
  if (!object) return;
  for (XuiObject* level = XuiNode(object); level; level = level->mBase) {
    XuiTimer& timers = Timers();
    auto it = timers.lower_bound(TimerID{level, 0});
    while (it != timers.end() && it->first.mOwner == level) it = timers.erase(it);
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
  auto const same = timers.lower_bound(TimerID{owner, 0});
  std::uint64_t const order = same != timers.end() && same->first.mOwner == owner ? same->second.mOwnerOrder : ++owners;
  TimerDetails const details = {static_cast<std::int32_t>(milliseconds), 0, owner, order};
  return timers.emplace(TimerID{owner, id}, details).second ? XUI_S_OK : XUI_E_FAIL;
}

std::int32_t XuiKillTimer(_XUIOBJ* owner, std::uint32_t id) {
  return Xui::Timers().erase(TimerID{owner, id}) ? XUI_S_OK : XUI_E_FAIL;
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
  // Collected first, so handlers may set and kill timers freely.
  for (auto const& due : pending) {
    TimerID const& key = due.second;
    auto found = timers.find(key);
    if (found == timers.end()) continue;
    XUIMessageTimer payload;
    XUIMessage message;
    XuiMessage(&message, XM_TIMER);
    _XuiMessageExtra(&message, &payload, sizeof(payload));
    payload.nId = key.mId;
    XuiSendMessage(found->second.mOwner, &message);
  }
  return XUI_S_OK;
}
