#pragma once
#include "Canvas/CanvasFactory.h"

// Creates the display-bound layers, each initialised, and the render.
class WbCanvasFactory final : public CanvasFactory {
 public:
  CanvasLayer* CreateRGBALayer(int x, int y, int w, int h) override;
  CanvasLayer* CreateYUVLayer(int x, int y, int w, int h) override;
  CanvasRender* CreateRender() override;
  CanvasLayer* CreateOglLayer(int x, int y, int w, int h) override;
};
