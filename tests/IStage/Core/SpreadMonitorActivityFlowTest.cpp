// The spread monitor's activity flow over the real activity runtime and the
// engine's sounds: presses while the question sounds, the yes/no box, the
// drop containers and their judging, the clock of an end-of-book set, the
// reader's restart and the SISI completion. The menus, boxes and end-of-book
// buttons are recorders in the monitor's call table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISShakeDragInfo.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "MonitorTestKit.h"
#include "UserArchive/ArchiveAchievement.h"

using namespace IStage;
using namespace monitor_test;

namespace {

// These ids match the node names "2" and "3" that BookExtra writes into the book, and the tests
// ask for the badges by them.
constexpr int kDictionaryBadge = 2;
constexpr int kSisiBadge = 3;

// What the activity overlay, the menus and the boxes were asked.
struct Screen {
  // Works as a recorder and as state: ShowActivityMenu stores what IsActivityMenuShown later
  // answers, and a test may preset it before sending a command.
  static inline int activityMenu = 0;
  // A copy of the last request, since the tests read it after the call that passed the pointer has
  // returned.
  static inline ShakeDragInfo shakeAndDrag;
  static int IsActivityMenuShown() { return activityMenu; }
  static int ShowActivityMenu(int show) {
    activityMenu = show;
    Calls::Add("activity menu " + std::to_string(show));
    return 0;
  }
  static int ShowMenu(int show) {
    Calls::Add("menu " + std::to_string(show));
    return 0;
  }
  static int Close(_XUIOBJ*) {
    Calls::Add("close box");
    return 0;
  }
  static int YesNo(int yes, int no, _XUIOBJ*) {
    Calls::Add("yes/no " + std::to_string(yes) + " " + std::to_string(no));
    return 0;
  }
  static int ShakeAndDrag(int id, void* info) {
    shakeAndDrag = *static_cast<ShakeDragInfo*>(info);
    Calls::Add("shake and drag " + std::to_string(id));
    return 0;
  }
  static int EOBEnable(int enable, int, _XUIOBJ*) {
    Calls::Add("eob enable " + std::to_string(enable));
    return 0;
  }
};

class ActivityFlowTest : public MonitorTest {
 protected:
  // Both stay null until Activity() runs. The container helper and the lists Q() and A() reach
  // through question, so Activity() has to come first in a test.
  ActivityInfo* activity = nullptr;
  Question* question = nullptr;

  // Achievements 2 (dictionary entries) and 3 (SISI words) are distinct-id
  // counts with goal 1.
  std::string BookExtra() const override {
    std::string badges;
    // With a goal of 1 the first distinct id already earns the badge, so one counted word takes
    // its state from 0 to 1.
    for (char const* n : {"2", "3"})
      badges += std::string(R"(<node name=")") + n + R"(" nodeType="childNode"><props nodeType="nodeProperty">
        <p name="type" type="int" value="2"/><p name="goal" type="int" value="1"/></props></node>)";
    return R"(<node name="Achievements" nodeType="childNode">)" + badges + "</node>";
  }

  void SetUp() override {
    MonitorTest::SetUp();
    *GetTitleArchiver()->data_of<ArchiveAchievement>() = ArchiveAchievement();
    // The recorder's members are static and outlive a test, so a menu left shown by one test would
    // still be shown in the next.
    Screen::activityMenu = 0;
    Screen::shakeAndDrag = ShakeDragInfo();
    // The entries are set after the base set-up, so these recorders hold whatever it put into the
    // same places of the call table.
    GMonitorCalls.IsActivityMenuShown = Screen::IsActivityMenuShown;
    GMonitorCalls.ShowActivityMenu = Screen::ShowActivityMenu;
    GMonitorCalls.ShowMenu = Screen::ShowMenu;
    GMonitorCalls.Close = Screen::Close;
    GMonitorCalls.MessageBox_YesNo = Screen::YesNo;
    GMonitorCalls.ShowShakeAndDrag = Screen::ShakeAndDrag;
    GMonitorCalls.EOB_EnableTexts = Screen::EOBEnable;
  }
  void TearDown() override {
    // Controls that Into() moved into the question are no longer in the page's list, so they are
    // freed here, triggers first. The question is null in tests without an activity and in the one
    // that deletes it itself.
    if (question)
      for (auto* list : {&question->m_nQuestionControls, &question->m_nAnswerControls, &question->m_nHintControls}) {
        for (CommonControlInfo* c : *list) {
          for (TriggerInfo* t : c->m_nPreTriggerList) delete t;
          delete c;
        }
        list->clear();
      }
    // The records go together with their list entries before the base tear-down, so it meets no
    // pointers to deleted records.
    for (TextInfo* t : m->m_nTextInfoList) delete t;
    for (ContainerInfo* k : m->m_nContainerInfoList) delete k;
    m->m_nTextInfoList.clear();
    m->m_nContainerInfoList.clear();
    MonitorTest::TearDown();
  }

  // One activity on page 1 with one question of the type.
  void Activity(int type, int questionId = 7) {
    activity = new ActivityInfo;
    activity->m_nPageId = 1;
    // An end-of-book set runs at the player's level.
    activity->m_nLevel = type == 2 ? ISCore_GetPlayerLevel() : m->m_nLevel;
    activity->m_nId = 0;
    question = new Question;
    // The id comes back in the answer records, which is how a test tells whose answer was
    // recorded.
    question->m_nId = questionId;
    question->m_nType = type;
    activity->m_nQuestionList.push_back(question);
    m->m_pActivity->m_nActivityInfoList.push_back(activity);
  }
  // The last control the fixture made moves from the page into the list.
  static CommonControlInfo* Into(std::vector<CommonControlInfo*>& list, std::vector<CommonControlInfo*>& page) {
    // Takes whatever control is last on the page, so it has to follow directly on the call that
    // made the control; the page's list must not be empty. The control's info index stays valid,
    // because only the control changes lists and its record stays where it is.
    CommonControlInfo* c = page.back();
    page.pop_back();
    list.push_back(c);
    return c;
  }
  CommonControlInfo* QSound(std::vector<CommonControlInfo*>& list, int sub, int id, char const* file = "short.wav",
                            int trigger = 0) {
    Sound(sub, id, file, trigger);
    return Into(list, m->m_nControlList);
  }
  CommonControlInfo* QAnimation(std::vector<CommonControlInfo*>& list, int sub, int id, char const* source,
                                int trigger = 0) {
    Animation(sub, id, "Play", trigger, source);
    return Into(list, m->m_nControlList);
  }
  // The trigger defaults to 1 here, not to 0 as for sounds and animations, because the confirm
  // texts are pressed. The sentence of the word-order box passes 0.
  CommonControlInfo* QText(std::vector<CommonControlInfo*>& list, int sub, int id, char const* content = "",
                           int trigger = 1) {
    CommonControlInfo* c = Control(eControlType_Text, sub, id, trigger);
    auto* r = new TextInfo;
    r->m_nId = id;
    r->m_sContent = content;
    // Read before the push, so the size is the slot the new record is about to take: 0 for the
    // first text, 1 for the second.
    c->m_nInfoIndex = static_cast<int>(m->m_nTextInfoList.size());
    m->m_nTextInfoList.push_back(r);
    return Into(list, m->m_nControlList);
  }
  // The right list holds every answer id that counts as correct for the container. The position is
  // a string key here and reaches the word-order box as a number.
  CommonControlInfo* QContainer(int id, std::vector<int> right, char const* position) {
    CommonControlInfo* c = Control(eControlType_Container, 0, id, 0);
    auto* r = new ContainerInfo;
    r->m_nId = id;
    r->m_sPositionKey = position;
    r->m_nCorrectIdList = std::move(right);
    c->m_nInfoIndex = static_cast<int>(m->m_nContainerInfoList.size());
    m->m_nContainerInfoList.push_back(r);
    return Into(question->m_nAnswerControls, m->m_nControlList);
  }
  // Holds for container controls only: m_nInfoIndex points into a different list for each kind of
  // control.
  ContainerInfo* ContainerOf(CommonControlInfo const* c) { return m->m_nContainerInfoList[c->m_nInfoIndex]; }
  std::vector<CommonControlInfo*>& Q() { return question->m_nQuestionControls; }
  std::vector<CommonControlInfo*>& A() { return question->m_nAnswerControls; }

  // Compares whole entries, arguments included, and says nothing about order or number of calls.
  bool Logged(std::string const& call) const {
    for (std::string const& c : Calls::log)
      if (c == call) return true;
    return false;
  }
  // Plays on until the sound of c has ended, then reports its end.
  void Finish(CommonControlInfo const* c) {
    // The bound of 400 frames of 16 ms, 6400 ms of virtual time, keeps a sound that never stops
    // from hanging the test. The end is reported in either case.
    for (int i = 0; i < 400 && Playing(c); ++i) Frames(1, 16);
    End(c);
  }
};

// --- a pressed answer ---

TEST_F(ActivityFlowTest, AYesNoQuestionTakesAnswersOnlyOnceItsIntroHasEnded) {
  Activity(0);
  CommonControlInfo* box = QAnimation(Q(), kAnimAnswer, 10, "Box");
  CommonControlInfo* intro = QSound(Q(), kAudioEffect, 20, "long.wav");
  CommonControlInfo* yes = QAnimation(A(), 6, 11, "Yes", 1);
  QAnimation(A(), 7, 12, "No", 1);
  CommonControlInfo* right = QSound(A(), 6, 30, "long.wav");
  // The response shares the sub type 6 with the Yes answer and is chained to it, so pressing Yes
  // is what starts it.
  After(right, yes);
  // The menu is reported as shown before the command is sent, and the command then begins the
  // question at once.
  Screen::activityMenu = 1;

  Hud(eHUD_Activity);
  ASSERT_EQ(m->IsInActivity(), 1);
  EXPECT_TRUE(Playing(intro));
  // The one pending count belongs to the intro. It drops to 0 when Finish() reports the intro's
  // end, and that is also when the box is asked for.
  EXPECT_EQ(m->m_nPendingAnswerCount, 1);
  EXPECT_FALSE(Logged("yes/no 11 12"));

  Press(yes);
  EXPECT_FALSE(Playing(right)) << "a press while the intro sounds is no answer";
  EXPECT_TRUE(m->m_pActivity->m_nAnswerGroupList.empty());

  Finish(intro);
  EXPECT_EQ(m->m_nPendingAnswerCount, 0);
  EXPECT_TRUE(Logged("yes/no 11 12")) << "the box follows the intro with the Yes and No answers";
  EXPECT_EQ(box->m_nState, kStateStarted);

  Press(yes);
  EXPECT_TRUE(Playing(right));
  ASSERT_EQ(m->m_pActivity->m_nAnswerGroupList.size(), 1u);
  // Result 1 is recorded for a right answer; a wrong set of containers further down records 2.
  EXPECT_EQ(m->m_pActivity->m_nAnswerGroupList.front().m_nResult, 1);
  EXPECT_EQ(m->m_pActivity->m_nAnswerGroupList.front().m_nQuestionId, 7);
  EXPECT_EQ(m->m_nPendingAnswerCount, 1) << "the response is counted until it ends";
}

TEST_F(ActivityFlowTest, APressThatNamesNothingOfTheQuestionIsNoAnswer) {
  Activity(0);
  QAnimation(A(), 6, 11, "Yes", 1);
  Screen::activityMenu = 1;
  Hud(eHUD_Activity);
  ASSERT_EQ(m->IsInActivity(), 1);

  // The last field is 1 for a press and 0 in the end reports of this file. Id 999 belongs to no
  // control, so the notice must leave the count, the records and the running activity as they
  // were.
  ISMonitorNotify stray{nullptr, 0, 999, eControlType_Animation, 1};
  m->OnNotify(&stray);
  EXPECT_EQ(m->m_pActivity->m_nAnswerCount, 0);
  EXPECT_TRUE(m->m_pActivity->m_nAnswerGroupList.empty());
  EXPECT_EQ(m->IsInActivity(), 1);
}

TEST_F(ActivityFlowTest, AnActivityWithoutQuestionsDoesNotStart) {
  Activity(0);
  // The list is emptied before the question is deleted, and the pointer is nulled so that
  // TearDown() skips it.
  activity->m_nQuestionList.clear();
  delete question;
  question = nullptr;
  Screen::activityMenu = 1;
  Hud(eHUD_Activity);
  EXPECT_EQ(m->IsInActivity(), 0);
  // An activity that starts hides the page's menu, so a missing "menu 0" shows that the command
  // stopped before that step.
  EXPECT_FALSE(Logged("menu 0"));
}

// --- drop containers ---

TEST_F(ActivityFlowTest, TheLastContainerFilledOffersTheConfirmButtonAndEmptyingOneTakesItAway) {
  Activity(1);
  CommonControlInfo* k1 = QContainer(101, {1}, "2");
  CommonControlInfo* k2 = QContainer(102, {2}, "4");
  CommonControlInfo* k3 = QContainer(103, {3}, "6");
  CommonControlInfo* confirm = QAnimation(Q(), kAnimAnswer, 40, "Confirm");
  // The confirm button follows all three containers, yet it may start only when the last of them
  // is filled; with two filled it is still idle.
  for (CommonControlInfo* k : {k1, k2, k3}) After(confirm, k);
  CommonControlInfo* away = QAnimation(Q(), kAnimOutro, 41, "Away");
  CommonControlInfo* dropped = QSound(Q(), kAudioEffect, 42);
  After(dropped, k1);
  Hud(eHUD_Activity);
  ASSERT_EQ(m->IsInActivity(), 1);

  m->SetContainerAnswer(101, 1);
  EXPECT_TRUE(Playing(dropped)) << "a filled container plays what follows it";
  m->SetContainerAnswer(102, 2);
  EXPECT_EQ(confirm->m_nState, kStateIdle);
  EXPECT_EQ(m->IsContainerEmpty(103), 1);
  // Answer 1 is wrong for this container, which accepts 3. The button is offered all the same,
  // since being full is what counts here and judging waits for the press.
  m->SetContainerAnswer(103, 1);
  EXPECT_EQ(m->IsContainerEmpty(103), 0);
  EXPECT_EQ(confirm->m_nState, kStateStarted);
  EXPECT_EQ(m->m_pActivity->m_nHintStage, 1);
  EXPECT_EQ(away->m_nState, kStateIdle);

  // An answer of -1 takes the word out again. That starts the take-away control, puts the confirm
  // button back to idle and returns the hint stage from 1 to 0.
  m->SetContainerAnswer(102, -1);
  EXPECT_EQ(ContainerOf(k2)->m_nAnswerId, -1);
  EXPECT_EQ(m->IsContainerEmpty(102), 1);
  EXPECT_NE(away->m_nState, kStateIdle) << "the take-away control started";
  EXPECT_EQ(confirm->m_nState, kStateIdle);
  EXPECT_EQ(m->m_pActivity->m_nHintStage, 0);
  // An unknown id also answers 0, so a 0 from this call does not by itself prove that a filled
  // container exists.
  EXPECT_EQ(m->IsContainerEmpty(999), 0) << "no such container";
}

// One set of drops and its outcome: answers[i] goes into container 101 + i, playing is the label
// of the response expected to sound, and restarted tells whether the box closes and the run's
// start flag is cleared.
struct Confirm {
  std::vector<int> answers;
  char const* playing;
  bool restarted;
};
class ConfirmTest : public ActivityFlowTest, public ::testing::WithParamInterface<Confirm> {};

TEST_P(ConfirmTest, JudgesTheContainersAndPlaysTheMatchingResponse) {
  Confirm const& c = GetParam();
  Activity(1);
  // The press always lands on the first text, sub type 6. Judging then picks whose follower
  // sounds: that of 6 for a set all right, of 7 when some are right, of 8 when none is.
  CommonControlInfo* ok = QText(A(), 6, 50);
  CommonControlInfo* first = QText(A(), 7, 51);
  CommonControlInfo* second = QText(A(), 8, 52);
  // The third container accepts 3 or 9, so judging has to search the list of right ids and not
  // compare a single one.
  CommonControlInfo* k[3] = {QContainer(101, {1}, "2"), QContainer(102, {2}, "4"), QContainer(103, {3, 9}, "6")};
  CommonControlInfo* right = QSound(A(), 0, 60, "long.wav");
  After(right, ok);
  CommonControlInfo* someWrong = QSound(A(), 9, 61, "long.wav");
  After(someWrong, first);
  CommonControlInfo* allWrong = QSound(A(), 9, 62, "long.wav");
  After(allWrong, second);
  Hud(eHUD_Activity);
  ASSERT_EQ(m->IsInActivity(), 1);
  m->m_pActivity->AddAnswerCount(1);  // the word-order box was opened
  for (int i = 0; i < 3; ++i) m->SetContainerAnswer(101 + i, c.answers[i]);

  Press(ok);
  // Names the first response found playing, in this order; an empty label means that none of the
  // three sounds.
  const std::string playing = Playing(right)       ? "all right"
                              : Playing(allWrong)  ? "none right"
                              : Playing(someWrong) ? "some right"
                                                   : "";
  EXPECT_EQ(playing, c.playing);
  EXPECT_EQ(Logged("close box"), c.restarted);
  EXPECT_EQ(m->m_pActivity->m_nStartLogged, c.restarted ? 0 : 1) << "a right set restarts the run";
  // Container 101 + i has i + 1 as its right answer. For {1, 3, 2} the first container keeps its
  // word, while the other two must read as empty after the press.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ContainerOf(k[i])->m_nIsEmpty, c.answers[i] == i + 1 ? 0 : 1) << "a wrong answer is taken out";
}

// In {3, 1, 2} no word is in its container's list, so the follower of the third text plays. In {1,
// 3, 2} the 1 alone fits, so the follower of the second text plays.
INSTANTIATE_TEST_SUITE_P(Sets, ConfirmTest,
                         ::testing::Values(Confirm{{1, 2, 3}, "all right", true},
                                           Confirm{{3, 1, 2}, "none right", false},
                                           Confirm{{1, 3, 2}, "some right", false}));

TEST_F(ActivityFlowTest, TheBoxClosingAfterARightSetLetsTheRightResponsePlayOutAndItsEndEndsTheActivity) {
  Activity(1);
  CommonControlInfo* ok = QText(A(), 6, 50);
  QContainer(101, {1}, "2");
  CommonControlInfo* right = QSound(A(), 0, 60, "long.wav");
  After(right, ok);
  Hud(eHUD_Activity);
  m->m_pActivity->AddAnswerCount(1);
  m->SetContainerAnswer(101, 1);
  Press(ok);
  ASSERT_TRUE(Playing(right));

  // This command asks a question again when it follows a replay. After a right set it must do
  // neither that nor cut the response, whose own end is what finishes the activity.
  Hud(eHUD_OverlayClosed);
  EXPECT_EQ(m->IsInActivity(), 1);
  EXPECT_TRUE(Playing(right)) << "not cut by the box closing";
  Finish(right);
  EXPECT_EQ(m->IsInActivity(), 0);
}

TEST_F(ActivityFlowTest, AConfirmWithoutItsResponseControlPlaysNothingButIsRecorded) {
  Activity(1);
  CommonControlInfo* ok = QText(A(), 6, 50);
  QContainer(101, {1}, "2");
  Hud(eHUD_Activity);
  m->m_pActivity->AddAnswerCount(1);
  // The container accepts 1, so 5 makes the whole set wrong. The question has no text of sub type
  // 7 or 8 to answer with, and the press must still leave a record and keep the activity running.
  m->SetContainerAnswer(101, 5);

  Press(ok);
  EXPECT_EQ(m->IsInActivity(), 1);
  ASSERT_EQ(m->m_pActivity->m_nAnswerGroupList.size(), 1u);
  EXPECT_EQ(m->m_pActivity->m_nAnswerGroupList.front().m_nResult, 2);
  EXPECT_EQ(m->m_pActivity->m_nAnswerGroupList.front().m_nAnswerType, 2);
  EXPECT_EQ(m->m_pActivity->m_nAcceptAnswer, 1);
}

TEST_F(ActivityFlowTest, TheWordOrderBoxGetsTheSentenceAndEveryContainer) {
  Activity(1);
  CommonControlInfo* open = QAnimation(Q(), kAnimAnswer, 40, "Open", 1);
  CommonControlInfo* sentence = QText(Q(), 5, 45, "The fox ran", 0);
  After(sentence, open);
  QContainer(101, {1}, "2");
  QContainer(102, {2, 3}, "4");
  Hud(eHUD_Activity);

  // Triggered directly and not through a press; the control's id, 40, is what the box receives as
  // its first argument.
  m->triggerControl(open, nullptr);
  ASSERT_TRUE(Logged("shake and drag 40"));
  EXPECT_EQ(Screen::shakeAndDrag.m_sText, "The fox ran");
  // The three lists run in parallel, one entry per container. Position "2" arrives as 2, and of
  // the second container's right ids {2, 3} just the first, 2, is handed over.
  EXPECT_EQ(Screen::shakeAndDrag.m_nDragIndexList, (std::vector<int>{2, 4}));
  EXPECT_EQ(Screen::shakeAndDrag.m_nContainerIdList, (std::vector<int>{101, 102}));
  EXPECT_EQ(Screen::shakeAndDrag.m_nAnswerIdList, (std::vector<int>{1, 2}));
}

// --- the run ---

TEST_F(ActivityFlowTest, AnEndOfBookSetEndsByItself51000MsAfterItBegan) {
  Activity(2);
  QText(A(), 6, 50);
  Screen::activityMenu = 1;
  Hud(eHUD_Activity);
  ASSERT_EQ(m->IsInActivity(), 1);
  EXPECT_TRUE(Logged("eob enable 1"));

  // 50 frames of 1000 ms and one of 984 ms make 50984 ms, still short of the limit. The next 16 ms
  // reach exactly 51000, and the set ends in that frame.
  Frames(50, 1000);
  Frames(1, 984);
  EXPECT_EQ(m->IsInActivity(), 1);
  Frames(1, 16);
  EXPECT_EQ(m->IsInActivity(), 0);
  // Ending by the clock cleans up as leaving does: the activity menu goes and the page's menu
  // comes back.
  EXPECT_EQ(Screen::activityMenu, 0);
  EXPECT_TRUE(Logged("menu 1"));
}

TEST_F(ActivityFlowTest, ReplayingAWordOrderQuestionThenClosingTheOverlayAsksItAgain) {
  Activity(1);
  CommonControlInfo* intro = QSound(Q(), kAudioEffect, 20, "long.wav", 1);
  QContainer(101, {1}, "2");
  Hud(eHUD_Activity);
  ASSERT_EQ(m->IsInActivity(), 1);
  ASSERT_TRUE(Playing(intro));
  // The first playing has to be over, or the last check could not tell a fresh start of the intro
  // from the old one still sounding.
  Finish(intro);
  ASSERT_FALSE(Playing(intro));

  Hud(eHUD_ReplayQuestion);
  // The restart takes two commands in this order: the replay stops the question, and the closing
  // of the overlay asks it again.
  EXPECT_EQ(m->IsInActivity(), 0) << "the question stops and waits for the overlay";
  EXPECT_EQ(m->m_pActivity->m_nUserStopArg, 1);
  Hud(eHUD_OverlayClosed);
  EXPECT_EQ(m->IsInActivity(), 1);
  EXPECT_EQ(m->m_pActivity->m_pCurQuestion, question);
  EXPECT_TRUE(Playing(intro));
}

TEST_F(ActivityFlowTest, LeavingTheActivityRestoresThePageAndEmptiesTheContainers) {
  Activity(1);
  CommonControlInfo* k = QContainer(101, {1}, "2");
  Hud(eHUD_Activity);
  m->SetContainerAnswer(101, 1);
  ASSERT_EQ(ContainerOf(k)->m_nIsEmpty, 0);

  Hud(eHUD_LeaveActivity);
  // Leaving has to undo all that the run changed: filled containers, menus, the open box and the
  // pending count, which would otherwise carry over into the next activity.
  EXPECT_EQ(m->IsInActivity(), 0);
  EXPECT_EQ(ContainerOf(k)->m_nIsEmpty, 1);
  EXPECT_EQ(Screen::activityMenu, 0);
  EXPECT_TRUE(Logged("menu 1"));
  EXPECT_TRUE(Logged("close box"));
  EXPECT_EQ(m->m_nPendingAnswerCount, 0);
}

// --- PageBook ---

// PageBook's yes/no page, read from its description: HUD command 4 plays the
// offer, whose end begins the activity; the question's voice opens the
// yes/no box, and "Yes" is answered right.
TEST_F(ActivityFlowTest, PageBooksYesNoPageOffersAsksAndAnswers) {
  namespace fs = std::filesystem;
  ScopedTempFolder title(true);
  fs::create_directories("Data/PageBook");
  fs::copy(fs::path(PAGEBOOK_CONFIG).parent_path() / "PageBook/Spread04", "Data/PageBook/Spread04",
           fs::copy_options::recursive);
  ASSERT_TRUE(m->readSpreadXml("Data/PageBook/Spread04/Spread04.xml"));
  // Set after the description has been read, so that reading cannot replace it. The path is
  // absolute and ends in a slash.
  m->m_nSpreadResource.m_sAudioFolderPath = fs::absolute("Data/PageBook/Spread04/Audio").string() + "/";
  // Looks a sound up by the id of its record; an id without a record counts as not playing.
  auto sound = [&](int id) {
    for (AudioControlInfo* a : m->m_nAudioInfoList)
      if (a->m_nId == id) return ISSnd_IsPlaying(a->m_nPlayingId) == 1;
    return false;
  };
  // Builds the end report by id and kind alone, with 0 in the last field, as no control pointer is
  // at hand for a page read from a description.
  auto end = [&](int id, int kind) {
    ISMonitorNotify n{nullptr, 0, id, kind, 0};
    m->OnNotify(&n);
  };

  Hud(eHUD_Activity);
  EXPECT_TRUE(sound(1)) << "the offer";
  EXPECT_EQ(m->IsInActivity(), 0);
  // The monitor puts the activity menu up together with the offer, before the activity itself has
  // begun.
  EXPECT_EQ(Screen::activityMenu, 1);
  // 640 ms of virtual time pass, then the test reports the offer's end by hand, since no scene is
  // there to do it.
  Frames(40, 16);
  end(1, eControlType_Audio);
  ASSERT_EQ(m->IsInActivity(), 1);
  EXPECT_TRUE(sound(20)) << "the question";
  Frames(40, 16);
  end(20, eControlType_Audio);
  EXPECT_TRUE(Logged("yes/no 11 12"));

  // The same form of notice with 1 in the last field is a press, here on the "Yes" animation, id
  // 11.
  ISMonitorNotify yes{nullptr, 0, 11, eControlType_Animation, 1};
  m->OnNotify(&yes);
  EXPECT_TRUE(sound(21)) << "the right response";
  EXPECT_FALSE(sound(22));
  ASSERT_EQ(m->m_pActivity->m_nAnswerGroupList.size(), 1u);
  EXPECT_EQ(m->m_pActivity->m_nAnswerGroupList.front().m_nQuestionId, 41);
  // Drops the spread that was read while the temporary folder still stands, and before TearDown()
  // goes through the monitor's lists.
  m->Unload();
}

// --- completion records ---

TEST_F(ActivityFlowTest, TwoQuickSisiPressesCountTheBadgeWhenTheLastSisiSoundHasEnded) {
  CommonControlInfo* wordA = Control(eControlType_Text, kTextSisi, 1, 1);
  CommonControlInfo* wordB = Control(eControlType_Text, kTextSisi, 2, 1);
  // The records are made by hand because QText() would move the words into a question's list, and
  // these have to stay controls of the page.
  for (auto [word, content] : {std::pair{wordA, "fox"}, std::pair{wordB, "den"}}) {
    auto* r = new TextInfo;
    r->m_nId = word->m_nId;
    r->m_sContent = content;
    word->m_nInfoIndex = static_cast<int>(m->m_nTextInfoList.size());
    m->m_nTextInfoList.push_back(r);
  }
  CommonControlInfo* soundA = Sound(kAudioSisi, 3, "tone.wav");
  After(soundA, wordA);
  CommonControlInfo* soundB = Sound(kAudioSisi, 4, "tone.wav");
  After(soundB, wordB);

  Press(wordA);
  ASSERT_TRUE(Playing(soundA));
  // The second press cuts the first sound, whose end is never reported here. Its pending count has
  // to go with it, or the count would still stand above 0 after soundB has ended and the badge
  // would not come.
  Press(wordB);
  ASSERT_TRUE(Playing(soundB));
  EXPECT_FALSE(Playing(soundA));
  EXPECT_EQ(ISCore_GetAchievementState(kSisiBadge), 0);
  Finish(soundB);
  EXPECT_EQ(ISCore_GetAchievementState(kSisiBadge), 1);
  EXPECT_EQ(m->m_pSISICompletion->m_sTextName, "den");
  EXPECT_EQ(m->m_pSISICompletion->m_nPending, 0);
}

TEST_F(ActivityFlowTest, ADictionaryEntryCountsOnceItsSoundEndsAndItsReplayPlaysItAgain) {
  CommonControlInfo* word = Control(eControlType_Text, kTextVisualDictionary, 1, 1);
  auto* r = new TextInfo;
  r->m_nId = 1;
  r->m_sContent = "fox";
  word->m_nInfoIndex = static_cast<int>(m->m_nTextInfoList.size());
  m->m_nTextInfoList.push_back(r);
  // A chain of three: the word opens the dictionary page, and the page's end starts the voice. The
  // entry stays pending across both steps, so the badge is still 0 while the voice sounds.
  CommonControlInfo* page = Control(eControlType_VDPage, 0, 2);
  After(page, word);
  CommonControlInfo* voice = Sound(kAudioVisualDictionary, 3, "tone.wav");
  After(voice, page);

  Press(word);
  ASSERT_NE(m->m_pVDCompletion, nullptr);
  EXPECT_EQ(m->m_pVDCompletion->m_nPending, 1);
  End(page);
  ASSERT_TRUE(Playing(voice));
  EXPECT_EQ(ISCore_GetAchievementState(kDictionaryBadge), 0);
  Finish(voice);
  EXPECT_EQ(ISCore_GetAchievementState(kDictionaryBadge), 1);
  EXPECT_EQ(m->m_pVDCompletion->m_nPending, 0);

  // The replay needs no new press of the word. It starts the voice again and counts it as pending
  // again.
  Hud(eHUD_ReplayVD);
  EXPECT_TRUE(Playing(voice));
  EXPECT_EQ(m->m_pVDCompletion->m_nPending, 1);
}

}  // namespace
