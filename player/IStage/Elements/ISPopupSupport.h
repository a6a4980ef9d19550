#pragma once
#include <cstdint>

#include "IStage/Core/ISMonitorNotify.h"

struct _XUIOBJ;

// What the book's popups share: their control types and their reports to
// the open spread's monitor.
namespace IStage {

constexpr std::int32_t kControlTypeRewardPage = 3;
constexpr std::int32_t kControlTypeVDPage = 4;

// Hands the report to the current spread monitor; false without one.
bool ISNotifyMonitor(ISMonitorNotify notify);

// Sends a message with an optional payload to the element's outer level.
std::int32_t ISSendPlain(_XUIOBJ* h, std::uint32_t id, void* data = nullptr, std::uint32_t size = 0);

// The element a timeline start or end names (the payload holds its handle).
inline _XUIOBJ* ISTimelineOwnerOf(void const* payload) {
  return payload ? *static_cast<_XUIOBJ* const*>(payload) : nullptr;
}

}  // namespace IStage
