#pragma once
#include <glibmm/ustring.h>

#include "Canvas/MV/WbCanvasLayer.h"
#include "Morvanta/Zuli/CFontKio.h"

// The display layer the widget draws on: a software buffer presented by the
// render, and text through the platform font once InitFont has run.
class WbCanvasRGBALayer : public WbCanvasLayer {
 public:
  WbCanvasRGBALayer() : WbCanvasLayer(eWbCanvasLayerRGBA) {}

  void Initialize(int x, int y, int w, int h) override;
  void InitFont() override;
  void Destroy() override;
  void DrawString(int x, int y, const std::string& text, EOrientationStatus orientation) override;

 private:
  Morvanta::Zuli::tFontHndl mFontHandle = Morvanta::Zuli::kInvalidFontHndl;
  Morvanta::Zuli::tFontSurface mFontSurface;
  Morvanta::Zuli::CFontKio* mFontKio = nullptr;  // owned
  Glib::ustring mText;
};
