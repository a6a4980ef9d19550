/*
 * Feeds messages straight into the global listeners and checks what reaches InputManager and the
 * low battery flag. A button or touch event only stores raw input; InputManager::Update then turns
 * it into the state code of that frame, so the frame tests interleave events with updates. The
 * listeners are globals that outlive a test, which is why the fixture builds the input services
 * before each test and removes them afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Base/DeviceServices.h"
#include "BaseFramework/InputManager.h"
#include "Morvanta/Zuli/CAccelerometerMessage.h"
#include "Morvanta/Zuli/CButtonMessage.h"
#include "Morvanta/Zuli/CEventKio.h"
#include "Morvanta/Zuli/CPowerMessage.h"
#include "Morvanta/Zuli/CTouchMessage.h"
#include "Tarsith/MyAccelerometerListener.h"
#include "Tarsith/MyBtnEventListener.h"
#include "Tarsith/MyPowerListener.h"
#include "Tarsith/MyTouchEventListener.h"

using namespace Morvanta::Zuli;

namespace {

void Buttons(uint32_t mask) { gEventListerner.Notify(CButtonMessage(tButtonData{mask, 0, 0})); }
void Touch(bool down, int x, int y) {
  gTouchListener.Notify(
      CTouchMessage(tTouchData{static_cast<uint16_t>(down), static_cast<int16_t>(x), static_cast<int16_t>(y), 0}));
}

class WidgetListeners : public ::testing::Test {
 protected:
  void SetUp() override {
    InputManager::sCreate();
    gEventKio = new CEventKio();
  }
  void TearDown() override {
    delete gEventKio;
    gEventKio = nullptr;
    InputManager::sDestroy();
    // The flag is a global that no service resets here, so a test that ends with a low battery
    // would otherwise pass it on to the next one.
    gIsLowBattery = false;
  }
  InputManager& input() { return InputManager::sInstance(); }
};

// Bits 0 to 7 land in the slot of the same number, but 0x100 and 0x200 skip ahead to slots 12 and
// 13, so the mask cannot be copied across as it is. Checking every slot after each event also
// shows that the previous button was cleared.
TEST_F(WidgetListeners, ButtonBitsMapOntoTheirSlots) {
  struct Case {
    uint32_t mask;
    int slot;
  };
  const Case cases[] = {{0x1, 0},  {0x2, 1},  {0x4, 2},    {0x8, 3},    {0x10, 4},    {0x20, 5},
                        {0x40, 6}, {0x80, 7}, {0x100, 12}, {0x200, 13}, {0x10000, 16}};
  for (const Case& c : cases) {
    Buttons(c.mask);
    for (int slot = 0; slot < InputManager::kButtonCount; ++slot)
      EXPECT_EQ(input().mButtonEvent[slot], slot == c.slot) << std::hex << c.mask << " slot " << std::dec << slot;
  }
  // Bits without a slot set nothing.
  Buttons(0x400 | 0x800 | 0x20000);
  for (bool pressed : input().mButtonEvent) EXPECT_FALSE(pressed);
}

TEST_F(WidgetListeners, AnEventWithNoBitClearsEverySlot) {
  Buttons(0x4 | 0x8 | 0x10000);
  EXPECT_TRUE(input().mButtonEvent[InputManager::eButtonRight]);
  EXPECT_TRUE(input().mButtonEvent[InputManager::eButtonLeft]);
  EXPECT_TRUE(input().mButtonEvent[InputManager::eButtonExtra]);
  Buttons(0);
  for (bool pressed : input().mButtonEvent) EXPECT_FALSE(pressed);
}

// The press reads as 8 in its first frame and 2 while it is held. The release arrives before the
// third update, which gives 4, and the next frame settles at 1.
TEST_F(WidgetListeners, ButtonEventsBecomeFrameStates) {
  const std::vector<int> expected = {8, 2, 4, 1};
  Buttons(0x20);
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    if (frame == 2) Buttons(0);
    input().Update(0.016f);
    EXPECT_EQ(input().GetButtonState(InputManager::eButtonB), expected[frame]) << "frame " << frame;
  }
}

// Touch uses other codes than buttons: 1 for a new touch, 3 while held, 2 for the release and 0
// when idle. The position stays readable after the release, and a negative coordinate keeps its
// sign.
TEST_F(WidgetListeners, TouchEventsBecomeFrameStates) {
  const std::vector<int> expected = {1, 3, 2, 0};
  Touch(true, 470, -3);
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    if (frame == 2) Touch(false, 470, -3);
    input().Update(0.016f);
    EXPECT_EQ(input().GetTouchState(), expected[frame]) << "frame " << frame;
  }
  EXPECT_EQ(input().GetTouch().x, 470);
  EXPECT_EQ(input().GetTouch().y, -3);
}

TEST_F(WidgetListeners, OrientationEventsSetTheOrientationAndTheFlag) {
  gAccelerometerListener.Notify(CAccelerometerMessage(3));
  EXPECT_EQ(input().mOrientation, eOrientationPortrait180);
  EXPECT_TRUE(input().mOrientationChanged);
  // Cleared by hand so that the next check can tell whether the rejected value set it again.
  input().mOrientationChanged = false;
  gAccelerometerListener.Notify(CAccelerometerMessage(9));  // not an orientation
  EXPECT_EQ(input().mOrientation, eOrientationPortrait180);
  EXPECT_FALSE(input().mOrientationChanged);
}

// The steps share one flag, so their order matters. States 0 and 4 come after 3, while the flag is
// set, to show that they do not clear it; state 2 comes first to show that it does not set it.
TEST_F(WidgetListeners, LowBatteryIsSetByState3AndClearedByState1Only) {
  const struct {
    int state;
    bool low;
  } steps[] = {{2, false}, {3, true}, {0, true}, {4, true}, {1, false}};
  for (const auto& step : steps) {
    gPowerListener.Notify(CPowerMessage(step.state));
    EXPECT_EQ(gIsLowBattery, step.low) << "power " << step.state;
  }
}

TEST_F(WidgetListeners, EventsAfterExitOnlyPrint) {
  InputManager::sDestroy();
  delete gEventKio;
  gEventKio = nullptr;
  testing::internal::CaptureStdout();
  Buttons(0x1);
  Touch(true, 1, 1);
  gAccelerometerListener.Notify(CAccelerometerMessage(1));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("receive Button message after exit!"), std::string::npos);
  EXPECT_NE(out.find("receive Touch message after exit!"), std::string::npos);
  EXPECT_NE(out.find("receive Accelerometer message after exit!"), std::string::npos);
  // TearDown removes both services again, so they have to exist by the time it runs.
  InputManager::sCreate();
  gEventKio = new CEventKio();
}

}  // namespace
