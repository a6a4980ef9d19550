#pragma once
#include <glibmm/ustring.h>

#include <string>
#include <vector>

#include "QVR/Value.h"

namespace QVR {

// The kind of a content package ("Photos", "Audio", "StoryBooks" ...).
class tPackageType {
 public:
  explicit tPackageType(const char* kind) : mKind(kind ? kind : "") {}
  const std::string& Kind() const { return mKind; }

 private:
  std::string mKind;
};

// The meta information of a title or content folder, kept in "MetaInfo.json"
// in that folder. Each setter writes the file again (atomically), creating it
// when the folder had none.
class CMetaInfo {
 public:
  static const char* const kFileName;

  explicit CMetaInfo(const Glib::ustring& folderPath);
  bool IsValid() const { return mValid; }
  unsigned long GetProductId() const { return mProductId; }
  Glib::ustring GetPartNumber() const { return mPartNumber; }
  Glib::ustring GetPackageVersion() const { return mPackageVersion; }
  const std::vector<std::string>& GetTags() const { return mTags; }
  // "packageId", else the folder's own name.
  Glib::ustring GetPackageId() const;
  Glib::ustring GetDeviceType() const;
  Glib::ustring GetPackageType() const;
  // A value of the "tagStrings" object, "" when missing.
  Glib::ustring GetTagString(const Glib::ustring& key) const;

  bool SetDeviceType(const Glib::ustring& type);
  bool SetPackageType(const tPackageType& type);
  bool SetPackageId(const Glib::ustring& id);
  bool SetProductId(unsigned long id);
  bool SetTagString(const Glib::ustring& key, const Glib::ustring& value);

 private:
  bool Save();

  std::string mPath;
  std::string mFolderName;
  Value mRoot;
  bool mValid = false;
  unsigned long mProductId = 0;
  std::string mPartNumber;
  std::string mPackageVersion;
  std::vector<std::string> mTags;
};

}  // namespace QVR
