/*
 * Checks how a raw InputMessage becomes a framework message and which objects receive it. Process
 * feeds one event to XuiProcessInputMessage for a canvas with two children, and the Record handler
 * stores what each delivery carried in gReceived, which the tests then compare. Key events reach
 * the root alone, while pointer and orientation events are broadcast to the children too. The list
 * is global, so it is emptied in SetUp and before each event.
 */
#include "Xui/Core/XuiInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "Base/InputMessage.h"
#include "XuiTestClasses.h"

using xuitest::Handlers;
using xuitest::XuiFixture;

namespace {

// What one level was given: the message and a copy of its payload.
struct Received {
  _XUIOBJ* mOuter;
  std::uint32_t mMessage;
  std::uint32_t mDataSize;
  XUIMessageInput mInput;
  XUIMessageMouse mMouse;
};
std::vector<Received> gReceived;

// Copies the payload by value, because the tests look at it after the send has returned. The
// payload's size decides which structure it is read as, and the other one stays zeroed. Returning
// 0 with bHandled untouched lets the message travel on.
std::int32_t Record(_XUIOBJ* level, XUIMessage* message) {
  Received r{XuiGetOuter(level), message->dwMessage, message->cbData, {}, {}};
  if (message->cbData == kXUIMessageInputSize) r.mInput = *static_cast<XUIMessageInput*>(message->pvData);
  if (message->cbData == kXUIMessageMouseSize) r.mMouse = *static_cast<XUIMessageMouse*>(message->pvData);
  gReceived.push_back(r);
  return 0;
}

// Puts y in the high 16 bits and x in the low ones. The cast to uint16_t drops the sign extension,
// so x = -5 becomes 0xFFFB without spilling into y: Pack(-5, 300) gives 0x012CFFFB.
std::uint32_t Pack(int x, int y) {
  return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) | static_cast<std::uint16_t>(x);
}

// A canvas with two children; every level records what reaches it.
class XuiInput : public XuiFixture {
 protected:
  void SetUp() override {
    XuiFixture::SetUp();
    gReceived.clear();
    // Each of the three objects adds one entry per message, so the list sizes checked below count
    // objects.
    Handlers()["XuiCanvas"] = Record;
    Handlers()["XuiControl"] = Record;
    mRoot = Make("XuiCanvas");
    mFirst = Make("XuiControl");
    mSecond = Make("XuiControl");
    xuitest::AddChild(mRoot, mFirst);
    xuitest::AddChild(mRoot, mSecond);
  }
  std::int32_t Process(std::uint32_t type, std::uint32_t a, std::uint32_t b,
                       tMath::tVector<float, 2>* position = nullptr) {
    // Emptied first, so that the list holds this event's deliveries alone, even when the event
    // sends nothing.
    gReceived.clear();
    InputMessage const event{type, a, b};
    return XuiProcessInputMessage(mRoot, event, position);
  }
  _XUIOBJ* mRoot = nullptr;
  _XUIOBJ* mFirst = nullptr;
  _XUIOBJ* mSecond = nullptr;
};

TEST_F(XuiInput, KeyMasksBecomeCodesSentToTheRootOnly) {
  // A single bit gives its position plus one, except that 4 and 8 are swapped: 4 gives code 4 and
  // 8 gives code 3, while 16 gives 5. Two bits at once (3), no bit, or the bit past 1024 give code
  // 0, and the message is still sent.
  struct Case {
    std::uint32_t mask, code;
  } const cases[] = {{1, 1},   {2, 2},   {4, 4},    {8, 3},     {16, 5}, {32, 6}, {64, 7},
                     {128, 8}, {256, 9}, {512, 10}, {1024, 11}, {3, 0},  {0, 0},  {2048, 0}};
  for (Case const& c : cases) {
    EXPECT_EQ(Process(InputMessage::eKeyDown, c.mask, 0), 0);
    ASSERT_EQ(gReceived.size(), 1u) << c.mask;
    EXPECT_EQ(gReceived[0].mOuter, mRoot);
    EXPECT_EQ(gReceived[0].mMessage, XM_KEY_DOWN);
    EXPECT_EQ(gReceived[0].mDataSize, 16u);
    EXPECT_EQ(gReceived[0].mInput.dwKeyCode, c.code) << c.mask;
    EXPECT_EQ(gReceived[0].mInput.wch, c.code) << c.mask;
    EXPECT_EQ(gReceived[0].mInput.UserIndex, 0u);
  }
  EXPECT_EQ(Process(InputMessage::eKeyUp, 8, 0), 0);
  ASSERT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(gReceived[0].mMessage, XM_KEY_UP);
  EXPECT_EQ(gReceived[0].mInput.dwKeyCode, 3u);
}

TEST_F(XuiInput, PointerEventsAreBroadcastWithTheirSignedPoint) {
  struct Case {
    std::uint32_t type, message;
  } const cases[] = {{InputMessage::eTouchHit, XM_MOUSE_DOWN},
                     {InputMessage::eTouchReleased, XM_MOUSE_UP},
                     {InputMessage::eTouchDragged, XM_MOUSE_MOVE},
                     {8, XM_POINTER_TYPE8}};
  for (Case const& c : cases) {
    // The button word is the mask 8, which arrives as code 3 just as it does for keys.
    EXPECT_EQ(Process(c.type, 8, Pack(-5, 300)), 0);
    // The root first, then its children from the last.
    ASSERT_EQ(gReceived.size(), 3u) << c.type;
    EXPECT_EQ(gReceived[0].mOuter, mRoot);
    EXPECT_EQ(gReceived[1].mOuter, mSecond);
    EXPECT_EQ(gReceived[2].mOuter, mFirst);
    Received const& r = gReceived[0];
    EXPECT_EQ(r.mMessage, c.message);
    EXPECT_EQ(r.mDataSize, 32u);
    EXPECT_EQ(r.mMouse.dwButton, 3u);
    EXPECT_EQ(r.mMouse.x, -5.0f);
    EXPECT_EQ(r.mMouse.y, 300.0f);
  }
  // A position handed in replaces the packed point: its floats arrive with their fractions, and
  // the -5, 300 in the event is ignored.
  tMath::tVector<float, 2> transformed(12.5f, -40.0f);
  EXPECT_EQ(Process(InputMessage::eTouchHit, 1, Pack(-5, 300), &transformed), 0);
  ASSERT_FALSE(gReceived.empty());
  EXPECT_EQ(gReceived[0].mMouse.x, 12.5f);
  EXPECT_EQ(gReceived[0].mMouse.y, -40.0f);
  EXPECT_EQ(gReceived[0].mMouse.dwButton, 1u);

  // A level that handles the message ends the broadcast.
  Handlers()["XuiControl"] = [](_XUIOBJ* level, XUIMessage* message) {
    Record(level, message);
    // The second child is visited right after the root, so taking the message there leaves two
    // deliveries and the first child gets none.
    message->bHandled = 1;
    return 0;
  };
  EXPECT_EQ(Process(InputMessage::eTouchReleased, 1, Pack(1, 1)), 0);
  ASSERT_EQ(gReceived.size(), 2u);
  EXPECT_EQ(gReceived[1].mOuter, mSecond);
}

TEST_F(XuiInput, OrientationCarriesItsWordAndOtherTypesSendNothing) {
  EXPECT_EQ(Process(InputMessage::eOrientationChanged, 0, 2), 0);
  ASSERT_EQ(gReceived.size(), 3u);
  EXPECT_EQ(gReceived[0].mMessage, XM_ORIENTATION_CHANGED);
  EXPECT_EQ(gReceived[0].mInput.dwKeyCode, 2u);
  EXPECT_EQ(gReceived[0].mInput.wch, 2u);
  for (std::uint32_t type : {0u, 3u, 7u, 10u, 11u, 12u}) {
    // These types have no message to send, so the call fails before any handler runs.
    EXPECT_EQ(Process(type, 1, 0), XUI_E_FAIL) << type;
    EXPECT_TRUE(gReceived.empty()) << type;
  }
}

TEST_F(XuiInput, TheMouseUserKeepsTheLowByte) {
  EXPECT_EQ(XuiGetMouseUser(), 0u);
  // 0x103 keeps its low byte, 0x03; the 0x100 is dropped.
  EXPECT_EQ(XuiSetMouseUser(0x103), 0);
  EXPECT_EQ(XuiGetMouseUser(), 3u);
  // The value outlasts the call, so it is put back to the 0 that the first check expects.
  XuiSetMouseUser(0);
  EXPECT_EQ(XuiGetHWND(), nullptr);
  EXPECT_EQ(XuiSetCapture(reinterpret_cast<void*>(0x10)), 0);
}

}  // namespace
