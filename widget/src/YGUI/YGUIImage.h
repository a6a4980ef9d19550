#pragma once
#include <string>

#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIRawImage.h"

// A picture of a page, drawn scaled to its render rectangle; it may draw only
// a left or a bottom part of itself (a fill bar). It never takes input.
class YGUIImage : public YGUIControl {
 public:
  explicit YGUIImage(YGUIGrid& grid) : YGUIControl(grid) {}
  ~YGUIImage() override;

  void Initialize() override;
  void Destroy() override;
  void Render(CanvasLayer& layer, EOrientationStatus orientation) override;
  int DealMessage(const YGUIMessage&) override { return 0; }
  int GetControlType() const override { return 0; }
  void SetSize(int w, int h) override;

  // From "res/UI/UITexture/".
  void SetImage(const std::string& name);
  // Takes ownership of w x h RGB888 pixels (new[]) and takes their size.
  void SetImage(unsigned char* pixels, int w, int h);
  // The path without its extension: the folder up to its last separator, else
  // "res/UI/UITexture/"; 0 for a null path.
  int SetImageByPath(const char* path);
  void SetImageEmpty();
  int IsImageEmpty() const { return mRenderBuffer == nullptr; }
  void SetType(EYGUIIAMGETYPE type);
  void SetScaleType(ESCALETYPE scale) { mScaleType = scale; }
  void SetPartRenderParm(bool partial, bool vertical, const int& fraction);
  void SetRole(int role) { mRole = role; }
  int GetRole() const { return mRole; }
  const YGUIRawImage& GetImage() const { return mImage; }

  YGUIRawImage mImage;
  unsigned char* mRenderBuffer = nullptr;  // the picture's own buffer, not owned
  ESCALETYPE mScaleType = ESCALE_Stretch;
  bool mPartial = false;
  bool mVertical = false;
  int mFraction = 1;
  int mRole = 0;

 private:
  void RebuildRenderBuffer(ESCALETYPE scale);
};
