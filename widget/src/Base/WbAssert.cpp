/*
 * Prints failed conditions to stdout, flushing at once because abort need not flush buffers.
 */
#include "Base/WbAssert.h"

#include <cstdio>
#include <cstdlib>

void WbAssertFailed(const char* condition) {
  printf("Assertion failed: %s\n", condition);
  fflush(stdout);
  std::abort();
}

void WbAssertReport(const char* condition) {
  printf("Assertion failed: %s\n", condition);
  fflush(stdout);
}
