/*
 * Keeps a property's value in one heap block that each setter replaces whole, while the getters
 * check the type before they interpret it, so the type must match the stored bytes.
 */
#include "ConfigSystem/ConfigDataNode.h"

#include <cstring>

#include "ConfigSystem/ConfigDefine.h"

namespace ConfigDefine {

ConfigDataNode::~ConfigDataNode() { delete[] static_cast<unsigned char*>(value); }

void ConfigDataNode::setValue(const void* bytes, unsigned count) {
  unsigned char* block = new unsigned char[count ? count : 1]();
  if (count) std::memcpy(block, bytes, count);
  // The old block goes only after the copy, so the source may lie inside it.
  delete[] static_cast<unsigned char*>(value);
  value = block;
  size = count;
}

void ConfigDataNode::setText(const char* text, unsigned length) {
  unsigned char* block = new unsigned char[length + 1];
  if (length) std::memcpy(block, text, length);
  block[length] = 0;
  delete[] static_cast<unsigned char*>(value);
  value = block;
  // "abc" gives a size of 4.
  size = length + 1;
}

const char* ConfigDataNode::text() const {
  if (!isTextType(type) || !value || size == 0) return "";
  return static_cast<const char*>(value);
}

const float* ConfigDataNode::floats() const {
  return isFloatType(type) && value ? static_cast<const float*>(value) : nullptr;
}

unsigned ConfigDataNode::floatsHeld() const { return floats() ? size / sizeof(float) : 0; }

}  // namespace ConfigDefine
