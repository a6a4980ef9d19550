#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Base/Math/float/tMatrix.h"
#include "IStage/Core/ISActiveTextColors.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

class XFont;
struct XUIMessageRender;
struct XUIMessageMouse;
struct XUIElementPropVal;

namespace IStage {

class ISMediaText;

// One piece of a story text: a word, a run of separators or the word "--",
// created and laid out by its story text block and drawn with the block's
// visual. A word can be lit by narration, bound to its own text control,
// dragged as an answer, and drawn letter by letter in two colours.
class ISActiveText : public XuiObjectImplBase<ISActiveText>, public ISActiveTextColors {
 public:
  enum SHOW_MODE : std::int32_t { eShowNormal = 0, eShowLetterHighlight = 1 };

  // A copy of an element's transform data.
  struct XFormContext {
    float m_vPosition[3];
    float m_vScale[3];
    float m_vPivot[3];
    float m_qRotation[4];
    tMath::tMatrix<float, 4, 4> m_matXForm;
    tMath::tMatrix<float, 4, 4> m_matScaleRot;
    tMath::tMatrix<float, 4, 4> m_matFullXForm;
  };

  static constexpr std::uint32_t kDefaultColor = 0xFFAAAAAAu;
  static constexpr std::uint32_t kDefaultTextStyle = 288;

  std::int32_t m_nControlId = -1;
  std::int32_t m_nSubId = -1;
  std::int32_t m_nControlType = -1;
  std::vector<std::int32_t> m_nLetterList;
  std::string m_sText;
  std::int32_t m_nHighlighted = 0;
  std::int32_t m_nCanBeDraged = 0;
  std::int32_t m_nIsSeparator = 0;
  std::int32_t m_nLineBreak = 0;
  std::int32_t m_nIsVDWord = 0;
  std::int32_t m_nLine = 0;
  std::int32_t m_nPageId = 0;
  XFont* m_pFont = nullptr;
  std::uint32_t m_nTextStyle = kDefaultTextStyle;
  SHOW_MODE m_nShowMode = eShowNormal;
  std::uint32_t m_nColor = kDefaultColor;
  std::int32_t m_nDragging = 0;
  float m_fStartX = 0, m_fStartY = 0;
  std::vector<std::string> m_nLineList;
  float m_vDragPos[3] = {};
  float m_vLastPointer[2] = {};
  std::string m_sCurVisual;
  _XUIOBJ* m_hPresenter = nullptr;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISActiveText* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  void SetText(const std::string& text);
  void SetBounder(float width, float height);
  void FindFontInfo();
  std::int32_t BindMonitorControl();
  std::int32_t PlayVisual(const char* start, const char* end);
  void SetShowMode(SHOW_MODE mode) { m_nShowMode = mode; }
  void BeginHighlight(const std::vector<std::int32_t>& letters);
  void EndHighlight();
  void DealDragActiveText(const float point[2]);
  static void GetXFormContext(_XUIOBJ* element, XFormContext& out);
  static void SetXFormContext(_XUIOBJ* element, const XFormContext& in);
  void RenderDuplicate(XUIMessageRender*) {}

  // The story text block this word belongs to, or null.
  ISMediaText* OwnerBlock() const;

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnInitResources(std::int32_t& handled);
  std::int32_t OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnMouseUp(XUIMessageMouse* mouse, std::int32_t& handled);
};

std::int32_t ISActiveText_SetCanBeDraged(std::uint32_t id, void* instance, XUIElementPropVal const* value);

}  // namespace IStage
