/*
 * Formats a message into a fixed stack buffer and passes it to the trace output as a single call.
 */
#include "Xui/Core/XuiTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Base/TraceCategoryGuard.h"

namespace Xui {

void XuiTrace(char const* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // Longer text is cut to 1023 characters plus the terminator.
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  TraceCategoryGuard guard(kTraceCategoryAll);
  std::size_t const length = std::strlen(text);
  bool const ended = length > 0 && text[length - 1] == '\n';
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  trace(nullptr, 0, false, false, false, ended ? "%s" : "%s\n", text);
}

}  // namespace Xui
