#pragma once
#include "YGUI/NavigateIdDesc.h"
#include "YGUI/YGUIAnimeFrame.h"
#include "YGUI/YGUIFrame.h"

class YGUIGrid;

// A control of a page: its id and navigation links, focus and enable state,
// and the rectangle it occupies on the screen after the page's scale and its
// own animated offset and scale. The base class is the picture button's
// behaviour for input; each kind draws itself.
class YGUIControl : public YGUIFrame {
 public:
  explicit YGUIControl(YGUIGrid& grid);

  int Update(float dt) override;
  int DealMessage(const YGUIMessage& message) override;
  virtual int GetControlType() const { return -1; }
  virtual void Disable();
  virtual void Enable();
  virtual void SetSize(int w, int h);

  void MarkFocus(int mark);
  void SetPosition(int x, int y);
  void SetOffset(int dx, int dy);
  void ResetOffset();
  // 1 when the render rectangle changed.
  int SetRenderRect();
  int GetRenderLeft() const { return mRenderLeft; }
  int GetRenderTop() const { return mRenderTop; }
  int GetRenderWidth() const { return mRenderWidth; }
  int GetRenderHeight() const { return mRenderHeight; }
  int ContainPoint(int x, int y) const;
  // The page rectangle (page coordinates, no offset, scale or animation), bounds included.
  bool ContainPagePoint(int x, int y) const;
  int IsFocused() const { return mFocusMark; }
  int IsFocusable() const { return mFocusable; }
  int IsDisabled() const { return mDisabled; }
  YGUIGrid& GetGrid() const { return *mGrid; }
  // The opacity in use as a drawing alpha.
  float Alpha() const { return float(mOpacity) / 4096.0f; }

  int mId = -1;
  NavigateIdDesc mNavigation;
  int mFocusMark = 0;
  int mFocusable = 0;
  int mDisabled = 0;
  YGUIGrid* mGrid;
  int mRenderWidth;
  int mRenderHeight;
  int mRenderTop;
  int mRenderLeft;
  int mOpacity = 4096;
  int mRenderChanged = 0;
  YGUIAnimeFrame mAnimated;

 protected:
  bool HasInvisibleAnimationFrame() const;

 private:
  int DealKey(int key);
};
