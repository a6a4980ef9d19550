#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectHandles.h"

class XFont;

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

}  // namespace IStage
