#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "External/tinyXml/tinyxmlAdd.h"

// The configuration file of a content module: "MicroModsConfig.xml" in the
// module's folder.
namespace MicroModsConfig {

extern const char kFileName[];
// The longest configuration path the device reads.
const size_t kMaxPathLength = 255;

// Loads modulePath + kFileName into `document` and answers its first element
// named `root`; null, with a trace naming `module`, when the path is too
// long, the document does not load or it has no such element.
TiXmlElement* LoadRoot(TiXmlDocument& document, const std::string& modulePath, const char* root, const char* module);

// Appends one record per child element of `list`, whatever its name, in
// document order: the text of its first `nameKey` child ("" without one) and
// the integer of its `numberKey` child (0 when missing or not a number).
template <class Record>
void ReadItems(TiXmlElement* list, const char* nameKey, std::string Record::*name, const char* numberKey,
               int32_t Record::*number, std::vector<Record>& out) {
  for (TiXmlElement* item = list->FirstChildElement(); item; item = item->NextSiblingElement()) {
    Record record{};
    const TiXmlElement* text = item->FirstChildElement(nameKey);
    if (text && text->GetText()) record.*name = text->GetText();
    GetTextElementValue<int>(item, numberKey, record.*number);
    out.push_back(record);
  }
}

}  // namespace MicroModsConfig
