#pragma once
#include <string>
#include <vector>

#include "ConfigSystem/ConfigDataNode.h"

// A named node of the configuration tree. Its children form a chain through
// `firstChild` and their `nextSibling` links, in file order; the top-level
// nodes form the same kind of chain. A node owns its properties and its
// children, not its siblings.
class ConfigTreeNode {
 public:
  std::string name;
  std::vector<ConfigDefine::ConfigDataNode*> properties;
  ConfigTreeNode* parent = nullptr;
  ConfigTreeNode* firstChild = nullptr;
  ConfigTreeNode* nextSibling = nullptr;
  int childCount = 0;

  ConfigTreeNode() = default;
  // Deletes the children first, in child order, then the properties.
  ~ConfigTreeNode();
  ConfigTreeNode(const ConfigTreeNode&) = delete;
  ConfigTreeNode& operator=(const ConfigTreeNode&) = delete;

  // Links `child` after `lastChild` (null while there are no children) and
  // counts it; the readers keep the last child themselves so that long child
  // lists are built in linear time.
  void appendChild(ConfigTreeNode* child, ConfigTreeNode* lastChild);

  // The first property or child, in list order, of that name.
  ConfigDefine::ConfigDataNode* findProperty(const char* propertyName) const;
  ConfigTreeNode* findChild(const char* childName) const;
};
