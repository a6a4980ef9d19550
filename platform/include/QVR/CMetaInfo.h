#pragma once
#include <glibmm/ustring.h>

#include <string>
#include <vector>

namespace QVR {

// A title's meta information, read from "MetaInfo.json" in its folder.
class CMetaInfo {
 public:
  static const char* const kFileName;

  explicit CMetaInfo(const Glib::ustring& titlePath);
  bool IsValid() const { return mValid; }
  unsigned long GetProductId() const { return mProductId; }
  Glib::ustring GetPartNumber() const { return mPartNumber; }
  Glib::ustring GetPackageVersion() const { return mPackageVersion; }
  const std::vector<std::string>& GetTags() const { return mTags; }

 private:
  bool mValid = false;
  unsigned long mProductId = 0;
  std::string mPartNumber;
  std::string mPackageVersion;
  std::vector<std::string> mTags;
};

}  // namespace QVR
