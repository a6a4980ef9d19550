#pragma once
#include <cstdint>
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
};

inline XuiClassInfo* XuiClassNode(_XUICLASS* handle) { return static_cast<XuiClassInfo*>(handle); }

}  // namespace Xui
