#pragma once
#include "Base/FXMPObject.h"
#include "MessageService/MsgHandlerKey.h"

// A handler of one message type, allocated from its daemon's handler pool.
template <class TMsgType>
class IMsgHandler : public FXMPObject {
 public:
  virtual int handle(const TMsgType& msg) = 0;
  virtual MsgHandlerKey getHash() const = 0;
  virtual ~IMsgHandler() = default;
};
