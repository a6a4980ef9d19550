#pragma once
#include <GLES/gl.h>

#include <cstdio>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"

// The 480 x 272 screen in the 2-D pixel mode, cleared to black; false (with a
// message naming the program) when there is no GL context.
inline bool OpenBenchScreen(const Morvanta::Zuli::ZuliOpenGLConfig& gl, const char* program) {
  if (!gl.IsValid()) {
    std::fprintf(stderr, "%s: no GL context\n", program);
    return false;
  }
  glViewport(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  RH_Set2DMode(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  return true;
}
