// Every fuzz target starts with the player's tracing and failure reports off:
// the loaders trace and report each input they refuse, which would flood the
// output and slow the run.
#include <cstddef>
#include <cstdint>

#include "Base/Trace.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setTraceLevel(0);
  setFailureReports(false);
  return 0;
}
