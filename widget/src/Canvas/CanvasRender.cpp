/*
 * Supplies empty default steps, so a derived render overrides what it needs.
 */
#include "Canvas/CanvasRender.h"

CanvasRender::~CanvasRender() = default;
void CanvasRender::PreDraw() {}
void CanvasRender::DrawLayer(CanvasLayer*, float) {}
void CanvasRender::PostDraw() {}
