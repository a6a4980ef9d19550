#pragma once

// The widget's own check for programming errors: prints the failed condition
// and stops the program, in every build.
[[noreturn]] void WbAssertFailed(const char* condition);

#define WB_ASSERT(condition) ((condition) ? (void)0 : WbAssertFailed(#condition))

// The same report for a check the program survives: prints the failed
// condition and returns.
void WbAssertReport(const char* condition);
