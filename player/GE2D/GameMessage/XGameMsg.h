#pragma once
#include <cstring>
#include <string>
#include <type_traits>

#include "GE2D/BaseObject/XObjectID.h"
#include "GE2D/GameMessage/GameMessage.h"
#include "MessageService/FXDataStream.h"

// A message between the objects of a game world and their world. The payload
// is written in order from byte 0; readers take 4-byte words at fixed places.
struct XGameMsg {
  static constexpr int kPayloadSize = 64;

  FXDataStream<kPayloadSize> mData;
  XObjectID mSender = INVALID_OBJID;
  XObjectID mReceiver = INVALID_OBJID;
  unsigned mType = XGM_UnDefine;

  // Whether a value, or a string with its flag and length, still fits.
  bool fits(int bytes) const { return bytes >= 0 && bytes <= kPayloadSize - mData.getCurPos(); }
  bool fitsString(const char* text) const;

  // Appends one value; false, and nothing written, when it does not fit (the
  // stream itself would stop the program). Senders of outside data use these.
  template <class T>
  bool write(const T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "payload values are plain");
    if (!fits(static_cast<int>(sizeof value))) return false;
    mData << value;
    return true;
  }
  bool writeString(const char* text);

  // The value at a byte position; T() when it lies beyond the payload.
  template <class T>
  T read(int offset) const {
    static_assert(std::is_trivially_copyable<T>::value, "payload values are plain");
    T value{};
    if (offset >= 0 && offset <= kPayloadSize - static_cast<int>(sizeof value))
      std::memcpy(&value, mData.getBuffer() + offset, sizeof value);
    return value;
  }
  // A string written at a byte position; empty when there is none.
  std::string readString(int offset) const;
};
