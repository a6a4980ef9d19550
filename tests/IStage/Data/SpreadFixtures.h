/*
 * Builds records with new and known values, and compares two spreads by content. The builders hand
 * ownership to the caller, who puts the record into a list or another record that later frees it.
 * The comparison starts at the spread and descends through one overload per record, with two
 * templates that take care of pointers and of lists of pointers. A field added to a record needs a
 * value in its builder and a line in its overload, or the round-trip tests will not notice when it
 * is lost.
 */
#pragma once
// A spread with a record of every kind (run-time fields away from their
// initial values), and a field-for-field comparison of two spreads.
#include <gtest/gtest.h>

#include <vector>

#include "IStage/Data/ISSpreadData.h"

namespace spreadtest {

using namespace IStage;

// The caller owns the result. The playing id is run-time state, yet it is set and compared like
// the other fields because the file carries it too.
inline AudioControlInfo* MakeAudio(int id, const char* file) {
  auto* audio = new AudioControlInfo;
  audio->m_nId = id;
  audio->m_sFilePath = file;
  audio->m_sAuxName = "aux";
  audio->m_nVolume = 95;
  audio->m_nPlayingId = 17;
  return audio;
}

inline CommonControlInfo* MakeControl(int id, int type) {
  auto* control = new CommonControlInfo;
  control->m_nId = id;
  control->m_nPageId = 2;
  control->m_nLevel = 1;
  control->m_nControlType = type;
  control->m_nSubType = 12;
  control->m_nTriggerType = 1;
  control->m_nState = 3;
  control->m_nDelayTime = 500;
  // The pre-trigger gets the id before the control's own and the same type: control 2 of type 1
  // waits on {1, 1}. The control owns this record.
  control->m_nPreTriggerList.push_back(new TriggerInfo{id - 1, type});
  control->m_nReadModeRelate = 1;
  control->m_nRecordRelate = 1;
  control->m_nTriggerReady = 1;
  control->m_nInfoIndex = 0;
  // The highest and lowest bits are set so that a signed or shortened copy of the flags would
  // differ.
  control->m_nUsageFlags = 0x80000001u;
  return control;
}

// The ids of the controls are derived from the question's: question 2 gets 102, answers 202 and
// 302, and hint 402. They stay distinct for ids below 100, and the two answers make a change of
// order visible.
inline Question* MakeQuestion(int id) {
  auto* question = new Question;
  question->m_nId = id;
  question->m_nType = 2;
  question->m_nQuestionControls.push_back(MakeControl(100 + id, 1));
  question->m_nAnswerControls.push_back(MakeControl(200 + id, 4));
  question->m_nAnswerControls.push_back(MakeControl(300 + id, 4));
  question->m_nHintControls.push_back(MakeControl(400 + id, 1));
  return question;
}

inline PageInfo* MakeBranchPage() {
  auto* page = new PageInfo;
  page->m_nType = 1;
  page->m_nNextSpreadId = 5;
  page->m_nNextPageId = 2;
  page->m_sPromptText = "Where next?";
  // The prompt sound is a single owned pointer, whereas each choice below owns a list of two
  // sounds, so copying and freeing are tried at two depths.
  page->m_pPromptAudio = MakeAudio(-1, "prompt.wav");
  for (const char* text : {"Into the wood", "Stay home"}) {
    auto* choice = new BranchSelection;
    choice->m_nChoiceSpreadId = 6;
    choice->m_nChoicePageId = 1;
    choice->m_sChoiceText = text;
    choice->m_sChoicePicture = "choice.png";
    choice->m_nAudioIndex = 1;
    choice->m_nAudioList.push_back(MakeAudio(1, "a.wav"));
    choice->m_nAudioList.push_back(MakeAudio(2, "b.wav"));
    page->m_nSelectionList.push_back(choice);
  }
  // The ids are held twice, as numbers and as text. Nothing here derives one from the other, so
  // change both together.
  page->m_nSpreadIdList = {3, 4};
  page->m_sSpreadIds = "3,4";
  return page;
}

inline TextInfo* MakeText(int id, const char* content) {
  auto* text = new TextInfo;
  text->m_nId = id;
  text->m_sContent = content;
  text->m_sTimeParam = "0,250,500";
  text->m_sSourceName = "StoryText";
  // The -1 in the middle checks that a negative id passes through a list unchanged.
  text->m_nSubIdList = {1, -1, 3};
  text->m_nLinkedId = 8;
  return text;
}

inline AnimationControlInfo* MakeAnimation(int id) {
  auto* animation = new AnimationControlInfo;
  animation->m_nId = id;
  animation->m_sSourceName = "Fox";
  animation->m_sStartFrameLabel = "Jump";
  animation->m_nInstanceId = 42;
  return animation;
}

// Records are appended to whatever the lists already hold, so pass an empty spread if the counts
// matter. The spread owns everything added here.
inline void FillEveryKind(SpreadData& data) {
  data.m_nTotalPageNum = 2;
  // The seven strings are matched to the members by position. As all have the same type,
  // reordering the members would still compile but put the paths in the wrong fields.
  data.m_nSpreadResource = {"Data/Book/Spread03/", "Spread03.xui", "Spread03Skin.xui", "Data/Book/Audio/",
                            "Data/Book/Sisi/",     "Loading.xui",  "LoadingSkin.xui"};
  // A default page stands in front of the branch page, so one list holds both a null and a present
  // prompt sound.
  data.m_nPageInfoList.push_back(new PageInfo);
  data.m_nPageInfoList.push_back(MakeBranchPage());
  data.m_nControlList.push_back(MakeControl(1, 0));
  data.m_nControlList.push_back(MakeControl(2, 1));
  data.m_nAnimationInfoList.push_back(MakeAnimation(1));
  auto* clues = new PageClueSetting;
  clues->m_nPageId = 2;
  clues->m_sSourceName = "Fox";
  clues->m_nClueList.push_back(new ClueSetting{"v1", {1, 2}, {0, 1}});
  // The second clue is empty throughout, which exercises a string and two lists of length zero
  // between records that have data.
  clues->m_nClueList.push_back(new ClueSetting{"", {}, {}});
  data.m_nPageClueList.push_back(clues);
  data.m_nAudioInfoList.push_back(MakeAudio(2, "Spread03/line1.wav"));
  data.m_nTextInfoList.push_back(MakeText(3, "The fox ran"));
  auto* container = new ContainerInfo;
  container->m_nId = 4;
  container->m_sPositionKey = "Basket";
  container->m_nCorrectIdList = {7, 8};
  container->m_nIsEmpty = 0;
  container->m_nAnswerId = 7;
  data.m_nContainerInfoList.push_back(container);
  auto* entry = new VDInfo;
  entry->m_nId = 5;
  entry->m_pAnimation = MakeAnimation(5);
  entry->m_pWordText = MakeText(5, "fox");
  data.m_nVDInfoList.push_back(entry);  // without a sentence: a null pointer
  auto* activity = new ActivityInfo;
  activity->m_nPageId = 2;
  activity->m_nLevel = 1;
  activity->m_nProgressIndex = 1;
  activity->m_pControl = MakeControl(9, 5);
  // The reserved field gets a value other than zero to show that it is saved and loaded as well.
  activity->m_nReserved4 = 77;
  activity->m_nSetIndex = 0;
  // This is a separate question with the same values as the list's second one, not a shared
  // pointer, so the set owns it.
  activity->m_nQuestionSet.push_back(MakeQuestion(2));
  activity->m_nQuestionList.push_back(MakeQuestion(1));
  activity->m_nQuestionList.push_back(MakeQuestion(2));
  activity->m_nId = 3;
  data.m_nActivityInfoList.push_back(activity);
}

// ---- field-for-field comparison ----

#define SPREAD_EQ(field) EXPECT_EQ(a.field, b.field) << #field

// Declared first so that the list and pointer templates below find them all.
inline void ExpectSame(const CommonControlInfo& a, const CommonControlInfo& b);
// Records without an entry here, such as triggers and texts, are defined in full above the
// templates and need no declaration of their own.
inline void ExpectSame(const BranchSelection& a, const BranchSelection& b);
inline void ExpectSame(const PageInfo& a, const PageInfo& b);
inline void ExpectSame(const VDInfo& a, const VDInfo& b);
inline void ExpectSame(const PageClueSetting& a, const PageClueSetting& b);
inline void ExpectSame(const Question& a, const Question& b);
inline void ExpectSame(const ActivityInfo& a, const ActivityInfo& b);

inline void ExpectSame(const TriggerInfo& a, const TriggerInfo& b) {
  SPREAD_EQ(m_nId);
  SPREAD_EQ(m_nControlType);
}
inline void ExpectSame(const AnimationControlInfo& a, const AnimationControlInfo& b) {
  SPREAD_EQ(m_nId);
  SPREAD_EQ(m_sSourceName);
  SPREAD_EQ(m_sStartFrameLabel);
  SPREAD_EQ(m_nInstanceId);
}
inline void ExpectSame(const AudioControlInfo& a, const AudioControlInfo& b) {
  SPREAD_EQ(m_nId);
  SPREAD_EQ(m_sFilePath);
  SPREAD_EQ(m_sAuxName);
  SPREAD_EQ(m_nVolume);
  SPREAD_EQ(m_nPlayingId);
}
inline void ExpectSame(const TextInfo& a, const TextInfo& b) {
  SPREAD_EQ(m_nId);
  SPREAD_EQ(m_sContent);
  SPREAD_EQ(m_sTimeParam);
  SPREAD_EQ(m_sSourceName);
  SPREAD_EQ(m_nSubIdList);
  SPREAD_EQ(m_nLinkedId);
}
inline void ExpectSame(const ContainerInfo& a, const ContainerInfo& b) {
  SPREAD_EQ(m_nId);
  SPREAD_EQ(m_sPositionKey);
  SPREAD_EQ(m_nCorrectIdList);
  SPREAD_EQ(m_nIsEmpty);
  SPREAD_EQ(m_nAnswerId);
}
inline void ExpectSame(const ClueSetting& a, const ClueSetting& b) {
  SPREAD_EQ(m_sVisual);
  SPREAD_EQ(m_nClueIdList);
  SPREAD_EQ(m_nAudioIdList);
}

// The records belong to namespace IStage, so a call inside a template finds an overload of this
// namespace only if it was declared before the template. An overload added further down must
// therefore be declared above.
template <class T>
void ExpectSame(const T* a, const T* b) {
  // A mismatch ends this function at once, so the line below never follows a null pointer on one
  // side only. Two nulls count as the same.
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (a) ExpectSame(*a, *b);
}
template <class T>
void ExpectSame(const std::vector<T*>& a, const std::vector<T*>& b) {
  // Unequal sizes leave the function before the loop could index past the shorter list; the caller
  // goes on with its remaining fields.
  ASSERT_EQ(a.size(), b.size());
  // Naming T limits the call to the templates, which sends each element through the null check
  // first.
  for (std::size_t i = 0; i < a.size(); ++i) ExpectSame<T>(a[i], b[i]);
}

inline void ExpectSame(const CommonControlInfo& a, const CommonControlInfo& b) {
  SPREAD_EQ(m_nId);
  SPREAD_EQ(m_nPageId);
  SPREAD_EQ(m_nLevel);
  SPREAD_EQ(m_nControlType);
  SPREAD_EQ(m_nSubType);
  SPREAD_EQ(m_nTriggerType);
  SPREAD_EQ(m_nState);
  SPREAD_EQ(m_nDelayTime);
  // Lists of pointers go through ExpectSame, since comparing the vectors directly would compare
  // addresses, and those differ between a spread and its loaded copy.
  ExpectSame(a.m_nPreTriggerList, b.m_nPreTriggerList);
  SPREAD_EQ(m_nReadModeRelate);
  SPREAD_EQ(m_nRecordRelate);
  SPREAD_EQ(m_nTriggerReady);
  SPREAD_EQ(m_nInfoIndex);
  SPREAD_EQ(m_nUsageFlags);
}
inline void ExpectSame(const BranchSelection& a, const BranchSelection& b) {
  SPREAD_EQ(m_nChoiceSpreadId);
  SPREAD_EQ(m_nChoicePageId);
  SPREAD_EQ(m_sChoiceText);
  SPREAD_EQ(m_sChoicePicture);
  SPREAD_EQ(m_nAudioIndex);
  ExpectSame(a.m_nAudioList, b.m_nAudioList);
}
inline void ExpectSame(const PageInfo& a, const PageInfo& b) {
  SPREAD_EQ(m_nType);
  SPREAD_EQ(m_nNextSpreadId);
  SPREAD_EQ(m_nNextPageId);
  SPREAD_EQ(m_sPromptText);
  ExpectSame<AudioControlInfo>(a.m_pPromptAudio, b.m_pPromptAudio);
  ExpectSame(a.m_nSelectionList, b.m_nSelectionList);
  // The ids are plain numbers, so here the vectors can be compared directly.
  SPREAD_EQ(m_nSpreadIdList);
  SPREAD_EQ(m_sSpreadIds);
}
inline void ExpectSame(const VDInfo& a, const VDInfo& b) {
  SPREAD_EQ(m_nId);
  ExpectSame<AnimationControlInfo>(a.m_pAnimation, b.m_pAnimation);
  ExpectSame<TextInfo>(a.m_pWordText, b.m_pWordText);
  // The fixture leaves the sentence null, and it must then be null on the other side as well.
  ExpectSame<TextInfo>(a.m_pSentenceText, b.m_pSentenceText);
}
inline void ExpectSame(const PageClueSetting& a, const PageClueSetting& b) {
  SPREAD_EQ(m_nPageId);
  SPREAD_EQ(m_sSourceName);
  ExpectSame(a.m_nClueList, b.m_nClueList);
}
inline void ExpectSame(const Question& a, const Question& b) {
  SPREAD_EQ(m_nId);
  SPREAD_EQ(m_nType);
  ExpectSame(a.m_nQuestionControls, b.m_nQuestionControls);
  ExpectSame(a.m_nAnswerControls, b.m_nAnswerControls);
  ExpectSame(a.m_nHintControls, b.m_nHintControls);
}
inline void ExpectSame(const ActivityInfo& a, const ActivityInfo& b) {
  SPREAD_EQ(m_nPageId);
  SPREAD_EQ(m_nLevel);
  SPREAD_EQ(m_nProgressIndex);
  ExpectSame<CommonControlInfo>(a.m_pControl, b.m_pControl);
  SPREAD_EQ(m_nReserved4);
  SPREAD_EQ(m_nSetIndex);
  // The set and the list are compared separately and by content. Whether a question is shared
  // between the two does not show here.
  ExpectSame(a.m_nQuestionSet, b.m_nQuestionSet);
  ExpectSame(a.m_nQuestionList, b.m_nQuestionList);
  SPREAD_EQ(m_nId);
}

inline void ExpectSame(const SpreadData& a, const SpreadData& b) {
  SPREAD_EQ(m_nSchema);
  SPREAD_EQ(m_nMagic);
  // The source name and time count as well, so two spreads match only if both carry the same ones,
  // as after saving one and loading that file.
  SPREAD_EQ(m_sSourceFile);
  SPREAD_EQ(m_nSourceTime);
  SPREAD_EQ(m_nTotalPageNum);
  SPREAD_EQ(m_nSpreadResource.m_sPath0);
  SPREAD_EQ(m_nSpreadResource.m_sXuiFile);
  SPREAD_EQ(m_nSpreadResource.m_sXuiSkinFile);
  SPREAD_EQ(m_nSpreadResource.m_sAudioFolderPath);
  SPREAD_EQ(m_nSpreadResource.m_sSisiAudioPoolPath);
  SPREAD_EQ(m_nSpreadResource.m_sPath5);
  SPREAD_EQ(m_nSpreadResource.m_sPath6);
  ExpectSame(a.m_nPageInfoList, b.m_nPageInfoList);
  ExpectSame(a.m_nControlList, b.m_nControlList);
  ExpectSame(a.m_nAnimationInfoList, b.m_nAnimationInfoList);
  ExpectSame(a.m_nPageClueList, b.m_nPageClueList);
  ExpectSame(a.m_nAudioInfoList, b.m_nAudioInfoList);
  ExpectSame(a.m_nTextInfoList, b.m_nTextInfoList);
  ExpectSame(a.m_nContainerInfoList, b.m_nContainerInfoList);
  ExpectSame(a.m_nVDInfoList, b.m_nVDInfoList);
  ExpectSame(a.m_nActivityInfoList, b.m_nActivityInfoList);
}

#undef SPREAD_EQ

}  // namespace spreadtest
