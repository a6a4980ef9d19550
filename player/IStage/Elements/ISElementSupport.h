#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiObjectHandles.h"

class XFont;
struct XUIMessageHittest;
struct XUIMessageRender;

// Small pieces the story text block and its words share.
namespace IStage {

// The control type of story text records and their words.
constexpr int kControlTypeText = 2;

// The text of a control's visual: its first direct child that is a text
// presenter or a text element, with that child's font, style and colour.
struct ISVisualText {
  _XUIOBJ* mHandle = nullptr;
  XFont* mFont = nullptr;
  std::uint32_t mTextStyle = 0;
  float const* mTextColor = nullptr;  // red, green, blue, alpha
};
// False, leaving `out` alone, without a visual or without such a child.
bool ISFindVisualText(_XUIOBJ* control, ISVisualText& out);

// The hit test of a control whose box counts with its borders: a point
// outside the box (in the control's world transform) misses; inside, the
// control's visual decides, or it hits when it has none. A failing send to
// the visual is returned.
std::int32_t ISHitTestBox(_XUIOBJ* control, XUIMessageHittest* hit);

// A scene's own skins: the visual file under a fresh prefix that the scene
// is told, the second skin under that prefix followed by "skin2"; a file
// that does not load is traced. The last load's status (0 without files).
std::int32_t ISLoadSceneSkins(_XUIOBJ* scene, std::string const& visual, std::string const& skin2);
// Frees the skins of the prefix the scene answers (bubbled when asked).
void ISFreeSceneSkins(_XUIOBJ* scene, bool bubble);

// Renders the level below h (its base classes) with h's blend mode.
std::int32_t ISRenderBaseLevel(_XUIOBJ* h, XUIMessageRender* render);
// A copy of the message, unhandled, along the levels below h.
std::int32_t ISForwardToBaseLevel(_XUIOBJ* h, XUIMessage const* message);

}  // namespace IStage
