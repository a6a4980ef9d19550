#pragma once

template <class Id, class Key>
class Manager;

// Base of every item a Manager holds: its key and the reference count that
// only the manager changes.
template <class Key>
class TManagedItem {
 public:
  explicit TManagedItem(const Key& key) : mKey(key) {}
  virtual ~TManagedItem() = default;
  TManagedItem(const TManagedItem&) = delete;
  TManagedItem& operator=(const TManagedItem&) = delete;

  int getRefCount() const { return mRefCount; }
  const Key& getKey() const { return mKey; }

 private:
  template <class Id, class K>
  friend class Manager;

  int mRefCount = 0;
  Key mKey;
};
