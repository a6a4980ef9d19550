// "config dump FILE": the widget's configuration tree (".xml" or ".par") as text.
#include <cstdio>
#include <string>

#include "ConfigSystem/ConfigFile.h"
#include "ToolCommand.h"

namespace {

// The type tag alone decides how the untyped value pointer is read, so tag and storage must agree:
// a wrong tag would read the wrong number of bytes.
std::string ValueText(const ConfigDefine::ConfigDataNode& property) {
  using namespace ConfigDefine;
  const void* v = property.value;
  char text[64];
  switch (property.type) {
    case eTypeBool:
      return *static_cast<const unsigned char*>(v) ? "true" : "false";
    // Both character types share the string case: the value is read as zero-terminated text, not
    // as one character code. Quotes inside the text are not escaped.
    case eTypeChar:
    case eTypeUChar:
    case eTypeString:
      return "\"" + std::string(static_cast<const char*>(v)) + "\"";
    case eTypeShort:
      return std::to_string(*static_cast<const int16_t*>(v));
    case eTypeUShort:
      return std::to_string(*static_cast<const uint16_t*>(v));
    // Long is read as 32 bits like Int, since the host's own long may be 8 bytes wide and would
    // read past the value.
    case eTypeInt:
    case eTypeLong:
      return std::to_string(*static_cast<const int32_t*>(v));
    case eTypeUInt:
    case eTypeULong:
      return std::to_string(*static_cast<const uint32_t*>(v));
    case eTypeFloat:
      std::snprintf(text, sizeof text, "%g", *static_cast<const float*>(v));
      return text;
    // Every type not named above is taken as a run of doubles, so a new scalar type needs its own
    // case. Three values 1, 0.5 and 2 give "1 0.5 2".
    default: {
      std::string all;
      const double* values = static_cast<const double*>(v);
      for (int i = 0; i < DoubleCount(property.type); ++i) {
        std::snprintf(text, sizeof text, "%s%g", i ? " " : "", values[i]);
        all += text;
      }
      return all;
    }
  }
}

// Siblings are walked by the loop and children by recursion, so stack use grows with the depth of
// the tree, not its breadth. A null node prints nothing, which ends the recursion at leaves.
void DumpNode(const ConfigTreeNode* node, int depth) {
  for (; node; node = node->nextSibling) {
    const std::string indent(2 * depth, ' ');
    std::printf("%s%s\n", indent.c_str(), node->name.c_str());
    for (const ConfigDefine::ConfigDataNode* property : node->properties)
      std::printf("%s  .%s: %s = %s\n", indent.c_str(), property->name.c_str(), ConfigDefine::TypeName(property->type),
                  ValueText(*property).c_str());
    DumpNode(node->firstChild, depth + 1);
  }
}

int Dump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: larkspur-tool config dump FILE\n", stderr);
    return 2;
  }
  ConfigFile config;
  if (!config.load(args[0].c_str())) {
    std::fprintf(stderr, "larkspur-tool: %s is not a loadable configuration (.xml or .par)\n", args[0].c_str());
    return 1;
  }
  DumpNode(config.getRoot(), 0);
  return 0;
}

const ToolCommand kDump("config", "dump", "FILE  print a configuration tree (.xml or .par)", Dump, 1,
                        ToolCommand::Input::Config);

}  // namespace
