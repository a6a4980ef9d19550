/*
 * Sends new and delete of pooled objects to whichever pool sCurrentPool names at that moment, so
 * an object's own pool must be current when it is destroyed.
 */
#include "Base/FXMPObject.h"

#include "Base/FXMemoryPool.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"

FXMemoryPool* FXMPObject::sCurrentPool = nullptr;

// Being noexcept makes a new-expression check for null and skip the constructor.
void* FXMPObject::operator new(std::size_t size) noexcept {
  if (!sCurrentPool) return nullptr;
  if (size > sCurrentPool->getUserSize()) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("Base/MemoryPool", __LINE__, false, false, false,
          "[FXMPObject] an object of %u bytes does not fit blocks of %u bytes.\n", static_cast<unsigned>(size),
          sCurrentPool->getUserSize());
    return nullptr;
  }
  return sCurrentPool->Malloc();
}

void FXMPObject::operator delete(void* pointer) noexcept {
  if (sCurrentPool) sCurrentPool->Free(pointer);
}
