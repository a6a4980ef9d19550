// The story text block on a page: binding to its record, the word elements,
// layout and text pages, narration highlighting and drawing.
#include <GLES/gl.h>

#include <iterator>

#include "RenderSystem/GLPort.h"
#include "RenderSystem/Render2D.h"
#include "Base/Singleton.h"
#include "IStage/Core/ISSndSyncEventListener.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiText.h"
#include "StoryTextTestKit.h"

namespace {

using IStage::ISActiveText;
using IStage::ISMediaText;

// The visual last played on each word, in reading order. Words leaves out the separators, so the
// indexes here differ from those of m_nWordList: in "One two three" the second word is 1 here and
// 2 there.
std::vector<std::string> Visuals(ISMediaText* block) {
  std::vector<std::string> out;
  for (ISActiveText* w : StoryTextTest::Words(block)) out.push_back(w->m_sCurVisual);
  return out;
}

// The highlight flags, kept apart from the visuals: a word can show "Focus" while its flag is
// still 0.
std::vector<int> Lit(ISMediaText* block) {
  std::vector<int> out;
  for (ISActiveText* w : StoryTextTest::Words(block)) out.push_back(w->m_nHighlighted);
  return out;
}

// Accepts the handle of a block or of a word; visibility is asked of the outermost object.
bool Shown(_XUIOBJ* h) { return XuiElementIsShown(XuiGetOuter(h)) != 0; }

// The font's height plus its line spacing adjustment, as the layout counts a line. It needs the
// block's font, so call it after InitResources.
int LineHeight(ISMediaText* m) {
  return m->m_pFont->getFontHeight() + XFontManager::instance().getFontlineSpaceAdjust(m->m_pFont->mSlot);
}

TEST_F(StoryTextTest, BindsToItsRecordByIdPathAndNumbersItsWords) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "Hello, world.", "0.5,1.2");
  // The last argument names the words the record stands for, counted from 1: here the second.
  mMonitor->AddText(77, "Word", "world", "", {2});
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  EXPECT_EQ(m->m_nControlId, 5);
  EXPECT_EQ(m->m_nControlType, 2);
  // The record gives seconds, the block keeps whole milliseconds.
  EXPECT_EQ(m->m_nStartTimeList, (std::vector<std::int32_t>{500, 1200}));
  // Words and the separators between them are elements of one list. The full stop at the end gets
  // a separator of its own.
  ASSERT_EQ(m->m_nWordList.size(), 4u);
  std::vector<std::string> texts;
  std::vector<int> subIds, ids;
  for (ISActiveText* w : m->m_nWordList) {
    texts.push_back(w->m_sText);
    subIds.push_back(w->m_nSubId);
    ids.push_back(w->m_nControlId);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Hello", ", ", "world", ". "}));
  // Only words are numbered, starting at 1; a separator has -1.
  EXPECT_EQ(subIds, (std::vector<int>{1, -1, 2, -1}));
  // "world" is the word of record 77; separators never bind.
  EXPECT_EQ(ids, (std::vector<int>{-1, -1, 77, -1}));
  EXPECT_EQ(m->FindWord(77), m->m_nWordList[2]);
  // Three elements carry the id -1, yet looking for -1 finds none: it means unbound and is no id
  // to search for.
  EXPECT_EQ(m->FindWord(-1), nullptr);
  ASSERT_NE(m->m_pFont, nullptr);
  EXPECT_TRUE(Shown(b));
}

TEST_F(StoryTextTest, ARecordMissingOrNoMonitorKeepsWhatTheBlockHad) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "One two");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  ASSERT_EQ(m->m_nWordList.size(), 4u);
  // No monitor answers: a failure, and the words stay.
  TestPageScene::sMonitor = nullptr;
  // Both the page's monitor and the context's are removed, so the block has nowhere left to ask.
  IStage::g_pIStageContext->m_pSpreadMonitor = nullptr;
  EXPECT_EQ(m->BindMonitorControl(), static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(m->m_nControlId, 5);
  EXPECT_EQ(m->m_nWordList.size(), 4u);
  // The record renamed: unbound, the words still there; empty content never
  // replaces them.
  TestPageScene::sMonitor = mMonitor;
  mMonitor->data.m_nTextInfoList[0]->m_sSourceName = "Other";
  // A missing record is no failure, unlike a missing monitor: the call answers 0 and only the id
  // is dropped.
  EXPECT_EQ(m->BindMonitorControl(), 0);
  EXPECT_EQ(m->m_nControlId, -1);
  EXPECT_EQ(m->m_nWordList.size(), 4u);
  m->ReflushContent("");
  EXPECT_EQ(m->m_nWordList.size(), 4u);
}

TEST_F(StoryTextTest, AWordOfABlockWithPageZeroIsControlOneSubIdOne) {
  LoadSkin();
  // The last two arguments are the page and the level. Page 0 belongs to no page of the spread.
  _XUIOBJ* b = Block("Popup", 400, 100, 0, 1);
  InitResources(b);
  ISMediaText* m = M(b);
  EXPECT_EQ(m->m_nControlId, -1);
  // No record fits this block, so its text is given directly. "Look" makes two elements, the word
  // and its closing separator.
  m->ReflushContent("Look");
  ASSERT_EQ(m->m_nWordList.size(), 2u);
  EXPECT_EQ(m->m_nWordList[0]->m_nControlId, 1);
  EXPECT_EQ(m->m_nWordList[0]->m_nSubId, 1);
}

TEST_F(StoryTextTest, TextPagesShowOnlyTheirLinesAndTurnWithinTheText) {
  LoadSkin();
  // Narrow enough for one word a line; two lines a page.
  mMonitor->AddText(5, "Story", "aa bb cc dd ee ff gg hh ii jj");
  _XUIOBJ* b = Block("Story", 40, 200);
  InitResources(b);
  ISMediaText* m = M(b);
  int const lineHeight = LineHeight(m);
  // The height can be set only now, because the line height comes from the font that InitResources
  // loaded. Two and a half lines leave room for two whole ones.
  XuiElementSetBounds(b, 40, 2.5f * lineHeight);
  // Lays the text out again for the new height; the checks below depend on it.
  m->TurnTo(0);
  ASSERT_EQ(m->m_nLinesPerPage, 2);
  std::vector<ISActiveText*> const w = Words(m);
  ASSERT_EQ(w.size(), 10u);
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i]->m_nLine, static_cast<int>(i)) << i;
  EXPECT_EQ(m->m_nLineCount, 10);
  EXPECT_TRUE(Shown(w[1]->m_hObj));
  EXPECT_FALSE(Shown(w[2]->m_hObj));

  EXPECT_EQ(m->TurnBack(), 0);  // the first page: the book turns instead
  EXPECT_EQ(m->TurnForward(), 1);
  EXPECT_EQ(m->m_nFirstLine, 2);
  EXPECT_FALSE(Shown(w[1]->m_hObj));
  EXPECT_TRUE(Shown(w[3]->m_hObj));
  float pos[3];
  XuiElementGetPosition(w[2]->m_hObj, pos);
  EXPECT_FLOAT_EQ(pos[1], 0);  // the page's first line at the top

  m->TurnTo(50);  // past the end: the page stays
  EXPECT_EQ(m->m_nFirstLine, 2);
  // A negative line is taken as the start of the text, whereas one past the end is ignored.
  m->TurnTo(-3);
  EXPECT_EQ(m->m_nFirstLine, 0);

  mMonitor->AddText(9, "Eight", "hh", "", {8});
  XUIMessage rebind;
  XuiMessage(&rebind, IStage::XM_REBIND_MONITOR_OBJECT);
  // The rebind makes new word elements. The pointers collected in w are stale from here on, so the
  // words are fetched again each time.
  XuiSendMessage(b, &rebind);
  ASSERT_EQ(Words(m)[7]->m_nControlId, 9);
  // The new words are laid out on the page that was shown.
  EXPECT_EQ(m->m_nFirstLine, 0);
  EXPECT_EQ(Words(m)[7]->m_nLine, 7);
  EXPECT_FALSE(Shown(Words(m)[7]->m_hObj));
  m->TurnToByID(9);
  EXPECT_EQ(m->m_nFirstLine, 7);
  EXPECT_TRUE(Shown(Words(m)[8]->m_hObj));
  EXPECT_FALSE(Shown(Words(m)[9]->m_hObj));
}

TEST_F(StoryTextTest, TheBooksPageTurnsTurnTheTextPagesThroughTheBlocksRow) {
  LoadSkin();
  // The bars break the lines, so the text has three lines even in a wide block.
  mMonitor->AddText(5, "Story", "aa|bb|cc");
  _XUIOBJ* b = Block("Story", 400, 200);
  InitResources(b);
  ISMediaText* m = M(b);
  XuiElementSetBounds(b, 400, 1.5f * LineHeight(m));
  m->TurnTo(0);
  ASSERT_EQ(m->m_nLineCount, 3);
  ASSERT_EQ(m->m_nLinesPerPage, 1);
  // The table row through which the book turns text pages. It names the class its functions work
  // on, and the caller checks an object against that name.
  IStage::ISPageTurnOps const& row = IStage::GApiElementOps.mediaTextPages;
  ASSERT_TRUE(IStage::ISApiIsInstance(b, row.szClass, row.TurnBack && row.TurnForward));
  // The page scene is not of that class, so the check must refuse it.
  EXPECT_FALSE(IStage::ISApiIsInstance(mScene, row.szClass, true));
  // 0 where the text has no further page: the book turns instead.
  struct {
    int (*turn)(_XUIOBJ*);
    int turned, firstLine;
  } const steps[] = {{row.TurnForward, 1, 1}, {row.TurnForward, 1, 2}, {row.TurnForward, 0, 2},
                     {row.TurnBack, 1, 1},    {row.TurnBack, 1, 0},    {row.TurnBack, 0, 0}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(steps[i].turn(b), steps[i].turned) << i;
    EXPECT_EQ(m->m_nFirstLine, steps[i].firstLine) << i;
    EXPECT_TRUE(Shown(Words(m)[m->m_nFirstLine]->m_hObj)) << i;
  }
  EXPECT_EQ(row.TurnForward(mScene), 0) << "no block";
}

TEST_F(StoryTextTest, ABlockOfAnotherPageOrLevelIsHiddenWithItsWords) {
  LoadSkin();
  mMonitor->AddText(5, "P2", "Hidden words");
  mMonitor->AddText(6, "L2", "Other level");
  // The monitor shows page 1 on level 1. The first block differs from that in its page, the second
  // in its level.
  _XUIOBJ* page2 = Block("P2", 400, 100, 2, 1);
  _XUIOBJ* level2 = Block("L2", 400, 100, 1, 2);
  InitResources(page2);
  InitResources(level2);
  EXPECT_FALSE(Shown(page2));
  EXPECT_FALSE(Shown(level2));
  // Turning to page 2 shows the first block again.
  mMonitor->page = 2;
  XUIMessage changed;
  IStage::ISStagePageChanged payload;
  IStage::ISMessage(&changed, IStage::XM_STAGE_PAGE_CHANGED, &payload, IStage::kISStagePageChangedSize);
  XuiSendMessage(page2, &changed);
  EXPECT_TRUE(Shown(page2));
}

TEST_F(StoryTextTest, NarrationLightsEachWordInItsTimeWindow) {
  LoadSkin();
  // Each time is the end of its word: the first is lit up to 500 ms, the second from 500 to 1200
  // and the third from 1200 to 2000.
  mMonitor->AddText(5, "Story", "One two three", "0.5,1.2,2");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  m->Play();
  // State 0 is sent as the reading starts. No word is lit yet, that takes the first tick.
  EXPECT_EQ(TestPageScene::sStates, (std::vector<int>{0}));
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"Normal", "Normal", "Normal"}));
  Tick(100);
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"Focus", "Normal", "Normal"}));
  // One millisecond before the limit the first word is still the current one.
  Tick(399);  // 499 ms
  EXPECT_EQ(m->m_nCurWord, 0);
  Tick(1);  // 500 ms: the second word; the first dims one tick later
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"Focus", "Focus", "Normal"}));
  Tick(10);
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"KillFocus", "Focus", "Normal"}));
  EXPECT_EQ(Lit(m), (std::vector<int>{0, 1, 0}));
  // 100 + 399 + 1 + 10 + 690 = 1200, the limit itself, which already belongs to the third word.
  Tick(690);  // 1200 ms
  EXPECT_EQ(m->m_nCurWord, 2);
  EXPECT_EQ(Visuals(m)[2], "Focus");
  // The last limit works the other way round: the reading goes on at exactly 2000 and ends only
  // after it.
  Tick(800);  // exactly 2000 ms: still the third word
  EXPECT_EQ(m->m_nCurWord, 2);
  EXPECT_EQ(TestPageScene::sStates.size(), 1u);
  Tick(1);
  // State 1 reports that the reading reached its end by itself. All words return to "Normal" and
  // their flags to 0.
  EXPECT_EQ(TestPageScene::sStates, (std::vector<int>{0, 1}));
  EXPECT_EQ(m->m_nCurWord, -1);
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"Normal", "Normal", "Normal"}));
  EXPECT_EQ(Lit(m), (std::vector<int>{0, 0, 0}));
  // Another tick must not report the end a second time.
  Tick(100);  // the timer is gone
  EXPECT_EQ(TestPageScene::sStates.size(), 2u);
}

TEST_F(StoryTextTest, WithSoundSyncOnTheWordsFollowThePlayTimeNotTheClock) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "One two three", "0.5,1.2,2");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  m->Play();
  GSoundSyncEventRaised = 1;
  // 1300 ms lies in the third word's window, between 1200 and 2000, while the clock alone would
  // still give the first word.
  GSoundPlayTime = 1300;
  Tick(100);  // the clock says 100 ms, the narration 1300
  EXPECT_EQ(m->m_nCurWord, 2);
  EXPECT_EQ(Visuals(m)[2], "Focus");
  ISSnd_EndSync();
  // The clock kept counting during the sync: 100 + 2000 = 2100 ms, which ends the reading.
  Tick(2000);  // back on the clock: 2100 ms is past the last word
  EXPECT_EQ(m->m_nCurWord, -1);
}

TEST_F(StoryTextTest, AJumpOverWordsDimsThemAndTheyStayPassed) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "a b c d e", "1,2,3,4,5");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  m->Play();
  Tick(100);
  // 3500 ms falls between 3000 and 4000, the window of the fourth word.
  Tick(3400);  // 3500 ms: from ordinal 0 to 3 in one tick
  // The words jumped over get "KillFocus" at once and are never lit. The word that was current
  // dims one tick later, as in an ordinary step.
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"Focus", "KillFocus", "KillFocus", "Focus", "Normal"}));
  Tick(10);
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"KillFocus", "KillFocus", "KillFocus", "Focus", "Normal"}));
  EXPECT_EQ(Lit(m), (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(StoryTextTest, TheReadingTurnsToTheNextTextPageBeforeLightingItsFirstWord) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "aa bb cc", "1,2,3");
  _XUIOBJ* b = Block("Story", 40, 200);
  InitResources(b);
  ISMediaText* m = M(b);
  // Two pixels more than a line, still too little for a second one.
  XuiElementSetBounds(b, 40, LineHeight(m) + 2.0f);  // one line a page
  m->TurnTo(0);
  ASSERT_EQ(m->m_nLinesPerPage, 1);
  m->Play();
  Tick(100);
  EXPECT_EQ(m->m_nFirstLine, 0);
  Tick(1000);
  EXPECT_EQ(m->m_nFirstLine, 1);
  EXPECT_TRUE(Shown(Words(m)[1]->m_hObj));
  EXPECT_FALSE(Shown(Words(m)[0]->m_hObj));
  EXPECT_EQ(Visuals(m)[1], "Focus");
}

TEST_F(StoryTextTest, ABlockLowerThanOneLineShowsNoWordsAndReadsWithoutPages) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "aa bb cc", "1,2,3");
  // A height of 5 holds no whole line, so the lines per page are 0. Layout and reading must both
  // cope with that value.
  _XUIOBJ* b = Block("Story", 40, 5);
  InitResources(b);
  ISMediaText* m = M(b);
  EXPECT_EQ(m->m_nLinesPerPage, 0);
  for (ISActiveText* w : m->m_nWordList) EXPECT_FALSE(Shown(w->m_hObj));
  m->Play();
  // Four seconds go past the last word's end at 3000 ms. No word could be shown, yet the reading
  // starts and ends with its usual two states.
  for (int i = 0; i < 4; ++i) Tick(1000);
  EXPECT_EQ(m->m_nFirstLine, 0);
  EXPECT_EQ(TestPageScene::sStates, (std::vector<int>{0, 1}));
}

TEST_F(StoryTextTest, StopEndsTheReadingAndResetsEveryWord) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "One two three", "0.5,1.2,2");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  // Nothing is being read, so stopping must not report anything to the page.
  m->Stop();  // idle: no state message
  EXPECT_TRUE(TestPageScene::sStates.empty());
  m->Play();
  // 600 ms puts the reading on the second word, and the next tick dims the first. Stop thus meets
  // a lit word, a dimmed one and an untouched one.
  Tick(600);
  Tick(10);
  m->Stop();
  // A reading that was stopped reports state 2, where one that ran to its end reports 1.
  EXPECT_EQ(TestPageScene::sStates, (std::vector<int>{0, 2}));
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"Normal", "Normal", "Normal"}));
  EXPECT_EQ(Lit(m), (std::vector<int>{0, 0, 0}));
}

TEST_F(StoryTextTest, HighlightWordLightsOneWordByIdOrAllWords) {
  LoadSkin();
  // No times are needed, as highlighting by request works without a reading.
  mMonitor->AddText(5, "Story", "One two", "");
  mMonitor->AddText(8, "W", "two", "", {2});
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  XUIMessage message;
  IStage::ISHighlightWord request;
  IStage::ISMessage(&message, IStage::XM_HIGHLIGHT_WORD, &request, IStage::kISHighlightWordSize);
  request.mWordId = 8;
  request.mOn = 1;
  XuiSendMessage(b, &message);
  EXPECT_TRUE(message.bHandled);
  // The request also carries the answer: the handle of the word that was found.
  EXPECT_EQ(request.mWord, Words(m)[1]->m_hObj);
  // The first word has an empty visual and not "Normal", because nothing has been played on it
  // yet.
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"", "Focus"}));
  EXPECT_EQ(Lit(m), (std::vector<int>{0, 0}));  // lighting by id does not mark it read

  IStage::ISMessage(&message, IStage::XM_HIGHLIGHT_WORD, &request, IStage::kISHighlightWordSize);
  request.mWordId = 99;
  request.mOn = 1;
  XuiSendMessage(b, &message);
  // An unknown id leaves the message unhandled and the word null, so the sender can tell that no
  // word was lit.
  EXPECT_FALSE(message.bHandled);
  EXPECT_EQ(request.mWord, nullptr);

  // Here -1 stands for all words. Unlike lighting by id, this also sets the flags.
  EXPECT_EQ(m->HighlightWord(-1, 1, nullptr), 1);
  EXPECT_EQ(Lit(m), (std::vector<int>{1, 1}));
  EXPECT_EQ(m->HighlightWord(-1, 0, nullptr), 1);
  EXPECT_EQ(Visuals(m), (std::vector<std::string>{"Normal", "Normal"}));
}

// ---- drawing ----

Render2D& Batcher() { return Singleton<Render2D, Tag_Singleton_Manual>::instance(); }

TEST_F(StoryTextTest, ATextPageIsOneDrawCallAndDragWordsDrawAfterTheBatch) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "The little fox ran home to her den.");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  // The counter keeps running from frame to frame, so only the difference across one Render
  // counts.
  unsigned long const before = Batcher().getDrawCallCount();
  EXPECT_EQ(Render(b), 0);
  EXPECT_EQ(Batcher().getDrawCallCount() - before, 1u);
  // After the frame the batch must be closed and immediate drawing switched on again, or later
  // drawing would be caught up in the block's batch.
  EXPECT_FALSE(Batcher().isOpen());
  EXPECT_EQ(XFontManager::instance().mImmediateDraw, 1u);
  // Dark ink on the white page where the text is.
  glFinish();
  std::vector<std::uint8_t> rgba;
  xuiTestGL().ReadFrame(rgba);
  int ink = 0;
  // The frame is 480 pixels wide with four bytes each. The red byte alone tells dark ink from the
  // white page.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) ink += rgba[(static_cast<std::size_t>(y) * 480 + x) * 4] < 100;
  EXPECT_GT(ink, 50);

  // A drag word: its blank is laid out with no container yet, and it is
  // drawn on its own after the batch.
  ISMediaText* m = M(b);
  // Counts words from 1, so 3 is "fox". It is set before the content, because the word elements
  // are made along with the content.
  m->SetDragIndex({3});
  m->ReflushContent("The little fox ran.");
  m->TurnTo(0);
  ASSERT_EQ(m->m_nDragTextInfoList.size(), 1u);
  EXPECT_EQ(m->m_nDragTextInfoList[0].m_pWord->m_sText, "fox");
  EXPECT_EQ(m->m_nDragTextInfoList[0].m_nContainerId, -1);
  unsigned long const again = Batcher().getDrawCallCount();
  EXPECT_EQ(Render(b), 0);
  // One call for the batch of ordinary words and one more for the drag word.
  EXPECT_EQ(Batcher().getDrawCallCount() - again, 2u);
}

int sHudCalls = 0;
int sHudAnswer = 0;
// Stands in for the HUD: counts how often it is asked and answers whether it refreshed, 1 for yes.
// Both numbers are globals, so the test sets them itself.
std::int32_t CountingHud() {
  ++sHudCalls;
  return sHudAnswer;
}

TEST_F(StoryTextTest, TheHudRefreshesOnceTheBlockShowsAndAgainAfterItWasHidden) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "Hello");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  // The hook belongs to the class and not to this one block.
  ISMediaText::SetHudRefreshHook(&CountingHud);
  sHudCalls = 0;
  sHudAnswer = 0;
  XuiElementSetOpacity(b, 0.3f);
  Render(b);
  EXPECT_EQ(sHudCalls, 0);  // faded: drawn, but no refresh
  XuiElementSetOpacity(b, 1.0f);
  Render(b);
  Render(b);  // the HUD did not refresh: asked again
  // Each of the two frames at full opacity asked once, since the answer was 0 both times.
  EXPECT_EQ(sHudCalls, 2);
  sHudAnswer = 1;
  Render(b);
  Render(b);
  // The third request is answered with 1, so the frame after it asks no more.
  EXPECT_EQ(sHudCalls, 3);
  EXPECT_EQ(M(b)->m_nHudRefreshed, 1);
  XuiElementSetShow(b, 0);
  // The hidden block has to go through a frame to forget the refresh. Shown again, it asks a
  // fourth time.
  Render(b);
  EXPECT_EQ(M(b)->m_nHudRefreshed, 0);
  XuiElementSetShow(b, 1);
  Render(b);
  EXPECT_EQ(sHudCalls, 4);
}

// Takes over a word's drawing and fails. Setting handled to 1 keeps the word from drawing itself
// as usual.
std::int32_t FailingRender(void*, XUIMessageRender*, int& handled) {
  handled = 1;
  return static_cast<std::int32_t>(0x80004005u);
}

TEST_F(StoryTextTest, AFailingWordEndsTheFrameButLeavesTheDrawingStateAsItWas) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "One two three");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  XuiRenderDelegate failing;
  failing.mFunction = &FailingRender;
  // Index 2 is the second word, as the list has a separator in between. One word is thus drawn
  // before the failure and one would follow it. The delegate is a local and must outlive the
  // frames below.
  XuiSetRenderDelegate(m->m_nWordList[2]->m_hObj, &failing);
  XuiElementSetOpacity(b, 0.5f);
  // A level of alpha from outside. The block is half transparent itself, so it must take back its
  // own alpha and leave 0.7 on top.
  GLPort::tglPushAlpha(0.7f);
  int const space = XFontManager::instance().getFontInfo(m->m_pFont->mSlot)->xSpace;
  // Many frames, so that a level of state left behind by each would pile up and show.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Render(b), 0);
  EXPECT_FLOAT_EQ(GLPort::tglGetAlpha(), 0.7f);
  GLPort::tglPopAlpha();
  EXPECT_FALSE(Batcher().isOpen());
  EXPECT_EQ(XFontManager::instance().mImmediateDraw, 1u);
  EXPECT_EQ(XFontManager::instance().getFontInfo(m->m_pFont->mSlot)->xSpace, space);
}

// ---- the word element ----

TEST_F(StoryTextTest, LitLettersOnBlackTextTakeTheColourForDarkText) {
  LoadSkin(0xFF000000u, 40);
  // Three equal letters have equal widths, so each third of the word is exactly one letter.
  mMonitor->AddText(5, "Story", "HHH");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  ISActiveText* word = m->m_nWordList[0];
  EXPECT_EQ(word->m_nColor, 0xFF000000u);
  // The colour is shared by all words, so the old value is kept and put back right after the
  // frame.
  std::uint32_t const savedBlack = ISActiveText::m_nSISIColorBlack;
  ISActiveText::m_nSISIColorBlack = 0xFF00FF00u;  // green
  // Letters count from 0: the first and the third are lit, and the middle one keeps the black of
  // the text.
  word->BeginHighlight({0, 2});
  Render(b);
  ISActiveText::m_nSISIColorBlack = savedBlack;
  glFinish();
  std::vector<std::uint8_t> rgba;
  xuiTestGL().ReadFrame(rgba);
  // Green and black ink by thirds of the word's width.
  int const third = XFontManager::instance().getStringWidth(m->m_pFont->mSlot, "H");
  int green[3] = {}, black[3] = {};
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 3 * third; ++x) {
      std::uint8_t const* px = &rgba[(static_cast<std::size_t>(y) * 480 + x) * 4];
      // A pixel counts as green or black only when clearly so. The blended edges of the letters
      // fall into neither, and the small limits below allow for a letter reaching into its
      // neighbour's third.
      green[x / third] += px[1] > 150 && px[0] < 100 && px[2] < 100;
      black[x / third] += px[0] < 60 && px[1] < 60 && px[2] < 60;
    }
  }
  EXPECT_GT(green[0], 20);
  EXPECT_LT(green[1], 3);
  EXPECT_GT(green[2], 20);
  EXPECT_GT(black[1], 20);
  EXPECT_LT(black[0], 3);

  // Back to the label's own drawing.
  word->EndHighlight();
  // Ending the highlight switches only the mode back; the list of letters stays.
  EXPECT_EQ(word->m_nShowMode, ISActiveText::eShowNormal);
  EXPECT_EQ(word->m_nLetterList, (std::vector<std::int32_t>{0, 2}));
}

TEST_F(StoryTextTest, TheWordColourIsPackedFromTheVisualsText) {
  LoadSkin(0xFF00008Cu);  // red 0, green 0, blue 140
  mMonitor->AddText(5, "Story", "Blue");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  // Blue 140 is 0x8C. It stands in the lowest colour byte of the skin's value and in the third
  // byte here, so the word's colour has red and blue in swapped places.
  EXPECT_EQ(M(b)->m_nWordList[0]->m_nColor, 0xFF8C0000u);
}

XUIMessageMouse Pointer(float x, float y) {
  XUIMessageMouse m{};
  m.x = x;
  m.y = y;
  return m;
}

// Sends one mouse message to the outermost object. The payload is a local, which is enough because
// the message is handled before XuiSendMessage returns.
void SendMouse(_XUIOBJ* h, std::uint32_t id, float x, float y) {
  XUIMessage message;
  XUIMessageMouse payload = Pointer(x, y);
  XuiMessage(&message, id);
  message.pvData = &payload;
  message.cbData = kXUIMessageMouseSize;
  XuiSendMessage(XuiGetOuter(h), &message);
}

TEST_F(StoryTextTest, PressingAWordReportsItAndADragWordFollowsThePointer) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "Tap the drag word");
  _XUIOBJ* b = Block("Story", 400, 100);
  ISMediaText* m = M(b);
  // Set before InitResources, which makes the words and marks the third of them as one that can be
  // dragged.
  m->SetDragIndex({3});
  InitResources(b);
  std::vector<ISActiveText*> const w = Words(m);
  ASSERT_EQ(w.size(), 4u);
  ASSERT_EQ(w[2]->m_nCanBeDraged, 1);

  // A normal word: reported to the page, no visual played.
  w[0]->m_sCurVisual.clear();
  SendMouse(w[0]->m_hObj, XM_MOUSE_DOWN, 5, 5);
  EXPECT_EQ(TestPageScene::sPresses, (std::vector<_XUIOBJ*>{XuiGetOuter(w[0]->m_hObj)}));
  EXPECT_EQ(w[0]->m_sCurVisual, "");

  float start[3];
  XuiElementGetPosition(w[2]->m_hObj, start);
  SendMouse(w[2]->m_hObj, XM_MOUSE_DOWN, 100, 10);
  EXPECT_EQ(w[2]->m_sCurVisual, "Focus");
  SendMouse(w[2]->m_hObj, XM_MOUSE_MOVE, 115, 10);
  SendMouse(w[2]->m_hObj, XM_MOUSE_MOVE, 130, 12);
  float moved[3];
  XuiElementGetPosition(w[2]->m_hObj, moved);
  // The word moves by the pointer's whole way since the press, from (100, 10) to (130, 12), and
  // not just by the last step.
  EXPECT_FLOAT_EQ(moved[0], start[0] + 30);
  EXPECT_FLOAT_EQ(moved[1], start[1] + 2);
  // Released over its own blank (the pointer in the block's space): it
  // drops into it, centred, and no longer follows the pointer.
  ASSERT_EQ(m->m_nDragTextInfoList.size(), 1u);
  // Copied before the release, which fills this blank.
  ISMediaText::XUIRect const blank = m->m_nDragTextInfoList[0].m_rcFrame;
  SendMouse(w[2]->m_hObj, XM_MOUSE_UP, blank.left + 2, blank.top + 2);
  EXPECT_EQ(w[2]->m_nDragging, 0);
  EXPECT_EQ(m->m_nDragTextInfoList[0].m_pOccupant, w[2]);
  // After the drop a further move must change nothing, so the position read next is that of the
  // blank.
  SendMouse(w[2]->m_hObj, XM_MOUSE_MOVE, 200, 12);
  XuiElementGetPosition(w[2]->m_hObj, moved);
  float width = 0, height = 0;
  XuiElementGetBounds(w[2]->m_hObj, &width, &height);
  EXPECT_FLOAT_EQ(moved[0], (blank.left + blank.right) / 2 - width / 2);
  EXPECT_FLOAT_EQ(moved[1], blank.top);

  // The block hands a press to the word under the pointer (placed by the
  // last frame).
  Render(b);
  TestPageScene::sPresses.clear();
  float at[3];
  // A point just inside the second word. The press goes to the block this time, and the page must
  // still get the word as its source.
  XuiElementGetPosition(w[1]->m_hObj, at);
  SendMouse(b, XM_MOUSE_DOWN, at[0] + 2, at[1] + 5);
  EXPECT_EQ(TestPageScene::sPresses, (std::vector<_XUIOBJ*>{XuiGetOuter(w[1]->m_hObj)}));
}

TEST_F(StoryTextTest, SettingCanBeDragedOnTheBlockChangesEveryWord) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "a b");
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  XUIElementPropVal v;
  XUIElementPropVal_Construct(&v);
  XUIElementPropVal_SetBool(&v, 1);
  std::uint32_t id = 0;
  // The property's id is looked up by name, as the setter takes only the number.
  ASSERT_EQ(XuiObjectGetPropertyId(b, "CanBeDraged", &id), 0);
  ASSERT_EQ(XuiObjectSetProperty(b, id, 0, &v), 0);
  // The list includes the separators, so they take the value too.
  for (ISActiveText* w : M(b)->m_nWordList) EXPECT_EQ(w->m_nCanBeDraged, 1);
  // A value of the wrong type is refused with an error, even though 1 would serve as a truth
  // value.
  XUIElementPropVal_SetInt(&v, 1);
  EXPECT_EQ(XuiObjectSetProperty(b, id, 0, &v), static_cast<std::int32_t>(0x80300008u));
}

TEST_F(StoryTextTest, TheTextHelpersReachTheBlockAndItsWords) {
  LoadSkin();
  mMonitor->AddText(5, "Story", "Hello, world.", "0.5,1.2");
  mMonitor->AddText(77, "Word", "world", "", {2});
  _XUIOBJ* b = Block("Story", 400, 100);
  InitResources(b);
  ISMediaText* m = M(b);
  // The helper finds a block through the id of its record, starting from the page scene.
  ASSERT_EQ(ISText_GetCurrentStory(5, mScene), b);
  EXPECT_EQ(ISText_GetCurrentStory(-1, mScene), b) << "the page and level shown";
  EXPECT_EQ(ISText_GetCurrentStory(6, mScene), nullptr);
  _XUIOBJ* word = nullptr;
  // Answers 1 when the word was found and puts its handle into the last argument.
  EXPECT_EQ(ISText_FindWord(b, 77, &word), 1);
  ASSERT_EQ(word, m->m_nWordList[2]->m_hObj);
  int const letters[] = {0, 2};
  EXPECT_EQ(ISText_PlaySisi(word, letters, 2), 1);
  EXPECT_EQ(m->m_nWordList[2]->m_nShowMode, ISActiveText::eShowLetterHighlight);
  EXPECT_EQ(m->m_nWordList[2]->m_nLetterList, (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(ISText_StopSisi(word), 1);
  EXPECT_EQ(m->m_nWordList[2]->m_nShowMode, ISActiveText::eShowNormal);
  // The helper checks the class of the handle and answers 0 for anything that is not a word.
  EXPECT_EQ(ISText_PlaySisi(b, letters, 2), 0) << "a block is no word";

  EXPECT_EQ(ISText_PlayStory(5, mScene), 1);
  EXPECT_EQ(TestPageScene::sStates, (std::vector<int>{IStage::eISMediaTextState_Started}));
  // Stopping works by the same id as playing, and the page hears of it as a stop and not as the
  // end of the story.
  EXPECT_EQ(ISText_StopStory(5, mScene), 1);
  EXPECT_EQ(TestPageScene::sStates.back(), IStage::eISMediaTextState_Stopped);
}

}  // namespace
