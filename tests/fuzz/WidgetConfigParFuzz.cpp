// The widget configuration tree's ".par" reader, then every key lookup and
// typed getter over the properties it built.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ConfigSystem/ConfigFile.h"

namespace {

// Passes the input to the loader through a scratch file named by process id, then walks the tree
// it built, rebuilding each property's dotted key from the node names. Every key goes to every
// typed getter whatever the property holds, so mismatched conversions run as well as matching
// ones. The values fetched are ignored; only the lookups and conversions matter.
const std::string& InputPath() {
  static const std::string path = "/tmp/fuzz_widget_config_par." + std::to_string(getpid()) + ".par";
  return path;
}

// Siblings are taken by the loop and children by recursion, so only nesting uses stack. A null
// node, as from a tree without a root, does nothing.
void Visit(const ConfigFile& config, const ConfigTreeNode* node, const std::string& prefix, int depth) {
  for (; node; node = node->nextSibling) {
    // An empty prefix adds no dot: under an unnamed root, node "a" with child "b" and property "c"
    // gives the key "a.b.c".
    const std::string path = prefix.empty() ? node->name : prefix + "." + node->name;
    for (const ConfigDefine::ConfigDataNode* property : node->properties) {
      const std::string key = path + "." + property->name.c_str();
      bool b;
      char c;
      unsigned char uc;
      short s;
      unsigned short us;
      int i;
      unsigned u;
      float f;
      std::string text;
      Math3D::vec4 v4;
      ConfigDefine::tMatrix<double, 4, 4> m4;
      config.getProperty_Bool(key.c_str(), b);
      config.getProperty_Char(key.c_str(), c);
      config.getProperty_UChar(key.c_str(), uc);
      config.getProperty_Short(key.c_str(), s);
      config.getProperty_UShort(key.c_str(), us);
      config.getProperty_Int(key.c_str(), i);
      config.getProperty_UInt(key.c_str(), u);
      config.getProperty_Long(key.c_str(), i);
      config.getProperty_ULong(key.c_str(), u);
      config.getProperty_Real(key.c_str(), f);
      config.getProperty_String(key.c_str(), text);
      config.getProperty_Vec4(key.c_str(), v4);
      config.getProperty_Matrix4X4(key.c_str(), m4);
      config.getProperty(key.c_str());
    }
    // Nodes at depths 0 to 80 are visited; anything deeper is skipped to bound the recursion.
    if (depth < 80) Visit(config, node->firstChild, path, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(InputPath().c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  ConfigFile config;
  config.loadFromBinaryFile(InputPath().c_str());
  Visit(config, config.getRoot(), "", 0);
  // Unlike the full keys above, a bare key is looked up here after a current path is set, which is
  // empty if there is no root.
  config.setCurrentPath(config.getRoot() ? config.getRoot()->name.c_str() : "");
  float f;
  config.getProperty_Real("x", f);
  StringID::Destroy();
  return 0;
}
