#pragma once
#include <cstring>
#include <string>
#include <type_traits>

#include "MessageService/MessageAssert.h"

// A string in a stream: this word ("0RTS" in memory), the text length plus 1,
// then the text with its terminating zero.
const unsigned STRING_FLAG = 0x53545230u;

// Writes plain values in order, byte for byte in the host's (little-endian)
// order, into a caller's buffer. Writing past the end is a broken contract and
// stops the program.
class WDataStreamShell {
 public:
  WDataStreamShell(void* buffer, int size) : MaxBufferSize(size), mpBuffer(static_cast<unsigned char*>(buffer)) {}

  template <class T, class = std::enable_if_t<std::is_trivially_copyable<T>::value && !std::is_array<T>::value>>
  WDataStreamShell& operator<<(const T& v) {
    if (!((int)sizeof(v) <= MaxBufferSize - mCurPos))
      MessageAssertFailed("MessageService/WDataStreamShell", "(int)sizeof(v) <= MaxBufferSize - mCurPos");
    std::memcpy(mpBuffer + mCurPos, &v, sizeof(v));
    mCurPos += (int)sizeof(v);
    return *this;
  }
  // A null text is written as an empty string.
  WDataStreamShell& operator<<(const char* text);
  WDataStreamShell& operator<<(const std::string& text) { return writeString(text.c_str(), text.size()); }

  int getCurPos() const { return mCurPos; }
  int getMaxBufferSize() const { return MaxBufferSize; }
  const unsigned char* getBuffer() const { return mpBuffer; }

 private:
  WDataStreamShell& writeString(const char* text, std::size_t length);

  int MaxBufferSize;
  unsigned char* mpBuffer;
  int mCurPos = 0;
};
