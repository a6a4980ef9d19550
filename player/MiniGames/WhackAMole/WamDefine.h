#pragma once
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"

// The mole engine's number and position types: seconds and scene coordinates.
typedef float wam_real;

struct XuiVector {
  float x = 0;
  float y = 0;
  float z = 0;
};

// The engine's reports go out whatever trace category the caller set.
#define WAM_TRACE(...)                                           \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)
