#pragma once
#include "Canvas/CanvasRender.h"

// Copies an RGBA display layer's buffer into its display memory and presents it.
class WbCanvasRender : public CanvasRender {
 public:
  void PreDraw() override;
  void DrawLayer(CanvasLayer* layer, float alpha) override;
  void PostDraw() override;
};
