/*
 * Formats through vprintf to standard output, whatever colour is passed.
 */
#include "Base/ColorPrintf.h"

#include <cstdarg>
#include <cstdio>

void colorPrintf(EPrintfColor, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}
