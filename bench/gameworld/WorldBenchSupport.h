#pragma once
#include "BenchTitle.h"

// The test title tests/GE2D/World as the working folder, with a GL context
// for the run.
inline Morvanta::Zuli::ZuliOpenGLConfig& prepareWorldBench() {
  openBenchTitle(GE2D_WORLD_FIXTURE);
  return benchContext();
}
