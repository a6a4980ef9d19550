#include "Base/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Base/TraceCategoryGuard.h"
#include "Morvanta/Zuli/CDebugKio.h"
#include "TitleFile.h"

namespace {

const int kTraceBufferSize = 1024;
const int kDebugServiceSettings = 257;
const int kDebugServiceLevel = 3;

unsigned sTraceLevel = 0xFFFFFFFFu;
unsigned sTraceCategory = kTraceCategoryAll;
unsigned sTraceCategoryMask = kTraceCategoryAll & ~kTraceCategoryDiagnostics;
tTraceErrorFunc sErrorFunc = nullptr;
std::FILE* sTraceOutput = nullptr;  // standard output
bool sFailureReports = true;

// Static so that tracing never allocates.
char sPrefixBuffer[kTraceBufferSize];
char sMessageBuffer[kTraceBufferSize];
char sLineBuffer[kTraceBufferSize];

const Morvanta::Zuli::CDebugKio& debugService() {
  static const Morvanta::Zuli::CDebugKio service(kDebugServiceSettings);
  return service;
}

// A title file the player cannot follow is traced and reported as any other
// failure the reader or author must see.
void reportTitleFile(const char* line) {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace("TitleFile", __LINE__, false, false, false, "%s\n", line);
  reportFailure("%s", line);
}

// Set while the library loads, so that every loader reports this way,
// in the tools and the tests too.
[[maybe_unused]] const bool sTitleFileSinkSet = (TitleFile::SetReportSink(reportTitleFile), true);

}  // namespace

bool trace(const char* file, unsigned line, bool isError, bool useErrorCallback, bool toDebugService,
           const char* format, ...) {
  if ((sTraceCategory & sTraceCategoryMask) == 0 || sTraceLevel == 0) return true;

  std::memset(sPrefixBuffer, 0, sizeof sPrefixBuffer);
  std::memset(sMessageBuffer, 0, sizeof sMessageBuffer);
  std::memset(sLineBuffer, 0, sizeof sLineBuffer);

  if (format) {  // the buffer was cleared above: no format, no message
    va_list args;
    va_start(args, format);
    std::vsnprintf(sMessageBuffer, sizeof sMessageBuffer, format, args);
    va_end(args);
  }

  if (file) {
    std::snprintf(sPrefixBuffer, sizeof sPrefixBuffer, "%s(%d):", file, static_cast<int>(line));
    // One call is one line: a message that ends its own line gets no second
    // break (a blank line). A line longer than the buffer is cut to fit, and
    // still ends the line.
    const size_t messageLength = std::strlen(sMessageBuffer);
    const char* lineEnd = messageLength > 0 && sMessageBuffer[messageLength - 1] == '\n' ? "" : "\n";
    const int fullLength =
        std::snprintf(sLineBuffer, sizeof sLineBuffer, "%s %s%s", sPrefixBuffer, sMessageBuffer, lineEnd);
    if (fullLength >= kTraceBufferSize) sLineBuffer[kTraceBufferSize - 2] = '\n';
  } else {
    std::memcpy(sLineBuffer, sMessageBuffer, sizeof sLineBuffer);
  }

  if (toDebugService) {
    debugService().DebugOut(kDebugServiceLevel, "%s", sLineBuffer);
  } else if (sTraceLevel & kTraceLevelStdout) {
    std::fputs(sLineBuffer, traceOutput());
    std::fflush(traceOutput());
  }

  if ((sTraceLevel & kTraceLevelErrorCheck) && isError) {
    if (useErrorCallback && sErrorFunc) {
      if (sErrorFunc(sLineBuffer)) return false;
    }
    breakPoint();
  }
  return true;
}

void setFailureReports(bool shown) { sFailureReports = shown; }
bool failureReports() { return sFailureReports; }

void reportFailure(const char* format, ...) {
  if (!sFailureReports) return;
  char message[kTraceBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  // One line even when the message holds a newline of its own.
  for (char* c = message; *c; ++c)
    if (*c == '\n' || *c == '\r') *c = ' ';
  std::fprintf(stderr, "Storyloom: %s\n", message);
  std::fflush(stderr);
}

std::FILE* traceOutput() { return sTraceOutput ? sTraceOutput : stdout; }
void setTraceOutput(std::FILE* out) { sTraceOutput = out; }

void setTraceLevel(unsigned level) { sTraceLevel = level; }
unsigned getTraceLevel() { return sTraceLevel; }

unsigned setTraceCategory(unsigned category) {
  sTraceCategory = category;
  return sTraceCategory;
}

unsigned getTraceCategory() { return sTraceCategory; }
unsigned getTraceCategoryMask() { return sTraceCategoryMask; }
void setTraceCategoryMask(unsigned mask) { sTraceCategoryMask = mask; }
void registerErrorFunc(tTraceErrorFunc callback) { sErrorFunc = callback; }

// Every error trace arrives here with the default level, so it must never stop
// a run without a debugger: it prints and returns. Its line is a trace, shown
// only where traces are.
__attribute__((noinline)) void breakPoint() {
  if (!(sTraceLevel & kTraceLevelStdout)) return;
  std::fputs("debug breakPoint hited!\n", traceOutput());
  std::fflush(traceOutput());
}

__attribute__((noinline)) void breakToNoDebugger() { breakPoint(); }
bool isDebuggerPresent() { return false; }
void breakToDebugger() {}
