#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "FrameInstructions.h"

// The console output as usual, and each benchmark's CPU time per iteration
// kept so that a program can print how its own code compares with the plain
// way in the same run. With --benchmark_repetitions a figure is the median
// of the repetitions, not the last of them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, as the library's own reporter does.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  // The run's context (date, machine, load) above the table on standard
  // output: standard error carries only what went wrong.
  bool ReportContext(const Context& context) override {
    std::ostream& errors = GetErrorStream();
    SetErrorStream(&GetOutputStream());
    const bool ready = ConsoleReporter::ReportContext(context);
    SetErrorStream(&errors);
    return ready;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) mFailed.push_back(run.benchmark_name() + ": " + run.error_message);
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool repetition = run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration) frameinstructions::endBenchmark(name);
      if (!median && !(repetition && !mMedians.count(name))) continue;
      if (median) mMedians.insert(name);
      mTimes[name] = run.GetAdjustedCPUTime();
      const auto ratio = run.counters.find("ratio");
      if (ratio != run.counters.end()) mCounterRatios[name] = ratio->second.value;
    }
  }

  // The benchmarks that stopped with an error, each with its message.
  const std::vector<std::string>& failed() const { return mFailed; }

  // 0 when the benchmark did not run.
  double time(const std::string& name) const {
    const auto it = mTimes.find(name);
    return it == mTimes.end() ? 0.0 : it->second;
  }

  // ours / reference, 0 when either did not run.
  double ratio(const std::string& ours, const std::string& reference) const {
    const double base = time(reference);
    return base > 0.0 ? time(ours) / base : 0.0;
  }

  void printRatio(const char* label, const std::string& ours, const std::string& reference) const {
    const double r = ratio(ours, reference);
    if (r > 0.0)
      std::printf("%-40s %.3f\n", label, r);
    else
      std::printf("%-40s (not run)\n", label);
  }

  // For a benchmark that times both sides inside its own loop and reports
  // ours / reference as its counter "ratio".
  void printCounterRatio(const char* label, const std::string& name) const {
    const auto it = mCounterRatios.find(name);
    if (it != mCounterRatios.end() && it->second > 0.0)
      std::printf("%-40s %.3f\n", label, it->second);
    else
      std::printf("%-40s (not run)\n", label);
  }

 private:
  std::map<std::string, double> mTimes;
  std::map<std::string, double> mCounterRatios;
  std::set<std::string> mMedians;
  std::vector<std::string> mFailed;
};
