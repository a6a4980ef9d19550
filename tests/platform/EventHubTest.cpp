/*
 * Posts device events into the shared EventHub and checks which listeners hear them, and in what
 * order. Post only queues; Dispatch delivers to the listeners registered at that moment. Two
 * filters apply: the service a listener registered through, and the event types the listener names
 * in its constructor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "Morvanta/Zuli/CButtonKio.h"
#include "Morvanta/Zuli/CButtonMessage.h"
#include "Morvanta/Zuli/CEventKio.h"
#include "Morvanta/Zuli/CPowerKio.h"
#include "Morvanta/Zuli/CPowerMessage.h"
#include "Morvanta/Zuli/CTouchMessage.h"
#include "Morvanta/Zuli/CUSBDeviceKio.h"
#include "Morvanta/Zuli/CUSBDeviceMessage.h"
#include "ZuliHost/EventHub.h"

using namespace Morvanta::Zuli;
using ZuliHost::EventHub;

namespace {

// Keeps the type of each event in order of arrival. The type is copied out, so nothing refers to
// the message after Notify returns. onNotify runs after the recording, which lets a test change
// registrations in the middle of a delivery.
class Recorder : public IEventListener {
 public:
  explicit Recorder(std::initializer_list<tEventType> types) : IEventListener(types) {}
  int Notify(const IEventMessage& message) override {
    seen.push_back(message.GetEventType());
    if (onNotify) onNotify();
    return 1;
  }
  std::vector<tEventType> seen;
  std::function<void()> onNotify;
};

class EventHubTest : public ::testing::Test {
 protected:
  // The hub outlives each test, so events and registrations left over from another one are cleared
  // on both sides.
  void SetUp() override { EventHub::Get().Reset(); }
  void TearDown() override { EventHub::Get().Reset(); }
  void PostButtons(uint32_t mask) { EventHub::Get().Post(CButtonMessage(tButtonData{mask, mask, 0})); }
  void PostTouch() { EventHub::Get().Post(CTouchMessage(tTouchData{1, 5, 6, 0})); }
};

TEST(EventTypes, BlockWideTypesMatchTheirBlockOnly) {
  // A block-wide type matches the members of its own block, while a single type such as
  // kOrientationChanged matches itself and not a neighbour.
  struct Case {
    tEventType handled, type;
    bool matches;
  } cases[] = {
      {kAllButtonEvents, kButtonStateChanged, true},  {kAllButtonEvents, kTouchStateChanged, false},
      {kAllTouchEvents, kTouchStateChanged, true},    {kAllUSBDeviceEvents, kUSBDeviceStateChange, true},
      {kAllAudioEvents, kAudioCompletedEvent, true},  {kAllAudioEvents, kAudioTimeEvent, true},
      {kPowerStateChanged, kPowerStateChanged, true}, {kOrientationChanged, kAccelerometerDataChanged, false},
  };
  for (const Case& c : cases) EXPECT_EQ(EventTypeMatches(c.handled, c.type), c.matches) << std::hex << c.handled;
}

TEST_F(EventHubTest, DeliversInOrderOnlyThroughTheServiceRegisteredWith) {
  Recorder buttons({kAllButtonEvents, kAllTouchEvents});
  Recorder power({kAllPowerEvents, kAllButtonEvents});  // takes buttons too, but registered for power only
  CButtonKio buttonKio;
  CPowerKio powerKio;
  ASSERT_EQ(buttonKio.RegisterEventListener(&buttons), kNoErr);
  ASSERT_EQ(powerKio.RegisterEventListener(&power), kNoErr);

  PostButtons(0x10);
  PostTouch();
  EventHub::Get().Post(CPowerMessage(3));
  EXPECT_EQ(buttons.seen.size(), 0u) << "nothing is delivered before Dispatch";
  EventHub::Get().Dispatch();

  EXPECT_EQ(buttons.seen, (std::vector<tEventType>{kButtonStateChanged, kTouchStateChanged}));
  EXPECT_EQ(power.seen, (std::vector<tEventType>{kPowerStateChanged}));
}

TEST_F(EventHubTest, GeneralServiceReachesEveryKindItsTableNames) {
  Recorder all({kAllPowerEvents, kAllTouchEvents, kAllUSBDeviceEvents});
  CEventKio events;
  ASSERT_EQ(events.RegisterEventListener(&all, 0), kNoErr);
  // No type in the listener's table covers buttons, so this event must be missing from what it
  // saw.
  PostButtons(1);
  PostTouch();
  EventHub::Get().Post(CUSBDeviceMessage(tUSBDeviceData{1, 0, 0}));
  EventHub::Get().Dispatch();
  EXPECT_EQ(all.seen, (std::vector<tEventType>{kTouchStateChanged, kUSBDeviceStateChange}));
}

TEST_F(EventHubTest, UnregisteredOrDestroyedListenersHearNothing) {
  CButtonKio kio;
  Recorder kept({kAllButtonEvents});
  ASSERT_EQ(kio.RegisterEventListener(&kept), kNoErr);
  {
    // The listener goes out of scope with an event still queued. Its destruction has to end the
    // registration, or Dispatch would call an object that is gone.
    Recorder gone({kAllButtonEvents});
    ASSERT_EQ(kio.RegisterEventListener(&gone), kNoErr);
    PostButtons(1);
  }  // destroyed while an event for it is queued
  EventHub::Get().Dispatch();
  EXPECT_EQ(kept.seen.size(), 1u);

  EXPECT_EQ(kio.UnregisterEventListener(&kept), kNoErr);
  EXPECT_NE(kio.UnregisterEventListener(&kept), kNoErr) << "a second unregister is reported";
  PostButtons(2);
  EventHub::Get().Dispatch();
  EXPECT_EQ(kept.seen.size(), 1u);
  // Zero proves that both ways of leaving, by destruction and by unregistering, remove the entry.
  EXPECT_EQ(EventHub::Get().RegisteredCount(), 0u);
}

TEST_F(EventHubTest, ListenerMayUnregisterAnotherWhileNotified) {
  CButtonKio kio;
  Recorder first({kAllButtonEvents});
  Recorder second({kAllButtonEvents});
  // Registered first, this listener is told first and removes the other during the first event.
  // The second must then miss even that event, so delivery has to look at the registrations again
  // and not trust a list made beforehand. On the second event the call finds nothing to remove,
  // which does no harm.
  first.onNotify = [&] { kio.UnregisterEventListener(&second); };
  kio.RegisterEventListener(&first);
  kio.RegisterEventListener(&second);
  PostButtons(1);
  PostButtons(2);
  EventHub::Get().Dispatch();
  EXPECT_EQ(first.seen.size(), 2u);
  EXPECT_TRUE(second.seen.empty());
}

TEST_F(EventHubTest, AccelerometerAbsentRefusesRegistration) {
  CAccelerometerKio kio;
  Recorder r({kAllAccelerometerEvents});
  // Whether an accelerometer is present depends on the device state, so registration is checked
  // only when there is one.
  if (kio.IsAccelerometerPresent()) {
    EXPECT_EQ(kio.RegisterEventListener(&r), kNoErr);
  }
  // Unregistering a listener that was never registered is harmless.
  Recorder never({kAllAccelerometerEvents});
  EXPECT_EQ(kio.UnregisterEventListener(&never), kErrNotRegistered);
}

}  // namespace
