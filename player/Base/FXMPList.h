#pragma once
#include "Base/FXMemoryPool_List.h"

// A pool of its own for items of type T: the list pool with T-sized user
// areas. Malloc hands out raw storage; the owner constructs and destroys the
// items in place.
template <class T>
class FXMPList : public FXMemoryPool_List {
 public:
  static_assert(alignof(T) <= kBlockAlign, "items must fit the pool's alignment");

  explicit FXMPList(unsigned count) : FXMemoryPool_List(sizeof(T), count) {}

  static T* item(Node* node) { return static_cast<T*>(userArea(node)); }
};
