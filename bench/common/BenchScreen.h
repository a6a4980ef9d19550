#pragma once
#include <GLES/gl.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/RHI.h"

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

// The screen above with the render system started and an identity view, as
// the framework and the story text draw on it.
inline bool OpenRenderBenchScreen(const Morvanta::Zuli::ZuliOpenGLConfig& gl, const char* program) {
  if (!OpenBenchScreen(gl, program)) return false;
  RH_InitRenderSystem();
  RHI::SetMatrixIdentity(RHI::eView);
  return true;
}

// Pixels of the frame drawn so far that are not black: both sides of a
// drawing benchmark must draw the same picture.
inline long litPixels(const Morvanta::Zuli::ZuliOpenGLConfig& gl) {
  std::vector<uint8_t> rgba;
  gl.ReadFrame(rgba);
  long lit = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) ? 1 : 0;
  return lit;
}
