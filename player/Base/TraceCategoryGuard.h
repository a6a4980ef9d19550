#pragma once
#include "Base/Trace.h"

// Sets a trace category for the lifetime of the guard and restores the
// previous one afterwards.
class TraceCategoryGuard {
 public:
  explicit TraceCategoryGuard(unsigned category) : mSavedCategory(getTraceCategory()) { setTraceCategory(category); }
  ~TraceCategoryGuard() { setTraceCategory(mSavedCategory); }
  TraceCategoryGuard(const TraceCategoryGuard&) = delete;
  TraceCategoryGuard& operator=(const TraceCategoryGuard&) = delete;

 private:
  unsigned mSavedCategory;
};
