#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Xui/Core/XUIClass.h"

namespace Xui {

// A registered class, owned by the registry; _XUICLASS* handles point at these.
class XuiClassInfo : public _XUICLASS {
 public:
  explicit XuiClassInfo(XUIClass const& record);
  ~XuiClassInfo();
  XuiClassInfo(XuiClassInfo const&) = delete;
  XuiClassInfo& operator=(XuiClassInfo const&) = delete;

  // False when the property-table copy could not be allocated.
  bool IsComplete() const { return mPropDefCount == 0 || mPropDefs != nullptr; }

  // Pre-order numbering of this class's subtree starting at counter.
  void BuildInheritingNode(std::int32_t& counter);
  void RemoveDerived(XuiClassInfo* derived);
  // The position of the row with that name: pointer identity first, then a
  // binary search by text over the name-sorted table; 0x80300007 when absent.
  // Both answers are kept in hashes filled when the class is registered.
  std::int32_t FindByName(char const* name, std::uint32_t* id) const;

  std::uint32_t mLeadingWord;
  char const* mClassName;
  char const* mBaseClassName;
  std::uint32_t mFourthWord;
  XUIObjectProc mObjectProc;
  XUICreateInstanceFunc mCreateInstance;
  XUIDestroyInstanceFunc mDestroyInstance;
  XUIElementPropDef* mPropDefs;
  std::uint32_t mPropDefCount;
  XuiClassInfo* mBase = nullptr;
  std::vector<XuiClassInfo*> mDerived;
  std::int32_t mFirst = -1;
  std::int32_t mLast = -1;

 private:
  void IndexNames();

  // The first row of each name pointer, and the row the binary search finds
  // for each name text it can find.
  std::unordered_map<char const*, std::uint32_t> mRowByPointer;
  std::unordered_map<std::string_view, std::uint32_t> mRowByText;
};

inline XuiClassInfo* XuiClassNode(_XUICLASS* handle) { return static_cast<XuiClassInfo*>(handle); }

}  // namespace Xui
