#pragma once
#include <string>

#include "YGUI/YGUIControl.h"

// A line of text of a page, drawn with the layer's own font; no scale or
// opacity applies to it, and it never takes input.
class YGUILabel : public YGUIControl {
 public:
  explicit YGUILabel(YGUIGrid& grid) : YGUIControl(grid) {}

  void Initialize() override;
  void Render(CanvasLayer& layer, EOrientationStatus orientation) override;
  int DealMessage(const YGUIMessage&) override { return 0; }
  int GetControlType() const override { return 2; }

  void SetContent(const std::string& content) { mContent = content; }
  const std::string& GetContent() const { return mContent; }

  std::string mContent;
};
