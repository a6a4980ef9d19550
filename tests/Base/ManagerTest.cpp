/*
 * Exercises reference-counted items held under integer ids, using a manager whose items record
 * their own deletion. Adding a key first tries to take a reference on an item already held, and
 * only then creates, loads and inserts a new one. The removal hook and the item's destructor write
 * to one global event list, so a test can check their order; it outlives every manager and has to
 * be cleared before a test reads it.
 */
#include "Base/Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;

class SpriteData : public TManagedItem<std::string> {
 public:
  explicit SpriteData(const std::string& key) : TManagedItem<std::string>(key) {}
  ~SpriteData() override { gEvents.push_back("deleted " + getKey()); }
  // The key alone decides the outcome, so a test forces a failed load by naming it.
  bool load() { return getKey().find("missing") == std::string::npos; }
};

class SpriteManager : public SimpleManager {
 public:
  int add(const std::string& key) override {
    // Id 0 stands for not held, so a nonzero result is the known item.
    if (int id = addReference(key)) return id;
    SpriteData* item = new SpriteData(key);
    if (!item->load()) {
      // The item has not been inserted yet, so it is still this method's to delete.
      delete item;
      return 0;
    }
    return insert(item);
  }
  void doDelete(int id) override { gEvents.push_back("doDelete " + std::to_string(id)); }
  int refCount(int id) const { return findItem(id) ? findItem(id)->getRefCount() : -1; }
};

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
  SpriteManager mManager;
};

TEST_F(ManagerTest, NewKeysTakeTheNextIdAndKnownKeysARef) {
  EXPECT_EQ(1, mManager.add("Hero"));
  EXPECT_EQ(2, mManager.add("Tree"));
  EXPECT_EQ(1, mManager.add("Hero"));
  EXPECT_EQ(2, mManager.refCount(1));
  EXPECT_EQ(1, mManager.refCount(2));
  EXPECT_EQ(2, mManager.findID("Tree"));
  EXPECT_EQ(0, mManager.findID("Nobody"));
  EXPECT_EQ("Hero", mManager.findItem(1)->getKey());
}

TEST_F(ManagerTest, FailedLoadUsesNoId) {
  EXPECT_EQ(0, mManager.add("missing"));
  EXPECT_EQ(0, mManager.findID("missing"));
  EXPECT_EQ(1, mManager.add("Hero"));
}

TEST_F(ManagerTest, LastReferenceRemovesTheItem) {
  mManager.add("Hero");
  mManager.add("Hero");
  // Two adds made the count 2, so this lowers it to 1 and records nothing.
  mManager.del(1);
  EXPECT_EQ(1, mManager.refCount(1));
  EXPECT_TRUE(gEvents.empty());
  mManager.del(1);
  EXPECT_EQ(nullptr, mManager.findItem(1));
  EXPECT_EQ(0, mManager.findID("Hero"));
  EXPECT_EQ((std::vector<std::string>{"doDelete 1", "deleted Hero"}), gEvents);
  mManager.del(1);
  mManager.del(42);
  EXPECT_EQ(2u, gEvents.size()) << "ids not held change nothing";
}

TEST_F(ManagerTest, DelAllRefRemovesAtOnceAndIdsAreNeverReused) {
  mManager.add("Hero");
  mManager.add("Hero");
  mManager.add("Hero");
  mManager.delAllRef(1);
  EXPECT_EQ(nullptr, mManager.findItem(1));
  EXPECT_EQ(2, mManager.add("Hero")) << "the item is loaded again under a new id";
  EXPECT_EQ(1, mManager.refCount(2));
}

TEST(Manager, DestructionDeletesEveryItemInIdOrder) {
  gEvents.clear();
  {
    SpriteManager manager;
    // "b" goes in before "a" so that id order and key order differ.
    manager.add("b");
    manager.add("a");
  }
  // The derived hook is gone by then: only the deletions show.
  EXPECT_EQ((std::vector<std::string>{"deleted b", "deleted a"}), gEvents);
}

}  // namespace
