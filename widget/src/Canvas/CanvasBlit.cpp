/*
 * Works out which pixels of an image land on a layer and how to step through them. Plan clips each
 * axis, trims the result to the source, then turns the logical start into a buffer offset with one
 * step per column and one per row. Walk just adds those steps and needs no knowledge of the
 * orientation.
 */
#include "Canvas/CanvasBlit.h"

#include <algorithm>

#include "Base/WbAssert.h"

namespace {

// Visible span, source skip and logical start of one axis.
void ClipAxis(int position, int size, int limit, int& visible, int& skip, int& start) {
  // With size 50 and limit 30, position -10 gives 30 visible, 10 skipped and start 0; position 20
  // gives 30 - 20 = 10 visible.
  if (position < 0) {
    visible = std::min(limit, position + size);
    skip = -position;
    start = 0;
  } else {
    visible = position + size > limit ? limit - position : size;
    skip = 0;
    start = position;
  }
}

}  // namespace

void CanvasBlit::ReportOutside() { WbAssertReport("DestTemp < mBuffer + mWidth * mHeight * 4"); }

bool CanvasBlit::Plan(int x, int y, int sourceX, int sourceY, int maxWidth, int maxHeight, const unsigned char* data,
                      int imageWidth, int imageHeight, int bytesPerPixel, unsigned char* buffer, int layerWidth,
                      int layerHeight, EOrientationStatus orientation) {
  // Cleared first, so after a false return Walk draws nothing even if an earlier plan succeeded.
  mColumns = mRows = 0;
  if (!data || !buffer || imageWidth <= 0 || imageHeight <= 0 || layerWidth <= 0 || layerHeight <= 0) return false;
  const bool landscape = orientation == eOrientationLandscape || orientation == eOrientationLandscape180;
  const int xLimit = landscape ? layerWidth : layerHeight;
  const int yLimit = landscape ? layerHeight : layerWidth;
  if (x + imageWidth < 0 || x > xLimit || y + imageHeight < 0 || y > yLimit) return false;
  int columns = 0, rows = 0, skipColumns = 0, skipRows = 0, startX = 0, startY = 0;
  ClipAxis(x, imageWidth, xLimit, columns, skipColumns, startX);
  ClipAxis(y, imageHeight, yLimit, rows, skipRows, startY);
  if (sourceX < 0 || sourceY < 0) return false;
  // The last term is what remains of a source row: width 64, sourceX 16 and x = -8 leave at most
  // 64 - 16 - 8 = 40 columns.
  columns = std::min({columns, maxWidth, imageWidth - sourceX - skipColumns});
  rows = std::min({rows, maxHeight, imageHeight - sourceY - skipRows});
  if (columns <= 0 || rows <= 0) return false;

  const int w = layerWidth, h = layerHeight;
  long startPixel = 0, columnStep = 0, rowStep = 0;
  switch (orientation) {
    case eOrientationLandscape:  // (X, Y)
      startPixel = long(startY) * w + startX;
      columnStep = 1;
      rowStep = w;
      break;
    case eOrientationLandscape180:  // (W - 1 - X, H - 1 - Y)
      startPixel = long(h - 1 - startY) * w + (w - 1 - startX);
      columnStep = -1;
      rowStep = -w;
      break;
    case eOrientationPortrait180:  // (Y, H - 1 - X)
      startPixel = long(h - 1 - startX) * w + startY;
      columnStep = -w;
      rowStep = 1;
      break;
    default:  // 1 and any other value: (W - 1 - Y, X)
      // On a 4 x 3 layer logical (0, 0) is pixel 3, the end of the first row, and each column step
      // of 4 goes one buffer row down.
      startPixel = long(startX) * w + (w - 1 - startY);
      columnStep = w;
      rowStep = -1;
      break;
  }
  mSource = data + (long(sourceY + skipRows) * imageWidth + sourceX + skipColumns) * bytesPerPixel;
  mSourceRowBytes = long(imageWidth) * bytesPerPixel;
  mBytesPerPixel = bytesPerPixel;
  mColumns = columns;
  mRows = rows;
  mDest = buffer + startPixel * 4;
  mColumnStep = columnStep * 4;
  mRowStep = rowStep * 4;
  mBufferBegin = buffer;
  mBufferEnd = buffer + long(w) * h * 4;
  return true;
}
