#pragma once

// Page files are outside input: a control sized beyond any screen gets no
// scaled picture rather than an allocation of gigabytes.
namespace YGUIRenderLimits {

const int kMaxRenderSide = 4096;

inline bool Drawable(int w, int h) { return w > 0 && h > 0 && w <= kMaxRenderSide && h <= kMaxRenderSide; }

}  // namespace YGUIRenderLimits
