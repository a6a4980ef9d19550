/*
 * Writes a text as one record of flag, length and zero-terminated bytes, testing that the whole
 * record fits before the first byte goes in.
 */
#include "MessageService/WDataStreamShell.h"

WDataStreamShell& WDataStreamShell::operator<<(const char* text) {
  return text ? writeString(text, std::strlen(text)) : writeString("", 0);
}

WDataStreamShell& WDataStreamShell::writeString(const char* text, std::size_t length) {
  // Compared in 64 bits: a text longer than any buffer must not wrap to a small int.
  const long long room =
      static_cast<long long>(MaxBufferSize) - mCurPos - (int)sizeof(unsigned int) - (int)sizeof(STRING_FLAG);
  // With 20 bytes left, room is 12 after the two 4-byte words, so 11 characters and their zero
  // just fit. A negative room counts as 0, as the unsigned cast would make it huge.
  if (static_cast<unsigned long long>(length) + 1 > static_cast<unsigned long long>(room < 0 ? 0 : room))
    MessageAssertFailed("MessageService/WDataStreamShell",
                        "(int)len <= MaxBufferSize - mCurPos - (int)sizeof(unsigned int) - (int)sizeof( STRING_FLAG )");
  const unsigned len = static_cast<unsigned>(length + 1);
  *this << STRING_FLAG << len;
  std::memcpy(mpBuffer + mCurPos, text, length);
  mpBuffer[mCurPos + length] = 0;
  mCurPos += static_cast<int>(len);
  return *this;
}
