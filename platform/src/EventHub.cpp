/*
 * Queues events and hands them to listeners when Dispatch is called; posting by itself notifies
 * nobody. Broadcasts from Post go to listeners registered for the event's source whose Handles
 * accepts the type, while PostTo addresses one listener directly. Listeners are held as plain
 * pointers, so Forget has to run before one is destroyed.
 */
#include "ZuliHost/EventHub.h"

#include <algorithm>

namespace ZuliHost {

using namespace Morvanta::Zuli;

EventHub& EventHub::Get() {
  static EventHub hub;
  return hub;
}

// Maps an event type to its source bit, with buttons and touch sharing one. An unmatched type
// gives 0, which shares no bit with a registration, so its broadcast reaches nobody.
uint32_t EventHub::SourceOf(tEventType type) {
  if (EventTypeMatches(kAllButtonEvents, type) || EventTypeMatches(kAllTouchEvents, type)) return kSourceButton;
  if (EventTypeMatches(kAllPowerEvents, type)) return kSourcePower;
  if (EventTypeMatches(kAllAccelerometerEvents, type)) return kSourceAccelerometer;
  if (EventTypeMatches(kAllUSBDeviceEvents, type)) return kSourceUSB;
  if (EventTypeMatches(kAllAudioEvents, type)) return kSourceAudio;
  if (EventTypeMatches(kAllCameraEvents, type)) return kSourceCamera;
  return 0;
}

tErrorCode EventHub::Register(const IEventListener* listener, uint32_t sources) {
  if (!listener) return kErrInvalidArgument;
  for (Registration& r : mRegistrations) {
    if (r.listener == listener) {
      // A listener has one entry whose bits add up, so registering it for USB and then audio does
      // not notify it twice for one event.
      r.sources |= sources;
      return kNoErr;
    }
  }
  mRegistrations.push_back({listener, sources});
  return kNoErr;
}

tErrorCode EventHub::Unregister(const IEventListener* listener, uint32_t sources) {
  auto it = std::find_if(mRegistrations.begin(), mRegistrations.end(),
                         [listener](const Registration& r) { return r.listener == listener; });
  // It is enough that one of the given bits is registered; the entry goes when its last bit does.
  if (it == mRegistrations.end() || (it->sources & sources) == 0) return kErrNotRegistered;
  it->sources &= ~sources;
  if (it->sources == 0) mRegistrations.erase(it);
  return kNoErr;
}

// Messages for the listener are emptied and not erased, because Dispatch may be walking the
// in-flight list by index. It skips the empty ones.
void EventHub::Forget(const IEventListener* listener) {
  mRegistrations.erase(std::remove_if(mRegistrations.begin(), mRegistrations.end(),
                                      [listener](const Registration& r) { return r.listener == listener; }),
                       mRegistrations.end());
  for (Queued& q : mQueue)
    if (q.target == listener) q.message.reset();
  if (mInFlight)
    for (Queued& q : *mInFlight)
      if (q.target == listener) q.message.reset();
}

bool EventHub::IsRegistered(const IEventListener* listener) const {
  return std::any_of(mRegistrations.begin(), mRegistrations.end(),
                     [listener](const Registration& r) { return r.listener == listener; });
}

void EventHub::Post(const IEventMessage& message) {
  // The clone belongs to the queue, so the caller's message need not live until Dispatch.
  mQueue.push_back(Queued{nullptr, std::unique_ptr<IEventMessage>(message.Clone())});
}

void EventHub::PostTo(const IEventListener* listener, const IEventMessage& message) {
  // A null target is dropped here, as null in the queue marks a broadcast.
  if (listener) mQueue.push_back(Queued{listener, std::unique_ptr<IEventMessage>(message.Clone())});
}

int EventHub::Dispatch() {
  int calls = 0;
  // A listener may register, unregister or post while being notified: work on
  // the events queued so far and re-check each registration before each call.
  std::vector<Queued> events;
  // After the swap, events posted by a listener land in the empty mQueue and wait for the next
  // Dispatch, so listeners that answer each other cannot keep this loop running.
  events.swap(mQueue);
  struct InFlight {
    std::vector<Queued>*& slot;
    // Runs on leaving by an exception too, so Forget never sees a pointer to the finished local
    // list.
    ~InFlight() { slot = nullptr; }
  } inFlight{mInFlight};
  mInFlight = &events;
  for (size_t i = 0; i < events.size(); ++i) {
    if (!events[i].message) continue;  // its listener is gone
    const IEventMessage* event = events[i].message.get();
    if (events[i].target) {
      // Direct messages need neither a registration nor a yes from Handles.
      const_cast<IEventListener*>(events[i].target)->Notify(*event);
      ++calls;
      continue;
    }
    const uint32_t source = SourceOf(event->GetEventType());
    // Copied because Notify may change mRegistrations and invalidate its iterators. A listener
    // added during this event misses it but can get later ones of the same batch.
    std::vector<Registration> targets = mRegistrations;
    for (const Registration& target : targets) {
      auto live = std::find_if(mRegistrations.begin(), mRegistrations.end(),
                               [&](const Registration& r) { return r.listener == target.listener; });
      // An earlier listener may have removed this one or its source bit during the same event.
      if (live == mRegistrations.end() || (live->sources & source) == 0) continue;
      IEventListener* listener = const_cast<IEventListener*>(live->listener);
      if (!listener->Handles(event->GetEventType())) continue;
      listener->Notify(*event);
      ++calls;
    }
  }
  return calls;
}

void EventHub::Reset() {
  mRegistrations.clear();
  mQueue.clear();
}

}  // namespace ZuliHost
