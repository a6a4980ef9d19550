/*
 * Reports to stderr before std::abort, which runs no destructors or exit handlers.
 */
#include "MessageService/MessageAssert.h"

#include <cstdio>
#include <cstdlib>

void MessageAssertFailed(const char* source, const char* expression) {
  std::fprintf(stderr, "%s: assertion \"%s\" failed\n", source, expression);
  std::abort();
}
