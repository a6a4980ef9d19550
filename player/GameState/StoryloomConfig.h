#pragma once
#include <string>

#include "ConfigSystem/ConfigDataNode.h"

// The title's typed readers of configuration nodes. Header-only, so the
// book engine below the title can read through it without linking the title.
class StoryloomConfig {
 public:
  // The type code of a text property.
  static constexpr int kStringType = 17;

  // 1 with the node's value in `out`; 0 with `out` unchanged when the node is
  // missing or holds no value of the type.
  template <typename T>
  static int GetValue(ConfigDefine::ConfigDataNode* node, T& out);
};

template <>
inline int StoryloomConfig::GetValue<std::string>(ConfigDefine::ConfigDataNode* node, std::string& out) {
  if (!node || node->type != kStringType || !node->value) return 0;
  out = node->text();
  return 1;
}
