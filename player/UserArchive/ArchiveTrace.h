#pragma once
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"

// The title archive's reports go out whatever category the caller set.
#define ARCHIVE_TRACE(...)                                       \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)
