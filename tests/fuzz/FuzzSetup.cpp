// Every fuzz target starts with the player's tracing off: the loaders trace
// each input they refuse, which would flood the output and slow the run.
#include <cstddef>
#include <cstdint>

#include "Base/Trace.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setTraceLevel(0);
  return 0;
}
