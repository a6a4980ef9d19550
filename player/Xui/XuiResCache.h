#pragma once
#include <map>
#include <string>

namespace Xui {

// The releaser a cache calls for each resource it holds: Dtor(T*).
template <class T>
struct XuiResDtor;

// Ids of every resource cache come from this one counter: the next id to give.
unsigned& XuiResCacheNextId();

// Resources loaded by an object, each once by name, owned by the cache and
// released with Dtor::Dtor when the cache is emptied or dies.
template <class T, class Key = std::string, class Dtor = XuiResDtor<T>>
class XuiResCache {
 public:
  struct Item {
    T* resource;
    Key const* name;
    int refCount;
  };

  XuiResCache() = default;
  ~XuiResCache() { Clear(); }
  XuiResCache(XuiResCache const&) = delete;
  XuiResCache& operator=(XuiResCache const&) = delete;

  // The new id, or 0 when the name is present (the caller keeps resource).
  unsigned Add(Key const& name, T* resource) {
    if (m_nameToId.count(name)) return 0;
    unsigned const id = XuiResCacheNextId()++;
    auto const entry = m_nameToId.emplace(name, id).first;
    m_items[id] = Item{resource, &entry->first, 1};
    return id;
  }

  // The resource cached under the name, or null.
  T* Find(Key const& name) const {
    auto const id = m_nameToId.find(name);
    if (id == m_nameToId.end()) return nullptr;
    auto const item = m_items.find(id->second);
    return item == m_items.end() ? nullptr : item->second.resource;
  }

  void Clear() {
    for (auto& entry : m_items) Dtor::Dtor(entry.second.resource);
    m_items.clear();
    m_nameToId.clear();
  }

  bool Empty() const { return m_items.empty(); }

  std::map<Key, unsigned> m_nameToId;
  std::map<unsigned, Item> m_items;
};

}  // namespace Xui
