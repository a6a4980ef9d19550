// The nesting measure against the parsers it stands for: no text may give
// the document parser (over a text or loaded as a file) or the in-place
// parser an element deeper, or with more attributes, than the measure says.
// A text it finds cut short inside a character goes to no parser: the
// document parser would read past its end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include "XmlNesting.h"

namespace {

// Far past the deepest a fuzzed input can nest, so the measure never stops early.
constexpr int kUnbounded = 1 << 20;

struct Tree {
  int depth = 0;
  int attributes = 0;
};

Tree Measured(const TiXmlNode* top) {
  Tree tree;
  std::vector<std::pair<const TiXmlNode*, int>> pending{{top, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
      const TiXmlElement* element = child->ToElement();
      if (!element) continue;
      tree.depth = std::max(tree.depth, depth + 1);
      int attributes = 0;
      for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
      tree.attributes = std::max(tree.attributes, attributes);
      pending.emplace_back(child, depth + 1);
    }
  }
  return tree;
}

int Deepest(rapidxml::xml_node<char>* top) {
  int deepest = 0;
  std::vector<std::pair<rapidxml::xml_node<char>*, int>> pending{{top, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    for (rapidxml::xml_node<char>* child = node->first_node(); child; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      deepest = std::max(deepest, depth + 1);
      pending.emplace_back(child, depth + 1);
    }
  }
  return deepest;
}

void Check(const char* parser, const XmlNesting::Reading& reading, Tree tree) {
  if (tree.depth <= reading.depth && tree.attributes <= reading.attributes) return;
  std::fprintf(stderr, "%s: the parser reached depth %d with %d attributes, the measure %d with %d\n", parser,
               tree.depth, tree.attributes, reading.depth, reading.attributes);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string text(bytes, size);

  const XmlNesting::Reading asText = XmlNesting::Read(bytes, size, kUnbounded, XmlNesting::Parser::kText);
  if (!asText.overrun) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    Check("text", asText, Measured(&document));
  }

  const XmlNesting::Reading asFile = XmlNesting::Read(bytes, size, kUnbounded, XmlNesting::Parser::kFile);
  if (!asFile.overrun && size > 0) {
    std::vector<char> copy(bytes, bytes + size);
    if (FILE* file = fmemopen(copy.data(), copy.size(), "rb")) {
      TiXmlDocument document;
      document.LoadFile(file, TIXML_ENCODING_UNKNOWN);
      std::fclose(file);
      Check("file", asFile, Measured(&document));
    }
  }

  // The in-place parser keeps no element of a text it throws on.
  const XmlNesting::Reading inSitu = XmlNesting::Read(bytes, size, kUnbounded, XmlNesting::Parser::kInSitu);
  std::vector<char> buffer(bytes, bytes + size);
  buffer.push_back('\0');
  rapidxml::xml_document<char> document;
  try {
    document.parse<0>(buffer.data());
  } catch (const rapidxml::parse_error&) {
    return 0;
  }
  Check("in situ", inSitu, Tree{Deepest(&document), 0});
  return 0;
}
