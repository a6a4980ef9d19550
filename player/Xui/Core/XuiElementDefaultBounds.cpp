/*
 * Keeps one process-wide map from class handle to default width and height, and answers with the
 * fallback size where it holds no entry.
 */
#include "Xui/Core/XuiElementDefaultBounds.h"

#include <map>

namespace {

constexpr float kFallbackWidth = 60.0f;
constexpr float kFallbackHeight = 30.0f;

std::map<_XUICLASS*, tMath::tVector<float, 2> >& GElementDefaultSizeTable() {
  static std::map<_XUICLASS*, tMath::tVector<float, 2> > table;
  return table;
}

}  // namespace

// emplace leaves an existing entry alone, so registering the same class twice returns false and
// the first size stays.
bool XuiRegisterElementDefaultBounds(_XUICLASS* handle, tMath::tVector<float, 2> const& size) {
  return GElementDefaultSizeTable().emplace(handle, size).second;
}

bool XuiGetElementDefaultBounds(_XUICLASS* handle, tMath::tVector<float, 2>* size) {
  *size = tMath::tVector<float, 2>(kFallbackWidth, kFallbackHeight);
  if (!handle) return true;
  auto found = GElementDefaultSizeTable().find(handle);
  if (found == GElementDefaultSizeTable().end()) return false;
  *size = found->second;
  return true;
}

namespace Xui {

void XuiClearElementDefaultBounds() { GElementDefaultSizeTable().clear(); }

}  // namespace Xui
