/*
 * Loads XML with TinyXML only after XmlNesting accepts the file, and title files must pass
 * TitleFile::Admit first. A caller that passes a refusal string receives the reason; otherwise
 * AdmitFile reports it.
 */
#include "XmlFile.h"

#include <tinyxml.h>

#include "TitleFile.h"
#include "XmlNesting.h"

bool XmlFile::LoadTitleFile(TiXmlDocument& document, const std::string& path, std::string* refusal) {
  return TitleFile::Admit(path) && LoadOwnFile(document, path, refusal);
}

bool XmlFile::LoadOwnFile(TiXmlDocument& document, const std::string& path, std::string* refusal) {
  if (refusal) {
    *refusal = XmlNesting::FileRefusal(path);
    if (!refusal->empty()) return false;
  } else if (!XmlNesting::AdmitFile(path)) {
    return false;
  }
  return document.LoadFile(path.c_str());
}
