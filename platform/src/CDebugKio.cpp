/*
 * Prints printf-style text to stderr while a switch shared by all objects is on, as it is at the
 * start; the first argument of DebugOut is ignored.
 */
#include "Morvanta/Zuli/CDebugKio.h"

#include <cstdarg>
#include <cstdio>

namespace Morvanta {
namespace Zuli {

namespace {
bool sOutputOn = true;
}

void CDebugKio::SetOutputOn(bool on) { sOutputOn = on; }
bool CDebugKio::IsOutputOn() { return sOutputOn; }

CDebugKio::CDebugKio(int settings) : mSettings(settings) {}
CDebugKio::~CDebugKio() = default;

void CDebugKio::DebugOut(int, const char* format, ...) const {
  if (!sOutputOn) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

}  // namespace Zuli
}  // namespace Morvanta
