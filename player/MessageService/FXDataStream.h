#pragma once
#include <string>

#include "MessageService/MessageAssert.h"
#include "MessageService/WDataStreamShell.h"

// A write stream over an N-byte buffer of its own; copies by value with its
// contents, which is how message payloads travel.
template <int N>
class FXDataStream {
  static_assert(N > 0, "a stream has room");

 public:
  template <class T>
  FXDataStream& operator<<(const T& v) {
    // A shell over the free rest of the buffer checks and writes.
    WDataStreamShell shell(mBuffer + mCurPos, N - mCurPos);
    shell << v;
    mCurPos += shell.getCurPos();
    return *this;
  }
  FXDataStream& operator<<(const std::string& text) { return *this << text.c_str(); }

  void setCurPos(int pos) {
    if (!(pos >= 0 && pos < N)) MessageAssertFailed("MessageService/FXDataStream", "pos >= 0 && pos < MaxBufferSize");
    mCurPos = pos;
  }
  int getCurPos() const { return mCurPos; }
  static constexpr int getSize() { return N; }
  unsigned char* getBuffer() { return mBuffer; }
  const unsigned char* getBuffer() const { return mBuffer; }

 private:
  unsigned char mBuffer[N] = {};
  int mCurPos = 0;
};
