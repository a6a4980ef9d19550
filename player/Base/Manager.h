#pragma once
#include <map>
#include <string>

#include "Base/TManagedItem.h"

// Shared, reference-counted items known by key and by an id that is never
// reused. A derived manager implements `add`:
//   if (Id id = addReference(key)) return id;
//   build the item from the key and load it; on failure delete it and return 0;
//   return insert(item);
template <class Id, class Key>
class Manager {
 public:
  typedef TManagedItem<Key> Item;

  Manager() = default;
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  virtual Id add(const Key& key) = 0;
  // Called with an item's id just before the item is removed.
  virtual void doDelete(Id) {}

  // Removes the item whatever its reference count.
  virtual void delAllRef(Id id) { remove(id, false); }
  // Releases one reference; the last one removes the item.
  virtual void del(Id id) { remove(id, true); }

  virtual ~Manager() {
    for (const auto& entry : mKeyToID) doDelete(entry.second);
    for (const auto& entry : mIDToItem) delete entry.second;
    mKeyToID.clear();
    mIDToItem.clear();
  }

  // 0 when the key is not held.
  Id findID(const Key& key) const {
    const auto found = mKeyToID.find(key);
    return found == mKeyToID.end() ? Id(0) : found->second;
  }
  // Null when the id is not held.
  Item* findItem(Id id) const {
    const auto found = mIDToItem.find(id);
    return found == mIDToItem.end() ? nullptr : found->second;
  }

 protected:
  // The id of a held key after taking one more reference on its item; 0 when
  // the key is not held.
  Id addReference(const Key& key) {
    const auto found = mKeyToID.find(key);
    if (found == mKeyToID.end()) return Id(0);
    if (Item* item = findItem(found->second)) ++item->mRefCount;
    return found->second;
  }

  // Takes a freshly loaded item under the next id, with one reference.
  Id insert(Item* item) {
    const Id id = ++mLastID;
    mKeyToID[item->mKey] = id;
    mIDToItem[id] = item;
    item->mRefCount = 1;
    return id;
  }

  std::map<Key, Id> mKeyToID;
  std::map<Id, Item*> mIDToItem;
  Id mLastID = Id(0);

 private:
  void remove(Id id, bool oneReference) {
    const auto found = mIDToItem.find(id);
    if (found == mIDToItem.end() || !found->second) return;
    Item* item = found->second;
    if (oneReference && --item->mRefCount != 0) return;
    doDelete(id);
    mKeyToID.erase(item->mKey);
    mIDToItem.erase(found);
    delete item;
  }
};

typedef Manager<int, std::string> SimpleManager;
