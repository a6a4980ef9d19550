#pragma once
#include "Base/FXMPObject.h"
#include "MessageService/GenMessageTypeID.h"

// One pending message: the seconds left before delivery, then the message. A
// new proxy holds the message type's empty state (its default construction).
template <class TMsgType>
class MessageProxy : public FXMPObject {
 public:
  // The type's id, taken once at library load whichever files use the type.
  static const unsigned MsgTypeID;

  float mDelay = 0.0f;
  TMsgType mMsg{};
};

template <class TMsgType>
const unsigned MessageProxy<TMsgType>::MsgTypeID = GenMessageTypeID();
