#pragma once
#include <map>
#include <string>

#include "RenderSystem/ManagedItem.h"

// A registry of reference-counted items by name and by id. Ids start at 1
// and are never reused; 0 means failure.
template <class ID>
class Manager {
 public:
  Manager() = default;
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // The id of `name`, one more reference when known, else a new item.
  virtual ID add(const std::string& name) = 0;
  virtual void doDelete(ID) {}
  // Removes and deletes the item whatever its count.
  virtual void delAllRef(ID id) {
    auto found = mIDToItem.find(id);
    if (found == mIDToItem.end() || found->second == nullptr) return;
    remove(found);
  }
  // One reference less; the last removes and deletes the item.
  virtual void del(ID id) {
    auto found = mIDToItem.find(id);
    if (found == mIDToItem.end()) return;
    ManagedItem* item = found->second;
    if (item != nullptr && item->mRefCount > 0) --item->mRefCount;
    if (item == nullptr || item->mRefCount == 0) remove(found);
  }
  virtual ~Manager() = default;

  ManagedItem* getItem(ID id) const {
    auto found = mIDToItem.find(id);
    return found != mIDToItem.end() ? found->second : nullptr;
  }
  // 0 when the name is not registered.
  ID getID(const std::string& name) const {
    auto found = mNameToID.find(name);
    return found != mNameToID.end() ? found->second : ID();
  }

 protected:
  // Enters a new item under the next id with its first reference.
  ID insert(const std::string& name, ManagedItem* item) {
    const ID id = ++mLastID;
    item->mRefCount = 1;
    mNameToID[name] = id;
    mIDToItem[id] = item;
    return id;
  }

  std::map<std::string, ID> mNameToID;
  std::map<ID, ManagedItem*> mIDToItem;
  ID mLastID = ID();

 private:
  void remove(typename std::map<ID, ManagedItem*>::iterator found) {
    const ID id = found->first;
    ManagedItem* item = found->second;
    doDelete(id);
    if (item != nullptr) mNameToID.erase(item->mName);
    mIDToItem.erase(id);
    delete item;
  }
};
