/*
 * Checks how messages travel from a post to their handlers. A poster gets a slot from an
 * XMessageDaemon and fills it in, ticks count its delay down, and when it is due the daemon calls
 * the registered handlers and frees the slot. Slots and handler blocks come from pools whose sizes
 * are the two constructor arguments. MessageService sits above the daemons, holds one publisher
 * per message type id and ticks the enabled ones. Many tests change the posts, handlers or
 * publishers from inside a delivery or tick, where the order of steps matters most.
 */
#include "MessageService/XMessageDaemon.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "MessageService/FXDataStream.h"
#include "MessageService/MessageService.h"
#include "MessageService/RDataStreamShell.h"

namespace {

// The member defaults matter: they are the empty message that a newly handed out slot has to show.
struct TestMsg {
  FXDataStream<16> mData;
  int mType = 0;
};

struct OtherMsg {
  int mType = 0;
};

// Records the types it receives, and optionally posts from inside delivery.
class Listener {
 public:
  explicit Listener(XMessageDaemon<TestMsg>* postTo = nullptr) : mPostTo(postTo) {}

  BOOL onMsg(const TestMsg& msg) {
    mReceived.push_back(msg.mType);
    if (mPostTo) {
      TestMsg* posted = nullptr;
      // The result is recorded and not asserted, because a refusal is the expected answer when the
      // target is the daemon now delivering.
      mPostResults.push_back(mPostTo->postMessage(&posted, 0.0f));
    }
    return 1;
  }
  // A second handler on the same object, needed to show that a registration is told apart by its
  // function as well as its owner.
  BOOL onMsgAgain(const TestMsg& msg) {
    mAgain.push_back(msg.mType);
    return 1;
  }
  BOOL onMsgThrow(const TestMsg&) { throw std::runtime_error("handler failed"); }

  XMessageDaemon<TestMsg>* mPostTo;
  std::vector<int> mReceived;
  std::vector<int> mAgain;
  std::vector<int> mPostResults;
};

// Posting queues the message first and hands back its slot, so the type is written afterwards and
// has to be in place before the next tick. A refused post gives no slot, hence the early return
// before the pointer is used.
int post(XMessageDaemon<TestMsg>& daemon, int type, float delay) {
  TestMsg* msg = nullptr;
  if (!daemon.postMessage(&msg, delay)) return 0;
  msg->mType = type;
  return 1;
}

TEST(XMessageDaemon, DelayedDeliveryCountsDownPerTick) {
  XMessageDaemon<TestMsg> daemon(32, 50);
  Listener listener;
  ASSERT_TRUE(daemon.registerCallback(&listener, &Listener::onMsg));
  // Two ticks of 0.5 leave 0.5 of the 1.5 seconds, and the third brings it to zero, which is
  // already due.
  ASSERT_EQ(post(daemon, 7, 1.5f), 1);
  daemon.tickMsg(0.5f);
  daemon.tickMsg(0.5f);
  EXPECT_TRUE(listener.mReceived.empty());
  daemon.tickMsg(0.5f);
  EXPECT_EQ(listener.mReceived, std::vector<int>({7}));
  EXPECT_EQ(daemon.getPendingCount(), 0u);

  // Delay 0 goes out at the next tick, even one of 0 seconds.
  ASSERT_EQ(post(daemon, 8, 0.0f), 1);
  daemon.tickMsg(0.0f);
  EXPECT_EQ(listener.mReceived, std::vector<int>({7, 8}));
}

TEST(XMessageDaemon, MessagesDueTogetherGoNewestFirstToEveryHandler) {
  XMessageDaemon<TestMsg> daemon(32, 50);
  Listener listener;
  ASSERT_TRUE(daemon.registerCallback(&listener, &Listener::onMsg));
  ASSERT_TRUE(daemon.registerCallback(&listener, &Listener::onMsgAgain));
  post(daemon, 1, 1.0f);
  post(daemon, 2, 1.0f);
  post(daemon, 3, 5.0f);
  daemon.tickMsg(1.0f);
  // Message 2 was posted after message 1 and so goes out first. Message 3 still has 4 of its 5
  // seconds left and stays pending.
  EXPECT_EQ(listener.mReceived, std::vector<int>({2, 1}));
  EXPECT_EQ(listener.mAgain, std::vector<int>({2, 1}));
  EXPECT_EQ(daemon.getPendingCount(), 1u);

  // flush delivers whatever is left, whatever its delay.
  daemon.flush();
  EXPECT_EQ(listener.mReceived, std::vector<int>({2, 1, 3}));
  EXPECT_EQ(daemon.getPendingCount(), 0u);
}

TEST(XMessageDaemon, NewSlotHoldsTheEmptyMessage) {
  // With a single slot the second post must reuse the one that held 9 and 42, so leftovers would
  // show.
  XMessageDaemon<TestMsg> daemon(1, 1);
  TestMsg* msg = nullptr;
  ASSERT_EQ(daemon.postMessage(&msg, 0.0f), 1);
  msg->mType = 9;
  msg->mData << 42;
  daemon.flush();
  ASSERT_EQ(daemon.postMessage(&msg, 0.0f), 1);
  EXPECT_EQ(msg->mType, 0);
  EXPECT_EQ(msg->mData.getCurPos(), 0);
}

TEST(XMessageDaemon, PostsRefusedWhileDeliveringOrFull) {
  XMessageDaemon<TestMsg> daemon(32, 4);
  XMessageDaemon<TestMsg> other(32, 4);
  Listener selfPoster(&daemon);
  Listener otherPoster(&other);
  daemon.registerCallback(&selfPoster, &Listener::onMsg);
  daemon.registerCallback(&otherPoster, &Listener::onMsg);
  post(daemon, 1, 0.0f);
  daemon.tickMsg(0.0f);
  // The daemon refuses posts to itself while it delivers. The other daemon is idle at that moment,
  // accepts the post and keeps it pending.
  EXPECT_EQ(selfPoster.mPostResults, std::vector<int>({0}));
  EXPECT_EQ(otherPoster.mPostResults, std::vector<int>({1}));
  EXPECT_EQ(daemon.getPendingCount(), 0u);
  EXPECT_EQ(other.getPendingCount(), 1u);

  // One message is already waiting from the handler above, so 31 more fill all 32 slots. Only the
  // first of these has no delay, which makes two due at the next tick.
  for (int i = 0; i < 31; ++i) ASSERT_EQ(post(other, i, i == 0 ? 0.0f : 10.0f), 1);
  // A marker address that is only compared and not read through. It shows that a refused post
  // leaves the caller's pointer as it was.
  TestMsg* untouched = reinterpret_cast<TestMsg*>(0x1);
  EXPECT_EQ(other.postMessage(&untouched, 0.0f), 0);
  EXPECT_EQ(untouched, reinterpret_cast<TestMsg*>(0x1));
  other.tickMsg(0.0f);  // delivers the two due messages
  // No handler is registered here, yet the two due messages still leave and free their slots: 32 -
  // 2 = 30.
  EXPECT_EQ(other.getPendingCount(), 30u);
  EXPECT_EQ(post(other, 99, 0.0f), 1);
}

// Drops the rest of the pending messages from inside its handler.
class Dropper {
 public:
  explicit Dropper(XMessageDaemon<TestMsg>& daemon) : mDaemon(daemon) {}
  BOOL onMsg(const TestMsg& msg) {
    mReceived.push_back(msg.mType);
    // Empties the list the daemon is working through at this very moment, so the delivery loop
    // must not rely on messages it saw before the call.
    mDaemon.dropPending();
    return 1;
  }
  XMessageDaemon<TestMsg>& mDaemon;
  std::vector<int> mReceived;
};

TEST(XMessageDaemon, DroppedMessagesAreNeverDeliveredAlsoWhenAHandlerDropsThem) {
  XMessageDaemon<TestMsg> daemon(4, 4);
  Listener listener;
  ASSERT_TRUE(daemon.registerCallback(&listener, &Listener::onMsg));
  ASSERT_EQ(post(daemon, 1, 0.5f), 1);
  ASSERT_EQ(post(daemon, 2, 0.5f), 1);
  daemon.dropPending();
  EXPECT_EQ(daemon.getPendingCount(), 0u);
  // One second is longer than the delay of 0.5, so the silence comes from the drop and not from
  // waiting.
  daemon.tickMsg(1.0f);
  EXPECT_TRUE(listener.mReceived.empty());

  XMessageDaemon<TestMsg> other(4, 4);
  Dropper dropper(other);
  ASSERT_TRUE(other.registerCallback(&dropper, &Dropper::onMsg));
  for (int type : {1, 2, 3}) ASSERT_EQ(post(other, type, 0.0f), 1);
  other.tickMsg(0.0f);
  EXPECT_EQ(dropper.mReceived, std::vector<int>({3})) << "the newest went out, the rest were dropped";
  EXPECT_EQ(other.getPendingCount(), 0u);
  EXPECT_EQ(post(other, 4, 0.0f), 1) << "every slot is free again";
}

TEST(XMessageDaemon, HandlersAreRegisteredOncePerOwnerAndFunction) {
  // There are three handler blocks. Two handlers of one object and one of the other use them up,
  // and the fourth registration at the end stops the program.
  XMessageDaemon<TestMsg> daemon(4, 3);
  Listener a;
  Listener b;
  EXPECT_TRUE(daemon.registerCallback(&a, &Listener::onMsg));
  EXPECT_FALSE(daemon.registerCallback(&a, &Listener::onMsg));
  EXPECT_TRUE(daemon.registerCallback(&a, &Listener::onMsgAgain));
  // The refused duplicate gave its block back, so a third handler still fits.
  EXPECT_TRUE(daemon.registerCallback(&b, &Listener::onMsg));
  post(daemon, 5, 0.0f);
  daemon.tickMsg(0.0f);
  EXPECT_EQ(a.mReceived, std::vector<int>({5}));
  EXPECT_EQ(a.mAgain, std::vector<int>({5}));
  EXPECT_EQ(b.mReceived, std::vector<int>({5}));
  EXPECT_DEATH(daemon.registerCallback(&b, &Listener::onMsgAgain), "handler");
}

// Unregisters itself, once, from the daemon that is calling it.
class LeavingListener {
 public:
  explicit LeavingListener(XMessageDaemon<TestMsg>& daemon) : mDaemon(daemon) {}
  BOOL onMsg(const TestMsg& msg) {
    mReceived.push_back(msg.mType);
    // Removes the entry whose handler is running. The count is assigned and not added up, so it
    // describes the latest call.
    mRemoved = mDaemon.unregisterCallbacks(this);
    return 1;
  }
  XMessageDaemon<TestMsg>& mDaemon;
  std::vector<int> mReceived;
  unsigned mRemoved = 0;
};

TEST(XMessageDaemon, OwnersThatGoAwayUnregister) {
  XMessageDaemon<TestMsg> daemon(4, 3);
  Listener stays;
  {
    Listener goes;
    daemon.registerCallback(&goes, &Listener::onMsg);
    daemon.registerCallback(&goes, &Listener::onMsgAgain);
    // One call takes out both handlers of this owner. It has to come before the scope ends,
    // because a later delivery would call into a destroyed object.
    EXPECT_EQ(daemon.unregisterCallbacks(&goes), 2u);
  }
  LeavingListener leaving(daemon);
  daemon.registerCallback(&leaving, &LeavingListener::onMsg);
  daemon.registerCallback(&stays, &Listener::onMsg);
  post(daemon, 1, 0.0f);
  post(daemon, 2, 0.0f);
  // Message 2 goes first and makes the leaving owner unregister, so message 1 no longer reaches
  // it. The owner registered after it must not be skipped for either message.
  daemon.tickMsg(0.0f);
  EXPECT_EQ(leaving.mReceived, std::vector<int>({2}));
  EXPECT_EQ(leaving.mRemoved, 1u);
  EXPECT_EQ(stays.mReceived, std::vector<int>({2, 1}));
  // The freed blocks are back in the pool.
  Listener more;
  // One of the three blocks is still in use, so both of these fit only if every removed handler
  // returned its block.
  EXPECT_TRUE(daemon.registerCallback(&more, &Listener::onMsg));
  EXPECT_TRUE(daemon.registerCallback(&more, &Listener::onMsgAgain));
  EXPECT_EQ(daemon.unregisterCallbacks(nullptr), 0u);
}

TEST(XMessageDaemon, ThrowingHandlerLeavesTheDaemonUsable) {
  XMessageDaemon<TestMsg> daemon(4, 2);
  Listener listener;
  daemon.registerCallback(&listener, &Listener::onMsgThrow);
  post(daemon, 1, 0.0f);
  // The exception passes through the tick to the caller. The delivering state must be cleared on
  // the way out, or later posts would be refused as if a delivery were still running.
  EXPECT_THROW(daemon.tickMsg(0.0f), std::runtime_error);
  // Delivery is over: posting works again.
  EXPECT_EQ(post(daemon, 2, 0.0f), 1);
}

TEST(XMessageDaemon, MessageTypesHaveDistinctIds) {
  XMessageDaemon<TestMsg> a(1, 1);
  XMessageDaemon<OtherMsg> b(1, 1);
  EXPECT_GE(a.getMessageTypeID(), 1u);
  EXPECT_GE(b.getMessageTypeID(), 1u);
  // The id belongs to the message type and not to the daemon, which is why the service can look a
  // publisher up by it.
  EXPECT_NE(a.getMessageTypeID(), b.getMessageTypeID());
  EXPECT_EQ(a.getMessageTypeID(), MessageProxy<TestMsg>::MsgTypeID);
}

class MessageServiceTest : public ::testing::Test {
 protected:
  // The service is shared by the whole process. Deleting it keeps one test's publishers out of the
  // next, and clearing the pointer keeps instance() from returning the deleted object.
  void TearDown() override {
    delete MessageService::instance_;
    MessageService::instance_ = nullptr;
  }
};

// A publisher of no type, and one that removes another from inside its tick.
class NoIdPublisher : public MessagePublisherBase {
 public:
  void tickMsg(float) override {}
  unsigned getMessageTypeID() const override { return kNoMessageTypeID; }
};

TEST_F(MessageServiceTest, OnePublisherPerTypeId) {
  MessageService& service = MessageService::instance();
  XMessageDaemon<TestMsg> first(4, 4);
  XMessageDaemon<TestMsg> second(4, 4);
  NoIdPublisher noId;
  EXPECT_EQ(service.insertPublisher(nullptr), 0);
  EXPECT_EQ(service.insertPublisher(&noId), 0);
  EXPECT_EQ(service.insertPublisher(&first), 1);
  // Both daemons carry the same message type and therefore the same id. The newcomer is refused
  // and the first stays in place.
  EXPECT_EQ(service.insertPublisher(&second), 0);
  EXPECT_EQ(service.getMessagePublisher(first.getMessageTypeID()), &first);
  // Removal goes by the type id, whichever daemon holds it.
  EXPECT_EQ(service.removePublisher(&second), 1);
  EXPECT_EQ(service.getMessagePublisher(first.getMessageTypeID()), nullptr);
  EXPECT_EQ(service.removePublisher(first.getMessageTypeID()), 0);
  EXPECT_EQ(service.removePublisher(static_cast<MessagePublisherBase*>(nullptr)), 0);
}

TEST_F(MessageServiceTest, TicksOnlyEnabledPublishers) {
  MessageService& service = MessageService::instance();
  XMessageDaemon<TestMsg> enabled(4, 4);
  XMessageDaemon<OtherMsg> disabled(4, 4);
  // The switch is honoured by the service's tick only; calling tickMsg directly delivers
  // regardless, as the end of the test shows.
  disabled.mEnabled = false;
  Listener listener;
  enabled.registerCallback(&listener, &Listener::onMsg);
  struct OtherListener {
    BOOL onMsg(const OtherMsg& msg) {
      received.push_back(msg.mType);
      return 1;
    }
    std::vector<int> received;
  } otherListener;
  disabled.registerCallback(&otherListener, &OtherListener::onMsg);
  service.insertPublisher(&enabled);
  service.insertPublisher(&disabled);

  post(enabled, 1, 0.0f);
  OtherMsg* other = nullptr;
  ASSERT_EQ(disabled.postMessage(&other, 0.0f), 1);
  other->mType = 2;
  service.tick(0.1f);
  EXPECT_EQ(listener.mReceived, std::vector<int>({1}));
  EXPECT_TRUE(otherListener.received.empty());
  // Its owner still ticks it.
  disabled.tickMsg(0.1f);
  EXPECT_EQ(otherListener.received, std::vector<int>({2}));
  // The daemons are locals of this test, so they leave the service before they are destroyed.
  service.removePublisher(&enabled);
  service.removePublisher(&disabled);
}

// Removes itself and the publisher after it while being ticked.
class RemovingPublisher : public MessagePublisherBase {
 public:
  RemovingPublisher(unsigned id, unsigned victim) : mId(id), mVictim(victim) {}
  void tickMsg(float) override {
    ++mTicks;
    // Takes itself out while the service is still walking its publishers, then the one that would
    // come next, so the walk can depend on neither entry afterwards.
    MessageService::instance().removePublisher(mId);
    MessageService::instance().removePublisher(mVictim);
  }
  unsigned getMessageTypeID() const override { return mId; }
  unsigned mId;
  unsigned mVictim;
  int mTicks = 0;
};

TEST_F(MessageServiceTest, PublisherMayRemovePublishersDuringTheTick) {
  // The ids are consecutive and inserted in rising order, so the victim follows the remover
  // directly. They are also far from the small ids that message types might be given.
  const unsigned low = 0x7FFFFFF0u;
  RemovingPublisher remover(low, low + 1);
  RemovingPublisher victim(low + 1, low + 1);
  RemovingPublisher last(low + 2, low + 2);
  MessageService& service = MessageService::instance();
  service.insertPublisher(&remover);
  service.insertPublisher(&victim);
  service.insertPublisher(&last);
  service.tick(0.0f);
  EXPECT_EQ(remover.mTicks, 1);
  // The victim was removed before its turn and must not be ticked, while the one behind it still
  // gets its tick.
  EXPECT_EQ(victim.mTicks, 0);
  EXPECT_EQ(last.mTicks, 1);
  EXPECT_EQ(service.getMessagePublisher(low), nullptr);
}

}  // namespace
