/*
 * Gives an updatable's defaults, so derived classes override just what they need.
 */
#include "GE2D/BaseObject/IUpdateAble.h"

void IUpdateAble::update(float) {}

XUpdaterParams IUpdateAble::getUpdaterParams() { return XUpdaterParams{1, XWholePlane()}; }

void IUpdateAble::getUpdateAble(XSimpleArray<IUpdateAble*, 200>&) {}
