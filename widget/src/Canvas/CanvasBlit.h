#pragma once
#include "Base/EOrientationStatus.h"

// The pixels one image drawing touches: the image drawn at logical (x, y) is
// clipped against the layer's logical frame (W x H for orientations 0 and 2,
// H x W otherwise) and each logical pixel is mapped into the buffer for the
// orientation. Both canvas implementations draw through it.
class CanvasBlit {
 public:
  static const int kWholeImage = 0x7FFFFFFF;

  // False when nothing is drawn. `maxWidth`/`maxHeight` bound the drawn size
  // (kWholeImage for none); the sub-rectangle at (sourceX, sourceY) is also
  // kept inside the image, so that no source byte outside it is read.
  bool Plan(int x, int y, int sourceX, int sourceY, int maxWidth, int maxHeight, const unsigned char* data,
            int imageWidth, int imageHeight, int bytesPerPixel, unsigned char* buffer, int layerWidth, int layerHeight,
            EOrientationStatus orientation);

  // pixel(source, destination) for every drawn pixel, row by row; a
  // destination outside the buffer is reported and skipped.
  template <class Pixel>
  void Walk(Pixel pixel) const {
    const unsigned char* sourceRow = mSource;
    unsigned char* destRow = mDest;
    for (int r = 0; r < mRows; ++r, sourceRow += mSourceRowBytes, destRow += mRowStep) {
      const unsigned char* s = sourceRow;
      unsigned char* d = destRow;
      for (int c = 0; c < mColumns; ++c, s += mBytesPerPixel, d += mColumnStep) {
        if (d < mBufferBegin || d >= mBufferEnd) {
          ReportOutside();
          continue;
        }
        pixel(s, d);
      }
    }
  }

  int Columns() const { return mColumns; }
  int Rows() const { return mRows; }

 private:
  static void ReportOutside();

  const unsigned char* mSource = nullptr;
  long mSourceRowBytes = 0;
  int mBytesPerPixel = 0;
  int mColumns = 0;
  int mRows = 0;
  unsigned char* mDest = nullptr;
  long mColumnStep = 0;  // bytes
  long mRowStep = 0;
  const unsigned char* mBufferBegin = nullptr;
  const unsigned char* mBufferEnd = nullptr;
};
