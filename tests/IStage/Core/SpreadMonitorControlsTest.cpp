// The spread monitor's page controls: starts and triggers, delays and page
// flow, end reports, the reader's recording, HUD commands and branches, over
// the engine's real sounds under the virtual clock. The calls into spread
// opening, mini-games and boxes go to recorders.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

#include "../../AudioSystem/SoundInterfaceSupport.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundInterface.h"
#include "CAppManager.h"
#include "EngineApiTestKit.h"
#include "EngineTestSupport.h"
#include "MonitorTestKit.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

using namespace IStage;
using namespace monitor_test;

namespace {

// --- starts and triggers ---

TEST_F(MonitorTest, EntryStartsThePagesControlsOfTheLevelAndTheReadingMode) {
  CommonControlInfo* any = Sound(kAudioNarrationLike, 1);
  // The second control asks for level 2 and the third is tied to the reading mode, so the first
  // entry, at level 1 in mode 2, starts neither. The fourth lies on page 2 and stays idle.
  CommonControlInfo* two = Sound(kAudioNarrationLike, 2);
  two->m_nLevel = 2;
  CommonControlInfo* narration = Sound(kAudioNarration, 3);
  narration->m_nReadModeRelate = 1;
  CommonControlInfo* other = Sound(kAudioNarrationLike, 4);
  other->m_nPageId = 2;
  m->m_nReadMode = eReadMode_ReadOnMyOwn;
  m->TriggerEnterSceneControls();
  EXPECT_EQ(any->m_nState, kStateStarted);
  EXPECT_EQ(two->m_nState, kStateIdle) << "level 2 is not on the page at level 1";
  EXPECT_EQ(narration->m_nState, kStateIdle) << "mode 2 starts no narration";
  EXPECT_EQ(other->m_nState, kStateIdle);

  // Everything is stopped before the second entry, so the states checked below come from that
  // entry alone.
  m->stopAllControls();
  m->m_nReadMode = eReadMode_ReadWithMe;
  m->m_nLevel = 2;
  m->TriggerEnterSceneControls();
  EXPECT_EQ(two->m_nState, kStateStarted);
  EXPECT_EQ(narration->m_nState, kStateStarted);
  EXPECT_TRUE(Playing(narration));
}

TEST_F(MonitorTest, AmbienceWaitsForMusicAndPlaysQuietlyWhenReadToMe) {
  CommonControlInfo* music = Sound(kAudioMusic, 1, "long.wav");
  // The last two arguments are trigger type 2 and volume 80.
  CommonControlInfo* ambient = Sound(kAudioAmbient, 2, "tone.wav", 2, 80);
  m->TriggerEnterSceneControls();
  ASSERT_TRUE(Playing(music));
  // Returning 0 and staying idle, not ended, leaves the ambience free to be started later.
  EXPECT_EQ(m->triggerControl(ambient, nullptr), 0);
  EXPECT_EQ(ambient->m_nState, kStateIdle) << "held back by the music";

  m->stopAllControls();
  struct Case {
    // In read-to-me the ambience does start, as the return value 1 shows, but at volume 0. In the
    // other two modes 80 becomes 72, nine tenths of the set volume.
    int mode;
    int volume;
  } cases[] = {{eReadMode_ReadToMe, 0}, {eReadMode_ReadWithMe, 72}, {eReadMode_ReadOnMyOwn, 72}};
  for (Case const& c : cases) {
    m->m_nReadMode = c.mode;
    EXPECT_EQ(m->triggerControl(ambient, nullptr), 1) << c.mode;
    EXPECT_EQ(Volume(ambient), c.volume) << "mode " << c.mode;
    m->stopAllControls();
  }
}

TEST_F(MonitorTest, PressesStartOnlyWhatMayStartItself) {
  // Three animations on press, set apart by arming and chaining: the first is pressed, the second
  // is armed but unrelated, the third is armed and follows the first. The press must disarm the
  // second and start the third.
  CommonControlInfo* touched = Animation(kAnimTouch, 1, "Jump", 1, "fox");
  CommonControlInfo* armed = Animation(kAnimTouch, 2, "Wave", 1, "owl");
  armed->m_nTriggerReady = 1;
  CommonControlInfo* follower = Animation(kAnimTouch, 3, "Spin", 1, "bee");
  After(follower, touched);
  follower->m_nTriggerReady = 1;
  CommonControlInfo* empty = Animation(kAnimTouch, 4, "", 1, "mole");
  CommonControlInfo* sound = Sound(kAudioEffect, 5, "long.wav", 1);

  Press(touched);
  EXPECT_EQ(touched->m_nState, kStateStarted) << "no element: marked started";
  EXPECT_EQ(armed->m_nTriggerReady, 0) << "the press disarms the other armed press controls";
  EXPECT_EQ(follower->m_nTriggerReady, 1);
  EXPECT_EQ(follower->m_nState, kStateStarted) << "an armed control the press triggers starts";

  Press(empty);
  EXPECT_EQ(empty->m_nState, kStateEnded) << "nothing to play: ended";

  // The state is set by hand while nothing sounds. A press then ends the control and leaves the
  // playing id at -1, the mark of no sound, and a second press changes nothing.
  sound->m_nState = kStateStarted;
  Press(sound);
  EXPECT_EQ(sound->m_nState, kStateEnded);
  EXPECT_EQ(Record(sound)->m_nPlayingId, -1) << "a pressed sound never restarts";
  Press(sound);
  EXPECT_EQ(Record(sound)->m_nPlayingId, -1);
}

TEST_F(MonitorTest, TheChoicePageStartsTheStoryOfTheRecordedChoice) {
  m->m_nIsMiniGameSpread = 1;
  m->m_nPageId = 2;
  for (CommonControlInfo* c : {Animation(kAnimStory, 1, "A"), Animation(kAnimStory, 2, "B")}) c->m_nPageId = 2;
  ArchiveReadingPath* path = GetTitleArchiver()->data_of<ArchiveReadingPath>();
  // Choices count from 0 and the controls' ids from 1 in list order, so choice 0 starts id 1 and
  // choice 1 starts id 2. Choice 2 is beyond the two stories and must start none.
  struct Case {
    int choice;
    int started;  // id, or 0 for none
  } cases[] = {{1, 2}, {0, 1}, {2, 0}};
  for (Case const& c : cases) {
    // The case before leaves a control out of idle, and the check below takes a state other than
    // idle for a start.
    for (CommonControlInfo* control : m->m_nControlList) control->m_nState = kStateIdle;
    path->setMinigameChoiceIdForce(static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(0), c.choice);
    m->TriggerEnterSceneControls();
    // Without a scene the story's timeline fails and reports its end at once.
    for (CommonControlInfo* control : m->m_nControlList)
      EXPECT_EQ(control->m_nState != kStateIdle, control->m_nId == c.started)
          << "choice " << c.choice << ", control " << control->m_nId;
  }
}

// --- delays and page flow ---

TEST_F(MonitorTest, ADelayedControlFiresInTheFrameItsDelayIsReached) {
  // For a delay of 500 ms at 16 ms a frame, 31 frames give 496 and the 32nd gives 512. At 300 ms a
  // frame, the second frame reaches 600. The control fires in the first frame at or past the
  // delay.
  struct Case {
    int frameMs;
    int firingFrame;
  } cases[] = {{16, 32}, {300, 2}};
  for (Case const& c : cases) {
    // The id is 26 in the first case and 310 in the second, so the two controls never share one.
    CommonControlInfo* delayed = Sound(kAudioNarrationLike, 10 + c.frameMs, "tone.wav");
    delayed->m_nDelayTime = 500;
    m->TriggerEnterSceneControls();
    EXPECT_EQ(delayed->m_nState, kStateWaiting);
    Frames(c.firingFrame - 1, c.frameMs);
    EXPECT_EQ(delayed->m_nState, kStateWaiting) << c.frameMs;
    Frames(1, c.frameMs);
    EXPECT_EQ(delayed->m_nState, kStateStarted) << c.frameMs;
    m->stopAllControls();
    // Page 99 takes the control off the page, so that the entry of the next case does not start it
    // again.
    delayed->m_nPageId = 99;
  }
}

TEST_F(MonitorTest, AControlStoppedWhileItWaitsDoesNotFireAndWaitsAgainNextTime) {
  CommonControlInfo* delayed = Sound(kAudioNarrationLike, 1, "tone.wav");
  delayed->m_nDelayTime = 100;
  m->TriggerEnterSceneControls();
  // Stopping moves the control from waiting to ended. The 150 ms that follow pass its delay of 100
  // ms without a start.
  m->stopWaitingControls();
  EXPECT_EQ(delayed->m_nState, kStateEnded);
  Frames(3, 50);
  EXPECT_NE(delayed->m_nState, kStateStarted);
  m->TriggerEnterSceneControls();
  // Two frames of 50 ms just reach the delay, which shows that the new wait counts from zero.
  Frames(2, 50);
  EXPECT_EQ(delayed->m_nState, kStateStarted);
}

TEST_F(MonitorTest, ReadToMeTurnsThePageASecondAfterItsEndUnlessTheModeChanges) {
  CommonControlInfo* narration = Sound(kAudioNarration, 1, "short.wav");
  m->m_nReadMode = eReadMode_ReadToMe;
  m->TriggerEnterSceneControls();
  End(narration);
  EXPECT_EQ(m->m_nAutoTurnPending, 1);
  Hud(eHUD_NextPage);  // dropped while the turn waits
  // 19 frames of 50 ms make 950 ms, and the turn comes with the 20th. The next-page command sent
  // during the wait must add no turn of its own.
  Frames(19, 50);
  EXPECT_TRUE(Calls::log.empty());
  Frames(1, 50);
  EXPECT_EQ(Calls::log.size(), 1u) << "turned in the frame reaching 1000 ms";
  EXPECT_EQ(m->m_nAutoTurnPending, 0);

  Calls::log.clear();
  // Puts the page back for a second round, in which the change of mode falls into the wait. The
  // 1500 ms that follow are well past the second after which a turn would come.
  m->m_nPageId = 1;
  m->TriggerEnterSceneControls();
  End(narration);
  ASSERT_EQ(m->m_nAutoTurnPending, 1);
  m->SetReadMode(eReadMode_ReadWithMe, 0);
  Frames(30, 50);
  EXPECT_TRUE(Calls::log.empty()) << "mode 1 cancelled the turn";
}

// --- end reports and the recording ---

TEST_F(MonitorTest, NarrationEndsThePageOnlyAfterTheMusic) {
  CommonControlInfo* music = Sound(kAudioMusic, 1, "long.wav");
  CommonControlInfo* narration = Sound(kAudioNarration, 2, "short.wav");
  narration->m_nReadModeRelate = 1;
  CommonControlInfo* ambient = Sound(kAudioAmbient, 3, "long.wav", 2);
  m->m_nReadMode = eReadMode_ReadToMe;
  m->TriggerEnterSceneControls();
  // The music is still sounding, so the narration's end sets neither the page-end flag nor the
  // turn; both have to wait for the music.
  End(narration);
  EXPECT_EQ(m->m_nPageEndReached, 0);
  EXPECT_EQ(m->m_nAutoTurnPending, 0);
  End(music);
  EXPECT_EQ(m->m_nAutoTurnPending, 1) << "the music's end is the page's end";

  // In mode 1 narration's end brings the ambience back and ends no page.
  m->m_nAutoTurnPending = 0;
  m->m_nPageEndReached = 0;
  m->m_nReadMode = eReadMode_ReadWithMe;
  m->stopAllControls();
  // The music leaves the page because it would hold the ambience back, and this half of the test
  // wants the ambience to return.
  music->m_nPageId = 99;
  m->TriggerEnterSceneControls();
  End(narration);
  EXPECT_EQ(m->m_nPageEndReached, 0);
  EXPECT_EQ(m->m_nPageId, 1);
  EXPECT_TRUE(Playing(ambient));
}

TEST_F(MonitorTest, AnOutroWithFollowersEndsNoPageAndDelaysTheTurn) {
  CommonControlInfo* outro = Animation(kAnimOutro, 1, "Out", 2);
  // Chains the outro to the next-page command, so that the command plays it in place of turning at
  // once. Both controls are also armed by hand, as they must be to start from a trigger.
  AfterHUD(outro, eHUD_NextPage);
  CommonControlInfo* follower = Sound(kAudioNarrationLike, 2, "long.wav");
  After(follower, outro);
  follower->m_nTriggerType = 2;
  follower->m_nTriggerReady = 1;
  m->m_nReadMode = eReadMode_ReadWithMe;
  m->m_nSpreadResource.m_sAudioFolderPath = dir.Path() + "/";
  outro->m_nTriggerReady = 1;
  Hud(eHUD_NextPage);
  EXPECT_EQ(outro->m_nState, kStateStarted) << "the outro plays first";
  EXPECT_EQ(m->m_nPageId, 1);
  End(outro);
  EXPECT_EQ(follower->m_nState, kStateStarted);
  EXPECT_TRUE(Calls::log.empty()) << "followers: no page end";
  // Without followers the outro's end turns the page (mode 1: at once).
  follower->m_nPageId = 99;
  // The state is set back to started by hand, so that the second end report finds the outro
  // running as the first one did.
  outro->m_nState = kStateStarted;
  Calls::log.clear();
  End(outro);
  EXPECT_EQ(Calls::log.size(), 1u) << "the page turned";
}

// Leaving a mini-game from its outro reopens the book's spread, which frees
// the outro's own record, and the navigation may answer a status other than
// 0 (the loading page's): the notice of the outro's end stops there. Random
// play met it as a use after free under the sanitizers.
TEST_F(MonitorTest, AnOutroWhoseEndLeavesTheGameForTheBooksSpreadIsNotReadAfterwards) {
  CommonControlInfo* outro = Animation(kAnimOutro, 1, "Out", 2);
  outro->m_nPageId = 2;
  outro->m_nState = kStateStarted;
  m->m_nIsMiniGameSpread = 1;
  m->m_nPageId = 2;
  // The table holds plain function pointers, so the lambdas capture nothing and reach the monitor
  // through gMonitor. The exit unloads the spread in the middle of the notice and returns 1, a
  // status other than 0.
  GMonitorCalls.IsMiniGameFromHUD = [] { return 1; };
  GMonitorCalls.ExitMiniGame = [](IStage::MiniGameExit) {
    Calls::Add("exit");
    gMonitor->Unload();
    return 1;
  };
  // The outro's record is freed during this call, so the pointer must not be read afterwards; the
  // checks below look at the monitor alone.
  End(outro);
  EXPECT_EQ(Calls::log, std::vector<std::string>{"exit"});
  EXPECT_TRUE(m->m_nControlList.empty()) << "the book's spread took the game's place";
  EXPECT_EQ(m->m_nIsMiniGameSpread, 0);
}

TEST_F(MonitorTest, AKeptMusicPlaysOnButIsForgotten) {
  CommonControlInfo* music = Sound(kAudioMusic, 1, "long.wav");
  CommonControlInfo* speech = Sound(kAudioNarrationLike, 2, "long.wav");
  m->TriggerEnterSceneControls();
  // With 1 the music is kept sounding but leaves the active list. The later call with 0 therefore
  // no longer finds it, and its state stays started.
  m->stopCurActiveControls(1);
  EXPECT_TRUE(Playing(music));
  EXPECT_FALSE(Playing(speech));
  m->stopCurActiveControls(0);
  EXPECT_TRUE(Playing(music));
  EXPECT_EQ(music->m_nState, kStateStarted);
}

TEST_F(MonitorTest, TheReadersRecordingReplacesTheNarration) {
  CommonControlInfo* narration = Sound(kAudioNarration, 1, "long.wav");
  narration->m_nReadModeRelate = 1;
  Sound(kAudioEffect, 2, "long.wav", 2);
  ISCore_SetUserRecordEnable(1);
  const std::string recording = ISCore_GetAudioPathByPlatform() + ISCore_GetAudioNameBySpread();
  EXPECT_EQ(ISCore_GetAudioNameBySpread(), "1_1.wav");
  // The file has to lie at exactly this path and name before the replay, which looks there to
  // choose between recording and narration.
  SoundTest::WriteTone(recording, 0.5);

  m->rePlayStoryContent();
  ASSERT_NE(m->m_pRecordVOControl, nullptr);
  CommonControlInfo* vo = m->m_pRecordVOControl;
  EXPECT_FALSE(Playing(narration));
  EXPECT_TRUE(Playing(vo));
  EXPECT_STREQ(ISSnd_GetSourceFileName(Record(vo)->m_nPlayingId), recording.c_str());
  for (AudioControlInfo* a : m->m_nAudioInfoList)
    if (a != Record(vo)) {
      // End reports name a sound by its id, so a shared id would let the end of the recording pass
      // for that of another sound.
      EXPECT_NE(a->m_nId, vo->m_nId) << "its id is no sound record's";
    }

  const int playing = Record(vo)->m_nPlayingId;
  // Asking again while the recording is up must not restart it; an unchanged playing id proves
  // that no second sound was begun.
  m->playRecordVO();
  EXPECT_EQ(Record(vo)->m_nPlayingId, playing) << "started once";

  // The recording's control is a narration: stopping it on a page with a
  // recording brings the ambience back.
  CommonControlInfo* ambient = Sound(kAudioAmbient, 3, "long.wav", 2);
  // Eight more sounds lengthen the active list, so the ambience is brought back in the course of a
  // stop with many entries to go through. Afterwards it sounds although the active list is empty.
  for (int i = 0; i < 8; ++i) Sound(kAudioLoopedEffect, 10 + i, "long.wav", 2);
  for (std::size_t i = 3; i < m->m_nControlList.size(); ++i) m->triggerControl(m->m_nControlList[i], nullptr);
  m->stopCurActiveControls(0);
  EXPECT_FALSE(Playing(vo));
  EXPECT_TRUE(Playing(ambient));
  EXPECT_TRUE(m->m_nActiveControlList.empty());
  m->stopAllControls();

  // Without a recording the narration replays.
  m->resetRecordVO();
  EXPECT_EQ(m->m_pRecordVOControl, nullptr);
  // With the file gone the replay finds no recording and falls back to the narration, even though
  // recording is still enabled.
  std::remove(recording.c_str());
  m->rePlayStoryContent();
  EXPECT_TRUE(Playing(narration));
}

// --- HUD commands and branches ---

TEST_F(MonitorTest, NextPageLeavesABookOnItsLastPageBeforeTheEndOfBookForReadToMe) {
  // An activity whose question has type 2 makes the following page the end-of-book page. Turning
  // from page 1 then leaves the book in read-to-me and goes on to that page in the other mode.
  const int next = m->getNextPageId(1);
  auto* activity = new ActivityInfo;
  activity->m_nPageId = next;
  auto* question = new Question;
  question->m_nType = 2;
  activity->m_nQuestionList.push_back(question);
  activity->m_nQuestionSet.push_back(question);
  m->m_pActivity->m_nActivityInfoList.push_back(activity);
  struct Case {
    int mode;
    std::vector<std::string> calls;
  } cases[] = {{eReadMode_ReadToMe, {"open 0 1 1"}}, {eReadMode_ReadWithMe, {"page " + std::to_string(next)}}};
  for (Case const& c : cases) {
    Calls::log.clear();
    m->m_nPageId = 1;
    m->m_nReadMode = c.mode;
    // Switched on in both cases and off again for the second, so that the check for 0 in
    // read-to-me proves that the command itself switched it off.
    ISCore_EnableReadToMe(1);
    if (c.mode != eReadMode_ReadToMe) ISCore_EnableReadToMe(0);
    Hud(eHUD_NextPage);
    EXPECT_EQ(Calls::log, c.calls) << "mode " << c.mode;
    if (c.mode == eReadMode_ReadToMe) {
      EXPECT_EQ(ISCore_IsReadToMeEnable(), 0);
    }
  }
}

TEST_F(MonitorTest, PreviousPageFromTheFirstPageWithoutAPreviousSpreadOpensTheTitle) {
  m->m_nSpreadId = 0;
  Hud(eHUD_PrevPage);
  // The entry lists the arguments of the opening call, starting with spread 0 and page 1.
  EXPECT_EQ(Calls::log, std::vector<std::string>({"open 0 1 -1"}));
}

class BranchTest : public MonitorTest {
 protected:
  PageInfo* branch = nullptr;
  void SetUp() override {
    MonitorTest::SetUp();
    // Page 1 of the fixture is turned into a branch page in place, so branch is a borrowed pointer
    // to a record in the monitor's list. Its choices 0, 1 and 2 lead to spreads 2, 3 and 4.
    branch = m->m_nPageInfoList[0];
    branch->m_nType = kPageBranch;
    for (int spread : {2, 3, 4}) {
      auto* choice = new BranchSelection;
      choice->m_nChoiceSpreadId = spread;
      choice->m_nChoicePageId = 1;
      branch->m_nSelectionList.push_back(choice);
    }
    m->m_sBookPath = dir.Path() + "/";
    // With recording on, the test can read the confirmed choice back from the reading path.
    GetTitleArchiver()->data_of<ArchiveReadingPath>()->mBranchRecording = true;
  }
  // A choice sound under "<book>/Sounds/".
  void ChoiceSound(int choice, char const* file) {
    // The choice is an index into the page's selections, not a spread id. The file name is
    // relative to the book's sound folder, where the test has to write the file.
    auto* sound = new AudioControlInfo;
    sound->m_sFilePath = file;
    sound->m_nVolume = 100;
    branch->m_nSelectionList[choice]->m_nAudioList.push_back(sound);
  }
};

TEST_F(BranchTest, NextOnABranchPageAsksForAChoiceAndOpensTheConfirmedOne) {
  Hud(eHUD_NextPage);
  EXPECT_EQ(Calls::log, std::vector<std::string>({"box 3"}));
  EXPECT_EQ(m->m_nPageId, 1) << "no turn";
  // The valid indexes are 0 to 2, so 3 must leave the next spread at -1. Index 1 then picks spread
  // 3, and the confirmation opens that spread and puts the field back to -1.
  Hud(eHUD_BranchChoice, 3);  // not a choice of the page: ignored
  EXPECT_EQ(branch->m_nNextSpreadId, -1);
  Hud(eHUD_BranchChoice, 1);
  EXPECT_EQ(branch->m_nNextSpreadId, 3);
  Hud(eHUD_BranchConfirm, 1);
  EXPECT_EQ(GetTitleArchiver()->data_of<ArchiveReadingPath>()->getBranchSelectSpreadId(1), 3);
  EXPECT_EQ(Calls::log, std::vector<std::string>({"box 3", "open 3 1 -1"}));
  EXPECT_EQ(branch->m_nNextSpreadId, -1) << "coming back asks again";
}

TEST_F(BranchTest, AChoicesSoundsTakeTurnsAndPromptlessCommandsPlayNothing) {
  std::filesystem::create_directories(dir / "Sounds");
  for (char const* name : {"one.wav", "two.wav", "three.wav"}) {
    SoundTest::WriteTone((dir / "Sounds") + "/" + name, 0.2);
    ChoiceSound(0, name);
  }
  // Neither command has a sound set up on this page, so both must get through with nothing to
  // play.
  Hud(eHUD_BranchShown);  // no prompt sound: nothing plays
  Hud(eHUD_BranchCancel);
  std::vector<std::string> heard;
  // Four choices over three sounds show the wrap: the fourth plays the first file again.
  for (int i = 0; i < 4; ++i) {
    Hud(eHUD_BranchChoice, 0);
    for (AudioControlInfo* s : branch->m_nSelectionList[0]->m_nAudioList)
      if (s->m_nPlayingId != -1 && ISSnd_IsPlaying(s->m_nPlayingId)) heard.push_back(s->m_sFilePath);
    ISSnd_StopAll();
    // The ids are cleared after each round, so the search above finds just the sound started by
    // the latest choice.
    for (AudioControlInfo* s : branch->m_nSelectionList[0]->m_nAudioList) s->m_nPlayingId = -1;
  }
  EXPECT_EQ(heard, std::vector<std::string>({"one.wav", "two.wav", "three.wav", "one.wav"}));
}

}  // namespace

namespace {

// Strength of one frequency in a mono stretch of samples.
double Strength(std::vector<float> const& s, double hz, double rate) {
  // The angle the wave advances per sample; 440 Hz at 44100 samples a second gives about 0.063
  // radian. Summing the samples against a cosine and a sine of that angle measures the one
  // frequency whatever its phase.
  const double w = 2 * M_PI * hz / rate;
  double re = 0, im = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    re += s[i] * std::cos(w * static_cast<double>(i));
    im += s[i] * std::sin(w * static_cast<double>(i));
  }
  // Dividing by the length makes stretches of different length comparable: a steady sine of
  // amplitude a comes out near a / 2. An empty stretch divides by 1 and gives 0.
  return std::sqrt(re * re + im * im) / static_cast<double>(s.size() ? s.size() : 1);
}

// The recorder widget (the tests' stand-in) started from the page through the
// platform's application manager records the page; replaying the page then
// plays the recording and not the narration, as the mixed output shows.
TEST_F(MonitorTest, ARecordingMadeByTheWidgetIsWhatTheReplayPlays) {
  std::string error;
  // The mixer is closed and opened again on a file, so that what would be heard is written to
  // out.wav and can be measured at the end.
  ZuliHost::AudioMixer::Get().Close();
  ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open(dir / "out.wav", error)) << error;
  const std::string title = engine.device() + "/Book";
  std::filesystem::create_directories(title);
  std::filesystem::create_directories(engine.device() + "/Widgets/Larkspur");
  std::filesystem::copy_file(RECORDER_STAND_IN_PATH, engine.device() + "/Widgets/Larkspur/libLarkspur.so");
  // The same library is also launched as the title, so the widget is pushed over a running
  // application. A depth of 1 afterwards means that only the title is left.
  ASSERT_TRUE(CAppManager::Instance()->Launch(RECORDER_STAND_IN_PATH, title, nullptr, error)) << error;
  CommonControlInfo* narration = Sound(kAudioNarration, 1, "long.wav");
  narration->m_nReadModeRelate = 1;
  ISCore_SetUserRecordEnable(1);

  ASSERT_EQ(ISCore_LoadLarkspur(), 1);
  CAppManager::Instance()->RunFrame();
  CAppManager::Instance()->RunFrame();
  EXPECT_EQ(CAppManager::Instance()->Depth(), 1u) << "the widget ended itself";
  // A second push in the same run records again.
  ASSERT_EQ(ISCore_LoadLarkspur(), 1);
  CAppManager::Instance()->RunFrame();
  CAppManager::Instance()->RunFrame();
  EXPECT_EQ(CAppManager::Instance()->Depth(), 1u);

  Hud(eHUD_ReplayPage);
  EXPECT_FALSE(Playing(narration));
  ASSERT_NE(m->m_pRecordVOControl, nullptr);
  EXPECT_TRUE(Playing(m->m_pRecordVOControl));
  // Ten frames of 50 ms put half a second of the replay into the mixed output.
  Frames(10, 50);
  // Closed before the file is opened for reading, so that the output is complete on disk.
  ZuliHost::AudioMixer::Get().Close();
  CAppManager::Instance()->Shutdown();

  // libsndfile expects the info cleared when a file is opened for reading, and then fills in the
  // frame count, channels and rate.
  SF_INFO info{};
  SNDFILE* out = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(out, nullptr);
  // The samples are interleaved, so the buffer needs frames times channels, while sf_readf_float
  // counts in frames. Stepping by the channel count below picks out the first channel.
  std::vector<float> frames(static_cast<std::size_t>(info.frames) * info.channels);
  sf_readf_float(out, frames.data(), info.frames);
  sf_close(out);
  std::vector<float> left;
  for (std::size_t i = 0; i < frames.size(); i += info.channels) left.push_back(frames[i]);
  const double recording = Strength(left, 440.0, info.samplerate);
  // The frequency of a wave that advances 0.1 radian per sample at 22050 samples a second, about
  // 351 Hz.
  const double narrationTone = Strength(left, 22050.0 * 0.1 / (2 * M_PI), info.samplerate);
  // The floor rules out silence, in which the ratio alone could hold between two traces of noise.
  EXPECT_GT(recording, 0.01);
  EXPECT_GT(recording, 10 * narrationTone);
  // The mixer is reopened for the fixture's own tear-down.
  ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open("", error)) << error;
}

}  // namespace

namespace {

// Stands in for the page scene towards the monitor: it hears the states of
// the sounds the monitor plays with it as their object and reports a finished
// one as its control's end.
struct PageSceneStandIn : XuiObjectImplBase<PageSceneStandIn> {
  // Static because the dispatch function gets the object and the message but no monitor. It is
  // null outside a running test, and the dispatch checks for that.
  static inline ISSpreadMonitor* sMonitor = nullptr;
  static std::int32_t DispatchMessage(PageSceneStandIn*, XUIMessage* m) {
    if (m->dwMessage == XM_SOUND_STATE_CHANGED) {
      auto* s = static_cast<ISSoundStateChanged*>(m->pvData);
      // State 2 is taken as finished. The caller id of the sound is passed on as the control's id,
      // so narration 7 comes back as an end report for id 7.
      if (s->mState == 2 && sMonitor) {
        ISMonitorNotify end{nullptr, 0, static_cast<int>(s->mCallerId), eControlType_Audio, 0};
        sMonitor->OnNotify(&end);
      }
      m->bHandled = 1;
    }
    return 0;
  }
};

class MonitorWithSceneTest : public MonitorTest {
 protected:
  enginetest::Framework framework;
  void SetUp() override {
    MonitorTest::SetUp();
    // The order matters: the class has to be registered and the inheriting tree rebuilt before an
    // object of it can be made, and the object must exist before it is bound to the monitor.
    framework.Start();
    XUIClass cls = PageSceneStandIn::ClassRecord("PageSceneStandIn", "XuiElement");
    ASSERT_EQ(XuiRegisterClass(&cls, &PageSceneStandIn::s_hClass), 0);
    XuiBuildInheritingTree();
    PageSceneStandIn::sMonitor = m;
    m->bindTargetObject(framework.Make("PageSceneStandIn"));
  }
  void TearDown() override {
    // Cleared first, so that a sound state arriving while all sounds are terminated is no longer
    // passed to the monitor. The sounds stop before the framework does, and the class handle is
    // nulled so that the next test registers afresh.
    PageSceneStandIn::sMonitor = nullptr;
    ISSnd_TerminateAll();
    framework.Stop();
    XuiUnregisterClass("PageSceneStandIn");
    PageSceneStandIn::s_hClass = nullptr;
    MonitorTest::TearDown();
  }
};

// The narration's real end, told to the page's scene and reported by it,
// ends the page in read-to-me and turns it a second later.
TEST_F(MonitorWithSceneTest, ANarrationsEndHeardByTheSceneTurnsThePage) {
  CommonControlInfo* narration = Sound(kAudioNarration, 7, "short.wav");
  narration->m_nReadModeRelate = 1;
  m->m_nReadMode = eReadMode_ReadToMe;
  m->TriggerEnterSceneControls();
  ASSERT_TRUE(Playing(narration));
  // 300 ms are enough for the short sound to run out. No End() is called: the state change must
  // reach the monitor through the scene.
  Frames(6, 50);
  EXPECT_FALSE(Playing(narration));
  EXPECT_EQ(narration->m_nState, kStateEnded);
  EXPECT_EQ(m->m_nAutoTurnPending, 1);
  // A further 1000 ms cover the wait before the turn, whichever of the earlier frames it began in.
  Frames(20, 50);
  EXPECT_EQ(Calls::log.size(), 1u) << "the page turned";
}

}  // namespace

namespace {

TEST_F(MonitorTest, PageLookupsOfMiniGamesAndStoryTexts) {
  // The id returned is the position in the list: with pages 2, 1, 1 the first match for page 1 is
  // at index 1, and a page without a game gives -1.
  for (int page : {2, 1, 1}) {
    auto* game = new MinigameInfo;
    game->m_nSpreadId = 1;
    game->m_nPageId = page;
    m->m_nMiniGameInfoList.push_back(game);
  }
  EXPECT_EQ(m->getMinigameId(1, 1), 1) << "the first of two on the page";
  EXPECT_EQ(m->getMinigameId(1, 3), -1);
  EXPECT_EQ(m->hasMiniGameOnCurrentPage(), 1);
  m->m_nPageId = 3;
  EXPECT_EQ(m->hasMiniGameOnCurrentPage(), 0);

  // The last argument puts the text on page 3, the page the monitor was just moved to. The answer
  // depends on both the word timing and the level, which the lines below change one at a time.
  CommonControlInfo* story = Control(eControlType_Text, kTextStory, 9, 0, 3);
  auto* text = new TextInfo;
  m->m_nTextInfoList.push_back(text);
  story->m_nInfoIndex = 0;
  EXPECT_EQ(m->hasStoryTextOnCurrentPage(), 0) << "no word timing";
  text->m_sTimeParam = "0 400";
  EXPECT_EQ(m->hasStoryTextOnCurrentPage(), 1);
  story->m_nLevel = 2;
  EXPECT_EQ(m->hasStoryTextOnCurrentPage(), 0) << "not at this level";
  // The test made these records itself, so it frees them and clears the lists before the fixture's
  // tear-down.
  for (MinigameInfo* g : m->m_nMiniGameInfoList) delete g;
  m->m_nMiniGameInfoList.clear();
  delete text;
  m->m_nTextInfoList.clear();
}

}  // namespace
