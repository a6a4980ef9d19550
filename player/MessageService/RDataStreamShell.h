#pragma once
#include <cstring>
#include <type_traits>

#include "MessageService/MessageAssert.h"

// Reads plain values in the order they were written over a caller's buffer.
// Callers that read outside data check its size first: reading past the end
// is a broken contract and stops the program.
class RDataStreamShell {
 public:
  RDataStreamShell(const void* buffer, int size)
      : MaxBufferSize(size), mpBuffer(static_cast<const unsigned char*>(buffer)) {}

  template <class T, class = std::enable_if_t<std::is_trivially_copyable<T>::value && !std::is_array<T>::value &&
                                              !std::is_const<T>::value>>
  RDataStreamShell& operator>>(T& v) {
    if (!((int)sizeof(v) <= MaxBufferSize - mCurPos))
      MessageAssertFailed("MessageService/RDataStreamShell", "(int)sizeof(v) <= MaxBufferSize - mCurPos");
    std::memcpy(&v, mpBuffer + mCurPos, sizeof(v));
    mCurPos += (int)sizeof(v);
    return *this;
  }

  int getCurPos() const { return mCurPos; }
  int getMaxBufferSize() const { return MaxBufferSize; }

 private:
  int MaxBufferSize;
  const unsigned char* mpBuffer;
  int mCurPos = 0;
};
