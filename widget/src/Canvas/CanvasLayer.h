#pragma once
#include <string>

#include "Base/EOrientationStatus.h"

// A software drawing surface: mWidth x mHeight pixels of 4 bytes, rows without
// padding. The base class draws in the source byte order (R, G, B, A) with
// integer arithmetic; the display layers (MV/) override it with the display's
// order. Source images are R, G, B, A (RGBA8888) or R, G, B (RGB888) bytes,
// rows of image width pixels without padding.
class CanvasLayer {
 public:
  CanvasLayer() = default;
  virtual ~CanvasLayer();
  CanvasLayer(const CanvasLayer&) = delete;
  CanvasLayer& operator=(const CanvasLayer&) = delete;

  virtual void Initialize(int x, int y, int w, int h);
  virtual void InitFont();
  virtual void Destroy();
  virtual void Clear();
  virtual void SetVisible(int visible);
  virtual void Draw_Image_RGBA8888(int x, int y, int w, int h, const unsigned char* data, int imageWidth,
                                   int imageHeight, float alpha, EOrientationStatus orientation);
  virtual void Draw_Image_RGBA8888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                                   int imageWidth, int imageHeight, float alpha, EOrientationStatus orientation);
  virtual void Draw_Image_RGB888(int x, int y, const unsigned char* data, int imageWidth, int imageHeight,
                                 EOrientationStatus orientation);
  virtual void Draw_Image_RGB888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                                 int imageWidth, int imageHeight, EOrientationStatus orientation);
  virtual void Draw_Image_RGB565(int x, int y, const unsigned char* data, int imageWidth, int imageHeight,
                                 EOrientationStatus orientation);
  virtual void DrawString(int x, int y, const std::string& text, EOrientationStatus orientation);
  virtual void Draw_Image_WithColor(int x, int y, int w, int h, unsigned char r, unsigned char g, unsigned char b,
                                    float alpha, EOrientationStatus orientation);

  void setPosition(int x, int y) {
    mPosX = x;
    mPosY = y;
  }
  int GetPosX() const { return mPosX; }
  int GetPosY() const { return mPosY; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  unsigned char* GetBuffer() const { return mBuffer; }
  int IsVisible() const { return mVisible; }

  // The global opacity 0.0 .. 1.0 as 0 .. 255: truncated, 0 below zero, and
  // held at 255 above one so that blends never leave the byte range.
  static unsigned OpacityByte(float alpha);

 protected:
  unsigned char* mBuffer = nullptr;  // new[]
  int mPosX = 0;
  int mPosY = 0;
  int mWidth = 0;
  int mHeight = 0;
  int mVisible = 1;
};
