#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace IStage {

// Marks a class whose objects the book engine drives once per frame through
// tISUpdater<T>; T provides Update(Arg const&), answering 0 when it is done.
template <typename T, typename Arg>
class ISUpdateAble {};

// Objects are kept sorted by address, highest first, so lookups are binary
// searches. Objects started during a run wait in the temporary list and join
// at the start of the next run: a run never adds or erases items while it
// walks them, it only sets removed flags.
template <typename T>
class tISUpdater {
 public:
  struct ISUpdateItem {
    T* item;
    bool removed;
  };

  static inline std::vector<ISUpdateItem> s_vUpdateItems;
  static inline std::vector<T*> s_vTmpUpdateItems;

  static ISUpdateItem* FindItem(T* object) {
    auto at = std::lower_bound(s_vUpdateItems.begin(), s_vUpdateItems.end(), object,
                               [](ISUpdateItem const& a, T* b) { return std::greater<T*>()(a.item, b); });
    return at != s_vUpdateItems.end() && at->item == object ? &*at : nullptr;
  }
  static bool IsPending(T* object) {
    return std::binary_search(s_vTmpUpdateItems.begin(), s_vTmpUpdateItems.end(), object, std::greater<T*>());
  }

  static void Register(T* object) {
    if (ISUpdateItem* item = FindItem(object)) {
      item->removed = false;
      return;
    }
    auto at = std::lower_bound(s_vTmpUpdateItems.begin(), s_vTmpUpdateItems.end(), object, std::greater<T*>());
    if (at == s_vTmpUpdateItems.end() || *at != object) s_vTmpUpdateItems.insert(at, object);
  }

  // Drops the object from the temporary list and flags it in the update list,
  // which the next run erases.
  static void Unregister(T* object) {
    auto at = std::lower_bound(s_vTmpUpdateItems.begin(), s_vTmpUpdateItems.end(), object, std::greater<T*>());
    if (at != s_vTmpUpdateItems.end() && *at == object) s_vTmpUpdateItems.erase(at);
    if (ISUpdateItem* item = FindItem(object)) item->removed = true;
  }

  template <typename Arg>
  static void Run(Arg const& arg) {
    if (!s_vTmpUpdateItems.empty()) {
      for (T* object : s_vTmpUpdateItems) s_vUpdateItems.push_back({object, false});
      std::sort(s_vUpdateItems.begin(), s_vUpdateItems.end(),
                [](ISUpdateItem const& a, ISUpdateItem const& b) { return std::greater<T*>()(a.item, b.item); });
      s_vTmpUpdateItems.clear();
    }
    // By index: an Update may flag other items (a stop), never add or erase.
    for (std::size_t i = 0; i < s_vUpdateItems.size(); ++i)
      if (!s_vUpdateItems[i].removed && s_vUpdateItems[i].item->Update(arg) == 0) s_vUpdateItems[i].removed = true;
    s_vUpdateItems.erase(std::remove_if(s_vUpdateItems.begin(), s_vUpdateItems.end(),
                                        [](ISUpdateItem const& item) { return item.removed; }),
                         s_vUpdateItems.end());
  }

  static void Clear() {
    s_vUpdateItems.clear();
    s_vTmpUpdateItems.clear();
  }
};

}  // namespace IStage
