#include "TitleFile.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

// Bounds what a title full of bad references can make the process keep; past
// it lines are printed again rather than remembered.
const std::size_t kMaxRemembered = 1024;

std::mutex sMutex;
TitleFile::tReportSink sSink = nullptr;

std::set<std::string>& Reported() {
  static std::set<std::string> lines;
  return lines;
}

}  // namespace

void TitleFile::SetReportSink(tReportSink sink) {
  std::lock_guard<std::mutex> lock(sMutex);
  sSink = sink;
}

bool TitleFile::Report(const std::string& referrer, const std::string& reason) {
  std::string line = referrer + ": " + reason;
  // One line even when a name or a reason carries a line break of its own.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  tReportSink sink;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    std::set<std::string>& reported = Reported();
    if (reported.count(line)) return false;
    if (reported.size() < kMaxRemembered) reported.insert(line);
    sink = sSink;
  }
  if (sink) {
    sink(line.c_str());
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
  return true;
}
