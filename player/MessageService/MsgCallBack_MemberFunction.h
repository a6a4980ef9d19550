#pragma once
#include "MessageService/IMsgHandler.h"

typedef int BOOL;

// A handler that calls one member function of its owner (virtually when the
// function is virtual).
template <class TMsgType, class TOwnerClass>
class MsgCallBack_MemberFunction : public IMsgHandler<TMsgType> {
 public:
  typedef BOOL (TOwnerClass::*Function)(const TMsgType&);

  MsgCallBack_MemberFunction(TOwnerClass* owner, Function function) : mOwner(owner), mFunction(function) {}

  int handle(const TMsgType& msg) override { return (mOwner->*mFunction)(msg); }
  MsgHandlerKey getHash() const override { return MsgHandlerKey::make(mOwner, mFunction); }

 private:
  TOwnerClass* mOwner;
  Function mFunction;
};
