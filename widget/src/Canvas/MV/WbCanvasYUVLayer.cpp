/*
 * Clear has no work here, as the layer allocates no buffer.
 */
#include "Canvas/MV/WbCanvasYUVLayer.h"

void WbCanvasYUVLayer::Clear() {}
