#pragma once
#include <string>

namespace QVR {

// The title-management system of the device.
class CSystem {
 public:
  CSystem();
  ~CSystem();
  std::string GetVersion() const;
  static int InstanceCount();
};

}  // namespace QVR
