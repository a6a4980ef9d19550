/*
 * Gives the defaults for the optional calls of a renderable; render has none.
 */
#include "GE2D/BaseObject/IRenderAble.h"

#include "GE2D/BaseObject/IUpdateAble.h"

void IRenderAble::renderZPass() {}

XRenderParams IRenderAble::getRenderParams() { return XRenderParams{1, 0.0f, XWholePlane()}; }

void IRenderAble::getRenderAble(XSimpleArray<IRenderAble*, 200>&) {}
