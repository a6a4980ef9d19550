// The word-order activity of the story text: the fly-out into the answer
// row, the flight, dropping into blanks and checking the answers.
#include <cmath>
#include <map>

#include "Base/Math/float/tMath.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "StandInMonitor.h"
#include "StoryTextTestKit.h"

namespace {

using IStage::ISActiveText;
using IStage::ISMediaText;
typedef ISMediaText::DragTextInfo Record;

// The monitor of a word-order question: which container holds which answer,
// the verdict it returns, and what it was told.
class DragMonitor : public StandInMonitor {
 public:
  std::map<int, int> held;
  std::vector<std::pair<int, int>> sets;
  std::vector<IStage::ShakeDragAnswerResult> results;
  std::vector<IStage::ISMonitorNotify> notes;
  void SetContainerAnswer(int container, int answer) override {
    sets.push_back({container, answer});
    if (answer == -1) {
      held.erase(container);
    } else {
      held[container] = answer;
    }
  }
  std::vector<IStage::ShakeDragAnswerResult> GetAnswerResultTank() override { return results; }
  int IsContainerEmpty(int container) const override { return held.count(container) == 0; }
  int OnNotify(IStage::ISMonitorNotify* n) override {
    notes.push_back(*n);
    return 0;
  }
};

std::array<float, 3> Position(ISActiveText* w) {
  std::array<float, 3> p{};
  XuiElementGetPosition(w->m_hObj, p.data());
  return p;
}

std::array<float, 2> Centre(ISMediaText::XUIRect const& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void SendMouse(_XUIOBJ* h, std::uint32_t id, float x, float y) {
  XUIMessage message;
  XUIMessageMouse payload{};
  payload.x = x;
  payload.y = y;
  XuiMessage(&message, id);
  message.pvData = &payload;
  message.cbData = kXUIMessageMouseSize;
  XuiSendMessage(XuiGetOuter(h), &message);
}

class DragWordsTest : public StoryTextTest {
 protected:
  void SetUp() override {
    StoryTextTest::SetUp();
    IStage::g_pIStageContext->m_pSpreadMonitor = &mDrag;
    LoadSkin();
  }

  // A block of the sentence with its drag words laid out in their blanks;
  // answer ids from 40 and container ids from 100, in word order.
  ISMediaText* Sentence(std::string const& text, std::vector<std::int32_t> const& drag) {
    mMonitor->AddText(5, "Story", text);
    _XUIOBJ* b = Block("Story", 400, 100);
    ISMediaText* m = M(b);
    m->SetDragIndex(drag);
    InitResources(b);
    std::vector<std::int32_t> containers;
    for (std::size_t i = 0; i < m->m_nDragTextInfoList.size(); ++i) {
      m->m_nDragTextInfoList[i].m_pWord->m_nControlId = 40 + static_cast<int>(i);
      containers.push_back(100 + static_cast<int>(i));
    }
    m->SetContainerIds(containers);
    return m;
  }

  // Ticks timer 102 until the flight ends (at most 400 ms).
  int FlyToTheEnd(ISMediaText* m) {
    std::size_t const before = mDrag.notes.size();
    int ms = 0;
    while (mDrag.notes.size() == before && ms < 400) {
      Tick(10);
      ms += 10;
    }
    (void)m;
    return ms;
  }

  DragMonitor mDrag;
};

TEST(FlyEase, DipsFirstThenArrives) {
  EXPECT_DOUBLE_EQ(IStage::StoryText::FlyEase(0), 0);
  EXPECT_NEAR(IStage::StoryText::FlyEase(0.5), -0.449, 0.001);
  EXPECT_DOUBLE_EQ(IStage::StoryText::FlyEase(1), 1);
}

TEST_F(DragWordsTest, TheFlyOutShufflesTheWordsIntoRowsOfFourBelowTheBlock) {
  ISMediaText* m = Sentence("one two three four five six", {1, 2, 3, 4, 5});
  ASSERT_EQ(m->m_nDragTextInfoList.size(), 5u);
  std::map<ISActiveText*, float> frameOf;
  for (Record const& r : m->m_nDragTextInfoList) frameOf[r.m_pWord] = r.m_rcFrame.left;
  tMath::iRandomSeed(7);
  m->DropText();

  std::vector<Record> const& rows = m->m_nDragTextInfoList;
  int const fontHeight = m->m_pFont->getFontHeight();
  auto width = [&](Record const& r) {
    return XFontManager::instance().getStringWidth(m->m_pFont->mSlot, r.m_pWord->m_sText.c_str());
  };
  int total = 0;
  for (Record const& r : rows) total += width(r) + 10;
  std::vector<ISActiveText*> order;
  float x = static_cast<float>(static_cast<int>((400 - total) * 0.5f));
  for (std::size_t k = 0; k < rows.size(); ++k) {
    Record const& r = rows[k];
    float const top = 118.0f + (k < 4 ? 0 : fontHeight);
    EXPECT_FLOAT_EQ(r.m_rcAnswer.left, x) << k;
    EXPECT_FLOAT_EQ(r.m_rcAnswer.top, top) << k;
    EXPECT_FLOAT_EQ(r.m_rcAnswer.bottom, top + fontHeight) << k;
    EXPECT_FLOAT_EQ(r.m_rcAnswer.right, x + width(r)) << k;
    x += width(r) + 10;
    // Each word keeps its own blank and starts its flight there.
    EXPECT_FLOAT_EQ(r.m_rcFrame.left, frameOf[r.m_pWord]);
    EXPECT_FLOAT_EQ(r.m_rcCurrent.left, r.m_rcFrame.left);
    EXPECT_EQ(r.m_pOccupant, nullptr);
    EXPECT_EQ(r.m_pWord->m_sCurVisual, "Shake");
    order.push_back(r.m_pWord);
  }
  EXPECT_EQ(m->m_sCurVisual, "Shake");
  // The seed shuffles: not the word order any more.
  std::vector<ISActiveText*> wordOrder;
  for (ISActiveText* w : Words(m))
    if (w->m_nCanBeDraged) wordOrder.push_back(w);
  EXPECT_NE(order, wordOrder);

  // Without drag words nothing is shuffled or played.
  mMonitor->AddText(6, "Plain", "no drag words");
  _XUIOBJ* plain = Block("Plain", 400, 100);
  InitResources(plain);
  M(plain)->DropText();
  EXPECT_EQ(M(plain)->m_sCurVisual, "");
  EXPECT_EQ(M(plain)->IsDragOver(), 1);
}

TEST_F(DragWordsTest, TheFlightSwingsAwayArrivesAndEndsOnceReportingEveryWord) {
  ISMediaText* m = Sentence("The fox ran to the den", {2, 3, 6});
  m->DropText();
  // The end of "Shake" starts the flight.
  _XUIOBJ* const first = m->m_nDragTextInfoList[0].m_pWord->m_hObj;
  Xui::XuiSendHandleMessage(XuiGetOuter(first), XM_TIMELINE_END, first);
  EXPECT_EQ(m->m_sCurVisual, "Scale");
  Record const r = m->m_nDragTextInfoList[0];
  for (int i = 0; i < 15; ++i) Tick(10);
  // At u = 0.5 the words have moved away from the row below.
  float const half =
      static_cast<float>(r.m_rcCurrent.top + IStage::StoryText::FlyEase(0.5) * (r.m_rcAnswer.top - r.m_rcCurrent.top));
  EXPECT_NEAR(Position(r.m_pWord)[1], half, 0.01);
  EXPECT_LT(Position(r.m_pWord)[1], r.m_rcCurrent.top);
  EXPECT_TRUE(mDrag.notes.empty());

  FlyToTheEnd(m);
  ASSERT_EQ(mDrag.notes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ISActiveText* w = m->m_nDragTextInfoList[i].m_pWord;
    EXPECT_EQ(mDrag.notes[i].m_pSource, w->m_hObj);
    EXPECT_EQ(mDrag.notes[i].m_nControlId, w->m_nControlId);
    EXPECT_EQ(mDrag.notes[i].m_nControlType, 2);
    EXPECT_EQ(mDrag.notes[i].m_nIsPress, 0);
    EXPECT_EQ(w->m_sCurVisual, "Jump");
    EXPECT_NEAR(Position(w)[1], m->m_nDragTextInfoList[i].m_rcAnswer.top, 1.0);
  }
  // Ended once: the timer is gone.
  for (int i = 0; i < 20; ++i) Tick(10);
  EXPECT_EQ(mDrag.notes.size(), 3u);
}

// Drops, each from the state after the fly-out with some words placed.
struct DropCase {
  char const* name;
  // Word (by record) -> record whose blank it sits in, set up first.
  std::vector<std::pair<int, int>> placed;
  int lockedRecord;   // word locked after placing, -1 none
  int dropped;        // the word dropped
  int onto;           // record whose blank is the target, -1 outside
  int occupantAfter;  // record of the target's occupant after, -1 none
  int returnsToRow;   // record of the word sent to its row, -1 none
  int recordedWord;   // record of the word the target's container records, -1 nothing recorded
};

TEST_F(DragWordsTest, DroppingAWordFillsABlankSwapsAMovableOneOrSendsItBack) {
  DropCase const cases[] = {
      {"empty blank", {}, -1, 0, 1, 0, -1, 0},
      {"movable occupant", {{2, 1}}, -1, 0, 1, 0, 2, 0},
      {"locked occupant", {{2, 1}}, 2, 0, 1, 2, 0, 2},
      {"outside every blank", {}, -1, 0, -1, -1, 0, -1},
  };
  for (DropCase const& c : cases) {
    SCOPED_TRACE(c.name);
    mDrag.held.clear();
    mDrag.sets.clear();
    ISMediaText* m = Sentence("The fox ran to the den", {2, 3, 6});
    m->DropText();
    std::vector<Record>& rec = m->m_nDragTextInfoList;
    for (auto const& [word, blank] : c.placed) {
      auto const p = Centre(rec[blank].m_rcFrame);
      rec[word].m_pWord->DealDragActiveText(p.data());
      ASSERT_EQ(rec[blank].m_pOccupant, rec[word].m_pWord);
    }
    if (c.lockedRecord >= 0) rec[c.lockedRecord].m_pWord->m_nCanBeDraged = 0;
    mDrag.sets.clear();
    ISActiveText* dropped = rec[c.dropped].m_pWord;
    std::array<float, 2> const at = c.onto < 0 ? std::array<float, 2>{-50, -50} : Centre(rec[c.onto].m_rcFrame);
    dropped->DealDragActiveText(at.data());

    if (c.onto >= 0) {
      Record const& target = rec[c.onto];
      ISActiveText* const occupant = rec[c.occupantAfter].m_pWord;
      EXPECT_EQ(target.m_pOccupant, occupant);
      float w = 0, h = 0;
      XuiElementGetBounds(occupant->m_hObj, &w, &h);
      EXPECT_FLOAT_EQ(Position(occupant)[0],
                      target.m_rcFrame.left + (target.m_rcFrame.right - target.m_rcFrame.left) / 2 - w / 2);
      EXPECT_FLOAT_EQ(Position(occupant)[1], target.m_rcFrame.top);
    }
    if (c.returnsToRow >= 0) {
      ISActiveText* back = rec[c.returnsToRow].m_pWord;
      EXPECT_FLOAT_EQ(Position(back)[0], rec[c.returnsToRow].m_rcAnswer.left);
      EXPECT_FLOAT_EQ(Position(back)[1], rec[c.returnsToRow].m_rcAnswer.top);
    }
    if (c.recordedWord < 0) {
      EXPECT_TRUE(mDrag.sets.empty());
    } else {
      ASSERT_EQ(mDrag.sets.size(), 1u);
      EXPECT_EQ(mDrag.sets.back(),
                (std::pair<int, int>{rec[c.onto].m_nContainerId, rec[c.recordedWord].m_pWord->m_nControlId}));
    }
  }
}

TEST_F(DragWordsTest, PickingAWordUpEmptiesItsContainerAndDragOverNeedsEveryBlank) {
  ISMediaText* m = Sentence("The fox ran to the den", {2, 3, 6});
  m->DropText();
  std::vector<Record>& rec = m->m_nDragTextInfoList;
  EXPECT_EQ(m->IsDragOver(), 0);
  for (int i = 0; i < 3; ++i) {
    auto const p = Centre(rec[(i + 1) % 3].m_rcFrame);
    rec[i].m_pWord->DealDragActiveText(p.data());
  }
  EXPECT_EQ(m->IsDragOver(), 1);
  // Word 0 sits in blank 1: lifting it empties that blank's container.
  SendMouse(rec[0].m_pWord->m_hObj, XM_MOUSE_DOWN, 1, 1);
  EXPECT_EQ(mDrag.sets.back(), (std::pair<int, int>{rec[1].m_nContainerId, -1}));
  EXPECT_EQ(rec[1].m_pOccupant, nullptr);
  EXPECT_EQ(m->IsDragOver(), 0);
}

TEST_F(DragWordsTest, CheckingLocksRightWordsAndFliesWrongOnesBack) {
  ISMediaText* m = Sentence("The fox ran to the den", {2, 3, 6});
  m->DropText();
  std::vector<Record>& rec = m->m_nDragTextInfoList;
  // Every word sits in the next word's blank.
  for (int i = 0; i < 3; ++i) {
    auto const p = Centre(rec[(i + 1) % 3].m_rcFrame);
    rec[i].m_pWord->DealDragActiveText(p.data());
  }
  ISActiveText* const right = rec[0].m_pWord;
  ISActiveText* const wrong = rec[1].m_pWord;
  auto const rightAt = Position(right);
  // Answer 99 is no word's and -1 an empty container's: both skipped.
  int const id0 = right->m_nControlId, id1 = wrong->m_nControlId, id2 = rec[2].m_pWord->m_nControlId;
  mDrag.results = {{id0, 1}, {99, 1}, {id1, 0}, {-1, 0}, {id2, 1}};
  m->CheckAnswer();
  EXPECT_EQ(m->m_nRenderMode, 1);
  EXPECT_EQ(m->m_nAllRight, 0);
  EXPECT_EQ(right->m_sCurVisual, "Right");
  EXPECT_EQ(right->m_nCanBeDraged, 0);
  EXPECT_EQ(wrong->m_sCurVisual, "Wrong");
  EXPECT_EQ(wrong->m_nCanBeDraged, 1);
  // The wrong word leaves the blank it sat in (record 2's), not its own.
  EXPECT_EQ(rec[2].m_pOccupant, nullptr);
  EXPECT_EQ(rec[1].m_pOccupant, right);

  // The end of the last verdict's visual flies the wrong word back.
  m->m_sCurVisual = "Wrong";
  m->DealWithActiveTextTimelineEnd();
  EXPECT_EQ(m->m_nRenderMode, 0);
  FlyToTheEnd(m);
  EXPECT_NEAR(Position(wrong)[0], rec[1].m_rcAnswer.left, 1.0);
  EXPECT_NEAR(Position(wrong)[1], rec[1].m_rcAnswer.top, 1.0);
  EXPECT_EQ(Position(right), rightAt);

  // A word that is no drag word any more cannot be picked up out of its blank.
  std::size_t const sets = mDrag.sets.size();
  SendMouse(right->m_hObj, XM_MOUSE_DOWN, 1, 1);
  EXPECT_EQ(mDrag.sets.size(), sets);
}

TEST_F(DragWordsTest, ContainerIdsStayWithTheBlanksThroughANewLayoutOfTheSameText) {
  ISMediaText* m = Sentence("The fox ran to the den", {2, 3, 6});
  m->TurnTo(0);
  std::vector<int> ids;
  for (Record const& r : m->m_nDragTextInfoList) ids.push_back(r.m_nContainerId);
  EXPECT_EQ(ids, (std::vector<int>{100, 101, 102}));
  // Fewer ids than blanks: the rest keep none.
  m->SetContainerIds({7});
  m->TurnTo(0);
  EXPECT_EQ(m->m_nDragTextInfoList[0].m_nContainerId, 7);
  EXPECT_EQ(m->m_nDragTextInfoList[1].m_nContainerId, -1);
  // Another text has other blanks.
  m->ReflushContent("A new sentence here");
  m->TurnTo(0);
  for (Record const& r : m->m_nDragTextInfoList) EXPECT_EQ(r.m_nContainerId, -1);
}

}  // namespace
