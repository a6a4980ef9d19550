/*
 * Holds a package's meta information: the constructor loads it from the package folder, setters
 * change it in memory, and Save writes it back. The whole JSON tree stays in mRoot, so members
 * this class has no use for are written back too. Setters pass through Put, which raises mChanged
 * only when a value really differs; Save does nothing without that flag. The destructor saves as
 * well.
 */
#include "QVR/CMetaInfo.h"

#include "QVR/CJSonFile.h"
#include "TitleFile.h"

namespace QVR {

namespace {

bool IsNumber(const Value& value) {
  return value.type() == intValue || value.type() == uintValue || value.type() == realValue;
}

// A number read back from the file may come in another numeric type.
bool SameValue(const Value& a, const Value& b) {
  // Setting product id 7 passes an unsigned value while the file's 7 was loaded as an int; both
  // compare as 7.0, so nothing is marked changed.
  if (IsNumber(a) && IsNumber(b)) return a.asDouble() == b.asDouble();
  return a == b;
}

}  // namespace

const char* const CMetaInfo::kFileName = "MetaInfo.json";

// Trailing slashes go first, or the folder name would come out empty: "/data/Game//" gives the
// name "Game" and the path "/data/Game/MetaInfo.json".
CMetaInfo::CMetaInfo(const Glib::ustring& folderPath) {
  std::string path = folderPath.raw();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  mFolderName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!path.empty()) path += '/';
  mPath = path + kFileName;
  // A package without meta information is valid; one whose file does not
  // read is told, and reads as having none.
  CJSonFile file;
  if (!file.Load(mPath)) {
    if (file.GetError() != "missing") TitleFile::Report(mPath, file.GetError());
    return;
  }
  if (!file.GetRoot().isObject()) {
    TitleFile::Report(mPath, "not a JSON object");
    return;
  }
  mRoot = file.GetRoot();
  const Value& root = mRoot;
  // Without a productId the object stays invalid, yet mRoot is already filled, so the getters that
  // read it still answer.
  if (!root.isMember("productId")) return;
  // Read as a double because an id beyond 32 bits is loaded as one.
  mProductId = static_cast<unsigned long>(root["productId"].asDouble());
  mPartNumber = root["partNumber"].asString();
  mPackageVersion = root["packageVersion"].asString();
  const Value& tags = root["tags"];
  for (size_t i = 0; i < tags.size(); ++i) mTags.push_back(tags.at(i).asString());
  mValid = true;
}

CMetaInfo::~CMetaInfo() { Save(); }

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

void CMetaInfo::Put(Value& object, const char* key, const Value& value) {
  // The const reference selects the read-only operator[] for the comparison; the assignment below
  // uses the other one, which adds the key.
  const Value& current = object;
  if (current.isObject() && current.isMember(key) && SameValue(current[key], value)) return;
  object[key] = value;
  mChanged = true;
}

bool CMetaInfo::SetDeviceType(const Glib::ustring& type) {
  Put(mRoot, "deviceType", Value(type));
  return true;
}

bool CMetaInfo::SetPackageType(const tPackageType& type) {
  Put(mRoot, "packageType", Value(type.Kind()));
  return true;
}

bool CMetaInfo::SetPackageId(const Glib::ustring& id) {
  Put(mRoot, "packageId", Value(id));
  return true;
}

bool CMetaInfo::SetProductId(unsigned long id) {
  // The same split as when loading: 4294967295 is stored as unsigned, 4294967296 as a double where
  // unsigned long can hold it.
  Put(mRoot, "productId", id <= 0xFFFFFFFFul ? Value(static_cast<unsigned>(id)) : Value(static_cast<double>(id)));
  mProductId = id;
  return true;
}

bool CMetaInfo::SetPartNumber(const Glib::ustring& partNumber) {
  Put(mRoot, "partNumber", Value(partNumber));
  mPartNumber = partNumber;
  return true;
}

bool CMetaInfo::SetTagString(const Glib::ustring& key, const Glib::ustring& value) {
  const Value& root = mRoot;
  // Whatever else stood under this key is replaced by an empty object, so that Put has one to
  // write into.
  if (!root["tagStrings"].isObject()) {
    mRoot["tagStrings"] = Value(objectValue);
    mChanged = true;
  }
  Put(mRoot["tagStrings"], key.c_str(), Value(value));
  return true;
}

bool CMetaInfo::Save() {
  if (!mChanged) return true;
  if (mPath.empty()) return false;
  CJSonFile file;
  file.GetRoot() = mRoot;
  if (!file.Save(mPath)) return false;
  // Cleared only after a successful write, so a failed one is tried again by the next Save or the
  // destructor, which ignores the result.
  mChanged = false;
  return true;
}

}  // namespace QVR
