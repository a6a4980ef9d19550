#pragma once
#include <cstdio>

// Diagnostic output of the whole player: one line per call, prefixed with the
// caller's source and line, gated by a process-wide category and level mask.

// Bits of the trace level.
const unsigned kTraceLevelStdout = 0x1;      // print traces to standard output
const unsigned kTraceLevelErrorCheck = 0x4;  // error traces reach the error check
// The category that lets every trace through; 0 silences every trace.
const unsigned kTraceCategoryAll = 0xFFFFFFFFu;
// Per-frame diagnostics of the games, silent unless the mask lets them
// through (setTraceCategoryMask).
const unsigned kTraceCategoryDiagnostics = 0x80000000u;

typedef bool (*tTraceErrorFunc)(const char* text);

// `file` null prints the bare message. Returns false only when the error
// callback accepted an error trace.
bool trace(const char* file, unsigned line, bool isError, bool useErrorCallback, bool toDebugService,
           const char* format, ...) __attribute__((format(printf, 6, 7)));

// A failure the reader or author must see (a title file that cannot be
// read, a spread that does not open, a save file set aside): one line on
// standard error whatever the trace level, "Storyloom: " and the message.
void reportFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether those lines are printed (they are unless a program turns them off:
// the fuzz targets, whose inputs are nearly all refused).
void setFailureReports(bool shown);
bool failureReports();

// Where trace lines and the player's other diagnostic prints go: standard
// output unless a program (storyloom-tool, whose standard output is its
// result) sends them elsewhere.
std::FILE* traceOutput();
void setTraceOutput(std::FILE* out);

// The title's start-up sets the level from its configuration ("Debug.TraceLevel").
void setTraceLevel(unsigned level);
unsigned getTraceLevel();
unsigned setTraceCategory(unsigned category);
unsigned getTraceCategory();
// A trace is printed when its category shares a bit with the mask, which
// leaves out the diagnostics unless set otherwise.
unsigned getTraceCategoryMask();
void setTraceCategoryMask(unsigned mask);
void registerErrorFunc(tTraceErrorFunc callback);

// Both print "debug breakPoint hited!" and go on; they stay out of line so that
// a debugger can break on them.
void breakPoint();
void breakToNoDebugger();
bool isDebuggerPresent();
void breakToDebugger();
