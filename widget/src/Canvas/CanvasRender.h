#pragma once

class CanvasLayer;

// Presents canvas layers once a frame: PreDraw, DrawLayer for each layer, PostDraw.
class CanvasRender {
 public:
  CanvasRender() = default;
  virtual ~CanvasRender();
  virtual void PreDraw();
  virtual void DrawLayer(CanvasLayer* layer, float alpha);
  virtual void PostDraw();
};
