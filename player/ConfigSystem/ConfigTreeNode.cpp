/*
 * Links, searches and frees a tree of named nodes joined by raw pointers. Deleting a node frees
 * all that hangs below it, so a node belongs in one chain at a time.
 */
#include "ConfigSystem/ConfigTreeNode.h"

#include "Base/StringHelpers.h"

ConfigTreeNode::~ConfigTreeNode() {
  ConfigTreeNode* child = firstChild;
  while (child) {
    // The link lives in the child, so it is read before the delete.
    ConfigTreeNode* next = child->nextSibling;
    delete child;
    child = next;
  }
  for (ConfigDefine::ConfigDataNode* property : properties) delete property;
}

void ConfigTreeNode::appendChild(ConfigTreeNode* child, ConfigTreeNode* lastChild) {
  child->parent = this;
  child->nextSibling = nullptr;
  // A null lastChild makes this child the head of the chain; passing null while children exist
  // would cut them off.
  if (lastChild)
    lastChild->nextSibling = child;
  else
    firstChild = child;
  ++childCount;
}

ConfigDefine::ConfigDataNode* ConfigTreeNode::findProperty(const char* propertyName) const {
  for (ConfigDefine::ConfigDataNode* property : properties) {
    if (tStrcmp(property->name.c_str(), propertyName) == 0) return property;
  }
  return nullptr;
}

ConfigTreeNode* ConfigTreeNode::findChild(const char* childName) const {
  for (ConfigTreeNode* child = firstChild; child; child = child->nextSibling) {
    if (child->name == childName) return child;
  }
  return nullptr;
}
