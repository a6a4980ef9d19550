/*
 * Holds the id counter shared by all resource caches, starting at 1 because Add returns 0 for a
 * duplicate name.
 */
#include "Xui/XuiResCache.h"

namespace Xui {

unsigned& XuiResCacheNextId() {
  static unsigned next = 1;
  return next;
}

}  // namespace Xui
