#pragma once
#include <cstdint>
#include <string>

// An item of a name-and-id registry: reference count and name.
class ManagedItem {
 public:
  ManagedItem() = default;
  explicit ManagedItem(const std::string& name) : mName(name) {}
  virtual ~ManagedItem() = default;

  uint32_t mRefCount = 0;
  std::string mName;
};
