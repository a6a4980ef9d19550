/*
 * Covers the frame statistics on their own and then the manager that owns them: the key that
 * switches them, the update result that decides on drawing, and the bounded list of trace lines.
 * The update hook is global, so it is removed after use.
 */
#include <gtest/gtest.h>

#include "Base/InputMessage.h"
#include "BaseFramework/AppCallbacks.h"
#include "BaseFramework/AppGameManager.h"
#include "BaseFramework/IGameState.h"
#include "BaseFramework/PerformanceStat.h"

namespace {

long DropEveryFrame(const float&) { return -1; }

TEST(PerformanceStat, PerFrameAveragesAndSafePeriods) {
  PerformanceStat stat;
  EXPECT_EQ(stat.addData(PerformanceStat::eDrawCall, 5), -1) << "off: nothing counted";
  stat.setEnabled(true);
  // Ten frames of 4 calls make 40, and divided by 10 frames the figures are 4 each.
  for (int frame = 0; frame < 10; ++frame) {
    stat.addData(PerformanceStat::eDrawCall, 4);
    stat.update(0.1f, false);
  }
  EXPECT_EQ(stat.now(PerformanceStat::eDrawCall), 4);
  EXPECT_EQ(stat.max(PerformanceStat::eDrawCall), 4);
  EXPECT_EQ(stat.avg(PerformanceStat::eDrawCall), 4);
  // A whole period paused: no frames, no division by zero, last values kept.
  stat.update(1.5f, true);
  EXPECT_EQ(stat.now(PerformanceStat::eDrawCall), 4);
  // An overflowing total starts the counters again instead of wrapping.
  stat.addData(PerformanceStat::ePixels, 0x7FFFFFF0);
  // 0x7FFFFFF0 + 0x100 passes the largest int, 0x7FFFFFFF, so the call returns 0; the draw-call
  // total is cleared along with the pixels.
  EXPECT_EQ(stat.addData(PerformanceStat::ePixels, 0x100), 0);
  EXPECT_EQ(stat.total(PerformanceStat::eDrawCall), 0);
}

TEST(AppGameManager, StatisticsKeyAndUpdateHook) {
  AppGameManager manager;
  EXPECT_FALSE(manager.GetPerformanceStat().isEnabled());
  manager.InputMsgHandler(InputMessage{InputMessage::eKeyDown, 0x200, 0});
  EXPECT_TRUE(manager.GetPerformanceStat().isEnabled());
  manager.InputMsgHandler(InputMessage{InputMessage::eKeyHeld, 0x200, 0});
  EXPECT_TRUE(manager.GetPerformanceStat().isEnabled()) << "only the press toggles";
  manager.InputMsgHandler(InputMessage{InputMessage::eKeyDown, 0x200, 0});
  EXPECT_FALSE(manager.GetPerformanceStat().isEnabled());

  IGameState state(1);
  manager.LaunchGameState(&state);
  const float dt = 0.016f;
  manager.Update(dt);
  manager.Update(dt);
  EXPECT_EQ(manager.Update(dt), 1) << "a running state is drawn";
  appSetUpdateCallback(DropEveryFrame);
  EXPECT_EQ(manager.Update(dt), 0) << "a negative hook result suppresses drawing";
  // Left registered, the hook would suppress drawing in later tests too.
  appSetUpdateCallback(nullptr);

  for (int i = 0; i < 12; ++i) manager.AddTraceMsg("line %d", i);
  ASSERT_EQ(manager.GetTraceMsgs().size(), AppGameManager::kMaxTraceLines);
  EXPECT_EQ(manager.GetTraceMsgs().front(), "line 2") << "the oldest lines go";
  // The state is a local declared after the manager and dies first, so Destroy runs while it still
  // exists.
  manager.Destroy();
}

}  // namespace
