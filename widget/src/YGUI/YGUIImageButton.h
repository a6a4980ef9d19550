/*
 * Keeps a separate raw image for each look, each with its own pixels and scaling buffer, so
 * switching looks needs no reload.
 */
#pragma once
#include <string>

#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIRawImage.h"

// A picture button with a normal, a focus and a disabled look.
class YGUIImageButton : public YGUIControl {
 public:
  explicit YGUIImageButton(YGUIGrid& grid) : YGUIControl(grid) {}
  ~YGUIImageButton() override;

  void Initialize() override;
  void Destroy() override;
  void Render(CanvasLayer& layer, EOrientationStatus orientation) override;
  int GetControlType() const override { return 1; }
  void Disable() override;
  void Enable() override;

  void SetNormalImage(const std::string& name, const std::string& folder);
  void SetFocusImage(const std::string& name, const std::string& folder);
  void SetDisableImage(const std::string& name, const std::string& folder);
  void SetScaleType(ESCALETYPE scale) { mScaleType = scale; }

  YGUIRawImage mNormalImage;
  YGUIRawImage mFocusImage;
  YGUIRawImage mDisableImage;
  // Shared by the three looks. With a value other than stretch, a look is drawn only when the
  // render size equals the picture's size.
  ESCALETYPE mScaleType = ESCALE_Stretch;
};
