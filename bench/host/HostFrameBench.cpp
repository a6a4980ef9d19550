// The host's own cost per frame (events, clock, the application call, swap)
// against a bare EGL clear-and-swap loop, in the same run. Both wait for GL at
// the end of each frame, as the host does.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "BenchHostOptions.h"
#include "HostRunner.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RatioReporter.h"

namespace {

void BM_BareClearAndSwap(benchmark::State& state) {
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!gl.IsValid()) {
    state.SkipWithError("no GL");
    return;
  }
  for (auto _ : state) {
    glClearColorx(0, 0, 65536, 65536);
    glClear(GL_COLOR_BUFFER_BIT);
    eglSwapBuffers(gl.GetDisplay(), gl.GetSurface());
    glFinish();
  }
}
BENCHMARK(BM_BareClearAndSwap)->Unit(benchmark::kMicrosecond);

void BM_HostFrame(benchmark::State& state) {
  char device[] = "/tmp/zuli-bench-XXXXXX";
  if (!mkdtemp(device)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ZuliHost::HostRunner runner(benchHostOptions(device, CLEAR_APP, device));
  if (runner.Start() != 0) {
    state.SkipWithError("ClearApp did not start");
    return;
  }
  ZuliHost::ScriptEvent touch;
  touch.kind = ZuliHost::ScriptEvent::Touch;
  for (auto _ : state) {
    touch.args[0] = (touch.args[0] + 1) % 480;
    runner.Post(touch);  // one event each frame, as while dragging
    runner.Step();
  }
  glFinish();
  runner.Finish();
  std::system((std::string("rm -rf ") + device).c_str());
}
BENCHMARK(BM_HostFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("host frame / bare clear-and-swap", "BM_HostFrame", "BM_BareClearAndSwap");
  benchmark::Shutdown();
  return 0;
}
