/*
 * Decodes a binary configuration into a chain of top-level nodes, going strictly forward through
 * the bytes. A record is a name length, the name, a child count, a property count, the properties
 * and then the child records, so readNode calls readProperty and itself in that order. The bytes
 * are handed out by take, which moves one shared position. Once fail has set the broken flag, take
 * gives nothing more, so the nested calls unwind and the nodes already linked stay.
 */
#include "ConfigSystem/ConfigBinaryReader.h"

#include <cstring>

#include "ConfigSystem/ConfigDefine.h"

namespace {

const std::size_t kNumberBytes = 4;

// Builds the number lowest byte first, whatever the host's byte order or the alignment: 2C 01 00
// 00 gives 300. The bytes are widened to unsigned first, so a high byte of 0x80 or more is not
// shifted into a sign bit.
std::int32_t int32At(const unsigned char* bytes) {
  const std::uint32_t word = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(word);
}

}  // namespace

ConfigBinaryReader::ConfigBinaryReader(const unsigned char* bytes, std::size_t size)
    : mBytes(bytes), mSize(bytes ? size : 0) {}

ConfigTreeNode* ConfigBinaryReader::readTree() {
  ConfigTreeNode* root = new ConfigTreeNode;
  // The result is ignored on purpose: a first record that breaks still leaves a root with what was
  // read. A later top-level record that returns false is deleted instead.
  readNode(root, 0);
  ConfigTreeNode* last = root;
  for (;;) {
    ConfigTreeNode* node = new ConfigTreeNode;
    if (!readNode(node, 0)) {
      delete node;
      break;
    }
    last->nextSibling = node;
    last = node;
  }
  return root;
}

// True means that the name, counts and properties were read, even if a child broke afterwards.
// Depth is 0 for top-level records.
bool ConfigBinaryReader::readNode(ConfigTreeNode* node, int depth) {
  if (atEnd()) return false;
  std::int32_t nameLength = 0;
  // A short read counts as a zero length, which ends the sequence.
  if (!readInt32(nameLength)) {
    // One to three stray bytes are skipped, so atEnd also stops the callers' loops.
    mPosition = mSize;
    return false;
  }
  if (nameLength == 0) return false;
  const unsigned char* name = nullptr;
  if (!readName(nameLength, name)) return false;
  node->name.assign(reinterpret_cast<const char*>(name), static_cast<std::size_t>(nameLength));

  std::int32_t childCount = 0;
  std::int32_t propertyCount = 0;
  // Huge counts need no check here: each loop stops when the bytes run out.
  if (!readInt32(childCount) || !readInt32(propertyCount) || childCount < 0 || propertyCount < 0) return fail();

  for (std::int32_t i = 0; i < propertyCount; ++i) {
    ConfigDefine::ConfigDataNode* property = readProperty();
    if (!property) return false;
    node->properties.push_back(property);
  }

  // Children are kept whether or not they read completely; once the bytes
  // are used up no further child can be read, whatever the count says.
  ConfigTreeNode* lastChild = nullptr;
  for (std::int32_t i = 0; i < childCount && !atEnd(); ++i) {
    // Bounds the recursion: children reach depth 63, and one that would sit at depth 64 breaks the
    // file.
    if (depth + 1 >= kMaxDepth) {
      fail();
      break;
    }
    ConfigTreeNode* child = new ConfigTreeNode;
    node->appendChild(child, lastChild);
    lastChild = child;
    readNode(child, depth + 1);
  }
  return true;
}

ConfigDefine::ConfigDataNode* ConfigBinaryReader::readProperty() {
  std::int32_t nameLength = 0;
  const unsigned char* name = nullptr;
  if (!readInt32(nameLength)) {
    fail();
    return nullptr;
  }
  // Unlike a node, a property may have no name; a negative length is refused by readName.
  if (nameLength != 0 && !readName(nameLength, name)) return nullptr;

  std::int32_t type = 0;
  // An unknown type has no known size, so nothing after it can be found.
  if (!readInt32(type) || !ConfigDefine::isValidType(type)) {
    fail();
    return nullptr;
  }

  ConfigDefine::ConfigDataNode* property = new ConfigDefine::ConfigDataNode;
  property->type = type;
  if (nameLength > 0) {
    const std::string text(reinterpret_cast<const char*>(name), static_cast<std::size_t>(nameLength));
    property->name = tStringID<char, 0, 61>(text.c_str());
  }
  // The type must be set before this call, since it decides how many bytes are taken. On failure
  // no node holds the property yet, so it is deleted here.
  if (!readValue(property)) {
    delete property;
    return nullptr;
  }
  return property;
}

bool ConfigBinaryReader::readValue(ConfigDefine::ConfigDataNode* property) {
  const int type = property->type;
  if (type == ConfigDefine::eDT_BOOL) {
    const unsigned char* byte = take(1);
    if (!byte) return fail();
    // Any non-zero byte is stored as 1.
    const unsigned char truth = *byte ? 1 : 0;
    property->setValue(&truth, 1);
    return true;
  }
  if (ConfigDefine::isTextType(type)) {
    std::int32_t length = 0;
    if (!readInt32(length) || length < 0 || static_cast<std::size_t>(length) > remaining()) return fail();
    const unsigned char* text = take(static_cast<std::size_t>(length));
    property->setText(reinterpret_cast<const char*>(text), static_cast<unsigned>(length));
    return true;
  }
  if (ConfigDefine::isFloatType(type)) {
    // A vector3 takes 3 * 4 = 12 bytes.
    const std::size_t count = static_cast<std::size_t>(ConfigDefine::floatCountOf(type)) * sizeof(float);
    const unsigned char* floats = take(count);
    if (!floats) return fail();
    property->setValue(floats, static_cast<unsigned>(count));
    return true;
  }
  // Types 4 to 10: four bytes, of which the 16-bit types keep the low half.
  std::int32_t number = 0;
  if (!readInt32(number)) return fail();
  if (type == ConfigDefine::eDT_SHORT || type == ConfigDefine::eDT_USHORT) {
    // The upper half is dropped: 70000 is stored as 4464.
    const std::uint16_t half = static_cast<std::uint16_t>(static_cast<std::uint32_t>(number) & 0xFFFFu);
    property->setValue(&half, sizeof half);
  } else {
    // A float's bits are the same four bytes.
    property->setValue(&number, sizeof number);
  }
  return true;
}

bool ConfigBinaryReader::readInt32(std::int32_t& value) {
  const unsigned char* bytes = take(kNumberBytes);
  if (!bytes) return false;
  value = int32At(bytes);
  return true;
}

bool ConfigBinaryReader::readName(std::int32_t length, const unsigned char*& name) {
  if (length < 0 || length > kMaxNameLength || static_cast<std::size_t>(length) > remaining()) return fail();
  name = take(static_cast<std::size_t>(length));
  return true;
}

// Comparing with what remains, not with position plus count, cannot overflow. The result points
// into the caller's bytes, so they must outlive the reading.
const unsigned char* ConfigBinaryReader::take(std::size_t count) {
  if (mBroken || count > remaining()) return nullptr;
  const unsigned char* bytes = mBytes + mPosition;
  mPosition += count;
  return bytes;
}

bool ConfigBinaryReader::fail() {
  mBroken = true;
  return false;
}
