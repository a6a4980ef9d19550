#pragma once

class YGUIRawImage;

// One part of the time bar: where it is drawn, how much of it, and its picture.
struct ProgressComponent {
  int mX = 0;
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;
  YGUIRawImage* mImage = nullptr;
};
