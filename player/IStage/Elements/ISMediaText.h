#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "IStage/StoryText/ISStoryText.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

class XFont;
struct XUIMessageRender;
struct XUIMessageMouse;
struct XUIMessageHittest;
struct XUIMessageTimer;
struct XUIElementPropVal;

namespace IStage {

class ISActiveText;
struct ISHighlightWord;

// The story text of a book page: one block per page and reading level. It
// binds to its text record of the open spread, splits the record's text into
// word elements, lays them out into lines and text pages, lights the words
// as the narration's time list says, and draws a text page in one batch.
class ISMediaText : public XuiObjectImplBase<ISMediaText> {
 public:
  typedef StoryText::ActiveInfo ActiveInfo;

  struct XUIRect {
    float left, top, right, bottom;
  };

  struct DragTextInfo {
    ISActiveText* m_pWord = nullptr;
    ISActiveText* m_pOccupant = nullptr;
    XUIRect m_rcAnswer{};
    XUIRect m_rcFrame{};
    XUIRect m_rcCurrent{};
    // Given by the popup that owns the activity after each layout; none
    // until then.
    std::int32_t m_nContainerId = -1;
  };

  // The page HUD's arrow refresh, installed by the page overlay: 1 when the
  // HUD of navigation slot 1 refreshed its arrows, 0 when it did not or is
  // not the page HUD. Without a hook the block never latches.
  typedef std::int32_t (*HudRefreshHook)();
  static void SetHudRefreshHook(HudRefreshHook hook);
  // Lays out `words` in `font` as a story text does: the one layout a page
  // draws and the title check measures. `params` brings the box, the text
  // style and the first line, and gets the font's metrics; `pieces` brings
  // one piece per word with its drag, dictionary and line-break flags, and
  // gets its width (with `xSpace` between letters) and place.
  static StoryText::LayoutResult LayOutWords(XFont* font, std::int32_t xSpace, const std::vector<std::string>& words,
                                             StoryText::LayoutParams& params,
                                             std::vector<StoryText::LayoutPiece>& pieces);

  static constexpr std::uint32_t kNarrationTimer = 101;
  static constexpr std::uint32_t kFlyTimer = 102;
  static constexpr std::uint32_t kDefaultTextStyle = 288;

  std::int32_t m_nControlId = -1;
  std::int32_t m_nSubId = -1;
  std::int32_t m_nControlType = -1;
  std::vector<ISActiveText*> m_nWordList;
  std::vector<std::int32_t> m_nStartTimeList;
  std::vector<DragTextInfo> m_nDragTextInfoList;
  // The popup's container ids in drag-word order; every layout of the same
  // text gives them to the new records again.
  std::vector<std::int32_t> m_nContainerIdList;
  std::vector<std::int32_t> m_nDragIndexList;
  std::vector<XUIRect> m_nVDRectList;
  std::int32_t m_nPlay = 0;
  std::int32_t m_nCanBeDraged = 0;
  std::int32_t m_nLevel = 1;
  std::int32_t m_nPageId = 1;
  std::int32_t m_nXSpace = 0;
  std::int32_t m_nYSpace = 0;
  XFont* m_pFont = nullptr;
  std::uint32_t m_nTextStyle = kDefaultTextStyle;
  std::string m_sText;
  std::uint32_t m_nStartTime = 0;
  std::int32_t m_nCurWord = -1;
  std::int32_t m_nPassedWords = 0;
  std::vector<std::uint32_t> m_pPassedBits;
  std::int32_t m_nFirstLine = -1;
  std::int32_t m_nLineCount = -1;
  std::int32_t m_nLinesPerPage = -1;
  std::int32_t m_nDropTime = 0;
  std::int32_t m_nRenderMode = 0;
  std::int32_t m_nAllRight = 1;
  std::string m_sCurVisual;
  float m_nTextColor[4] = {};
  std::int32_t m_nHudRefreshed = 0;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISMediaText* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  // Text model.
  std::int32_t BindMonitorControl();
  void ReflushContent(const std::string& text);
  void ReflushHighlight(const std::string& times);
  void InitVectorFrom(std::vector<ActiveInfo>& out, const std::string& text);
  std::int32_t InitActiveText(ISActiveText** out, const ActiveInfo& info);
  void ResetActiveVector();
  void FindFontInfo();
  void TurnTo(std::int32_t line);
  std::int32_t ReflushVisibility(std::int32_t first);
  std::int32_t GetActiveTextTotallength() const;
  std::int32_t GetMaxDragWordLength() const;
  ISActiveText* FindWord(std::int32_t controlId) const;
  std::int32_t IsInVDDictionary(std::int32_t wordNumber);
  void DrawRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
  void SetDragIndex(const std::vector<std::int32_t>& words) { m_nDragIndexList = words; }

  // Narration and text pages.
  std::int32_t Play();
  void Stop();
  void ResetText();
  std::int32_t HighlightWord(std::int32_t controlId, std::int32_t on, _XUIOBJ** out);
  std::int32_t TurnBack();
  std::int32_t TurnForward();
  void TurnToByID(std::int32_t controlId);
  // One tick of timer 101 at play time `t` ms.
  void NarrationTick(std::int64_t t);

  // Drawing.
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  void SetRenderMode(std::int32_t mode) { m_nRenderMode = mode; }

  // Mouse routing to the word under the pointer.
  _XUIOBJ* PickChild(const float point[2]);
  std::int32_t SendMouseMessage(XUIMessageMouse* mouse, std::uint32_t id);

  // The word-order activity: fly-out into the answer row, the flight on
  // timer 102, checking, and the records of the blanks.
  void DropText();
  void JumpBegin();
  // One tick of timer 102.
  void FlyTick();
  void DealWithActiveTextTimelineEnd();
  // Reports the word's answer text to the monitor as ended.
  void ReportWordAtRest(ISActiveText* word);
  void CheckAnswer();
  static void SwapFrameInfo(DragTextInfo& a, DragTextInfo& b) { std::swap(a, b); }
  DragTextInfo* FindDragTextInfo(ISActiveText const* word);
  // The record whose blank holds the word, or null.
  DragTextInfo* FindOccupiedFrame(ISActiveText const* word);
  std::int32_t IsDragOver() const;
  // Container ids for the records in order, stopping at the shorter list.
  void SetContainerIds(const std::vector<std::int32_t>& ids);

 private:
  std::int32_t OnInitResources(std::int32_t& handled);
  std::int32_t OnTimer(XUIMessageTimer* timer, std::int32_t& handled);
  void OnDestroy();
  std::int32_t BubbleState(std::int32_t state);
  bool IsPassed(std::size_t index) const;
  void SetPassed(std::size_t index);
  std::int32_t RenderChild(ISActiveText* word, XUIMessageRender* render);
  void DrawUnderlines();
  void ApplyContainerIds();
};

std::int32_t ISMediaText_SetCanBeDraged(std::uint32_t id, void* instance, XUIElementPropVal const* value);

}  // namespace IStage
