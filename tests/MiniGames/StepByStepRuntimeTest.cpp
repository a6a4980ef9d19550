// The step machine over a small dress-up game: choices, drops into two
// containers, responses, a holding voice-over and the closing voice-over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../AudioSystem/SoundInterfaceSupport.h"
#include "../Base/ScopedTempFolder.h"
#include "EngineApiTestKit.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/StepByStep/ISStepByStepMGMonitor.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "StepByStepFixtures.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiMessaging.h"

namespace {

using IStage::ISStepbyStepMGMonitor;

// The label is passed as text because it serves two purposes: a number such as "5" is recorded as
// a choice, while "Normal" or "Press" only names a frame.
std::string Anim(int id, int type, int trigger, char const* source, char const* label, std::string pre = "") {
  return "<Animation Id=\"" + std::to_string(id) + "\" ControlType=\"0\" Type=\"" + std::to_string(type) +
         "\" TriggerType=\"" + std::to_string(trigger) + "\" SourceName=\"" + source + "\" StartFrameLabel=\"" + label +
         "\">" + pre + "</Animation>";
}
std::string Audio(int id, int type, int trigger, char const* file, std::string pre = "") {
  return "<Audio Id=\"" + std::to_string(id) + "\" ControlType=\"1\" Type=\"" + std::to_string(type) +
         "\" TriggerType=\"" + std::to_string(trigger) + "\" FilePath=\"" + file + "\">" + pre + "</Audio>";
}
// The kind is the ControlType of the control waited for: 0 an animation, 1 an audio, 2 a text, 6 a
// container. Pre(1, 0) therefore waits for the choice, and Pre(1, 6) for the second box.
std::string Pre(int id, int kind) {
  return "<PreTrigger Id=\"" + std::to_string(id) + "\" ControlType=\"" + std::to_string(kind) + "\"/>";
}

// Press "choice" (choice 3) and hear the holding voice-over 2; drop picture
// 10 or 11 into container 0 or 1: pictures 20/21 (container 0) and 22
// (container 1) show the right item, effect 30 sparkles, 40 answers both
// filled; responses 51..53 answer choice 3 after every third drop; pressing
// "done" plays the closing voice-over 60.
std::string const kGame = InnerSpread(
    "<Step><A>" + Anim(1, 5, 1, "choice", "3") + Anim(10, 2, 1, "itemA", "5") + Anim(11, 2, 1, "itemB", "6") +
    Anim(20, 2, 0, "picA", "Normal", Pre(0, 6) + Pre(10, 0)) +
    Anim(21, 2, 0, "picB", "Normal", Pre(11, 0) + Pre(0, 6)) +
    Anim(22, 2, 0, "picC", "Normal", Pre(1, 6) + Pre(10, 0)) + Anim(30, 1, 0, "sparkle", "Normal", Pre(0, 6)) +
    Anim(40, 2, 0, "hooray", "Normal", Pre(0, 6) + Pre(1, 6)) + Anim(70, 2, 1, "done", "Press") +
    Anim(80, 2, 1, "left arrow", "Press") + "</A><B>" + Audio(2, 8, 0, "long.wav", Pre(1, 0)) +
    Audio(51, 0, 1, "short.wav", Pre(50, 2)) + Audio(52, 0, 1, "short.wav", Pre(50, 2)) +
    Audio(53, 0, 1, "short.wav", Pre(50, 2)) + Audio(60, 6, 0, "long.wav", Pre(70, 0)) +
    "</B><C><Text Id=\"50\" ControlType=\"2\" Type=\"1\" TriggerType=\"0\" Content=\"9\" SubId=\"3\"/></C><D/><E/><F/>"
    "<G><Container Id=\"0\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"box0\"/>"
    "<Container Id=\"1\" ControlType=\"6\" Type=\"0\" TriggerType=\"1\" PositionKey=\"box1\"/></G></Step>");

std::string Element(char const* cls, char const* id) {
  return std::string("<") + cls + "><Properties><Id>" + id +
         "</Id><Width>10</Width><Height>10</Height></Properties></" + cls + ">";
}

class StepByStepRuntimeTest : public SoundTest::SoundInterfaceTest {
 protected:
  // The touch class is registered and the inheriting tree built before the scene is created, since
  // the scene file names that class. The monitor loads its controls before it is bound to the
  // scene.
  void SetUp() override {
    SoundInterfaceTest::SetUp();
    mFramework.Start();
    XUIClass touch = IStage::ISTouchAnimation::ClassRecord("ISTouchAnimation", "XuiButton");
    ASSERT_EQ(XuiRegisterClass(&touch, &IStage::ISTouchAnimation::s_hClass), 0);
    XuiBuildInheritingTree();
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
    *GetTitleArchiver()->data_of<ArchiveAchievement>() = ArchiveAchievement();
    // The archive was just replaced by a fresh one, so the counter of achievement 14, which the
    // closing test reads, is set up again.
    GetTitleArchiver()->data_of<ArchiveAchievement>()->initialCounterType(14, 1);
    mEngine.context().m_sMiniGameName = "MiniGame1";
    WriteStepGameBook(kGame);
    for (char const* wav : {"long.wav", "short.wav"}) {
      std::filesystem::create_directories("Data/B/Audio/MG1");
      std::filesystem::copy_file(dir / wav, std::string("Data/B/Audio/MG1/") + wav);
    }
    // The scene has no elements for "sparkle", "hooray" or the two items, so controls 30 and 40
    // can only be followed by their state, not by an opacity.
    WriteTitleFile("Game.xui", "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>Game</Id></Properties>" +
                                   Element("ISTouchAnimation", "choice") + Element("ISTouchAnimation", "done") +
                                   Element("ISTouchAnimation", "left arrow") +
                                   Element("ISTouchAnimation", "right arrow") + Element("XuiElement", "picA") +
                                   Element("XuiElement", "picB") + Element("XuiElement", "picC") +
                                   Element("XuiElement", "InputMask") + "</XuiScene></XuiCanvas>");
    ASSERT_EQ(0, XuiSceneCreate("", "Game.xui", nullptr, &mScene));
    mMonitor.reset(new ISStepbyStepMGMonitor);
    mMonitor->Load("Data/B/", 1, 2);
    mMonitor->bindTargetObject(mScene);
    // Ten animations, five sounds, one text and two containers make 18. A control dropped while
    // reading fails here rather than later as a puzzling state.
    ASSERT_EQ(18u, mMonitor->m_nStepControlList.size());
  }
  // The monitor goes before the scene it is bound to, and queued objects are destroyed before
  // their class is unregistered. Clearing s_hClass lets the next SetUp register from a clean
  // start.
  void TearDown() override {
    mMonitor.reset();
    ISSnd_TerminateAll();
    XuiDestroyObject(mScene);
    Xui::XuiDestroyObjectInQueue();
    XuiUnregisterClass("ISTouchAnimation");
    IStage::ISTouchAnimation::s_hClass = nullptr;
    mFramework.Stop();
    SoundInterfaceTest::TearDown();
  }
  // The notice holds the item dropped, the control's id, its kind, and 1 for an input or 0 for an
  // end. A press is thus an input on an animation, kind 0, with no item.
  void Press(int id) {
    IStage::ISMonitorNotify n{nullptr, 0, id, 0, 1};
    mMonitor->OnNotify(&n);
  }
  void Ended(int id, int kind) {
    IStage::ISMonitorNotify n{nullptr, 0, id, kind, 0};
    mMonitor->OnNotify(&n);
  }
  // A drop is addressed to the container, kind 6, and carries the item's animation id beside it.
  void Drop(int item, int container) {
    IStage::ISMonitorNotify n{nullptr, item, container, 6, 1};
    mMonitor->OnNotify(&n);
  }
  // In these tests 0 means not played, 2 playing and 3 stopped. The id and kind must exist in
  // kGame, because a failed lookup returns null.
  int State(int id, int kind) { return mMonitor->findInfoNode(id, kind)->m_nState; }
  _XUIOBJ* Child(char const* id) { return ISCore_FindObject(id, mScene, nullptr); }
  float Opacity(char const* id) {
    // Starting at -1 keeps a failed read from passing as a real opacity.
    float o = -1;
    XuiElementGetOpacity(Child(id), &o);
    return o;
  }
  // Slot 0 holds the pressed choice and slot container + 1 the item dropped there; -1 means
  // nothing recorded.
  static int Choice(int slot) {
    return GetTitleArchiver()->data_of<ArchiveReadingPath>()->getMinigameChoiceId(
        static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(slot));
  }

  BareEngine mEngine{1, "B"};
  ScopedTempFolder mTitle{true};
  enginetest::Framework mFramework;
  _XUIOBJ* mScene = nullptr;
  std::unique_ptr<ISStepbyStepMGMonitor> mMonitor;
};

TEST_F(StepByStepRuntimeTest, AChoiceIsRecordedAndItsVoiceOverHoldsInput) {
  EXPECT_EQ(-1, Choice(1)) << "a new game starts with no drops";
  // Control 1 has the label "3", which becomes the choice. Voice-over 2 has this press as its
  // pre-trigger, starts at once and raises the halt count to 1.
  Press(1);
  EXPECT_EQ(3, Choice(0));
  EXPECT_EQ(3, mMonitor->m_nLastChoice);
  EXPECT_EQ(2, State(2, 1)) << "the voice-over after the choice plays";
  EXPECT_EQ(1, mMonitor->m_nHaltInputCount);
  EXPECT_EQ(1, XuiElementIsShown(Child("InputMask")));

  Press(70);
  EXPECT_EQ(0, State(60, 1)) << "held: the press is ignored";

  // Cleared by hand, so that the skip seen below can only come from the end of the voice-over.
  IStage::GISInputSkipped = 0;
  Ended(2, 1);
  EXPECT_EQ(0, mMonitor->m_nHaltInputCount);
  EXPECT_EQ(0, XuiElementIsShown(Child("InputMask")));
  EXPECT_EQ(1, ISInput_IsSkipOneFrame()) << "the touch held through it is not a new press";
  Press(70);
  EXPECT_EQ(2, State(60, 1));
}

TEST_F(StepByStepRuntimeTest, DropsShowTheRightPictureAndFillTheContainersOnce) {
  // Picture 20 needs both container 0 and item 10. Item 10 has the label "5", so slot 1 receives 5
  // - 1 = 4.
  Drop(10, 0);
  EXPECT_EQ(1.0f, Opacity("picA"));
  EXPECT_EQ(2, State(20, 0)) << "the right item's picture plays";
  EXPECT_EQ(2, State(30, 0)) << "and the container sparkles";
  EXPECT_EQ(4, Choice(1)) << "slot container + 1 holds the label's number - 1";
  EXPECT_EQ(10, mMonitor->GetContainerInfoTank()[0]->m_nAnswerId);
  EXPECT_EQ(0, State(40, 0)) << "one container is not both";

  // Item 11 has the label "6", so the same slot is overwritten with 5.
  Drop(11, 0);
  EXPECT_EQ(0.0f, Opacity("picA")) << "another item hides the first one's picture";
  EXPECT_EQ(5, Choice(1));

  // Control 40 waits for both containers, and container 0 is still filled from the drops before.
  Drop(10, 1);
  EXPECT_EQ(2, State(40, 0)) << "both filled: the answer plays";
  EXPECT_EQ(1, mMonitor->m_nOKResponsePlayed);
  // The same drop again stops control 40, and m_nOKResponsePlayed, already 1, keeps it from
  // starting a second time.
  Drop(10, 1);
  EXPECT_EQ(3, State(40, 0)) << "stopped by the next drop, not started again";
}

TEST_F(StepByStepRuntimeTest, EveryThirdDropPlaysOneResponseOfTheChoice) {
  // The press makes 3 the last choice, and the responses hang on text 50, whose SubId is 3. Ending
  // voice-over 2 lifts the input hold before the first drop.
  Press(1);
  Ended(2, 1);
  for (int drop = 0; drop < 2; ++drop) Drop(10, 0);
  EXPECT_EQ(0, State(51, 1) + State(52, 1) + State(53, 1));
  Drop(10, 0);
  // Either 51 or 52 may be picked, so the test counts how many started instead of naming one.
  int const started = (State(51, 1) != 0) + (State(52, 1) != 0);
  EXPECT_EQ(1, started) << "one response, never the last of three";
  EXPECT_EQ(0, State(53, 1));
}

TEST_F(StepByStepRuntimeTest, TheClosingVoiceOverCompletesThenEndsTheGame) {
  Press(70);
  ASSERT_EQ(2, State(60, 1));
  // A press on another control stops voice-over 60, and being stopped counts as completing just as
  // being heard to the end would.
  Press(80);
  EXPECT_EQ(1, mMonitor->m_nIsComplete) << "stopping the closing voice-over completes the game";
  EXPECT_EQ(1, mMonitor->m_nAchievementChecked);
  EXPECT_EQ(1, ISCore_GetAchievementState(14)) << "the mini-game achievement";
  EXPECT_EQ(0, mMonitor->IsEnd()) << "complete is not yet over";

  Press(70);
  EXPECT_EQ(3, State(60, 1)) << "presses are ignored once complete";

  // The press above left the voice-over stopped, so it is put back to playing by hand; its end
  // notice then takes IsEnd from 0 to 1.
  mMonitor->findInfoNode(60, 1)->m_nState = 2;
  Ended(60, 1);
  EXPECT_EQ(1, mMonitor->IsEnd());
  EXPECT_EQ(1, XuiElementIsShown(Child("InputMask")));
  // The next update asks for the leave and moves IsEnd on to 2, so later updates can tell that it
  // was already requested.
  mMonitor->updateWaitingControls(16);
  EXPECT_EQ(2, mMonitor->IsEnd()) << "the leave was asked for once";
}

TEST_F(StepByStepRuntimeTest, AnArrowPressEndsTheArrowHints) {
  EXPECT_EQ(1, mMonitor->m_nArrowHintOn);
  Press(80);
  EXPECT_EQ(0, mMonitor->m_nArrowHintOn);
  Ended(12345, 1);  // unknown: traced, nothing else
  // An end notice lowers the halt count only for a sound that raised it; an unknown id must not
  // push it below 0.
  EXPECT_EQ(0, mMonitor->m_nHaltInputCount);
}

}  // namespace
