#pragma once

class CanvasLayer;
class CanvasRender;

// The kind by which the manager asks for a layer (a layer's own kind is
// EWbCanvasLayerType, numbered differently).
enum ECanvasLayerType {
  eCanvasLayerRGBA = 0,
  eCanvasLayerOgl = 1,
  eCanvasLayerYUV = 2,
};

// Creates initialised layers and the render; the caller owns what it returns
// and calls a layer's Destroy before deleting it.
class CanvasFactory {
 public:
  virtual CanvasLayer* CreateRGBALayer(int x, int y, int w, int h) = 0;
  virtual CanvasLayer* CreateYUVLayer(int x, int y, int w, int h) = 0;
  virtual CanvasRender* CreateRender() = 0;
  virtual CanvasLayer* CreateOglLayer(int x, int y, int w, int h) = 0;

 protected:
  ~CanvasFactory() = default;
};
