#pragma once
#include "Canvas/CanvasLayer.h"
#include "Morvanta/Zuli/CDisplayKio.h"

// A layer's own kind (the manager asks by ECanvasLayerType instead).
enum EWbCanvasLayerType {
  eWbCanvasLayerRGBA = 1,
  eWbCanvasLayerYUV = 2,
  eWbCanvasLayerOgl = 3,
};

// A canvas layer bound to a display layer of the platform. Its buffer holds
// the display's ARGB8888 words, bytes B, G, R, A, with the colour already
// multiplied by alpha: that is how the display composes it.
class WbCanvasLayer : public CanvasLayer {
 public:
  ~WbCanvasLayer() override;

  void Initialize(int x, int y, int w, int h) override;
  void InitFont() override;
  void Destroy() override;
  void SetVisible(int visible) override;
  using CanvasLayer::Draw_Image_RGB888;
  using CanvasLayer::Draw_Image_RGBA8888;
  void Draw_Image_RGBA8888(int x, int y, int w, int h, const unsigned char* data, int imageWidth, int imageHeight,
                           float alpha, EOrientationStatus orientation) override;
  void Draw_Image_RGBA8888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                           int imageWidth, int imageHeight, float alpha, EOrientationStatus orientation) override;
  void Draw_Image_RGB888(int x, int y, const unsigned char* data, int imageWidth, int imageHeight,
                         EOrientationStatus orientation) override;
  void Draw_Image_RGB888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                         int imageWidth, int imageHeight, EOrientationStatus orientation) override;

  EWbCanvasLayerType GetLayerType() const { return mLayerType; }
  Morvanta::Zuli::tDisplayHandle GetLayerHandle() const { return mDisplayHandle; }

 protected:
  explicit WbCanvasLayer(EWbCanvasLayerType type) : mLayerType(type) {}

  EWbCanvasLayerType mLayerType;
  Morvanta::Zuli::tDisplayHandle mDisplayHandle = Morvanta::Zuli::kInvalidDisplayHandle;
  Morvanta::Zuli::CDisplayKio* mDisplayKio = nullptr;  // owned
};
