#pragma once

// A colour of four floats in 0..1.
struct TRealColorRGBA {
  float r = 0, g = 0, b = 0, a = 0;
  TRealColorRGBA() = default;
  TRealColorRGBA(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  TRealColorRGBA operator/(float d) const { return TRealColorRGBA(r / d, g / d, b / d, a / d); }
};
