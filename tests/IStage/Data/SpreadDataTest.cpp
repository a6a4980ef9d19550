/*
 * Checks how a spread names its binary twin and how its records are copied and freed. Copies must
 * be deep: every owned pointer compared here differs from the source's while the values agree. Two
 * levels of clearing are told apart, one that empties a record and leaves it allocated, and one
 * that also deletes it and sets the caller's pointer to null. Many checks rely on a memory
 * checker, since a leak or a double free does not fail an expectation by itself.
 */
#include "IStage/Data/ISSpreadData.h"

#include <gtest/gtest.h>

#include <string>

#include "SpreadFixtures.h"

namespace {

using IStage::SpreadData;

TEST(SpreadData, ConvFNameReplacesTheExtensionOfTheLastComponent) {
  // Only a dot after the last slash or backslash counts, so "Bk.v2" keeps its dot and the new
  // extension is appended. In "a.b.c" just the last part is replaced, and ".hidden" counts as all
  // extension, which leaves ".spd".
  const struct {
    const char* name;
    const char* twin;
  } cases[] = {
      {"Data/Book/Spread03.xml", "Data/Book/Spread03.spd"},
      {"a.b.c", "a.b.spd"},
      {"Spread03", "Spread03.spd"},
      {"Data/Bk.v2/Spread03", "Data/Bk.v2/Spread03.spd"},
      {"Data\\Bk.v2\\Spread03", "Data\\Bk.v2\\Spread03.spd"},
      {"Data/Book/.hidden", "Data/Book/.spd"},
      {"", ".spd"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpreadData::convFName(c.name), c.twin) << c.name;
}

TEST(SpreadData, ConstructedEmptyWithSchemaAndMagic) {
  SpreadData data;
  EXPECT_EQ(data.m_nSchema, 16u);
  EXPECT_EQ(data.m_nMagic, 0x53504454u);
  EXPECT_TRUE(data.m_sSourceFile.empty());
  EXPECT_TRUE(data.m_nPageInfoList.empty());
  EXPECT_TRUE(data.m_nActivityInfoList.empty());
}

TEST(SpreadData, ClearFreesTheRecordsAndKeepsTheHeader) {
  SpreadData data;
  spreadtest::FillEveryKind(data);
  data.m_sSourceFile = "Data/Book/Spread03.xml";
  data.m_nSourceTime = 1234;
  // Clearing empties the lists, the resource strings and the page total, but the source name and
  // time set above must survive it.
  data.clear();
  EXPECT_EQ(data.m_nSchema, 16u);
  EXPECT_EQ(data.m_nMagic, 0x53504454u);
  EXPECT_EQ(data.m_sSourceFile, "Data/Book/Spread03.xml");
  EXPECT_EQ(data.m_nSourceTime, 1234u);
  EXPECT_EQ(data.m_nTotalPageNum, 0);
  EXPECT_TRUE(data.m_nSpreadResource.m_sXuiFile.empty());
  EXPECT_TRUE(data.m_nSpreadResource.m_sPath6.empty());
  EXPECT_TRUE(data.m_nPageInfoList.empty());
  EXPECT_TRUE(data.m_nControlList.empty());
  EXPECT_TRUE(data.m_nAnimationInfoList.empty());
  EXPECT_TRUE(data.m_nPageClueList.empty());
  EXPECT_TRUE(data.m_nAudioInfoList.empty());
  EXPECT_TRUE(data.m_nTextInfoList.empty());
  EXPECT_TRUE(data.m_nContainerInfoList.empty());
  EXPECT_TRUE(data.m_nVDInfoList.empty());
  EXPECT_TRUE(data.m_nActivityInfoList.empty());
  // Leak checking at exit shows that everything owned was freed.
}

TEST(SpreadData, ActivityCopiesIntoIndependentRecords) {
  IStage::ActivityInfo source;
  source.m_nId = 4;
  source.m_nSetIndex = 1;
  source.m_pControl = new IStage::CommonControlInfo;
  source.m_pControl->m_nPreTriggerList.push_back(new IStage::TriggerInfo{7, 2});
  for (int i = 0; i < 2; ++i) {
    source.m_nQuestionList.push_back(spreadtest::MakeQuestion(10 + i));
    // The set gets questions of its own with the same ids as those in the list, so here both
    // vectors own what they hold.
    source.m_nQuestionSet.push_back(spreadtest::MakeQuestion(10 + i));
  }

  // The destination comes first and is returned, which lets the new record be created inside the
  // call.
  IStage::ActivityInfo* copy = SpreadData::_copy(new IStage::ActivityInfo, &source);
  ASSERT_EQ(copy->m_nQuestionSet.size(), 2u);
  ASSERT_EQ(copy->m_nQuestionList.size(), 2u);
  EXPECT_EQ(copy->m_nId, 4);
  EXPECT_EQ(copy->m_nSetIndex, 1);
  ASSERT_NE(copy->m_pControl, nullptr);
  EXPECT_NE(copy->m_pControl, source.m_pControl);
  EXPECT_NE(copy->m_pControl->m_nPreTriggerList[0], source.m_pControl->m_nPreTriggerList[0]);
  EXPECT_EQ(copy->m_pControl->m_nPreTriggerList[0]->m_nId, 7);
  for (std::size_t i = 0; i < 2; ++i) {
    // The copy's set and list must not share questions with each other, nor with the source.
    EXPECT_NE(copy->m_nQuestionSet[i], copy->m_nQuestionList[i]);
    EXPECT_NE(copy->m_nQuestionSet[i], source.m_nQuestionSet[i]);
    EXPECT_EQ(copy->m_nQuestionSet[i]->m_nId, 10 + static_cast<int>(i));
    EXPECT_NE(copy->m_nQuestionSet[i]->m_nAnswerControls[0], source.m_nQuestionSet[i]->m_nAnswerControls[0]);
  }
  // This deletes the record and sets the pointer to null. The source below lives on the stack, so
  // it may only be emptied with _clear, never deleted.
  SpreadData::pointer_clear()(copy);
  EXPECT_EQ(copy, nullptr);
  IStage::ActivityInfo* held = &source;
  SpreadData::_clear(held);
  EXPECT_EQ(source.m_pControl, nullptr);
  EXPECT_TRUE(source.m_nQuestionSet.empty());
}

TEST(SpreadData, ActivityWhoseSetBorrowsFromItsListFreesEachQuestionOnce) {
  auto* activity = new IStage::ActivityInfo;
  activity->m_nQuestionList.push_back(spreadtest::MakeQuestion(1));
  activity->m_nQuestionList.push_back(spreadtest::MakeQuestion(2));
  // The list owns questions 1 and 2, and the set holds the list's 2 plus its own 3. Clearing has
  // to delete three questions for four pointers.
  activity->m_nQuestionSet.push_back(activity->m_nQuestionList[1]);
  activity->m_nQuestionSet.push_back(spreadtest::MakeQuestion(3));  // one of its own
  SpreadData::pointer_clear()(activity);                            // a double free would stop the test under ASan
  EXPECT_EQ(activity, nullptr);
}

TEST(SpreadData, CloneClearAndNullRecords) {
  // The casts tell which kind of record is meant, which a bare nullptr could not. Cloning null
  // gives null, and clearing null does nothing.
  EXPECT_EQ(SpreadData::clone(static_cast<const IStage::AnimationControlInfo*>(nullptr)), nullptr);
  EXPECT_EQ(SpreadData::clone(static_cast<const IStage::TextInfo*>(nullptr)), nullptr);
  IStage::CommonControlInfo* noControl = nullptr;
  IStage::TextInfo* noText = nullptr;
  SpreadData::clear(noControl);
  SpreadData::clear(noText);

  IStage::TextInfo text;
  text.m_sContent = "fox";
  text.m_nSubIdList = {1, 2};
  IStage::TextInfo* cloned = SpreadData::clone(&text);
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->m_sContent, "fox");
  EXPECT_EQ(cloned->m_nSubIdList, text.m_nSubIdList);
  SpreadData::clear(cloned);
  EXPECT_EQ(cloned, nullptr);

  auto* entry = new IStage::VDInfo;
  entry->m_nId = 9;
  entry->m_pAnimation = new IStage::AnimationControlInfo;
  entry->m_pWordText = new IStage::TextInfo;
  entry->m_pSentenceText = new IStage::TextInfo;
  // Emptying the entry frees its three parts and puts the id back to -1, but the entry stays
  // allocated, hence the delete at the end.
  SpreadData::_clear(entry);
  EXPECT_EQ(entry->m_nId, -1);
  EXPECT_EQ(entry->m_pAnimation, nullptr);
  EXPECT_EQ(entry->m_pWordText, nullptr);
  EXPECT_EQ(entry->m_pSentenceText, nullptr);
  delete entry;
}

TEST(SpreadData, PageCopyDuplicatesPromptAndChoicesAndClearKeepsSpreadIds) {
  IStage::PageInfo* page = spreadtest::MakeBranchPage();
  IStage::PageInfo* copy = SpreadData::_copy(new IStage::PageInfo, page);
  ASSERT_NE(copy->m_pPromptAudio, nullptr);
  EXPECT_NE(copy->m_pPromptAudio, page->m_pPromptAudio);
  ASSERT_EQ(copy->m_nSelectionList.size(), 2u);
  EXPECT_NE(copy->m_nSelectionList[0]->m_nAudioList[0], page->m_nSelectionList[0]->m_nAudioList[0]);
  EXPECT_EQ(copy->m_nSelectionList[1]->m_sChoiceText, "Stay home");
  EXPECT_EQ(copy->m_nSpreadIdList, page->m_nSpreadIdList);
  // The prompt sound and the choices go, while the list of spread ids stays as it was, so an
  // emptied page is not equal to a newly made one.
  SpreadData::_clear(copy);
  EXPECT_EQ(copy->m_pPromptAudio, nullptr);
  EXPECT_TRUE(copy->m_nSelectionList.empty());
  EXPECT_EQ(copy->m_nSpreadIdList, page->m_nSpreadIdList) << "the spread ids are not the page's to free";
  delete copy;
  SpreadData::pointer_clear()(page);
}

}  // namespace
