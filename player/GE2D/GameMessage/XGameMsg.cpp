/*
 * Writes strings into a message's payload as flag, length and text, and reads them back with
 * checks against the payload's bounds.
 */
#include "GE2D/GameMessage/XGameMsg.h"

#include "MessageService/WDataStreamShell.h"

namespace {
constexpr int kStringHeader = static_cast<int>(sizeof(STRING_FLAG) + sizeof(unsigned));
}

bool XGameMsg::fitsString(const char* text) const {
  const std::size_t length = text ? std::strlen(text) : 0;
  // With an 8-byte header an empty payload leaves 64 - 8 = 56 bytes: 55 characters and the zero.
  const int room = kPayloadSize - mData.getCurPos() - kStringHeader;
  return room > 0 && length + 1 <= static_cast<std::size_t>(room);
}

bool XGameMsg::writeString(const char* text) {
  if (!fitsString(text)) return false;
  mData << (text ? text : "");
  return true;
}

std::string XGameMsg::readString(int offset) const {
  if (read<unsigned>(offset) != STRING_FLAG) return std::string();
  // Close to the payload's end this reads 0, which ends the call before a negative room could be
  // cast to unsigned.
  const unsigned length = read<unsigned>(offset + 4);
  const int start = offset + kStringHeader;
  // The length counts the terminating zero and must stay inside the payload.
  if (length == 0 || length > static_cast<unsigned>(kPayloadSize - start)) return std::string();
  const char* text = reinterpret_cast<const char*>(mData.getBuffer() + start);
  return std::string(text, strnlen(text, length - 1));
}
