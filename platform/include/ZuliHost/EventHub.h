#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Morvanta/Zuli/IEventListener.h"

namespace ZuliHost {

// Which service a listener registered with; an event reaches a listener only
// through a service that raises events of its kind.
enum EventSource : uint32_t {
  kSourceButton = 1u << 0,  // buttons and touch
  kSourcePower = 1u << 1,
  kSourceAccelerometer = 1u << 2,
  kSourceUSB = 1u << 3,
  kSourceAudio = 1u << 4,
  kSourceCamera = 1u << 5,
  kSourceAll = 0xffffffffu,  // the general event service
};

// Listener registrations and the queue of device events. Events are queued by
// the host and delivered by Dispatch on the application's thread, between the
// calls of the application.
class EventHub {
 public:
  static EventHub& Get();

  Morvanta::Zuli::tErrorCode Register(const Morvanta::Zuli::IEventListener* listener, uint32_t sources);
  Morvanta::Zuli::tErrorCode Unregister(const Morvanta::Zuli::IEventListener* listener, uint32_t sources);
  // Called when a listener is destroyed: it must never be called again.
  void Forget(const Morvanta::Zuli::IEventListener* listener);
  bool IsRegistered(const Morvanta::Zuli::IEventListener* listener) const;
  size_t RegisteredCount() const { return mRegistrations.size(); }

  void Post(const Morvanta::Zuli::IEventMessage& message);
  // For one listener only, whether registered or not (a sound's own listener).
  void PostTo(const Morvanta::Zuli::IEventListener* listener, const Morvanta::Zuli::IEventMessage& message);
  // Delivers every queued event in order; returns how many listener calls were made.
  int Dispatch();
  size_t Pending() const { return mQueue.size(); }
  void Reset();

  static uint32_t SourceOf(Morvanta::Zuli::tEventType type);

 private:
  struct Registration {
    const Morvanta::Zuli::IEventListener* listener;
    uint32_t sources;
  };
  EventHub() = default;
  std::vector<Registration> mRegistrations;
  struct Queued {
    const Morvanta::Zuli::IEventListener* target;  // null: every registered listener
    std::unique_ptr<Morvanta::Zuli::IEventMessage> message;
  };
  std::vector<Queued> mQueue;
  std::vector<Queued>* mInFlight = nullptr;  // the events Dispatch is delivering
};

}  // namespace ZuliHost
