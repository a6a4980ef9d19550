/*
 * Turns configuration XML into a chain of ConfigTreeNode trees. The text passes cheap checks
 * first, then TinyXML parses it and readNode runs on each element directly below the root element,
 * whose own attributes are not looked at. readNode recurses into child nodes and hands the items
 * of property groups to readProperty, which makes a property and has readValue fill it by type.
 * What is built is attached to the tree as it goes, so after a failure the caller still owns and
 * must free what the root pointer holds.
 */
#include "ConfigSystem/ConfigXmlReader.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ConfigSystem/ConfigDefine.h"
#include "XmlNesting.h"

namespace {

const char kNodeTypeAttribute[] = "nodeType";
const char kChildNode[] = "childNode";
const char kPropertyGroup[] = "nodeProperty";
const char kNameAttribute[] = "name";
const char kTypeAttribute[] = "type";
const char kValueAttribute[] = "value";

// An element without the attribute matches neither type, and the comparison is case-sensitive.
bool hasNodeType(const TiXmlElement* element, const char* nodeType) {
  const char* value = element->Attribute(kNodeTypeAttribute);
  return value && std::strcmp(value, nodeType) == 0;
}

// atoi's reading of the text (leading blanks, a sign, the digits before the
// first other character; missing is 0), kept to its low 32 bits without the
// overflow atoi leaves undefined.
std::uint32_t integerOf(const char* text) {
  if (!text) return 0;
  const long long value = std::strtoll(text, nullptr, 10);
  return static_cast<std::uint32_t>(static_cast<unsigned long long>(value));
}

// atof's reading, narrowed to a float; values beyond the float range become
// infinities instead of an undefined conversion.
float floatOf(const char* text) {
  if (!text) return 0.0f;
  // An overflowing text comes back from strtod as an infinity and is caught by the range tests; a
  // NaN fails both comparisons and goes through the cast unchanged.
  const double value = std::strtod(text, nullptr);
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

// An attribute's text in quotes for a reason, its start only when long.
std::string quoted(const std::string& text) {
  const std::size_t kMost = 40;
  return "\"" + (text.size() > kMost ? text.substr(0, kMost) + "..." : text) + "\"";
}

// "<tag name="..."> at line N", for a reason.
std::string where(const TiXmlElement* element) {
  const char* name = element->Attribute(kNameAttribute);
  const std::string& tag = element->ValueStr();
  return "<" + (tag.size() > 40 ? tag.substr(0, 40) + "..." : tag) +
         (name ? std::string(" name=") + quoted(name) : std::string()) + "> at line " + std::to_string(element->Row());
}

}  // namespace

bool ConfigXmlReader::read(const std::string& text, ConfigTreeNode** root, std::string* why) {
  *root = nullptr;
  // Stands in for the caller's string, so that the code below can write a reason without testing
  // for null.
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  // A UTF-8 byte-order mark, which editors write, is no part of the XML.
  const std::size_t mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  const std::size_t start = text.find_first_not_of(" \t\r\n", mark);
  if (start == std::string::npos || text[start] != '<') {
    reason = "not XML";
    return false;
  }
  // This runs before the parser: a non-empty answer ends the read and is itself the reason.
  const std::string refusal = XmlNesting::Refusal(text);
  if (!refusal.empty()) {
    reason = refusal;
    return false;
  }
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
  if (document.Error()) {
    // An error at the end of the text (a file cut short) carries no row: it
    // is at the last line.
    int row = document.ErrorRow();
    if (row <= 0) {
      const std::size_t end = text.find_last_not_of(" \t\r\n");
      row = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end + 1), '\n'));
    }
    reason = "a parse error at line " + std::to_string(row) + ": " + document.ErrorDesc();
    return false;
  }
  // A text that holds a comment and nothing else starts with '<' and can parse, yet has no root
  // element.
  const TiXmlElement* top = document.RootElement();
  if (!top) {
    reason = "not XML: no root element";
    return false;
  }

  // The top-level chain is linked by hand rather than with appendChild, as these nodes have no
  // parent; their parent pointer stays null.
  ConfigTreeNode* last = nullptr;
  for (const TiXmlElement* element = top->FirstChildElement(); element; element = element->NextSiblingElement()) {
    ConfigTreeNode* node = new ConfigTreeNode;
    const bool loaded = readNode(element, node, 0, reason);
    // A first node that fails part-way still becomes the root, so that what
    // it holds stays reachable (as the binary form keeps its first record).
    if (!loaded && last) {
      // This node is not linked yet, so deleting it frees its partial subtree and leaves the
      // earlier nodes in the chain intact.
      delete node;
      return false;
    }
    if (last)
      last->nextSibling = node;
    else
      *root = node;
    last = node;
    // Tested after the linking, so a failed first node is already in the root pointer when the
    // read ends.
    if (!loaded) return false;
  }
  return true;
}

// Fills a node the caller has already allocated and keeps owning. The depth is 0 for a top-level
// node and grows by one with each level of child nodes.
bool ConfigXmlReader::readNode(const TiXmlElement* element, ConfigTreeNode* node, int depth, std::string& why) {
  const char* name = element->Attribute(kNameAttribute);
  // The name is set before the type check, so a refused first node that is kept as the root still
  // carries it.
  node->name = name ? name : "";
  if (!hasNodeType(element, kChildNode)) {
    const char* nodeType = element->Attribute(kNodeTypeAttribute);
    why = where(element) + " is not a node: its " + kNodeTypeAttribute + " is " +
          (nodeType ? quoted(nodeType) : std::string("missing")) + ", not \"" + kChildNode + "\"";
    return false;
  }

  ConfigTreeNode* lastChild = nullptr;
  // Elements of another nodeType, or of none, are passed over without an error.
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (hasNodeType(child, kPropertyGroup)) {
      for (const TiXmlElement* item = child->FirstChildElement(); item; item = item->NextSiblingElement()) {
        ConfigDefine::ConfigDataNode* property = readProperty(item, why);
        // One bad property ends the whole node: what was read before it stays, and the elements
        // after it are not read.
        if (!property) return false;
        node->properties.push_back(property);
      }
    } else if (hasNodeType(child, kChildNode)) {
      // Bounds the recursion. A node at depth 63 that meets a child node stops reading there,
      // since 63 + 1 reaches kMaxDepth. No reason is written, because the call that made such a
      // deep node discards it.
      if (depth + 1 >= kMaxDepth) return false;
      ConfigTreeNode* childNode = new ConfigTreeNode;
      // Attached before it is read, so the tree already owns the child if reading it fails.
      node->appendChild(childNode, lastChild);
      lastChild = childNode;
      // A child that fails part-way keeps what it read.
      std::string ignored;
      // The result is dropped on purpose: a nested failure costs the rest of that child, while its
      // siblings and the top-level node still load.
      readNode(child, childNode, depth + 1, ignored);
    }
  }
  return true;
}

// Returns a new property for the caller to own, or null with the reason set. A type of 0 means the
// type name was not recognised or is missing.
ConfigDefine::ConfigDataNode* ConfigXmlReader::readProperty(const TiXmlElement* element, std::string& why) {
  const char* typeName = element->Attribute(kTypeAttribute);
  const int type = ConfigDefine::typeFromName(typeName);
  if (!type) {
    why = "the property " + where(element) + " has " +
          (typeName ? "the unknown type " + quoted(typeName) : std::string("no type"));
    return nullptr;
  }
  ConfigDefine::ConfigDataNode* property = new ConfigDefine::ConfigDataNode;
  // readValue chooses its branch from this field, so it must be set first.
  property->type = type;
  const char* name = element->Attribute(kNameAttribute);
  if (name) property->name = tStringID<char, 0, 61>(name);
  if (!readValue(element, property)) {
    // A bool is the one type whose value can be refused, which is why the reason can name the two
    // accepted words.
    const char* value = element->Attribute(kValueAttribute);
    why = "the property " + where(element) + " has the value " + (value ? quoted(value) : std::string("(none)")) +
          ", not \"true\" or \"false\"";
    delete property;
    return nullptr;
  }
  return property;
}

// Tries bool, text, single float and the wider float types in turn; what is left is read as an
// integer. Apart from bool, a missing attribute is no error and gives an empty text or zeros.
bool ConfigXmlReader::readValue(const TiXmlElement* element, ConfigDefine::ConfigDataNode* property) {
  const int type = property->type;
  const char* value = element->Attribute(kValueAttribute);

  if (type == ConfigDefine::eDT_BOOL) {
    // Only the exact words; "TRUE" or "1" is an authoring error.
    unsigned char truth;
    if (value && std::strcmp(value, "true") == 0)
      truth = 1;
    else if (value && std::strcmp(value, "false") == 0)
      truth = 0;
    else
      return false;
    property->setValue(&truth, 1);
    return true;
  }
  if (ConfigDefine::isTextType(type)) {
    const char* text = value ? value : "";
    property->setText(text, static_cast<unsigned>(std::strlen(text)));
    return true;
  }
  // Handled ahead of the wider float types because it takes its number from "value", not from
  // numbered attributes.
  if (type == ConfigDefine::eDT_FLOAT) {
    const float number = floatOf(value);
    property->setValue(&number, sizeof number);
    return true;
  }
  if (ConfigDefine::isFloatType(type)) {
    // Room for the largest case, the 16 floats of a 4x4 matrix.
    float floats[16];
    const int count = ConfigDefine::floatCountOf(type);
    char attribute[32];
    // Relies on the enum placing the vector types at or below eDT_VECTOR4 and the matrix types
    // above it.
    if (type <= ConfigDefine::eDT_VECTOR4) {
      for (int i = 0; i < count; ++i) {
        std::snprintf(attribute, sizeof attribute, "v%d", i);
        floats[i] = floatOf(element->Attribute(attribute));
      }
    } else {
      const int side = type == ConfigDefine::eDT_MATRIX2X2 ? 2 : type == ConfigDefine::eDT_MATRIX3X3 ? 3 : 4;
      for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
          // Row then column, stored row by row: in a 3x3 matrix "v12" goes to index 1 * 3 + 2 = 5.
          std::snprintf(attribute, sizeof attribute, "v%d%d", row, column);
          floats[row * side + column] = floatOf(element->Attribute(attribute));
        }
      }
    }
    property->setValue(floats, static_cast<unsigned>(count * sizeof(float)));
    return true;
  }
  const std::uint32_t number = integerOf(value);
  if (type == ConfigDefine::eDT_SHORT || type == ConfigDefine::eDT_USHORT) {
    // Keeps the low 16 bits, the same for both signs: "-1" is stored as 0xFFFF, and "70000" wraps
    // to 4464.
    const std::uint16_t half = static_cast<std::uint16_t>(number & 0xFFFFu);
    property->setValue(&half, sizeof half);
  } else {
    property->setValue(&number, sizeof number);
  }
  return true;
}
