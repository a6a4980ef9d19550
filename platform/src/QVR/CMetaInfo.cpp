#include "QVR/CMetaInfo.h"

#include "QVR/CJSonFile.h"

namespace QVR {

const char* const CMetaInfo::kFileName = "MetaInfo.json";

CMetaInfo::CMetaInfo(const Glib::ustring& titlePath) {
  std::string path = titlePath.raw();
  if (!path.empty() && path.back() != '/') path += '/';
  CJSonFile file;
  if (!file.Load(path + kFileName)) return;
  const Value& root = file.GetRoot();
  if (!root.isObject() || !root.isMember("productId")) return;
  mProductId = static_cast<unsigned long>(root["productId"].asDouble());
  mPartNumber = root["partNumber"].asString();
  mPackageVersion = root["packageVersion"].asString();
  const Value& tags = root["tags"];
  for (size_t i = 0; i < tags.size(); ++i) mTags.push_back(tags.at(i).asString());
  mValid = true;
}

}  // namespace QVR
