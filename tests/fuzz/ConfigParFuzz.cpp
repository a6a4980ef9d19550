// The ".par" reader and the lookups over whatever tree it builds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"

namespace {

// Reads every property of a node the way callers do, by its dotted key.
void readProperties(const ConfigFile& config, const std::string& path, const ConfigTreeNode* node) {
  for (const ConfigDefine::ConfigDataNode* property : node->properties) {
    const std::string key = path + "." + property->name.c_str();
    ConfigTreeNode* top = nullptr;
    config.findPropertyNodeFrom(key.c_str(), &top);
    ConfigDefine::tMatrix<4> matrix;
    config.getProperty_Matrix4X4(key.c_str(), matrix);
    ConfigDefine::tVector<2> vector;
    config.getProperty_Vec2(key.c_str(), vector);
    char text[16];
    config.getProperty_String(key.c_str(), text, sizeof text);
    std::string longText;
    config.getProperty_String(key.c_str(), longText);
    short number;
    config.getProperty_Short(key.c_str(), number);
    char letter;
    config.getProperty_Char(key.c_str(), letter);
    config.getProperty(key.c_str());
  }
}

// Siblings are taken by the loop and children by recursion, down to depth 4, so at most five
// levels are read. The budget is one counter shared by the whole walk. A child walk can bring it
// to 0 and its parent then takes it to -1, which is why the test is for more than zero. A null
// root reads nothing.
void walk(const ConfigFile& config, const std::string& path, const ConfigTreeNode* node, int depth, int& budget) {
  for (; node && budget > 0; node = node->nextSibling, --budget) {
    const std::string here = path.empty() ? node->name : path + "." + node->name;
    readProperties(config, here, node);
    if (depth < 4) walk(config, here, node->firstChild, depth + 1, budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ConfigFile config;
  config.loadBinary(data, size);
  int budget = 256;
  walk(config, "", config.getRoot(), 0, budget);

  std::vector<int> positions;
  // Up to four positions, each 0 to 3: a byte of 7 gives 3. Empty input gives an empty list.
  for (std::size_t i = 0; i < size && i < 4; ++i) positions.push_back(data[i] % 4);
  config.findPropertyNodeFrom(&positions);
  config.getTheLastChildItem(config.getRoot());
  // The child is fetched through the root, so it has to go while the root is still in the tree.
  // Release then runs on a configuration whose root was already passed to remove.
  if (ConfigTreeNode* child = config.getTheLastChildItem(config.getRoot())) config.remove(child);
  config.remove(config.getRoot());
  config.release();
  return 0;
}
