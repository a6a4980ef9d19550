#pragma once
#include <cstddef>
#include <cstdint>

#include "ConfigSystem/ConfigDataNode.h"
#include "ConfigSystem/ConfigTreeNode.h"

// Reads the binary (".par") form of a configuration file from its bytes.
// Every length and count is checked against the bytes that are left, names
// and nesting are bounded, and the first record that does not fit ends the
// reading: a broken file yields what could be read before it.
class ConfigBinaryReader {
 public:
  // Longest node or property name.
  static constexpr std::int32_t kMaxNameLength = 254;
  // Deepest nesting of child records below a top-level record.
  static constexpr int kMaxDepth = 64;

  ConfigBinaryReader(const unsigned char* bytes, std::size_t size);

  // The chain of top-level nodes. The first record always becomes the root,
  // so the result is never null (no bytes give one unnamed, empty node).
  ConfigTreeNode* readTree();

 private:
  const unsigned char* mBytes;
  std::size_t mSize;
  std::size_t mPosition = 0;
  // Set by the first record that does not fit; nothing after it is read.
  bool mBroken = false;

  bool readNode(ConfigTreeNode* node, int depth);
  ConfigDefine::ConfigDataNode* readProperty();
  bool readValue(ConfigDefine::ConfigDataNode* property);

  std::size_t remaining() const { return mSize - mPosition; }
  bool atEnd() const { return mBroken || mPosition >= mSize; }
  bool readInt32(std::int32_t& value);
  // A name length within the bound and the bytes left; marks the file broken otherwise.
  bool readName(std::int32_t length, const unsigned char*& name);
  const unsigned char* take(std::size_t count);
  bool fail();
};
