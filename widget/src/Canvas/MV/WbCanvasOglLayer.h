#pragma once
#include "Canvas/MV/WbCanvasLayer.h"

// Stands for the OpenGL picture: it owns no display layer and no buffer.
class WbCanvasOglLayer : public WbCanvasLayer {
 public:
  WbCanvasOglLayer() : WbCanvasLayer(eWbCanvasLayerOgl) {}
  void Initialize(int x, int y, int w, int h) override;
  void Destroy() override;
  void Clear() override;
};
