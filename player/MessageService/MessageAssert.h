#pragma once

// The stop of a broken calling contract (a full handler pool, a stream
// overflow): prints the failed expression and aborts.
[[noreturn]] void MessageAssertFailed(const char* source, const char* expression);
