#include "QVR/CMetaInfo.h"

#include "QVR/CJSonFile.h"

namespace QVR {

const char* const CMetaInfo::kFileName = "MetaInfo.json";

CMetaInfo::CMetaInfo(const Glib::ustring& folderPath) {
  std::string path = folderPath.raw();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  mFolderName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!path.empty()) path += '/';
  mPath = path + kFileName;
  CJSonFile file;
  if (!file.Load(mPath)) return;
  if (!file.GetRoot().isObject()) return;
  mRoot = file.GetRoot();
  const Value& root = mRoot;
  if (!root.isMember("productId")) return;
  mProductId = static_cast<unsigned long>(root["productId"].asDouble());
  mPartNumber = root["partNumber"].asString();
  mPackageVersion = root["packageVersion"].asString();
  const Value& tags = root["tags"];
  for (size_t i = 0; i < tags.size(); ++i) mTags.push_back(tags.at(i).asString());
  mValid = true;
}

Glib::ustring CMetaInfo::GetPackageId() const {
  const Value& root = mRoot;
  if (root.isMember("packageId")) return root["packageId"].asString();
  return mFolderName;
}

Glib::ustring CMetaInfo::GetDeviceType() const {
  const Value& root = mRoot;
  return root["deviceType"].asString();
}

Glib::ustring CMetaInfo::GetPackageType() const {
  const Value& root = mRoot;
  return root["packageType"].asString();
}

Glib::ustring CMetaInfo::GetTagString(const Glib::ustring& key) const {
  const Value& root = mRoot;
  return root["tagStrings"][key.c_str()].asString();
}

bool CMetaInfo::SetDeviceType(const Glib::ustring& type) {
  mRoot["deviceType"] = Value(type);
  return Save();
}

bool CMetaInfo::SetPackageType(const tPackageType& type) {
  mRoot["packageType"] = Value(type.Kind());
  return Save();
}

bool CMetaInfo::SetPackageId(const Glib::ustring& id) {
  mRoot["packageId"] = Value(id);
  return Save();
}

bool CMetaInfo::SetProductId(unsigned long id) {
  mRoot["productId"] = id <= 0xFFFFFFFFul ? Value(static_cast<unsigned>(id)) : Value(static_cast<double>(id));
  mProductId = id;
  return Save();
}

bool CMetaInfo::SetTagString(const Glib::ustring& key, const Glib::ustring& value) {
  mRoot["tagStrings"][key.c_str()] = Value(value);
  return Save();
}

bool CMetaInfo::Save() {
  if (mPath.empty()) return false;
  CJSonFile file;
  file.GetRoot() = mRoot;
  return file.Save(mPath);
}

}  // namespace QVR
