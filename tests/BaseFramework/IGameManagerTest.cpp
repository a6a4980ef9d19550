/*
 * Follows button and touch events from the platform's event hub through the listener and the input
 * state to the messages a game manager receives, and checks when the launch of a game state is
 * accepted. A test posts events and then calls Frame, which delivers them and lets the manager
 * read the input once, so the returned list belongs to exactly that frame. The hub and the input
 * state are shared by the whole process, so the fixture resets both before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Base/InputMessage.h"
#include "BaseFramework/IGameManager.h"
#include "BaseFramework/IGameState.h"
#include "BaseFramework/InputManager.h"
#include "Morvanta/Zuli/CButtonKio.h"
#include "Morvanta/Zuli/CButtonMessage.h"
#include "Morvanta/Zuli/CTouchMessage.h"
#include "Platform/Morvanta/MyBtnEventListener.h"
#include "ZuliHost/EventHub.h"

using namespace Morvanta::Zuli;
using ZuliHost::EventHub;

namespace {

// The message fields with equality and stream output, which EXPECT_EQ uses to compare whole lists
// and to print them when they differ.
struct Msg {
  uint32_t type, a, b;
  bool operator==(const Msg& o) const { return type == o.type && a == o.a && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{" << m.type << "," << m.a << "," << m.b << "}";
}

class RecordingManager : public IGameManager {
 public:
  // Records the message first and then returns the base class's own result, so recording does not
  // change the handling.
  int InputMsgHandler(const InputMessage& msg) override {
    seen.push_back({msg.type, msg.a, msg.b});
    return IGameManager::InputMsgHandler(msg);
  }
  std::vector<Msg> seen;
};

// Platform events reach the input state through the player's listener, as on the device.
class InputMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventHub::Get().Reset();
    kio.RegisterEventListener(&listener);
    InputManager::instance().reset();
    // Uses up an idle frame with no key and no touch, so the first list a test looks at holds only
    // its own input.
    Buttons(0);
    Release();
    Frame();
  }
  void TearDown() override { EventHub::Get().Reset(); }
  void Buttons(uint32_t mask) { EventHub::Get().Post(CButtonMessage(tButtonData{mask, 0, 0})); }
  void Touch(int16_t x, int16_t y) { EventHub::Get().Post(CTouchMessage(tTouchData{1, x, y, 0})); }
  void Release() { EventHub::Get().Post(CTouchMessage(tTouchData{0, 0, 0, 0})); }
  std::vector<Msg> Frame() {
    // Events must be delivered before the input is read, or they would be missing from this
    // frame's messages.
    EventHub::Get().Dispatch();
    manager.seen.clear();
    manager.ReadInput();
    return manager.seen;
  }

  CButtonKio kio;
  MyBtnEventListener listener;
  RecordingManager manager;
};

TEST_F(InputMessagesTest, HeldKeyGivesPressHeldAndRelease) {
  Buttons(0x10);
  // Type 1 is the press, 3 the held key and 2 the release. The frame of the press already reports
  // the key as held too, while the frame of the release does not.
  EXPECT_EQ(Frame(), (std::vector<Msg>{{1, 0x10, 0}, {3, 0x10, 0}}));
  EXPECT_EQ(Frame(), (std::vector<Msg>{{3, 0x10, 0}}));
  EXPECT_EQ(Frame(), (std::vector<Msg>{{3, 0x10, 0}}));
  Buttons(0);
  EXPECT_EQ(Frame(), (std::vector<Msg>{{2, 0x10, 0}}));
}

// A touch's point reaches the message as the host packs it: x in the low 16
// bits, y in the high 16 (100, 50 is 0x00320064).
TEST_F(InputMessagesTest, TwoKeysLowerBitFirstAndTouchPacking) {
  // 0x204 is made of the bits 0x4 and 0x200; the lower one gives its press and held messages
  // before the higher one starts.
  Buttons(0x204);
  EXPECT_EQ(Frame(), (std::vector<Msg>{{1, 0x4, 0}, {3, 0x4, 0}, {1, 0x200, 0}, {3, 0x200, 0}}));
  Buttons(0);
  Frame();
  Touch(100, 50);
  EXPECT_EQ(Frame(), (std::vector<Msg>{{4, 0, 0x00320064u}}));
  // 101 is 0x65, so only the low half changes and the y of 50 stays as 0x0032 in the high half.
  Touch(101, 50);
  EXPECT_EQ(Frame(), (std::vector<Msg>{{6, 0, 0x00320065u}}));
  Touch(600, 50);  // off the screen: a release at x 0xFFFF
  EXPECT_EQ(Frame(), (std::vector<Msg>{{5, 0, 0x0032FFFFu}}));
  Release();
  Frame();
  Touch(-5, 700);  // starts and ends off the screen: nothing
  EXPECT_TRUE(Frame().empty());
  Release();
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputMessagesTest, HaltedInputReportsOnlyTheHalt) {
  // The 9 comes back as the second field of message 11. The third field tells what was held back:
  // 1 for the key here, 4 for the touch further down. With 0 in place of the 9 no message is sent
  // at all.
  manager.SetInputHalted(1, 9);
  Buttons(0x1);
  Touch(10, 10);
  EXPECT_EQ(Frame(), (std::vector<Msg>{{11, 9, 1}})) << "a key with a touch gives only the key one";
  Buttons(0);
  Release();
  Frame();
  Touch(10, 10);
  EXPECT_EQ(Frame(), (std::vector<Msg>{{11, 9, 4}}));
  Release();
  Frame();
  manager.SetInputHalted(1, 0);
  Buttons(0x1);
  EXPECT_TRUE(Frame().empty()) << "a silent halt";
  // The key is still down from the halted frame, so lifting the halt gives the held message
  // without a press before it.
  manager.SetInputHalted(0, 0);
  EXPECT_EQ(Frame(), (std::vector<Msg>{{3, 0x1, 0}})) << "the press of a halted frame is lost";
}

TEST(GameManagerLaunch, SecondLaunchWhilePendingIsRefused) {
  RecordingManager manager;
  IGameState first(1), second(2);
  EXPECT_EQ(manager.LaunchGameState(&first), 1);
  // Refused as long as the first launch is pending, which lasts through the switch and the
  // transition until the third update returns 1.
  EXPECT_EQ(manager.LaunchGameState(&second), 0);
  float dt = 0.016f;
  EXPECT_EQ(manager.Update(dt), 0);  // switch
  EXPECT_EQ(manager.GetCurrentState(), &first);
  EXPECT_EQ(manager.Update(dt), 0);  // transition
  EXPECT_EQ(manager.Update(dt), 1);  // running, pending cleared
  EXPECT_EQ(manager.LaunchGameState(&second), 1);
}

}  // namespace
