#pragma once
#include "Canvas/MV/WbCanvasLayer.h"

// A video overlay display layer: no software buffer, nothing to clear.
class WbCanvasYUVLayer : public WbCanvasLayer {
 public:
  WbCanvasYUVLayer() : WbCanvasLayer(eWbCanvasLayerYUV) {}
  void Clear() override;
};
