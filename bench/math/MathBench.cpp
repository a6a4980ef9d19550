// Table trigonometry and Fixed products against the library functions and
// the plain 64-bit product shifted by the fraction bits, measured in the same
// run; the ratios at the end are time of ours / time of the reference (below
// 1 is faster). Both sides of
// the trigonometry sum one call per angle over the same 1,024 angles of
// +-7.5 radians: the interpolated table lookup (inline) against std::sin or
// std::cos of the same float.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "Base/Math/fixed/tMath_Fixed.h"

namespace {

constexpr int kCount = 1024;

struct Inputs {
  float angles[kCount];
  Fixed a[kCount];
  Fixed b[kCount];
  int32_t ia[kCount];
  int32_t ib[kCount];

  Inputs() {
    tMath::generateFloatTrigonometricFunctionTable();
    tMath::iRandomSeed(12345);
    for (int i = 0; i < kCount; ++i) {
      // Angles over the range the tables take directly.
      angles[i] = (tMath::iRandom() / 32767.0f - 0.5f) * 15.0f;
      a[i] = Fixed::FromRaw(tMath::iRandom() * 64 - 1048576);
      b[i] = Fixed::FromRaw(tMath::iRandom() - 16384);
      ia[i] = a[i].raw();
      ib[i] = b[i].raw();
    }
  }
};

const Inputs& inputs() {
  static const Inputs sInputs;
  return sInputs;
}

template <class Function>
void runAngles(benchmark::State& state, Function function) {
  const Inputs& in = inputs();
  for (auto _ : state) {
    float sum = 0.0f;
    for (float angle : in.angles) sum += function(angle);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_TableSin(benchmark::State& state) {
  runAngles(state, [](float x) { return tMath::tSin<float>(x); });
}

void BM_StdSin(benchmark::State& state) {
  runAngles(state, [](float x) { return std::sin(x); });
}

void BM_TableCos(benchmark::State& state) {
  runAngles(state, [](float x) { return tMath::tCos<float>(x); });
}

void BM_StdCos(benchmark::State& state) {
  runAngles(state, [](float x) { return std::cos(x); });
}

void BM_FixedMultiply(benchmark::State& state) {
  const Inputs& in = inputs();
  Fixed out[kCount];
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) out[i] = in.a[i] * in.b[i];
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// What a Fixed product is by hand: (int64)a * b >> 12, kept to 32 bits.
void BM_Int64ShiftMultiply(benchmark::State& state) {
  const Inputs& in = inputs();
  int32_t out[kCount];
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i)
      out[i] = static_cast<int32_t>(static_cast<uint32_t>((static_cast<int64_t>(in.ia[i]) * in.ib[i]) >> 12));
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_TableSin);
BENCHMARK(BM_StdSin);
BENCHMARK(BM_TableCos);
BENCHMARK(BM_StdCos);
BENCHMARK(BM_FixedMultiply);
BENCHMARK(BM_Int64ShiftMultiply);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nTime ratios (ours / reference):\n");
  reporter.printRatio("table sine / std::sin", "BM_TableSin", "BM_StdSin");
  reporter.printRatio("table cosine / std::cos", "BM_TableCos", "BM_StdCos");
  reporter.printRatio("Fixed multiply / (int64)a*b>>12", "BM_FixedMultiply", "BM_Int64ShiftMultiply");
  return 0;
}
