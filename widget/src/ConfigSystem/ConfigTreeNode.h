#pragma once
#include <string>
#include <vector>

#include "ConfigSystem/ConfigDefine.h"

// A named node of the configuration tree with its properties in file order;
// created and deleted only by ConfigFile.
struct ConfigTreeNode {
  std::string name;
  std::vector<ConfigDefine::ConfigDataNode*> properties;
  ConfigTreeNode* parent = nullptr;
  ConfigTreeNode* firstChild = nullptr;
  ConfigTreeNode* nextSibling = nullptr;
};
