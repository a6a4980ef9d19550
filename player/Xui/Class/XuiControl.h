#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiTexture.h"

struct XUIMessageRender;
struct XUIMessageHittest;
struct XUIElementPropVal;

typedef std::uint32_t XUI_CONTROL_NAVIGATE;
constexpr XUI_CONTROL_NAVIGATE XUI_CONTROL_NAVIGATE_UP = 0;
constexpr XUI_CONTROL_NAVIGATE XUI_CONTROL_NAVIGATE_DOWN = 1;
constexpr XUI_CONTROL_NAVIGATE XUI_CONTROL_NAVIGATE_LEFT = 2;
constexpr XUI_CONTROL_NAVIGATE XUI_CONTROL_NAVIGATE_RIGHT = 3;
constexpr XUI_CONTROL_NAVIGATE XUI_CONTROL_NAVIGATE_TABFORWARD = 4;
constexpr XUI_CONTROL_NAVIGATE XUI_CONTROL_NAVIGATE_TABBACKWARD = 5;
constexpr std::uint32_t kXuiControlNavigateCount = 6;

namespace Xui {

// An element a user can focus, enable and navigate to, drawn by a visual: a
// private element tree built from a skin, whose named frames it plays for
// its state and into whose presenters it pushes its text and image.
class XuiControl : public XuiObjectImplBase<XuiControl> {
 public:
  char const* ClassOverride;
  char const* Visual;
  char const* Nav[kXuiControlNavigateCount];  // indexed by XUI_CONTROL_NAVIGATE
  std::int32_t Enabled = 1;
  std::int32_t UnfocusedInput = 0;
  std::string Text;
  char const* ImagePath;
  _XUIOBJ* m_hVisual = nullptr;
  XuiTexture* m_pCurrentTexture = nullptr;  // owned by the cache
  XuiTextureCache m_cache;

  XuiControl();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiControl* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  void SetText(char const* text);
  void SetImage(char const* base, char const* file, std::int32_t cacheOnly);
  void CacheAllImage();
  std::int32_t ReloadVisual();
  void SetNavigation(XUI_CONTROL_NAVIGATE direction, char const* id);
  char const* GetNavigation(XUI_CONTROL_NAVIGATE direction) const;

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnHittest(XUIMessageHittest* hit);
  std::int32_t OnSetFocus(_XUIOBJ* other, bool gaining);
  std::int32_t OnInitResources(std::int32_t& handled);
  std::int32_t OnDiscardResources(std::uint32_t flags);
  std::int32_t OnSetEnableState(std::int32_t enabled);
  void OnDestroy();
  void DestroyVisual();

 private:
  void DrawVisual(XUIMessageRender* render);
  void DrawVisualClipped(XUIMessageRender* render);
};

// Draws through draw() clipped to the box (0, 0)-(width, height) under the
// world matrix, as it lands on screen (or in the render context's culling
// rectangle); an empty box draws nothing.
void XuiDrawClipped(float width, float height, float const* world, XUIMessageRender* render,
                    std::function<void()> const& draw);

// The control level of any level of h, or null when h is no control.
XuiControl* XuiControlFromHandle(_XUIOBJ* h);

std::int32_t XuiControl_GetText(std::uint32_t id, void* instance, XUIElementPropVal* out);
std::int32_t XuiControl_SetText(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiControl_SetVisual(std::uint32_t id, void* instance, XUIElementPropVal const* value);
std::int32_t XuiControl_SetImagePath(std::uint32_t id, void* instance, XUIElementPropVal const* value);

// Swaps the visual for the one named; the same name does nothing.
std::int32_t XuiControlSetVisual(_XUIOBJ* h, char const* name);

}  // namespace Xui

std::int32_t XuiControlGetVisual(_XUIOBJ* h, _XUIOBJ** out);
std::int32_t XuiControlDestroyVisual(_XUIOBJ* h);
std::int32_t XuiControlAttachVisual(_XUIOBJ* h);
std::int32_t XuiControlIsEnabled(_XUIOBJ* h);
// "Normal" or "NormalDisable" (or their fallbacks) looping to the end frame.
std::int32_t XuiControlPlayStandardVisual(_XUIOBJ* h);
std::int32_t XuiControlPlayStandardVisualOnFocusChanging(_XUIOBJ* h, std::int32_t gaining);
std::int32_t XuiControlPlayVisualRange(_XUIOBJ* h, char const* start, char const* initial, char const* end);
std::int32_t XuiControlPlayVisualRangeEx(_XUIOBJ* h, char const* start, char const* initial, char const* end,
                                         std::int32_t loop);
// One play of a range by exact frame names, or of the fallback range.
std::int32_t XuiControlPlayOptionalVisual(_XUIOBJ* h, char const* name, char const* endName, char const* fallback,
                                          char const* fallbackEnd);
// The sibling control to move to in a direction, or null.
_XUIOBJ* XuiControlGetNavigation(_XUIOBJ* h, XUI_CONTROL_NAVIGATE direction, std::int32_t requireEnabled,
                                 std::int32_t requireShown);
