#pragma once

// The framework's message prefixes.
constexpr char const kXuiError[] = "[Xui] Error:";
constexpr char const kXuiRuntimeError[] = "[Xui Runtime] Error:";
constexpr char const kXuiRuntimeWarning[] = "[Xui Runtime] Warning:";

namespace Xui {
// One trace line (a line end is added when the text has none), with the
// category forced on for it, as every framework message is written.
void XuiTrace(char const* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace Xui
