#pragma once
#include <string>

#include "ConfigSystem/ConfigTreeNode.h"

class TiXmlElement;

// Reads the XML form of a configuration file. Only attributes count:
// "nodeType" tells nodes ("childNode") from property groups ("nodeProperty"),
// and a property carries "name", "type" and its value attributes.
class ConfigXmlReader {
 public:
  // Deepest nesting of child nodes below a top-level node.
  static constexpr int kMaxDepth = 64;

  // Builds the chain of top-level nodes from the document text into `root`
  // (null when nothing was built). False when the text is no XML document or
  // a top-level node fails to load; the nodes built before that stay in the
  // chain, and a first node that fails part-way is kept as the root. On
  // failure `why`, when given, says what is wrong ("not XML", "a parse error
  // at line 3: ...").
  static bool read(const std::string& text, ConfigTreeNode** root, std::string* why = nullptr);

 private:
  // On failure `why` says what is wrong, naming the element and its line.
  static bool readNode(const TiXmlElement* element, ConfigTreeNode* node, int depth, std::string& why);
  static ConfigDefine::ConfigDataNode* readProperty(const TiXmlElement* element, std::string& why);
  static bool readValue(const TiXmlElement* element, ConfigDefine::ConfigDataNode* property);
};
