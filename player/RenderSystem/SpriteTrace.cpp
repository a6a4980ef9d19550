/*
 * Formats sprite errors into a fixed buffer, cutting them at 511 characters, and traces them.
 */
#include "RenderSystem/SpriteTrace.h"

#include <cstdarg>
#include <cstdio>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"

namespace anim2d {

void traceSpriteError(unsigned line, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  TraceCategoryGuard all(kTraceCategoryAll);
  // Passing the text through "%s" keeps its percent signs from being read as a format.
  trace("RenderSystem/AnimatedSpriteManager", line, true, true, false, "%s", text);
}

}  // namespace anim2d
