#pragma once
#include <map>

#include "MessageService/IMsgHandler.h"
#include "MessageService/MessageProxy.h"
#include "MessageService/MessagePublisherBase.h"

// The handler table of one message type; a message reaches the handlers in
// key order.
template <class TMsgType>
class MessagePublisher : public MessagePublisherBase {
 public:
  typedef std::map<MsgHandlerKey, IMsgHandler<TMsgType>*> HandlerTable;

  unsigned getMessageTypeID() const override { return MessageProxy<TMsgType>::MsgTypeID; }
  virtual void freeHandler(IMsgHandler<TMsgType>* /*handler*/) {}
  // 1 with `*msg` pointing at a fresh message to fill in, or 0 (and `*msg`
  // untouched) when nothing can be queued.
  virtual int postMessage(TMsgType** msg, float delay) = 0;
  virtual void flush() = 0;

 protected:
  HandlerTable mHandlers;
};
