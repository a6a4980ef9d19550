#pragma once
#include "Base/tStringID.h"

namespace ConfigDefine {

// One typed property of a configuration node. The value is a heap block owned
// by the property: 1 byte for bool, the native 16- or 32-bit number for types
// 4 to 10, the floats for types 11 to 16 and zero-terminated text for types
// 2, 3 and 17.
class ConfigDataNode {
 public:
  int type = 0;
  tStringID<char, 0, 61> name;
  void* value = nullptr;
  // Bytes in the value block, the terminating zero of a text included; the
  // getters never read beyond it.
  unsigned size = 0;

  ConfigDataNode() = default;
  ~ConfigDataNode();
  ConfigDataNode(const ConfigDataNode&) = delete;
  ConfigDataNode& operator=(const ConfigDataNode&) = delete;

  // Replaces the value with a copy of `count` bytes.
  void setValue(const void* bytes, unsigned count);
  // Replaces the value with `length` bytes of text and a terminating zero.
  void setText(const char* text, unsigned length);

  // The text of types 2, 3 and 17; "" for other types.
  const char* text() const;
  // The floats of types 11 to 16 and how many the value holds; null and 0 otherwise.
  const float* floats() const;
  unsigned floatsHeld() const;
};

}  // namespace ConfigDefine
