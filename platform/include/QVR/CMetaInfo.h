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
// in that folder. Setters change the object only; Save writes every change
// in one atomic replace (creating the file when the folder had none), so a
// cut leaves the old file or one holding all of them. What is not saved when
// the object goes is saved then.
class CMetaInfo {
 public:
  static const char* const kFileName;

  explicit CMetaInfo(const Glib::ustring& folderPath);
  ~CMetaInfo();
  CMetaInfo(const CMetaInfo&) = delete;
  CMetaInfo& operator=(const CMetaInfo&) = delete;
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
  bool SetPartNumber(const Glib::ustring& partNumber);
  bool SetTagString(const Glib::ustring& key, const Glib::ustring& value);

  // Whether a setter changed a value (or gave one the file lacked) since the
  // last save.
  bool HasChanges() const { return mChanged; }
  // Writes the changes; true when there were none or the file was replaced.
  bool Save();

 private:
  void Put(Value& object, const char* key, const Value& value);
  bool mChanged = false;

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
