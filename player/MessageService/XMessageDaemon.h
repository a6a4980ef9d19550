#pragma once
#include <new>

#include "Base/FXMPList.h"
#include "Base/FXMemoryPool_Simple.h"
#include "MessageService/MessageAssert.h"
#include "MessageService/MessagePublisher.h"
#include "MessageService/MsgCallBack_MemberFunction.h"

// Holds the handlers of one message type and a fixed pool of delayed
// messages. Posting and delivering never allocate: every slot and handler
// block is taken when the daemon is built.
template <class TMsgType>
class XMessageDaemon : public MessagePublisher<TMsgType> {
 public:
  typedef MessageProxy<TMsgType> Proxy;
  typedef typename MessagePublisher<TMsgType>::HandlerTable HandlerTable;

  XMessageDaemon(unsigned pendingCount, unsigned handlerCount)
      : mPending(pendingCount), mHandlerPool(kHandlerBlockSize, handlerCount) {}

  ~XMessageDaemon() override {
    // Pending messages are dropped undelivered.
    releaseAll();
    for (auto& entry : this->mHandlers) freeHandler(entry.second);
    this->mHandlers.clear();
  }

  XMessageDaemon(const XMessageDaemon&) = delete;
  XMessageDaemon& operator=(const XMessageDaemon&) = delete;

  // False when the pair is registered already; the first registration stays.
  template <class TOwnerClass>
  bool registerCallback(TOwnerClass* owner, BOOL (TOwnerClass::*function)(const TMsgType&)) {
    typedef MsgCallBack_MemberFunction<TMsgType, TOwnerClass> Handler;
    static_assert(sizeof(Handler) <= kHandlerBlockSize, "handlers fit the pool's blocks");
    FXMPObject::sCurrentPool = &mHandlerPool;
    Handler* handler = new Handler(owner, function);
    if (!handler) MessageAssertFailed("MessageService/XMessageDaemon", "handler");
    const MsgHandlerKey key = handler->getHash();
    if (this->mHandlers.count(key)) {
      freeHandler(handler);
      return false;
    }
    this->mHandlers.emplace(key, handler);
    return true;
  }

  // Removes every handler of an owner (the pointer as it was registered) that
  // goes away before the daemon, so that no later message reaches it; also
  // allowed from inside a handler. Returns how many were removed.
  unsigned unregisterCallbacks(const void* owner) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(owner);
    unsigned removed = 0;
    for (auto it = this->mHandlers.begin(); it != this->mHandlers.end();) {
      if (it->first.mOwner != address) {
        ++it;
        continue;
      }
      IMsgHandler<TMsgType>* handler = it->second;
      it = this->mHandlers.erase(it);
      freeHandler(handler);
      ++removed;
    }
    return removed;
  }

  void freeHandler(IMsgHandler<TMsgType>* handler) override {
    if (!handler) return;
    FXMPObject::sCurrentPool = &mHandlerPool;
    delete handler;
  }

  int postMessage(TMsgType** msg, float delay) override {
    if (mDelivering || mPending.getUsedCount() >= mPending.getMaxBlockNum()) return 0;
    void* slot = mPending.Malloc();
    if (!slot) return 0;
    Proxy* proxy = ::new (slot) Proxy();
    proxy->mDelay = delay;
    *msg = &proxy->mMsg;
    return 1;
  }

  void tickMsg(float dt) override { deliver(dt, false); }
  void flush() override { deliver(0.0f, true); }

  unsigned getPendingCount() const { return mPending.getUsedCount(); }

  // Drops every pending message undelivered; asked by a handler, the rest
  // are dropped once that handler returns.
  void dropPending() {
    if (mDelivering) {
      mDropRequested = true;
      return;
    }
    releaseAll();
  }

 protected:
  // Hands a message to every handler at once, in key order. The next handler
  // is looked up by key after each call, as a handler may register or
  // unregister handlers meanwhile.
  void handToAll(const TMsgType& msg) {
    for (auto it = this->mHandlers.begin(); it != this->mHandlers.end();) {
      const MsgHandlerKey key = it->first;
      it->second->handle(msg);
      it = this->mHandlers.upper_bound(key);
    }
  }

 private:
  // Room for the owner pointer and a member-function pointer of any owner class.
  struct AnyOwner {};
  static constexpr unsigned kHandlerBlockSize = sizeof(MsgCallBack_MemberFunction<TMsgType, AnyOwner>);

  // Clears the delivering flag also when a handler throws.
  struct DeliveringScope {
    explicit DeliveringScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~DeliveringScope() { mFlag = false; }
    bool& mFlag;
  };

  // Newest first; a handler cannot post here meanwhile, so only this walk
  // changes the list.
  void deliver(float dt, bool all) {
    DeliveringScope scope(mDelivering);
    FXMemoryPool_List::Node* node = mPending.usedHead();
    while (node) {
      FXMemoryPool_List::Node* older = node->mOlder;
      Proxy* proxy = FXMPList<Proxy>::item(node);
      proxy->mDelay -= dt;
      if (all || proxy->mDelay <= 0.0f) {
        handToAll(proxy->mMsg);
        releaseSlot(node);
        if (mDropRequested) break;
      }
      node = older;
    }
    if (mDropRequested) {
      mDropRequested = false;
      releaseAll();
    }
  }

  void releaseAll() {
    while (FXMemoryPool_List::Node* node = mPending.usedHead()) releaseSlot(node);
  }

  void releaseSlot(FXMemoryPool_List::Node* node) {
    Proxy* proxy = FXMPList<Proxy>::item(node);
    proxy->~Proxy();
    mPending.Free(proxy);
  }

  bool mDelivering = false;
  bool mDropRequested = false;
  FXMPList<Proxy> mPending;
  FXMemoryPool_Simple mHandlerPool;
};
