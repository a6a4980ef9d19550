#include "MediaCenter/MicroModsConfig.h"

#include "XmlFile.h"
#include <cstdio>

namespace MicroModsConfig {

const char kFileName[] = "MicroModsConfig.xml";

TiXmlElement* LoadRoot(TiXmlDocument& document, const std::string& modulePath, const char* root, const char* module) {
  const std::string path = modulePath + kFileName;
  // The device reads the path into a buffer of this size; a longer one is
  // refused rather than cut to some other file's name.
  if (path.size() > kMaxPathLength) {
    printf("[%s][LoadMicroModFromFile] configuration path longer than %zu bytes: %s\n", module, kMaxPathLength,
           path.c_str());
    return nullptr;
  }
  if (!XmlFile::LoadOwnFile(document, path)) {
    // A refusal at the door is told there; the load always tells its failure.
    if (document.Error())
      printf("[%s][LoadMicroModFromFile] cannot load %s: %s\n", module, path.c_str(), document.ErrorDesc());
    return nullptr;
  }
  TiXmlElement* element = document.FirstChildElement(root);
  if (element == nullptr) printf("[%s][LoadMicroModFromFile] %s has no %s\n", module, path.c_str(), root);
  return element;
}

}  // namespace MicroModsConfig
