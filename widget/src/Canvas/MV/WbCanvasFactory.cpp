/*
 * Builds each layer with plain new and initialises it before handing it out, so callers get one
 * that is ready to draw or present. The factory keeps no pointer to what it creates. The OpenGL
 * layer ignores the position and size passed on here.
 */
#include "Canvas/MV/WbCanvasFactory.h"

#include "Canvas/MV/WbCanvasOglLayer.h"
#include "Canvas/MV/WbCanvasRGBALayer.h"
#include "Canvas/MV/WbCanvasRender.h"
#include "Canvas/MV/WbCanvasYUVLayer.h"

namespace {
template <class Layer>
CanvasLayer* CreateInitialised(int x, int y, int w, int h) {
  Layer* layer = new Layer;
  layer->Initialize(x, y, w, h);
  return layer;
}
}  // namespace

CanvasLayer* WbCanvasFactory::CreateRGBALayer(int x, int y, int w, int h) {
  return CreateInitialised<WbCanvasRGBALayer>(x, y, w, h);
}
CanvasLayer* WbCanvasFactory::CreateYUVLayer(int x, int y, int w, int h) {
  return CreateInitialised<WbCanvasYUVLayer>(x, y, w, h);
}
CanvasLayer* WbCanvasFactory::CreateOglLayer(int x, int y, int w, int h) {
  return CreateInitialised<WbCanvasOglLayer>(x, y, w, h);
}
CanvasRender* WbCanvasFactory::CreateRender() { return new WbCanvasRender; }
