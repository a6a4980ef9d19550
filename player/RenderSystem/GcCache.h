#pragma once
#include <map>

// A generational cache: blocks kept in an ordered multimap under a hash of
// their key. The strategies decide how keys compare, how a block ages when
// used, when a sweep may run and how a removed value is released.
//   Compare::equal(const Key&, const Key&)
//   Generation::touch(Block&, int now), Generation::expired(const Block&, int now)
//   Sweeping::sweepable()
//   Release::release(Value&)
template <class Key, class Value, class Hash, class Compare, class Generation, class Sweeping, class Release>
class GcCache {
 public:
  struct Block {
    Key key;
    Value value;
    int generation;
    int lastUse;  // frame
    int age;      // frames from creation to the last use
  };

  GcCache() = default;
  ~GcCache() { clear(); }
  GcCache(const GcCache&) = delete;
  GcCache& operator=(const GcCache&) = delete;

  // Hash first, then the keys: equal hashes of different keys are two blocks.
  Block* find(Hash hash, const Key& key) {
    auto range = mBlocks.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
      if (Compare::equal(it->second.key, key)) return &it->second;
    }
    return nullptr;
  }

  Block* insert(Hash hash, const Key& key, Value value, int now) {
    auto it = mBlocks.emplace(hash, Block{key, value, 1, now, 0});
    return &it->second;
  }

  void touch(Block* block, int now) { Generation::touch(*block, now); }

  // Removes every expired block; the number removed.
  int sweep(int now) {
    int removed = 0;
    for (auto it = mBlocks.begin(); it != mBlocks.end();) {
      if (Generation::expired(it->second, now)) {
        Release::release(it->second.value);
        it = mBlocks.erase(it);
        ++removed;
      } else {
        ++it;
      }
    }
    return removed;
  }

  // A sweep when the sweeping rule allows one; -1 when it does not.
  int trySweep(int now) { return Sweeping::sweepable() ? sweep(now) : -1; }

  void clear() {
    for (auto& entry : mBlocks) Release::release(entry.second.value);
    mBlocks.clear();
  }

  std::size_t size() const { return mBlocks.size(); }

 private:
  std::multimap<Hash, Block> mBlocks;
};
