/*
 * Builds a block of story text out of child word elements, lays them out in lines and pages, and
 * runs timed highlighting, a word-order activity and drawing over them. Binding finds the block's
 * record in the spread monitor, copies its text and start times, and splits the text into words;
 * TurnTo then measures and places them and decides which lines show. Narration, the drag code,
 * underlines and hit tests work on that word list and on the frames the last layout left.
 * Rebuilding the words or laying them out again discards those frames. Messages and timer ticks
 * enter through DispatchMessage.
 */
#include "IStage/Elements/ISMediaText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/Math/float/tMath.h"
#include "Base/Math/float/tVector.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Data/ISStageTypes.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISElementSupport.h"
#include "IStage/Elements/ISGetAbsIdPath.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "IStage/Elements/ISShakeAndDrag.h"
#include "RenderSystem/GLDynamicRender.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/XFontManager.h"
#include "Base/StringHelpers.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISMediaText* Of(_XUIOBJ* h) { return ISMediaText::FromHandle(h); }

// The engine module registers the class with the other page elements; the
// text helpers reach the block through their row, and the book's page turns
// turn its text pages first through theirs.
Xui::XuiBuiltInClass Glue() {
  // Each row entry looks the block up again from its handle and has a fallback when there is none:
  // 0 for an action, -1 for an id and null for a word. A plain 0 from TurnBack can therefore also
  // mean that the handle was no text block.
  ISPageTurnOps& pages = GApiElementOps.mediaTextPages;
  pages.TurnBack = [](_XUIOBJ* h) { return Of(h) ? Of(h)->TurnBack() : 0; };
  pages.TurnForward = [](_XUIOBJ* h) { return Of(h) ? Of(h)->TurnForward() : 0; };
  ISMediaTextOps& row = GApiElementOps.mediaText;
  row.GetControlId = [](_XUIOBJ* h) { return Of(h) ? Of(h)->m_nControlId : -1; };
  row.GetLevel = [](_XUIOBJ* h) { return Of(h) ? Of(h)->m_nLevel : -1; };
  row.GetPageId = [](_XUIOBJ* h) { return Of(h) ? Of(h)->m_nPageId : -1; };
  row.Play = [](_XUIOBJ* h) { return Of(h) ? Of(h)->Play() : 0; };
  row.Stop = [](_XUIOBJ* h) {
    if (!Of(h)) return 0;
    Of(h)->Stop();
    return 1;
  };
  // Hands out the word's object handle, not the C++ object.
  row.FindWord = [](_XUIOBJ* h, int id) -> _XUIOBJ* {
    ISActiveText* word = Of(h) ? Of(h)->FindWord(id) : nullptr;
    return word ? word->m_hObj : nullptr;
  };
  return ISMediaText::BuiltInClass("ISMediaText", "XuiLabel");
}
// Initialising this constant runs Glue, so the two operation rows are filled during static
// initialisation, as a side effect of the registration.
ISClassRegistration const kClass(Glue());

// Opacities nearer to zero than this count as invisible, and OnRender then draws nothing.
constexpr float kOpacityEpsilon = 1e-6f;
// The block has to be more opaque than this before the HUD hook is called; exactly one half is not
// enough.
constexpr float kHudOpacity = 0.5f;
// The batch streams positions, texture coordinates and colours.
constexpr unsigned kBatchMode = Render2D::kStreamPositions | Render2D::kStreamTexCoords | Render2D::kStreamColors;
constexpr unsigned kGlyphTextureFlags = 1;
// Underlines: three lines half a pixel apart.
constexpr float kUnderlineSpread = 0.5f;
constexpr unsigned kTraceCategoryElements = 4;

// One hook shared by all text blocks; while it is null OnRender leaves it out.
ISMediaText::HudRefreshHook sHudRefreshHook = nullptr;

std::int32_t SendShow(_XUIOBJ* h, std::int32_t show) { return XuiElementSetShow(XuiGetOuter(h), show); }

// Without a font the width is 0, so callers need no test of their own. The width depends on the
// letter spacing set in the font at that moment, which is why the layout sets the spacing,
// measures and puts the old value back.
std::int32_t StringWidth(XFont const* font, const std::string& text) {
  return font ? XFontManager::instance().getStringWidth(font->mSlot, text.c_str()) : 0;
}

}  // namespace

void ISMediaText::SetHudRefreshHook(HudRefreshHook hook) { sHudRefreshHook = hook; }

// ---- creation and properties ----

XUIElementPropDef const* ISMediaText::_GetPropDef(unsigned long* count) {
  // The table is filled and sorted once, on the first call, and then shared by all blocks.
  static XUIElementPropDef rows[6];
  static bool const prepared = [] {
    rows[0] =
        XuiPropRow<ISMediaText>("CanBeDraged", kXUIPropValTypeBool, Xui::XuiPropOffset(&ISMediaText::m_nCanBeDraged),
                                XuiDefault_False(), 0, "checkbox bool");
    // This row alone gets a setter of its own: the value has to reach the words too, not just the
    // field.
    rows[0].mSetter = &ISMediaText_SetCanBeDraged;
    rows[1] = XuiPropRow<ISMediaText>("Level", kXUIPropValTypeInt, Xui::XuiPropOffset(&ISMediaText::m_nLevel),
                                      XuiDefault_IntegerOne());
    rows[2] = XuiPropRow<ISMediaText>("PageID", kXUIPropValTypeInt, Xui::XuiPropOffset(&ISMediaText::m_nPageId),
                                      XuiDefault_IntegerOne());
    rows[3] = XuiPropRow<ISMediaText>("Play", kXUIPropValTypeBool, Xui::XuiPropOffset(&ISMediaText::m_nPlay),
                                      XuiDefault_False());
    rows[4] = XuiPropRow<ISMediaText>("XSpace", kXUIPropValTypeInt, Xui::XuiPropOffset(&ISMediaText::m_nXSpace),
                                      XuiDefault_IntegerZero());
    rows[5] = XuiPropRow<ISMediaText>("YSpace", kXUIPropValTypeInt, Xui::XuiPropOffset(&ISMediaText::m_nYSpace),
                                      XuiDefault_IntegerZero());
    // Sorting comes last because it may move the rows; after it the indices used above no longer
    // name particular properties.
    Xui::XuiSortPropDefTable(rows, 6);
    return true;
  }();
  (void)prepared;
  if (count) *count = 6;
  return rows;
}

// Refuses a value of another type before touching the block. Any non-zero number is stored as 1,
// and the flag is copied to the words that exist now; words made later take theirs from the split
// text in InitActiveText.
std::int32_t ISMediaText_SetCanBeDraged(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeBool) return XUI_E_PROPERTY_TYPE;
  ISMediaText* self = static_cast<ISMediaText*>(instance);
  self->m_nCanBeDraged = value->mInt ? 1 : 0;
  for (ISActiveText* word : self->m_nWordList) word->m_nCanBeDraged = self->m_nCanBeDraged;
  return XUI_S_OK;
}

std::int32_t ISMediaText::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<ISMediaText, &ISMediaText::OnRender>(this).Tracked();
  XuiSetRenderDelegate(m_hObj, &delegate);
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  std::int32_t const status = Xui::XuiApplyPropDefaults(this, rows, count);
  // Stands until FindFontInfo finds a text visual and takes over its style.
  m_nTextStyle = kDefaultTextStyle;
  return status;
}

// ---- binding and the text model ----

std::int32_t ISMediaText::OnInitResources(std::int32_t& handled) {
  // The message is marked handled because the base level is called by hand here. It has to run
  // first: the layout in TurnTo looks for the font in the block's visual. The base's status is
  // what the caller gets; a failed binding does not change it.
  handled = 1;
  std::int32_t const status = ISSendToBaseLevel(m_hObj, XM_INIT_RESOURCES);
  BindMonitorControl();
  TurnTo(0);
  return status;
}

// Finds the monitor's record whose source name equals this block's id path, then rebuilds the
// words from it. Level 0 or page 0 means the block belongs to no page, and it stays as it is with
// a success status.
std::int32_t ISMediaText::BindMonitorControl() {
  m_nControlType = kControlTypeText;
  if (m_nLevel == 0 || m_nPageId == 0) return XUI_S_OK;
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(m_hObj);
  if (!monitor) return kISFail;
  std::string path = ISGetAbsIdPath(m_hObj);
  tTransPath(path);
  for (TextInfo* record : monitor->GetTextInfoTank()) {
    if (!record) continue;
    // A copy, so that tTransPath brings the name to the same form as the path without altering the
    // monitor's record.
    std::string name = record->m_sSourceName;
    tTransPath(name);
    if (name != path) continue;
    m_nControlId = record->m_nId;
    m_nSubId = -1;
    m_nControlType = kControlTypeText;
    // Copies: the rebuild can make the monitor rebuild its lists.
    std::string const content = record->m_sContent;
    std::string const times = record->m_sTimeParam;
    ReflushContent(content);
    ReflushHighlight(times);
    return XUI_S_OK;
  }
  // -1 marks the block as unbound; the rebind message tests for it before laying out again. A
  // missing record is still a success, and it is traced only outside an activity and when the
  // block belongs to the level and page now open.
  m_nControlId = -1;
  if (monitor->IsInActivity()) return XUI_S_OK;
  if (m_nLevel == monitor->GetCurrentLevel() && m_nPageId == monitor->GetPageId()) {
    TraceCategoryGuard category(kTraceCategoryElements);
    // The id is outside data: it is an argument, never the format.
    trace("IStage/ISMediaText", __LINE__, false, false, false,
          "[ISMediaText] BindMonitorControl failed: SourceName : [%s]",
          Xui::XuiObjectId(m_hObj) ? Xui::XuiObjectId(m_hObj) : "");
  }
  return XUI_S_OK;
}

// Replaces all words by those of the given text. An empty text leaves the old words standing, so
// it cannot be used to clear the block.
void ISMediaText::ReflushContent(const std::string& text) {
  if (text.empty()) return;
  ResetActiveVector();
  std::string const marked = StoryText::MarkClosingQuotes(text);
  // Container ids belong to the blanks of one text.
  if (marked != m_sText) m_nContainerIdList.clear();
  // m_sText holds the marked form. A text already equal to it is kept as it stands instead of
  // being replaced by a second marking.
  if (text != m_sText) m_sText = marked;
  std::vector<ActiveInfo> pieces;
  InitVectorFrom(pieces, m_sText);
  // Numbers count from 1 and go to words alone: the pieces "The", a separator and "cat" get 1, -1
  // and 2. A word that could not be created is skipped and uses up no number. Each number is in
  // place before the word's own BindMonitorControl runs.
  std::int32_t subId = 1;
  for (const ActiveInfo& info : pieces) {
    ISActiveText* word = nullptr;
    InitActiveText(&word, info);
    if (!word) continue;
    if (word->m_nIsSeparator) {
      word->m_nSubId = -1;
    } else if (!word->m_sText.empty()) {
      word->m_nSubId = subId++;
      word->BindMonitorControl();
    }
    m_nWordList.push_back(word);
  }
}

void ISMediaText::InitVectorFrom(std::vector<ActiveInfo>& out, const std::string& text) {
  // The dictionary test goes in as a callback, so the splitter needs no access to the monitor.
  StoryText::Split(
      text, m_nDragIndexList, [this](std::int32_t word) { return IsInVDDictionary(word); }, out);
}

// Creates one word element, hangs it under the block, starts it up by messages and fills it from
// the split piece. The out pointer stays null on failure, and ReflushContent goes by that pointer,
// not by the status.
std::int32_t ISMediaText::InitActiveText(ISActiveText** out, const ActiveInfo& info) {
  *out = nullptr;
  _XUIOBJ* h = nullptr;
  std::int32_t status = XuiCreateObject("ISActiveText", &h);
  if (status < 0 || !h) return status;
  status = XuiElementAddChild(m_hObj, h);
  ISActiveText* word = ISActiveText::FromHandle(h);
  // A child that was added but has no ISActiveText behind its handle is a failure too. The object
  // is destroyed here since no list holds it yet.
  if (status < 0 || !word) {
    XuiDestroyObject(h);
    return status < 0 ? status : XUI_E_FAIL;
  }
  XUIMessage message;
  std::uint32_t init = 0;
  XuiMessage(&message, XM_INIT);
  _XuiMessageExtra(&message, &init, 4);
  XuiSendMessage(h, &message);

  word->m_sText = info.m_sText;
  word->m_nHighlighted = 0;
  word->m_nCanBeDraged = info.m_nCanBeDraged;
  word->m_nIsSeparator = info.m_nIsSeparator;
  word->m_nLineBreak = info.m_nLineBreak;
  word->m_nIsVDWord = info.m_nIsVDWord;
  word->SetText(info.m_sText);
  word->m_nPageId = m_nPageId;
  // Stored without their setters: every word takes the block's visual with
  // its resources.
  Xui::XuiControl* own = Xui::XuiControlFromHandle(m_hObj);
  if (Xui::XuiControl* control = Xui::XuiControlFromHandle(h)) {
    control->Text = info.m_sText;
    if (own) control->Visual = own->Visual;
  }
  // Sent after Text and Visual are stored: loading the resources any sooner would find neither of
  // them.
  XuiMessage(&message, XM_INIT_RESOURCES);
  XuiSendMessage(h, &message);
  *out = word;
  // The pointer is already set at this point, so a failing show call does not lose the word.
  return SendShow(h, 1);
}

// Unlinks each word from the block before destroying it through its outer handle. The drag frames
// hold plain pointers to these words, as home word and as occupant, so they have to go along with
// the list.
void ISMediaText::ResetActiveVector() {
  for (ISActiveText* word : m_nWordList) {
    _XUIOBJ* h = word->m_hObj;
    XuiElementUnlink(h);
    XuiDestroyObject(XuiGetOuter(h));
  }
  m_nWordList.clear();
  m_nDragTextInfoList.clear();
}

// If no text visual is found, the font, style and colour from the last successful search stay in
// force.
void ISMediaText::FindFontInfo() {
  ISVisualText text;
  if (!ISFindVisualText(m_hObj, text)) return;
  m_pFont = text.mFont;
  m_nTextStyle = text.mTextStyle;
  std::copy(text.mTextColor, text.mTextColor + 4, m_nTextColor);
}

// Sums in 64 bits and caps the result at the largest 32-bit value, so a very long text cannot wrap
// to a negative length. The block's XSpace is not applied here.
std::int32_t ISMediaText::GetActiveTextTotallength() const {
  if (!m_pFont) return 0;
  std::int64_t total = 0;
  for (ISActiveText* word : m_nWordList) total += StringWidth(m_pFont, word->m_sText);
  return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

// Tells two cases apart: -1 means there is no font to measure with, 0 that no word can be dragged.
std::int32_t ISMediaText::GetMaxDragWordLength() const {
  if (!m_pFont) return -1;
  std::int32_t widest = 0;
  for (ISActiveText* word : m_nWordList) {
    if (word->m_nCanBeDraged) widest = std::max(widest, StringWidth(m_pFont, word->m_sText));
  }
  return widest;
}

// -1 is the id of words without a control, so asking for it finds nothing instead of the first
// such word.
ISActiveText* ISMediaText::FindWord(std::int32_t controlId) const {
  if (controlId == -1) return nullptr;
  for (ISActiveText* word : m_nWordList) {
    if (word->m_nControlId == controlId) return word;
  }
  return nullptr;
}

// A word counts as a dictionary word when its number is the first sub id of some dictionary
// record; further sub ids of that record are not looked at.
std::int32_t ISMediaText::IsInVDDictionary(std::int32_t wordNumber) {
  if (m_nLevel == 0) return 0;
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  if (!monitor) return 0;
  for (TextInfo* record : monitor->GetVDTextTank()) {
    if (record && !record->m_nSubIdList.empty() && record->m_nSubIdList.front() == wordNumber) return 1;
  }
  return 0;
}

// ---- layout and text pages ----

StoryText::LayoutResult ISMediaText::LayOutWords(XFont* font, std::int32_t xSpace,
                                                 const std::vector<std::string>& words, StoryText::LayoutParams& params,
                                                 std::vector<StoryText::LayoutPiece>& pieces) {
  XFontManager& fonts = XFontManager::instance();
  params.fontHeight = font->getFontHeight();
  params.lineHeight = params.fontHeight + fonts.getFontlineSpaceAdjust(font->mSlot);
  // The centring measures the words before the letter spacing is set.
  std::int64_t total = 0;
  for (const std::string& word : words) total += StringWidth(font, word);
  params.totalWidth = std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max());
  // From here to the restore below the font measures with the block's own letter spacing. The font
  // object is used by others too, so the old spacing has to be put back before returning.
  int const savedSpace = font->setXSpace(xSpace);
  std::int32_t widestDrag = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    pieces[i].width = StringWidth(font, words[i]);
    // Just the first byte is passed on, and 0 stands for an empty word.
    pieces[i].first = words[i].empty() ? 0 : words[i][0];
    if (pieces[i].isDrag) widestDrag = std::max(widestDrag, pieces[i].width);
  }
  font->setXSpace(savedSpace);
  // All blanks share one width, taken from the widest drag word: drag words 30 and 52 wide give
  // blanks of 60.
  params.blankWidth = widestDrag + 8;
  return StoryText::Layout(params, pieces);
}

// Lays the whole text out again and shows the page that begins at the given line. The drag frames
// are rebuilt from nothing, so occupants and flight rectangles are lost; container ids survive
// because they are kept in a list of their own. Without a font it stops with both lists empty and
// the words where they were.
void ISMediaText::TurnTo(std::int32_t line) {
  m_nVDRectList.clear();
  m_nDragTextInfoList.clear();
  FindFontInfo();
  if (!m_pFont) return;
  StoryText::LayoutParams params;
  float width = 0, height = 0;
  if (XuiElementGetBounds(m_hObj, &width, &height) < 0) width = height = 0;
  params.width = static_cast<std::int32_t>(width);
  params.height = static_cast<std::int32_t>(height);
  params.textStyle = m_nTextStyle;
  if (m_nLineCount <= line) line = m_nFirstLine;
  m_nFirstLine = line < 0 ? 0 : line;
  params.firstLine = m_nFirstLine;

  std::vector<std::string> words;
  // pieces runs parallel to m_nWordList: the same index means the same word here, in the loops
  // below and in the frames the layout returns.
  std::vector<StoryText::LayoutPiece> pieces(m_nWordList.size());
  for (std::size_t i = 0; i < m_nWordList.size(); ++i) {
    ISActiveText* word = m_nWordList[i];
    words.push_back(word->m_sText);
    pieces[i].isDrag = word->m_nCanBeDraged;
    pieces[i].isVDWord = word->m_nIsVDWord;
    pieces[i].lineBreak = word->m_nLineBreak;
  }
  StoryText::LayoutResult const laid = LayOutWords(m_pFont, m_nXSpace, words, params, pieces);
  m_nLinesPerPage = StoryText::LinesPerPage(params.height, params.lineHeight);
  for (std::size_t i = 0; i < m_nWordList.size(); ++i)
    m_nWordList[i]->SetBounder(static_cast<float>(pieces[i].width), static_cast<float>(params.fontHeight));
  for (std::size_t i = 0; i < m_nWordList.size(); ++i) {
    ISActiveText* word = m_nWordList[i];
    // The line break is read back from the piece and becomes the input of the next layout.
    word->m_nLineBreak = pieces[i].lineBreak;
    word->m_nLine = pieces[i].line;
    float const position[3] = {static_cast<float>(pieces[i].x), static_cast<float>(pieces[i].y), 0};
    XuiElementSetPosition(word->m_hObj, position);
  }
  for (const StoryText::LayoutFrame& frame : laid.frames) {
    DragTextInfo info;
    info.m_pWord = m_nWordList[frame.piece];
    info.m_rcFrame = {frame.frame.left, frame.frame.top, frame.frame.right, frame.frame.bottom};
    m_nDragTextInfoList.push_back(info);
  }
  // The frames are new, so the container ids have to be handed out to them again.
  ApplyContainerIds();
  for (const StoryText::LayoutRect& box : laid.vdRects)
    m_nVDRectList.push_back({box.left, box.top, box.right, box.bottom});
  m_nLineCount = laid.lineCount;
  // Needs the lines per page and each word's line, both set above.
  ReflushVisibility(m_nFirstLine);
}

std::int32_t ISMediaText::ReflushVisibility(std::int32_t first) {
  if (m_nLevel == 0) return 1;
  std::int32_t const show = m_nPageId == ISCore_GetPageId() && m_nLevel == ISCore_GetPlayerManualLevel();
  // Added in 64 bits so that a large first line cannot overflow.
  std::int64_t const end = static_cast<std::int64_t>(first) + std::max(m_nLinesPerPage, 0);
  for (ISActiveText* word : m_nWordList) {
    SendShow(word->m_hObj, first <= word->m_nLine && word->m_nLine < end ? 1 : 0);
  }
  SendShow(m_hObj, show);
  return show;
}

// Returns 1 if the first line moved and 0 at the start of the text, so the caller can tell whether
// there was a text page left to turn.
std::int32_t ISMediaText::TurnBack() {
  std::int32_t const before = m_nFirstLine;
  TurnTo(m_nFirstLine - m_nLinesPerPage);
  return m_nFirstLine != before;
}

// On the last page TurnTo refuses the line past the end, the first line stays the same and the
// result is 0.
std::int32_t ISMediaText::TurnForward() {
  std::int32_t const before = m_nFirstLine;
  TurnTo(m_nFirstLine + m_nLinesPerPage);
  return m_nFirstLine != before;
}

void ISMediaText::TurnToByID(std::int32_t controlId) {
  for (ISActiveText* word : m_nWordList) {
    if (word->m_nControlId == controlId) {
      TurnTo(word->m_nLine);
      return;
    }
  }
}

// ---- narration ----

void ISMediaText::ReflushHighlight(const std::string& times) { StoryText::ParseTimeList(times, m_nStartTimeList); }

// Sends the new state up from the outer handle. The payload lives on this stack frame, so a
// receiver may use it only while the call lasts.
std::int32_t ISMediaText::BubbleState(std::int32_t state) {
  XUIMessage message;
  ISMediaTextStateChanged payload;
  ISMessage(&message, XM_MEDIA_TEXT_STATE_CHANGED, &payload, kISMediaTextStateChangedSize);
  payload.mText = m_hObj;
  payload.mState = state;
  return XuiBubbleMessage(XuiGetOuter(m_hObj), &message);
}

// One bit per list index, 32 to a group: index 37 is bit 5 of group 1. An index beyond the stored
// groups reads as not passed, and SetPassed ignores it.
bool ISMediaText::IsPassed(std::size_t index) const {
  std::size_t const word = index / 32;
  return word < m_pPassedBits.size() && (m_pPassedBits[word] >> (index % 32) & 1u);
}

void ISMediaText::SetPassed(std::size_t index) {
  std::size_t const word = index / 32;
  if (word < m_pPassedBits.size()) m_pPassedBits[word] |= 1u << (index % 32);
}

// Starts the narration from the top, also when one is already running: the old timer goes first,
// then the page, clock, passed bits and highlights are reset before the start is reported.
std::int32_t ISMediaText::Play() {
  XuiKillTimer(m_hObj, kNarrationTimer);
  TurnTo(0);
  XuiSetTimer(m_hObj, kNarrationTimer, 0);
  m_nStartTime = sys::getGlobalTimeMS();
  // Rounds up to whole groups of 32 bits: 40 words need 2, and an empty block still gets 1.
  // m_nPassedWords holds this number of groups, not of text words.
  std::size_t const words = std::max<std::size_t>(1, (m_nWordList.size() + 31) / 32);
  m_pPassedBits.assign(words, 0);
  m_nPassedWords = static_cast<std::int32_t>(words);
  // Before the first word, so that the first tick with a current word treats ordinal 0 as new.
  m_nCurWord = -1;
  ResetText();
  return BubbleState(eISMediaTextState_Started);
}

void ISMediaText::Stop() {
  // The stop is reported only if a timer was really killed; stopping a block that is not playing
  // sends nothing.
  if (XuiKillTimer(m_hObj, kNarrationTimer) == XUI_S_OK) BubbleState(eISMediaTextState_Stopped);
  ResetText();
  // Drops back to a single group, which is enough until Play sizes the bits again.
  if (m_pPassedBits.size() > 1) {
    m_pPassedBits.assign(1, 0);
    m_nPassedWords = 1;
  }
}

void ISMediaText::ResetText() {
  for (ISActiveText* word : m_nWordList) {
    word->m_nHighlighted = 0;
    word->PlayVisual("Normal", "EndNormal");
  }
}

// Moves the highlight to time t. Ordinals after the previous current word up to the new one light
// up, and those before the previous one fade. With prev 2 and cur 4, word 4 gets Focus, word 3 was
// skipped and gets KillFocus, and words 0 and 1 fade if still lit. Word 2 itself matches neither
// case and fades on the next tick, when prev is 4.
void ISMediaText::NarrationTick(std::int64_t t) {
  // Without start times there is neither a current word nor an end to find.
  if (m_nStartTimeList.empty()) return;
  std::int32_t const cur = StoryText::CurrentOrdinal(m_nStartTimeList, t);
  if (StoryText::NarrationEnded(m_nStartTimeList, t)) {
    // The timer stops before the finish is reported, so the end is announced once.
    XuiKillTimer(m_hObj, kNarrationTimer);
    BubbleState(eISMediaTextState_Finished);
    m_nCurWord = -1;
    ResetText();
    return;
  }
  std::int32_t const prev = m_nCurWord;
  std::int32_t ordinal = -1;
  // A page turn lays the block out again but keeps the same elements.
  for (std::size_t i = 0; i < m_nWordList.size(); ++i) {
    ISActiveText* word = m_nWordList[i];
    // Separators take no ordinal, as the start times count words alone. The index i still counts
    // them, and the passed bits go by i.
    if (word->m_nIsSeparator) continue;
    ++ordinal;
    if (prev < ordinal && ordinal <= cur) {
      if (StoryText::StartsOtherPage(word->m_nLine, m_nLinesPerPage, m_nFirstLine)) TurnForward();
      if (word->m_nHighlighted == 0) {
        // A word already passed gets the flag back but plays no visual again.
        if (!IsPassed(i)) {
          if (ordinal == cur) {
            word->PlayVisual("Focus", "EndFocus");
          } else {
            word->PlayVisual("KillFocus", "EndKillFocus");
          }
        }
        word->m_nHighlighted = 1;
      }
    } else if (ordinal < prev && word->m_nHighlighted == 1) {
      word->PlayVisual("KillFocus", "EndKillFocus");
      word->m_nHighlighted = 0;
      // Remembered beyond the flag, which has just been cleared.
      SetPassed(i);
    }
  }
  m_nCurWord = cur;
}

// A negative id addresses all words and sets their flags too. A single word just plays the visual
// and keeps its flag, so the narration's bookkeeping is not disturbed. Returns 0 if no word has
// the id, with the out handle null.
std::int32_t ISMediaText::HighlightWord(std::int32_t controlId, std::int32_t on, _XUIOBJ** out) {
  if (out) *out = nullptr;
  char const* start = on ? "Focus" : "Normal";
  char const* end = on ? "EndFocus" : "EndNormal";
  if (controlId < 0) {
    for (ISActiveText* word : m_nWordList) {
      word->m_nHighlighted = on ? 1 : 0;
      word->PlayVisual(start, end);
    }
    m_sCurVisual = start;
    return 1;
  }
  ISActiveText* word = FindWord(controlId);
  if (!word) return 0;
  word->PlayVisual(start, end);
  m_sCurVisual = start;
  if (out) *out = word->m_hObj;
  return 1;
}

std::int32_t ISMediaText::OnTimer(XUIMessageTimer* timer, std::int32_t& handled) {
  if (!timer) return XUI_S_OK;
  if (timer->nId == kFlyTimer) {
    // Left unhandled: the base levels see the tick as well.
    FlyTick();
    return XUI_S_OK;
  }
  // Ticks of other timers pass through unhandled.
  if (timer->nId != kNarrationTimer) return XUI_S_OK;
  handled = 1;
  // With sound synchronisation on, the words follow the narration's play
  // time; it is never started today, so they follow the clock.
  std::int64_t t = static_cast<std::int64_t>(sys::getGlobalTimeMS()) - static_cast<std::int64_t>(m_nStartTime);
  if (ISSnd_IsSyncEnabled()) {
    int played = 0;
    ISSnd_WaitForSyncSignal(&played, nullptr);
    t = played;
  }
  NarrationTick(t);
  return XUI_S_OK;
}

// Destroys the words and stops both timers, so that no tick is left aimed at this block.
void ISMediaText::OnDestroy() {
  ResetActiveVector();
  XuiKillTimer(m_hObj, kNarrationTimer);
  XuiKillTimer(m_hObj, kFlyTimer);
}

// ---- the word-order activity ----

namespace {

// Null when there is no monitor or when it is of another kind.
ISSpreadMonitor* DragMonitor() { return dynamic_cast<ISSpreadMonitor*>(ISCore_GetSpreadMonitor(nullptr)); }

}  // namespace

// Keeps the ids as well as applying them, because TurnTo builds new frames and has to put the ids
// back. ReflushContent drops them when the text changes.
void ISMediaText::SetContainerIds(const std::vector<std::int32_t>& ids) {
  m_nContainerIdList = ids;
  ApplyContainerIds();
}

void ISMediaText::ApplyContainerIds() {
  // Pairs ids and frames by position up to the shorter list: with 3 ids and 2 frames the third id
  // waits unused.
  std::size_t const n = std::min(m_nContainerIdList.size(), m_nDragTextInfoList.size());
  for (std::size_t i = 0; i < n; ++i) m_nDragTextInfoList[i].m_nContainerId = m_nContainerIdList[i];
}

// Finds the blank a word belongs to. FindOccupiedFrame finds the blank it sits in now, which can
// be another one.
ISMediaText::DragTextInfo* ISMediaText::FindDragTextInfo(ISActiveText const* word) {
  for (DragTextInfo& info : m_nDragTextInfoList) {
    if (info.m_pWord == word) return &info;
  }
  return nullptr;
}

ISMediaText::DragTextInfo* ISMediaText::FindOccupiedFrame(ISActiveText const* word) {
  // Empty blanks have a null occupant, so a null word would otherwise match the first of them.
  if (!word) return nullptr;
  for (DragTextInfo& info : m_nDragTextInfoList) {
    if (info.m_pOccupant == word) return &info;
  }
  return nullptr;
}

// The activity is complete when each blank has an occupant; a block without blanks counts as
// complete.
std::int32_t ISMediaText::IsDragOver() const {
  for (const DragTextInfo& info : m_nDragTextInfoList) {
    if (!info.m_pOccupant) return 0;
  }
  return 1;
}

// Starts the activity: mixes the frames, gives each word a resting place below the block, empties
// the blanks and plays Shake. The flight itself begins when that visual ends, in
// DealWithActiveTextTimelineEnd.
void ISMediaText::DropText() {
  if (m_nDragTextInfoList.empty()) return;
  if (!m_pFont) FindFontInfo();
  float width = 0, height = 0;
  if (XuiElementGetBounds(m_hObj, &width, &height) < 0) width = height = 0;
  std::int64_t total = 0;
  for (const DragTextInfo& info : m_nDragTextInfoList) total += StringWidth(m_pFont, info.m_pWord->m_sText) + 10;
  std::int32_t const top = static_cast<std::int32_t>(height + 18);
  int const savedSpace = m_pFont ? m_pFont->setXSpace(m_nXSpace) : 0;
  std::size_t const n = m_nDragTextInfoList.size();
  for (std::size_t k = 0; k < n; ++k) {
    // The early return above guarantees n is not 0. Casting to an unsigned type before the modulo
    // keeps the index in range for a negative random number too; both indices may be equal.
    std::size_t const a = static_cast<std::size_t>(tMath::iRandom()) % n;
    std::size_t const b = static_cast<std::size_t>(tMath::iRandom()) % n;
    SwapFrameInfo(m_nDragTextInfoList[a], m_nDragTextInfoList[b]);
  }
  std::int32_t const fontHeight = m_pFont ? m_pFont->getFontHeight() : 0;
  // Centres the words below the block: a width of 400 and a total of 300 start at x = 50. The
  // total counts a gap of 10 after each word, the same gap x moves by below.
  std::int32_t x = static_cast<std::int32_t>((width - static_cast<float>(total)) * 0.5f);
  for (std::size_t k = 0; k < n; ++k) {
    DragTextInfo& info = m_nDragTextInfoList[k];
    ISActiveText* word = info.m_pWord;
    std::int32_t const w = StringWidth(m_pFont, word->m_sText);
    // The row goes down by one font height after every fourth word, so k = 4 opens row 1. x runs
    // on from row to row and does not return to the start.
    std::int32_t const row = static_cast<std::int32_t>(k / 4);
    // m_rcAnswer is the resting place the word flies to, and m_rcCurrent, set below, is where it
    // flies from, its blank.
    info.m_rcAnswer = {static_cast<float>(x), static_cast<float>(top + row * fontHeight), static_cast<float>(x + w),
                       static_cast<float>(top + (row + 1) * fontHeight)};
    word->m_nCanBeDraged = 1;
    info.m_pOccupant = nullptr;
    info.m_rcCurrent = info.m_rcFrame;
    word->PlayVisual("Shake", "EndShake");
    m_sCurVisual = "Shake";
    x = x + w + 10;
  }
  if (m_pFont) m_pFont->setXSpace(savedSpace);
}

// Restarts the flight clock and sets the free words to Scale. Locked words, those already answered
// right, keep their place and visual.
void ISMediaText::JumpBegin() {
  m_nDropTime = 0;
  XuiSetTimer(m_hObj, kFlyTimer, StoryText::kFlyTickMs);
  for (DragTextInfo& info : m_nDragTextInfoList) {
    if (!info.m_pWord->m_nCanBeDraged) continue;
    info.m_pWord->PlayVisual("Scale", "EndScale");
    m_sCurVisual = "Scale";
  }
}

void ISMediaText::FlyTick() {
  // Time advances by a fixed step per tick, not by the clock, so late ticks slow the flight down
  // instead of making it jump.
  m_nDropTime += StoryText::kFlyTickMs;
  if (m_nDragTextInfoList.empty()) return;
  double const s = StoryText::FlyEase(m_nDropTime / StoryText::kFlyDurationMs);
  bool moved = false, ended = false;
  for (DragTextInfo& info : m_nDragTextInfoList) {
    if (!info.m_pWord->m_nCanBeDraged) continue;
    moved = true;
    // A straight line from start to resting place: from top 100 to 300 with s = 0.5 the word
    // stands at 200.
    float const position[3] = {
        static_cast<float>(info.m_rcCurrent.left + s * (info.m_rcAnswer.left - info.m_rcCurrent.left)),
        static_cast<float>(info.m_rcCurrent.top + s * (info.m_rcAnswer.top - info.m_rcCurrent.top)), 0};
    XuiElementSetPosition(info.m_pWord->m_hObj, position);
    // The first word within one pixel of its resting height ends the flight for the whole block.
    // The flag keeps later words in this loop from ending it again, while they still get their
    // position for this tick.
    if (ended || std::fabs(info.m_rcAnswer.top - position[1]) >= 1.0f) continue;
    ended = true;
    for (DragTextInfo& other : m_nDragTextInfoList) {
      if (!other.m_pWord->m_nCanBeDraged) continue;
      other.m_pWord->PlayVisual("Jump", "EndJump");
      m_sCurVisual = "Jump";
    }
    XuiKillTimer(m_hObj, kFlyTimer);
    for (DragTextInfo& other : m_nDragTextInfoList) ReportWordAtRest(other.m_pWord);
  }
  // With every word locked nothing can arrive: the timer would tick on.
  if (!moved) XuiKillTimer(m_hObj, kFlyTimer);
}

// The word's answer text ends at the monitor: after a confirm, that is what
// has the monitor judge the containers.
void ISMediaText::ReportWordAtRest(ISActiveText* word) {
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  if (!monitor) return;
  ISMonitorNotify notify{word->m_hObj, 0, word->m_nControlId, word->m_nControlType, 0};
  monitor->OnNotify(&notify);
}

// Acts when a word's visual has run out. m_sCurVisual is shared by the block, so the first word to
// finish decides the step; JumpBegin then sets Scale, and the other words' ends of the same visual
// match nothing.
void ISMediaText::DealWithActiveTextTimelineEnd() {
  if (m_sCurVisual == "Shake") {
    JumpBegin();
  } else if (m_sCurVisual == "Right" || m_sCurVisual == "Wrong") {
    if (m_nAllRight) {
      // Nothing flies back, so one word reports where it stands: without
      // that an answer all right would never be judged (further reports
      // would end the activity under its right response). The other words'
      // ends of the same check find the visual cleared and do nothing.
      m_sCurVisual.clear();
      if (!m_nDragTextInfoList.empty()) ReportWordAtRest(m_nDragTextInfoList.front().m_pWord);
      // Climbs from the block's parent upwards and closes the nearest enclosing ISShakeAndDrag, if
      // there is one.
      for (_XUIOBJ* up = m_hObj; up;) {
        _XUIOBJ* parent = nullptr;
        if (XuiElementGetParent(up, &parent) < 0) break;
        if (ISShakeAndDrag* popup = ISShakeAndDrag::FromHandle(parent)) {
          popup->PopDownShakeAndDrag();
          break;
        }
        up = parent;
      }
    } else {
      JumpBegin();
      // Back to batched drawing, which CheckAnswer had switched off.
      m_nRenderMode = 0;
    }
  }
}

// Plays Right or Wrong on each answered word. Either visual leads to the same branch when it ends,
// so it does not matter which result comes last; m_nAllRight decides there whether the words fly
// back.
void ISMediaText::CheckAnswer() {
  // Makes OnRender draw the children one by one instead of in the shared text batch.
  m_nRenderMode = 1;
  m_nAllRight = 1;
  ISSpreadMonitor* monitor = DragMonitor();
  if (!monitor) return;
  for (const ShakeDragAnswerResult& result : monitor->GetAnswerResultTank()) {
    // An empty container reports -1, which a word without an answer id has.
    if (result.m_nAnswerId == -1) continue;
    DragTextInfo* info = nullptr;
    for (DragTextInfo& candidate : m_nDragTextInfoList) {
      if (candidate.m_pWord->m_nControlId == result.m_nAnswerId) {
        info = &candidate;
        break;
      }
    }
    if (!info) continue;
    ISActiveText* word = info->m_pWord;
    if (result.m_nIsRight) {
      word->PlayVisual("Right", "EndRight");
      m_sCurVisual = "Right";
      // Locks the word: JumpBegin and FlyTick pass it over, so it stays in its blank while the
      // wrong ones fly back.
      word->m_nCanBeDraged = 0;
    } else {
      word->PlayVisual("Wrong", "EndWrong");
      m_sCurVisual = "Wrong";
      m_nAllRight = 0;
      // The wrong word leaves the blank it sits in, which need not be its own.
      if (DragTextInfo* sitting = FindOccupiedFrame(word)) sitting->m_pOccupant = nullptr;
    }
  }
}

// ---- drawing ----

std::int32_t ISMediaText::RenderChild(ISActiveText* word, XUIMessageRender* render) {
  XUIMessage message;
  XUIMessageRender payload;
  // The word has to be a live element, since its blend mode is read straight from it.
  std::uint32_t const blend = Xui::XuiElementFromHandle(word->m_hObj)->BlendMode;
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, blend);
  return XuiInvokeRender(XuiGetOuter(word->m_hObj), &message);
}

std::int32_t ISMediaText::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!e) return XUI_S_OK;
  bool const shown = e->Show && e->m_bShowState;
  if (shown && e->Opacity > kHudOpacity) {
    // The hook is called on each draw until it reports success, then not again until the block has
    // been hidden or has faded to half opacity or less.
    if (!m_nHudRefreshed && sHudRefreshHook) m_nHudRefreshed = sHudRefreshHook() ? 1 : 0;
  } else {
    m_nHudRefreshed = 0;
  }
  // Comes after the HUD part, so that a hidden block still resets its refresh flag.
  if (!shown || std::fabs(e->Opacity) < kOpacityEpsilon || !m_pFont || m_nWordList.empty()) return XUI_S_OK;
  e->UpdateXForm();
  // Popped at the end; from here on a failure must not return early, or the alpha would stay on
  // the stack.
  GLPort::tglPushMulAlpha(e->Opacity);
  std::int32_t result = XUI_S_OK;
  if (m_nRenderMode != 0) {
    // Draws the children in their order and stops at the first failure.
    for (Xui::XuiElement* c = e->m_pFirstChild; c && result >= 0; c = c->m_pNext) {
      XUIMessage message;
      XUIMessageRender payload;
      XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, c->BlendMode);
      result = Xui::XuiInvokeRenderOfLive(c->m_hObj, &message);
    }
  } else {
    Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
    XFontManager& fonts = XFontManager::instance();
    batcher.begin(kBatchMode);
    // The words' alpha pushes only feed their vertex colours.
    GLPort::tglBeginColorBatch();
    // With immediate drawing off, the words' glyphs collect in the open batch. It is switched on
    // again before the drag words, which are drawn singly.
    fonts.mImmediateDraw = 0;
    int const savedSpace = m_pFont->setXSpace(m_nXSpace);
    if (GLTexture* texture = fonts.getFontTexture(m_pFont->mSlot)) {
      batcher.swapTexture(texture->Prefetch(), kGlyphTextureFlags, 0.0f);
    }
    // Drag words are drawn over the text, after the batch.
    for (ISActiveText* word : m_nWordList) {
      if (word->m_nCanBeDraged) continue;
      result = RenderChild(word, render);
      if (result < 0) break;
    }
    // A failed word still closes the batch and restores the font state, so
    // the frame's other drawing is not left in batch mode.
    GLPort::tglEndColorBatch();
    // Set after the words have been rendered and before the batch ends, so the batch is not drawn
    // under a matrix left by a word.
    RHI::SetMatrixIdentity(RHI::eWorld);
    batcher.end();
    fonts.mImmediateDraw = 1;
    for (ISActiveText* word : m_nWordList) {
      if (result < 0) break;
      if (word->m_nCanBeDraged) result = RenderChild(word, render);
    }
    // Restored after both passes, because the drag words need the block's letter spacing as well.
    m_pFont->setXSpace(savedSpace);
  }
  // Drawn while the block's alpha is still pushed, since DrawUnderlines reads the current alpha.
  if (result >= 0 && (!m_nDragTextInfoList.empty() || !m_nVDRectList.empty())) DrawUnderlines();
  GLPort::tglPopAlpha();
  return result;
}

void ISMediaText::DrawUnderlines() {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  // The rectangles are in the block's own coordinates, like the word positions, so the block's
  // full transform has to be the world matrix.
  RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
  StoryText::UnderlineAlphas const alphas =
      StoryText::UnderlineAlphasFor(m_nTextColor[3] * GLPort::tglGetAlpha(), m_pFont->getFontHeight());
  tMath::tVector<float, 4> const outer(m_nTextColor[0], m_nTextColor[1], m_nTextColor[2], alphas.outer);
  tMath::tVector<float, 4> const middle(m_nTextColor[0], m_nTextColor[1], m_nTextColor[2], alphas.middle);
  GLDynamicRender& lines = Singleton<GLDynamicRender, Tag_Singleton_Manual>::instance();
  // For y = 20 the lines lie at 19.5, 20 and 20.5, the outer two with the outer alpha.
  auto underline = [&](float left, float right, float y) {
    lines.DrawLine(left, y - kUnderlineSpread, right, y - kUnderlineSpread, outer);
    lines.DrawLine(left, y, right, y, middle);
    lines.DrawLine(left, y + kUnderlineSpread, right, y + kUnderlineSpread, outer);
  };
  for (const DragTextInfo& info : m_nDragTextInfoList) {
    // A frame without width has no line to draw.
    if (info.m_rcFrame.right - info.m_rcFrame.left != 0)
      underline(info.m_rcFrame.left, info.m_rcFrame.right, info.m_rcFrame.bottom);
  }
  for (const XUIRect& box : m_nVDRectList) underline(box.left, box.right, box.bottom);
}

// ---- mouse routing ----

_XUIOBJ* ISMediaText::PickChild(const float point[2]) {
  // Asks the children in their order with a hit test and returns the first that reports a hit, so
  // an earlier child wins where two overlap. The result is the child's own handle;
  // SendMouseMessage takes the outer one from it.
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(m_hObj, &child); child;) {
    XUIMessage message;
    XUIMessageHittest hit;
    XuiMessageHittest(&message, &hit, point[0], point[1]);
    XuiSendMessage(XuiGetOuter(child), &message);
    if (hit.bHit) return child;
    _XUIOBJ* next = nullptr;
    XuiElementGetNext(child, &next);
    child = next;
  }
  return nullptr;
}

// Passes a mouse message on to the child under the pointer; where there is none it ends here with
// success. The child gets a copy, so whatever it changes does not reach the sender's data.
std::int32_t ISMediaText::SendMouseMessage(XUIMessageMouse* mouse, std::uint32_t id) {
  if (!mouse) return XUI_S_OK;
  float const point[2] = {mouse->x, mouse->y};
  _XUIOBJ* child = PickChild(point);
  if (!child) return XUI_S_OK;
  XUIMessage message;
  XUIMessageMouse forwarded;
  XuiMessage(&message, id);
  _XuiMessageExtra(&message, &forwarded, kXUIMessageMouseSize);
  forwarded.dwButton = mouse->dwButton;
  forwarded.dwReserved0 = mouse->dwReserved0;
  // The child sees whole coordinates, cut towards zero: 12.7 becomes 12. The child was picked with
  // the exact point.
  forwarded.x = std::trunc(mouse->x);
  forwarded.y = std::trunc(mouse->y);
  return XuiSendMessage(XuiGetOuter(child), &message);
}

// ---- messages ----

std::int32_t ISMediaText::DispatchMessage(ISMediaText* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(data), message->bHandled);
    case XM_HITTEST: {
      // The block is hit only where one of its children is; the gaps between words let the pointer
      // through.
      message->bHandled = 1;
      auto* hit = static_cast<XUIMessageHittest*>(data);
      if (hit) {
        float const point[2] = {hit->x, hit->y};
        hit->bHit = self->PickChild(point) != nullptr;
      }
      return XUI_S_OK;
    }
    case XM_DESTROY:
      self->OnDestroy();
      return XUI_S_OK;
    case XM_TIMELINE_START:
      for (DragTextInfo& info : self->m_nDragTextInfoList) {
        if (info.m_pWord) info.m_pWord->PlayVisual("Focus", "EndFocus");
      }
      return XUI_S_OK;
    case XM_TIMER:
      return self->OnTimer(static_cast<XUIMessageTimer*>(data), message->bHandled);
    case XM_DISCARD_RESOURCES:
      // The font goes with the resources. OnRender draws nothing until FindFontInfo has found one
      // again.
      self->m_pFont = nullptr;
      return XUI_S_OK;
    case XM_INIT_RESOURCES:
      return self->OnInitResources(message->bHandled);
    case XM_MOUSE_DOWN:
    case XM_MOUSE_UP:
    case XM_MOUSE_MOVE:
      return self->SendMouseMessage(static_cast<XUIMessageMouse*>(data), message->dwMessage);
    case XM_VISUAL_CHANGED: {
      // The block's own font comes first; then each word is told the new visual's name, which is
      // null if the message carried no data.
      self->FindFontInfo();
      auto* changed = static_cast<XUIVisualChanged*>(data);
      for (ISActiveText* word : self->m_nWordList) {
        XUIMessage forward;
        XUIVisualChanged payload{changed ? changed->szVisual : nullptr};
        XuiMessage(&forward, XM_VISUAL_CHANGED);
        forward.pvData = &payload;
        forward.cbData = 4;
        XuiSendMessage(XuiGetOuter(word->m_hObj), &forward);
      }
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_STAGE_LEVEL_CHANGED:
    case XM_STAGE_PAGE_CHANGED:
      // Back to the first page; the layout also checks again whether the block's page and level
      // are the open ones.
      self->TurnTo(0);
      return XUI_S_OK;
    case XM_HIGHLIGHT_WORD: {
      auto* request = static_cast<ISHighlightWord*>(data);
      // The result doubles as the handled flag, so a block that does not have the word leaves the
      // message unhandled.
      if (request) message->bHandled = self->HighlightWord(request->mWordId, request->mOn, &request->mWord);
      return XUI_S_OK;
    }
    case XM_REBIND_MONITOR_OBJECT: {
      message->bHandled = 1;
      std::int32_t const status = self->BindMonitorControl();
      // A rebind makes new words; they take their places on the page shown
      // instead of all standing at the block's corner.
      if (self->m_nControlId != -1) self->TurnTo(self->m_nFirstLine);
      return status;
    }
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
