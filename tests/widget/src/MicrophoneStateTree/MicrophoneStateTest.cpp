/*
 * Starts the recorder on a scratch device with chosen launch parameters and free space, then
 * checks which scene the microphone state has put on its stack. The parameters go in as JSON text
 * and come out as the two page names of the record scene, while the free space decides between the
 * record and the memory-full scene. Frames have to run before the stack is read, because the state
 * gets its first screen during them.
 */
#include "MicrophoneStateTree/MicrophoneState.h"

#include <gtest/gtest.h>

#include "MicrophoneStateTree/MicroPhoneOperateScene/MemoryFullScene.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/RecordVoiceScene.h"
#include "src/RecorderRun.h"

namespace {

// The front of the container is the top of the stack. An empty stack gives null, which the
// dynamic_cast in the callers passes through.
IScene* TopScene() {
  const auto& stack = RecorderRun::Manager().GetMicrophoneState()->GetSceneStack();
  return stack.empty() ? nullptr : stack.front().mScene;
}

TEST(MicrophoneState, ViewModeChoosesThePagesOfTheRecordScreen) {
  const std::string both[] = {MicrophoneState::kHorizontalPage, MicrophoneState::kVerticalPage};
  struct Case {
    std::string params;
    std::string horizontal, vertical;
  } cases[] = {
      {"", both[0], both[1]},
      {"{}", both[0], both[1]},
      {R"({"viewmode": 0})", both[0], ""},
      {R"({"viewmode": 1})", "", both[1]},
      {R"({"viewmode": 2})", both[0], both[1]},
      {R"({"viewmode": 7})", both[0], both[1]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    // A new run per case, since the parameters go in through the constructor.
    RecorderRun run(c.params);
    run.Start();
    auto* scene = dynamic_cast<RecordVoiceScene*>(TopScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetHorizontalPage(), c.horizontal);
    EXPECT_EQ(scene->GetVerticalPage(), c.vertical);
    EXPECT_EQ(scene->GetState(), RecorderRun::Manager().GetMicrophoneState());
  }
}

TEST(MicrophoneState, FiveHundredMebibytesFreeShowTheRecordScreenOneByteLessTheMemoryFullOne) {
  // 500 * 1024 * 1024 bytes. The limit itself still counts as enough, 524287999 does not.
  const uint64_t enough = 524288000;
  {
    RecorderRun run("", enough);
    run.Start();
    MicrophoneState* state = RecorderRun::Manager().GetMicrophoneState();
    EXPECT_EQ(TopScene(), state->GetScene(eCameraSceneRecordVoice));
    EXPECT_EQ(state->GetSceneStack().size(), 1u);
    EXPECT_NE(state->GetScene(eCameraSceneNoMicrophone), nullptr);
  }
  {
    RecorderRun run("", enough - 1);
    run.Start();
    MicrophoneState* state = RecorderRun::Manager().GetMicrophoneState();
    EXPECT_NE(dynamic_cast<MemoryFullScene*>(TopScene()), nullptr);
    EXPECT_EQ(state->GetSceneStack().size(), 1u);
    // Decided once: space that comes back later changes nothing.
    ZuliHost::DeviceStorage::Get().SetFreeBytesOverride(enough);
    run.Frame();
    run.Frame();
    EXPECT_EQ(TopScene(), state->GetScene(eCameraSceneMemoryFull));
  }
}

TEST(MicrophoneState, ExitDropsTheScreens) {
  RecorderRun run;
  run.Frame();
  MicrophoneState* state = RecorderRun::Manager().GetMicrophoneState();
  state->ExitState();
  for (ECameraScene scene : {eCameraSceneRecordVoice, eCameraSceneNoMicrophone, eCameraSceneMemoryFull})
    EXPECT_EQ(state->GetScene(scene), nullptr);
  EXPECT_TRUE(state->GetSceneStack().empty());
}

}  // namespace
