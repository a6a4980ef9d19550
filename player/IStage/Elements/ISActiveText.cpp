/*
 * Implements one word of a text block: it can light single letters, be dragged into a blank and
 * report a press. On XM_INIT_RESOURCES the word finds its font, computes its layout and looks up
 * its control id; OnRender later draws from that stored font, line list and start position.
 * Dragging runs from OnMouseDown through OnMouseMove to OnMouseUp, which hands the drop point to
 * DealDragActiveText. That method works on the drag list of the owning ISMediaText and tells the
 * spread monitor which word a container holds.
 */
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISElementSupport.h"

#include <cmath>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tMath.h"
#include "Base/StillScene.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Data/ISStageTypes.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISMediaText.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "IStage/StoryText/ISStoryText.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/XFontManager.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements; the
// text helpers light a word's letters through their row.
Xui::XuiBuiltInClass Glue() {
  // Both functions give 1 when the handle belongs to an ISActiveText and 0 when it does not, so a
  // caller can tell whether the word took the request.
  ISActiveTextOps& row = GApiElementOps.activeText;
  row.BeginHighlight = [](_XUIOBJ* h, std::vector<int> const& letters) {
    ISActiveText* word = ISActiveText::FromHandle(h);
    if (word) word->BeginHighlight(letters);
    return word ? 1 : 0;
  };
  row.EndHighlight = [](_XUIOBJ* h) {
    ISActiveText* word = ISActiveText::FromHandle(h);
    if (word) word->EndHighlight();
    return word ? 1 : 0;
  };
  return ISActiveText::BuiltInClass("ISActiveText", "XuiLabel");
}
// Glue runs to produce the constructor's argument, so the helper row is filled before the class is
// registered.
ISClassRegistration const kClass(Glue());

constexpr float kOpacityEpsilon = 1e-6f;
// The text of a word sits two pixels above where the font places it.
constexpr float kStartYLift = 2.0f;

// Packs the components with the first in the lowest byte and alpha in the highest. Values are cut
// to 0..255 and the fraction is dropped: 0.5 becomes 127. With a global alpha of 1, {1, 0.5, 0, 1}
// gives 0xFF007FFF.
std::uint32_t PackTextColour(float const rgba[4]) {
  auto byte = [](float v) {
    float const scaled = v * 255.0f;
    // Written as a negated test so that NaN also gives 0 and never reaches the integer cast.
    if (!(scaled > 0)) return 0u;
    return scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
  };
  float const alpha = rgba[3] * GLPort::tglGetAlpha();
  return byte(rgba[0]) | byte(rgba[1]) << 8 | byte(rgba[2]) << 16 | byte(alpha) << 24;
}

tMath::tMatrix<Fixed, 4, 4> ToFixed(Xui::XuiMatrix const& m) {
  tMath::tMatrix<Fixed, 4, 4> out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = Fixed(m(r, c));
  return out;
}

}  // namespace

XUIElementPropDef const* ISActiveText::_GetPropDef(unsigned long* count) {
  static XUIElementPropDef rows[1];
  static bool const prepared = [] {
    rows[0] =
        XuiPropRow<ISActiveText>("CanBeDraged", kXUIPropValTypeBool, Xui::XuiPropOffset(&ISActiveText::m_nCanBeDraged),
                                 XuiDefault_False(), 0, "lineedit string");
    rows[0].mSetter = &ISActiveText_SetCanBeDraged;
    Xui::XuiSortPropDefTable(rows, 1);
    return true;
  }();
  (void)prepared;
  if (count) *count = 1;
  return rows;
}

// A value of another type is refused and the flag kept; any nonzero value is stored as 1.
std::int32_t ISActiveText_SetCanBeDraged(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeBool) return XUI_E_PROPERTY_TYPE;
  static_cast<ISActiveText*>(instance)->m_nCanBeDraged = value->mInt ? 1 : 0;
  return XUI_S_OK;
}

std::int32_t ISActiveText::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<ISActiveText, &ISActiveText::OnRender>(this).Tracked();
  XuiSetRenderDelegate(m_hObj, &delegate);
  m_nTextStyle = kDefaultTextStyle;
  m_nColor = kDefaultColor;
  m_nShowMode = eShowNormal;
  return XUI_S_OK;
}

// Looked up anew on each call, so no pointer to the block is kept. Null means the word is not
// inside a text block, and callers must check for it.
ISMediaText* ISActiveText::OwnerBlock() const {
  _XUIOBJ* parent = nullptr;
  if (XuiElementGetParent(m_hObj, &parent) < 0 || !parent) return nullptr;
  return ISMediaText::FromHandle(parent);
}

// When no text is found, the presenter, font, style and colour all keep their earlier values. The
// colour takes in the global alpha at this moment, not the one in force when the word is drawn.
void ISActiveText::FindFontInfo() {
  ISVisualText text;
  if (!ISFindVisualText(m_hObj, text)) return;
  m_hPresenter = text.mHandle;
  m_pFont = text.mFont;
  m_nTextStyle = text.mTextStyle;
  m_nColor = PackTextColour(text.mTextColor);
}

// The text is stored even when there is no font yet; OnInitResources calls this again with the
// stored text to get the layout. A failed bounds query lays the text out in a box of zero size.
void ISActiveText::SetText(const std::string& text) {
  m_sText = text;
  float width = 0, height = 0;
  if (XuiElementGetBounds(m_hObj, &width, &height) < 0) width = height = 0;
  FindFontInfo();
  if (!m_pFont) return;
  // Drops the lines of the previous text before the list is handed over for the new layout.
  m_nLineList.clear();
  tMath::tVector<Fixed, 2> const start =
      XFontManager::instance().CalculateStartPos(m_pFont->mSlot, m_sText.c_str(), m_nLineList, 0, 0,
                                                 static_cast<int>(width), static_cast<int>(height), m_nTextStyle);
  // Dividing by kOneRaw turns the raw fixed-point number into a float: a raw value of 1.5 *
  // kOneRaw gives 1.5, and for y the lift then makes it -0.5.
  m_fStartX = static_cast<float>(start.x.raw()) / Fixed::kOneRaw;
  m_fStartY = static_cast<float>(start.y.raw()) / Fixed::kOneRaw - kStartYLift;
}

// The bounds must be set first, because SetText reads them back from the element. SetText also
// refreshes m_hPresenter, so the handle is tested only after it. The presenter then gets the same
// size and its text again.
void ISActiveText::SetBounder(float width, float height) {
  XuiElementSetBounds(m_hObj, width, height);
  std::string const text = m_sText;
  SetText(text);
  if (!m_hPresenter) return;
  XuiElementSetBounds(m_hPresenter, width, height);
  if (auto* presenter = Xui::XuiTextPresenter::FromHandle(m_hPresenter)) {
    presenter->SetText(m_sText.c_str());
  }
}

std::int32_t ISActiveText::BindMonitorControl() {
  m_nControlType = kControlTypeText;
  // Words of page 0 get fixed ids and need no monitor, so this case comes before the lookup.
  if (m_nPageId == 0) {
    m_nControlId = 1;
    m_nSubId = 1;
    return XUI_S_OK;
  }
  if (m_nSubId == -1) return XUI_S_OK;
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(m_hObj);
  if (!monitor) return kISFail;
  m_nControlId = -1;
  // Only the first sub id of a record counts: a record with the list {12, 13} matches a word with
  // sub id 12, not 13. The first match wins. Without one the control id stays -1, and the call
  // still succeeds.
  for (TextInfo* record : monitor->GetTextInfoTank()) {
    if (record && !record->m_nSubIdList.empty() && record->m_nSubIdList.front() == m_nSubId) {
      m_nControlId = record->m_nId;
      break;
    }
  }
  return XUI_S_OK;
}

// The name is remembered only when playing succeeded, so after a failure m_sCurVisual still names
// the earlier visual.
std::int32_t ISActiveText::PlayVisual(const char* start, const char* end) {
  if (XuiControlPlayVisualRange(m_hObj, start, start, end) < 0) return 0;
  m_sCurVisual = start ? start : "";
  return 1;
}

// Nothing is drawn here; the letters and the mode are kept for OnRender.
void ISActiveText::BeginHighlight(const std::vector<std::int32_t>& letters) {
  m_nLetterList = letters;
  m_nShowMode = eShowLetterHighlight;
}

// The letter list may stay as it is, because OnRender looks at it only in highlight mode.
void ISActiveText::EndHighlight() { m_nShowMode = eShowNormal; }

namespace {

// Null when the current monitor is not an ISSpreadMonitor. Words can then still be moved, but no
// answer is recorded.
ISSpreadMonitor* DragMonitor() { return dynamic_cast<ISSpreadMonitor*>(ISCore_GetSpreadMonitor(nullptr)); }

void MoveTo(ISActiveText* word, float x, float y) {
  float const position[3] = {x, y, 0};
  XuiElementSetPosition(word->m_hObj, position);
}

// Centres the word in the blank, on the blank's top.
void CentreIn(ISActiveText* word, const ISMediaText::XUIRect& frame) {
  float w = 0, h = 0;
  if (XuiElementGetBounds(word->m_hObj, &w, &h) < 0) w = h = 0;
  // For a blank from 100 to 200 and a word 40 wide, x is 100 + 50 - 20 = 130. If the bounds cannot
  // be read, the width counts as 0 and the word's left edge lands on the centre.
  MoveTo(word, frame.left + (frame.right - frame.left) * 0.5f - w * 0.5f, frame.top);
}

// All four edges belong to the frame. A point on an edge shared by two blanks goes to the one that
// comes first in the block's list.
bool Contains(const ISMediaText::XUIRect& r, const float p[2]) {
  return r.left <= p[0] && p[0] <= r.right && r.top <= p[1] && p[1] <= r.bottom;
}

}  // namespace

// Settles a drop at a point given in the block's coordinates. Outside every blank the word returns
// to its own m_rcAnswer position. In a free blank it becomes the occupant; in a taken one, either
// it or the occupant gives way. The monitor is told the control id of the word that ends up in the
// blank.
void ISActiveText::DealDragActiveText(const float point[2]) {
  ISMediaText* block = OwnerBlock();
  if (!block) return;
  ISMediaText::DragTextInfo* own = block->FindDragTextInfo(this);
  ISMediaText::DragTextInfo* target = nullptr;
  for (ISMediaText::DragTextInfo& info : block->m_nDragTextInfoList) {
    if (Contains(info.m_rcFrame, point)) {
      target = &info;
      break;
    }
  }
  // No container needs clearing here, since OnMouseDown already emptied the one the word was
  // lifted from.
  if (!target) {
    if (own) MoveTo(this, own->m_rcAnswer.left, own->m_rcAnswer.top);
    return;
  }
  ISSpreadMonitor* monitor = DragMonitor();
  ISActiveText* occupant = target->m_pOccupant;
  // A blank without an occupant takes the word even when the monitor still
  // counts an answer in its container: the drop replaces it.
  if (!occupant || occupant == this || (monitor && monitor->IsContainerEmpty(target->m_nContainerId))) {
    target->m_pOccupant = this;
    CentreIn(this, target->m_rcFrame);
    PlayVisual("Jump", "EndJump");
    if (own) own->m_rcCurrent = target->m_rcFrame;
    if (monitor) monitor->SetContainerAnswer(target->m_nContainerId, m_nControlId);
    return;
  }
  // A movable occupant makes way; a locked one sends the dropped word back.
  ISActiveText* const staying = occupant->m_nCanBeDraged ? this : occupant;
  // If A is dropped on a movable B, A stays and B goes back to B's m_rcAnswer. If B is locked, B
  // stays and A goes back to its own.
  ISActiveText* const displaced = staying == this ? occupant : this;
  target->m_pOccupant = staying;
  ISMediaText::DragTextInfo* displacedInfo = block->FindDragTextInfo(displaced);
  if (displacedInfo) MoveTo(displaced, displacedInfo->m_rcAnswer.left, displacedInfo->m_rcAnswer.top);
  CentreIn(staying, target->m_rcFrame);
  if (staying->m_nCanBeDraged) staying->PlayVisual("Jump", "EndJump");
  ISMediaText::DragTextInfo* stayingInfo = block->FindDragTextInfo(staying);
  if (stayingInfo && displacedInfo) stayingInfo->m_rcCurrent = displacedInfo->m_rcCurrent;
  // With a locked occupant this sends the id of the word that was already there, so the container
  // keeps its answer.
  if (monitor) monitor->SetContainerAnswer(target->m_nContainerId, staying->m_nControlId);
}

// A handle that is not an element leaves `out` untouched, so the caller should pass an initialized
// context.
void ISActiveText::GetXFormContext(_XUIOBJ* element, XFormContext& out) {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(element);
  if (!e) return;
  for (int i = 0; i < 3; ++i) {
    out.m_vPosition[i] = e->Position[i];
    out.m_vScale[i] = e->Scale[i];
    out.m_vPivot[i] = e->Pivot[i];
  }
  for (int i = 0; i < 4; ++i) out.m_qRotation[i] = e->Rotation[i];
  out.m_matXForm = e->m_matXForm;
  out.m_matScaleRot = e->m_matScaleRot;
  out.m_matFullXForm = e->m_matFullXForm;
}

// Writes the fields directly instead of going through XuiElementSetPosition, so the matrices are
// restored along with position, scale, pivot and rotation; otherwise they would describe a
// different placement.
void ISActiveText::SetXFormContext(_XUIOBJ* element, const XFormContext& in) {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(element);
  if (!e) return;
  StillScene::Mark();
  for (int i = 0; i < 3; ++i) {
    e->Position[i] = in.m_vPosition[i];
    e->Scale[i] = in.m_vScale[i];
    e->Pivot[i] = in.m_vPivot[i];
  }
  for (int i = 0; i < 4; ++i) e->Rotation[i] = in.m_qRotation[i];
  e->m_matXForm = in.m_matXForm;
  e->m_matScaleRot = in.m_matScaleRot;
  e->m_matFullXForm = in.m_matFullXForm;
}

std::int32_t ISActiveText::OnRender(XUIMessageRender*, int& handled) {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!e) return XUI_S_OK;
  // Brings m_matFullXForm up to date before it is used below.
  e->UpdateXForm();
  XFontManager& fonts = XFontManager::instance();
  bool const immediate = fonts.mImmediateDraw != 0;
  if (immediate) RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
  // In normal mode `handled` is left alone, so the base levels draw the word. The world matrix is
  // set before this test and so holds for their drawing too.
  if (m_nShowMode != eShowLetterHighlight) return XUI_S_OK;
  // Set before the checks below: in highlight mode the base levels must not draw the word over
  // this one, even when nothing is drawn here.
  handled = 1;
  if (m_nLetterList.empty() || !e->Show || !e->m_bShowState || std::fabs(e->Opacity) < kOpacityEpsilon || !m_pFont) {
    return XUI_S_OK;
  }
  // The first colour is the word's own, the second the one for lit letters; the index array picks
  // between them.
  std::uint32_t const colours[2] = {m_nColor, StoryText::LetterColour(m_nColor, m_nSISIColorWhite, m_nSISIColorBlack)};
  std::vector<std::uint16_t> const indices = StoryText::LetterIndices(m_sText.size(), m_nLetterList);
  FontColorBuffer const buffer{indices.data(), colours, static_cast<unsigned>(indices.size()), 2};
  // The buffer points into local arrays, so it must be taken back before this method returns. The
  // pushed alpha likewise needs its pop.
  fonts.setColorBuffer(&buffer);
  GLPort::tglPushMulAlpha(e->Opacity);
  tMath::tVector<Fixed, 2> const start{Fixed(m_fStartX), Fixed(m_fStartY)};
  // Inside the block's batch the glyphs are placed by the world matrix;
  // drawn alone they go through the model matrix set above.
  tMath::tMatrix<Fixed, 4, 4> world = ToFixed(e->m_matFullXForm);
  fonts.draw(m_pFont->mSlot, m_sText.c_str(), m_nLineList, start, m_nTextStyle, immediate ? nullptr : &world);
  GLPort::tglPopAlpha();
  fonts.setColorBuffer(nullptr);
  return XUI_S_OK;
}

std::int32_t ISActiveText::OnInitResources(std::int32_t& handled) {
  handled = 1;
  // The base levels get the message first, and only then does SetText look for the visual's text
  // and font. With `handled` set, the message is not passed to them a second time.
  ISSendToBaseLevel(m_hObj, XM_INIT_RESOURCES);
  std::string const text = m_sText;
  SetText(text);
  return BindMonitorControl();
}

// Starts a drag if the word is movable, then reports the press to the controls above it. A
// disabled parent stops only the report: by then the drag has begun and the blank has been
// emptied.
std::int32_t ISActiveText::OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  if (m_nCanBeDraged) {
    m_nDragging = 1;
    if (mouse) {
      m_vLastPointer[0] = mouse->x;
      m_vLastPointer[1] = mouse->y;
    }
    // OnMouseMove adds pointer steps to this stored position, so it has to start from where the
    // word is now.
    XuiElementGetPosition(m_hObj, m_vDragPos);
    // Lifted out of its blank, the word leaves the container empty.
    if (ISMediaText* block = OwnerBlock()) {
      if (ISMediaText::DragTextInfo* sitting = block->FindOccupiedFrame(this)) {
        sitting->m_pOccupant = nullptr;
        if (ISSpreadMonitor* monitor = DragMonitor()) monitor->SetContainerAnswer(sitting->m_nContainerId, -1);
      }
    }
    PlayVisual("Focus", "EndFocus");
  }
  _XUIOBJ* parent = nullptr;
  XuiElementGetParent(m_hObj, &parent);
  if (!parent || !XuiControlIsEnabled(XuiGetOuter(parent))) return XUI_S_OK;
  XUIMessage message;
  XuiMessage(&message, XM_NOTIFY);
  XUINotify notify{XUI_NOTIFY_PRESS, m_hObj, 1, &Xui::g_MouseUser};
  message.pvData = &notify;
  message.cbData = 16;
  return XuiBubbleMessage(XuiGetOuter(m_hObj), &message);
}

std::int32_t ISActiveText::OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  if (!m_nDragging || !m_nCanBeDraged || !mouse) return XUI_S_OK;
  // Moves by the step since the last event: a pointer going from (100, 50) to (104, 47) shifts the
  // word by (4, -3). The grabbed spot therefore stays under the pointer instead of the word's
  // corner jumping to it.
  m_vDragPos[0] += mouse->x - m_vLastPointer[0];
  m_vDragPos[1] += mouse->y - m_vLastPointer[1];
  m_vLastPointer[0] = mouse->x;
  m_vLastPointer[1] = mouse->y;
  return XuiElementSetPosition(m_hObj, m_vDragPos);
}

std::int32_t ISActiveText::OnMouseUp(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  std::uint8_t const user = Xui::g_MouseUser;
  _XUIOBJ* focus = XuiElementGetUserFocus(user);
  // Gives up the mouse user's focus only if this word holds it, and does so for words that cannot
  // be dragged too.
  if (focus && XuiGetOuter(focus) == XuiGetOuter(m_hObj)) XuiElementSetUserFocus(nullptr, user);
  ISMediaText* block = OwnerBlock();
  if (!m_nCanBeDraged || !block) return XUI_S_OK;
  // Cleared before the mouse data is checked, so a release without data still ends the drag,
  // leaving the word where it is.
  m_nDragging = 0;
  Xui::XuiElement* b = Xui::XuiElementFromHandle(block->m_hObj);
  if (!b || !mouse) return XUI_S_OK;
  // The blanks' frames are in the block's coordinates, so the pointer goes through the inverse of
  // the block's full transform. If the block is only shifted by (200, 100), a pointer at (250,
  // 130) becomes (50, 30).
  Xui::XuiMatrix const inverse = tMath::tMatrixInvert<float>(b->m_matFullXForm);
  float const point[2] = {mouse->x * inverse(0, 0) + mouse->y * inverse(1, 0) + inverse(3, 0),
                          mouse->x * inverse(0, 1) + mouse->y * inverse(1, 1) + inverse(3, 1)};
  DealDragActiveText(point);
  b->SetTransfromInfoChangeBits(Xui::kTransformRotation);
  return XUI_S_OK;
}

std::int32_t ISActiveText::DispatchMessage(ISActiveText* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_WANT_FOCUS:
      // A word that is neither movable nor a VD word declines the focus itself. For the others the
      // message stays unhandled and the base levels answer.
      if (!self->m_nCanBeDraged && !self->m_nIsVDWord) {
        if (auto* answer = static_cast<XUIMessageEnableState*>(message->pvData)) answer->bEnabled = 0;
        message->bHandled = 1;
      }
      return XUI_S_OK;
    case XM_TIMELINE_END:
      if (ISMediaText* block = self->OwnerBlock()) block->DealWithActiveTextTimelineEnd();
      return XUI_S_OK;
    case XM_DISCARD_RESOURCES:
      // The font must not be used after its resources are discarded. Until FindFontInfo finds one
      // again, OnRender draws no highlighted letters.
      self->m_pFont = nullptr;
      return XUI_S_OK;
    case XM_INIT_RESOURCES:
      return self->OnInitResources(message->bHandled);
    case XM_MOUSE_DOWN:
      return self->OnMouseDown(static_cast<XUIMessageMouse*>(message->pvData), message->bHandled);
    case XM_MOUSE_UP:
      return self->OnMouseUp(static_cast<XUIMessageMouse*>(message->pvData), message->bHandled);
    case XM_MOUSE_MOVE:
      return self->OnMouseMove(static_cast<XUIMessageMouse*>(message->pvData), message->bHandled);
    case XM_VISUAL_CHANGED: {
      auto* changed = static_cast<XUIVisualChanged*>(message->pvData);
      // The visual is set before FindFontInfo runs, so that the presenter, font and colour come
      // from the new visual and not the old one. A null name is passed on as an empty string.
      if (changed) Xui::XuiControlSetVisual(self->m_hObj, changed->szVisual ? changed->szVisual : "");
      self->FindFontInfo();
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_PLAY_VISUAL:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_REBIND_MONITOR_OBJECT:
      message->bHandled = 1;
      // Looks the control id up again, so the word does not keep an id taken from an earlier
      // monitor.
      return self->BindMonitorControl();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
