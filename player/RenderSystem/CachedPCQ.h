#pragma once
#include <deque>

// A producer-consumer queue that keeps what it handed out: the pending
// entries and, behind them, the entries already consumed.
template <class T>
class CachedPCQ {
 public:
  void push(const T& item) { mPending.push_back(item); }
  // Moves the front pending entry to the end of the consumed ones.
  bool consume(T* out) {
    if (mPending.empty()) return false;
    mConsumed.push_back(mPending.front());
    mPending.pop_front();
    if (out) *out = mConsumed.back();
    return true;
  }
  std::deque<T>& pending() { return mPending; }
  std::deque<T>& consumed() { return mConsumed; }
  std::size_t pendingSize() const { return mPending.size(); }
  std::size_t consumedSize() const { return mConsumed.size(); }
  void clear() {
    mPending.clear();
    mConsumed.clear();
  }

 private:
  std::deque<T> mPending;
  std::deque<T> mConsumed;
};
