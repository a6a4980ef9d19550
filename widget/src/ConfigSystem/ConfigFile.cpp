/*
 * Loads a tree of named nodes with typed properties from XML or from a binary ".par" file, and
 * answers lookups by dotted key. load picks the reader by extension; both readers build the same
 * nodes, linked by firstChild and nextSibling, with the top level chained from mRoot. Values are
 * converted to their stored type while loading, so the getters just check the type and copy. The
 * tree owns its nodes and values until remove or release frees them.
 */
#include "ConfigSystem/ConfigFile.h"

#include <tinyxml.h>

#include <cassert>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/File.h"
#include "XmlFile.h"

using namespace ConfigDefine;

namespace {

// Smallest ".par" node record: name length, one name byte, two counts.
const long kMinNodeRecord = 4 + 1 + 4 + 4;
// Smallest property record: name length, type, one value byte.
const long kMinPropertyRecord = 4 + 4 + 1;

// Allocates one byte more for the terminator, so an empty text becomes a valid "". The length
// check avoids passing memcpy the null pointer that an empty vector may return.
char* CopyText(const char* text, size_t length) {
  char* copy = new char[length + 1];
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// Integer text as TinyXML's integer attributes read it, in 64 bits so that
// the narrowing to the stored width is well defined.
bool ParseInteger(const char* text, long long& out) {
  if (text == nullptr) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  out = std::strtoll(text, &end, 10);
  // Text after the digits is accepted: "12abc" gives 12, while "abc" and the empty text fail.
  return end != text && errno != ERANGE;
}

// Overflow is not refused: "1e999" comes back as infinity, which ToFloat keeps.
bool ParseDouble(const char* text, double& out) {
  if (text == nullptr) return false;
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text;
}

// The device converts saturating toward zero; NaN gives 0.
int32_t ToInt32(double d) {
  if (std::isnan(d)) return 0;
  // The limits are tested before the cast, which is undefined outside the range of int32_t. So 3e9
  // gives 2147483647 and -3.9 gives -3.
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// Negative numbers become 0 instead of wrapping round.
uint32_t ToUInt32(double d) {
  if (std::isnan(d) || d <= 0.0) return 0;
  if (d >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(d);
}

// Finite doubles beyond the range of float become infinities, since casting them is undefined. NaN
// fails both comparisons and stays NaN.
float ToFloat(double d) {
  if (d > FLT_MAX) return INFINITY;
  if (d < -FLT_MAX) return -INFINITY;
  return static_cast<float>(d);
}

// A scalar value of codes 4 to 10 from its number.
void* MakeScalar(uint32_t type, long long integer, double real, bool fromReal) {
  switch (type) {
    case eTypeShort:
      // Narrowing to 16 bits keeps the low bits: 70000 is stored as 4464 from either source.
      return new int16_t(static_cast<int16_t>(fromReal ? ToInt32(real) : integer));
    case eTypeUShort:
      return new uint16_t(static_cast<uint16_t>(fromReal ? ToUInt32(real) : integer));
    case eTypeInt:
    case eTypeLong:
      // The two sources differ beyond 32 bits: 3000000000 wraps to -1294967296 as an XML integer,
      // but saturates to 2147483647 as a real.
      return new int32_t(static_cast<int32_t>(fromReal ? ToInt32(real) : integer));
    case eTypeUInt:
    case eTypeULong:
      return new uint32_t(static_cast<uint32_t>(fromReal ? ToUInt32(real) : integer));
    case eTypeFloat:
      // The integer argument is ignored for floats, so the caller must supply the real one.
      return new float(ToFloat(real));
    default:
      return nullptr;
  }
}

// These types share one storage form, a terminated character array, even though the char getters
// return just its first character.
bool IsText(uint32_t type) { return type == eTypeChar || type == eTypeUChar || type == eTypeString; }

// The value of one XML property element, or null when its attributes are missing or wrong.
void* ReadXmlValue(uint32_t type, const TiXmlElement* element) {
  if (type == eTypeBool) {
    const char* text = element->Attribute("value");
    if (text == nullptr) return nullptr;
    // Just these two lower-case words are accepted; "1" or "TRUE" makes the property invalid.
    if (std::strcmp(text, "true") == 0) return new unsigned char(1);
    if (std::strcmp(text, "false") == 0) return new unsigned char(0);
    return nullptr;
  }
  if (IsText(type)) {
    const char* text = element->Attribute("value");
    return text ? CopyText(text, std::strlen(text)) : nullptr;
  }
  if (type == eTypeFloat) {
    double real;
    return ParseDouble(element->Attribute("value"), real) ? MakeScalar(type, 0, real, true) : nullptr;
  }
  if (type >= eTypeShort && type <= eTypeULong) {
    long long integer;
    return ParseInteger(element->Attribute("value"), integer) ? MakeScalar(type, integer, 0, false) : nullptr;
  }
  const int count = DoubleCount(type);
  // Relies on the order of the codes: the matrices follow the vectors, and strings were handled
  // above.
  const bool matrix = type >= eTypeMatrix2X2;
  const int side = type == eTypeMatrix2X2 ? 2 : type == eTypeMatrix3X3 ? 3 : 4;
  // Values are gathered in a vector so that a missing attribute can return early without a leak.
  std::vector<double> values(count);
  for (int i = 0; i < count; ++i) {
    char attribute[16];
    // Matrix attributes are named by row and column: in a 3 x 3 matrix i = 5 gives 5 / 3 = 1 and 5
    // % 3 = 2, so "v12". A vector uses plain "v0", "v1" and so on.
    if (matrix)
      std::snprintf(attribute, sizeof attribute, "v%d%d", i / side, i % side);
    else
      std::snprintf(attribute, sizeof attribute, "v%d", i);
    if (!ParseDouble(element->Attribute(attribute), values[i])) return nullptr;
  }
  // An array of doubles, to match the delete[] in the destructor of ConfigDataNode.
  double* stored = new double[count];
  std::memcpy(stored, values.data(), sizeof(double) * count);
  return stored;
}

// Reads exactly `count` bytes, refusing a count beyond the rest of the file.
bool ReadExactly(File& file, long fileSize, uint32_t count, std::vector<char>& out) {
  const long position = file.tell();
  // Checked before the resize, so a damaged length cannot ask for a huge allocation. At position
  // 90 of a 100-byte file a count of 10 passes and 11 is refused.
  if (position < 0 || count > static_cast<unsigned long>(fileSize - position)) return false;
  out.resize(count);
  return count == 0 || file.read(out.data(), 1, count) == count;
}

bool ReadDoubles(File& file, int count, double* out) {
  unsigned char bytes[8];
  for (int i = 0; i < count; ++i) {
    if (file.read(bytes, 1, 8) != 8) return false;
    uint64_t bits = 0;
    // The file is little-endian. Building the bits from the last byte down gives the same result
    // on any host: 00 00 00 00 00 00 F0 3F becomes 0x3FF0000000000000, which is 1.0.
    for (int b = 7; b >= 0; --b) bits = (bits << 8) | bytes[b];
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&out[i], &bits, 8);
  }
  return true;
}

// The value of one ".par" property, or null when its bytes are not there.
void* ReadBinaryValue(uint32_t type, File& file, long fileSize) {
  if (type == eTypeBool) {
    unsigned char byte;
    if (file.read(&byte, 1, 1) != 1) return nullptr;
    // Any nonzero byte is stored as 1.
    return new unsigned char(byte != 0);
  }
  if (IsText(type)) {
    unsigned char lengthBytes[4];
    if (file.read(lengthBytes, 1, 4) != 4) return nullptr;
    // The top byte is widened to unsigned before the shift, because a byte of 128 or more shifted
    // by 24 would not fit a signed int.
    const uint32_t length =
        lengthBytes[0] | (lengthBytes[1] << 8) | (lengthBytes[2] << 16) | (static_cast<uint32_t>(lengthBytes[3]) << 24);
    std::vector<char> text;
    if (!ReadExactly(file, fileSize, length, text)) return nullptr;
    return CopyText(text.data(), text.size());
  }
  // Each numeric scalar takes eight bytes in the file, whatever its type: an int 5 is written as
  // the double 5.0 and narrowed by MakeScalar.
  if (type >= eTypeShort && type <= eTypeFloat) {
    double real;
    if (!ReadDoubles(file, 1, &real)) return nullptr;
    return MakeScalar(type, 0, real, true);
  }
  const int count = DoubleCount(type);
  std::vector<double> values(count);
  if (!ReadDoubles(file, count, values.data())) return nullptr;
  double* stored = new double[count];
  std::memcpy(stored, values.data(), sizeof(double) * count);
  return stored;
}

// Little-endian: the bytes 2C 01 00 00 give 300. On a short read `out` keeps its old value.
bool ReadUInt(File& file, uint32_t& out) {
  unsigned char b[4];
  if (file.read(b, 1, 4) != 4) return false;
  out = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

// `last` must be the parent's current last child, or null when it has none. The caller keeps track
// of it, which saves walking the siblings for each append.
void AppendChild(ConfigTreeNode* parent, ConfigTreeNode* child, ConfigTreeNode* last) {
  child->parent = parent;
  if (last)
    last->nextSibling = child;
  else
    parent->firstChild = child;
}

}  // namespace

ConfigFile::~ConfigFile() { release(); }

// The text from the last dot decides, case included: "a.b.xml" is read as XML and "A.XML" is
// refused. An earlier tree is not released first; new top-level nodes are added after the old
// ones, and a lookup stops at the first node of a given name.
bool ConfigFile::load(const char* name) {
  if (name == nullptr) return false;
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr) return false;
  if (std::strcmp(dot, ".xml") == 0) return loadFromXMLFile(name);
  if (std::strcmp(dot, ".par") == 0) return loadFromBinaryFile(name);
  return false;
}

// Top-level nodes are siblings with no parent, which is how remove knows to search from mRoot.
void ConfigFile::appendTopLevel(ConfigTreeNode* node) {
  if (mRoot == nullptr) {
    mRoot = node;
    return;
  }
  ConfigTreeNode* last = mRoot;
  while (last->nextSibling) last = last->nextSibling;
  last->nextSibling = node;
}

bool ConfigFile::loadFromXMLFile(const char* name) {
  TiXmlDocument document;
  if (!XmlFile::LoadOwnFile(document, name)) return false;
  const TiXmlElement* root = document.RootElement();
  // The root element is a mere wrapper: its children become the top-level nodes, and its own name
  // is not part of a key. A document without one loads as an empty success.
  if (root == nullptr) return true;
  for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
    ConfigTreeNode* node = new ConfigTreeNode();
    if (!loadItemFromXMLFile(node, element)) {
      // The node is not linked yet, so release would miss it and it is deleted on its own. release
      // then drops the whole tree, including nodes from an earlier load.
      deleteItem(node);
      release();
      return false;
    }
    appendTopLevel(node);
  }
  return true;
}

// Fills `node` and, by recursion, its children. On failure the node keeps what was read so far,
// and freeing it is left to whoever holds it.
bool ConfigFile::loadItemFromXMLFile(ConfigTreeNode* node, const TiXmlElement* element) {
  const char* name = element->Attribute("name");
  const char* nodeType = element->Attribute("nodeType");
  if (name == nullptr || nodeType == nullptr || std::strcmp(nodeType, "childNode") != 0) return false;
  node->name = name;
  ConfigTreeNode* lastChild = nullptr;
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    // A child element must state its nodeType; one with a type other than the two below is passed
    // over.
    const char* childType = child->Attribute("nodeType");
    if (childType == nullptr) return false;
    if (std::strcmp(childType, "nodeProperty") == 0) {
      for (const TiXmlElement* item = child->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const char* propertyName = item->Attribute("name");
        const uint32_t type = TypeFromName(item->Attribute("type"));
        if (propertyName == nullptr || type == 0) return false;
        void* value = ReadXmlValue(type, item);
        // The value is read before the property is allocated, so a failure here leaves nothing to
        // free.
        if (value == nullptr) return false;
        ConfigDataNode* property = new ConfigDataNode();
        property->type = type;
        property->name = StringID(propertyName);
        property->value = value;
        node->properties.push_back(property);
      }
    } else if (std::strcmp(childType, "childNode") == 0) {
      ConfigTreeNode* childNode = new ConfigTreeNode();
      // The result is not used: a nested node that fails keeps what it had read and is linked all
      // the same, and reading goes on with its next sibling. A failure ends the load just when it
      // concerns a top-level node.
      loadItemFromXMLFile(childNode, child);
      AppendChild(node, childNode, lastChild);
      lastChild = childNode;
    }
  }
  return true;
}

bool ConfigFile::loadFromBinaryFile(const char* name) {
  File file;
  if (!file.open(name, "rb")) return false;
  ConfigTreeNode* first = new ConfigTreeNode();
  const bool firstLoaded = loadItemFromBinaryFile(first, file, 1);
  // The first node is kept even when its record is damaged, so the properties read before the
  // damage can still be found.
  appendTopLevel(first);
  if (firstLoaded) {
    // The file holds no count of top-level nodes. Records are read until one fails, which at the
    // normal end of the file is the read of the next name length; the node made for that attempt
    // is thrown away.
    for (;;) {
      ConfigTreeNode* node = new ConfigTreeNode();
      if (!loadItemFromBinaryFile(node, file, 1)) {
        deleteItem(node);
        break;
      }
      appendTopLevel(node);
    }
  }
  file.close();
  // True means that the file could be opened, not that its records were complete.
  return true;
}

// A record is laid out as name length, name, child count, property count, the properties and then
// the child records. The reads must keep this order, as nothing in the file marks where a part
// begins.
bool ConfigFile::loadItemFromBinaryFile(ConfigTreeNode* node, File& file, int depth) {
  // Bounds the recursion, so deeply nested records cannot exhaust the stack.
  if (depth > kMaxBinaryDepth) return false;
  const long fileSize = file.getFileSize();
  uint32_t nameLength = 0;
  if (!ReadUInt(file, nameLength) || nameLength == 0) return false;
  std::vector<char> text;
  if (!ReadExactly(file, fileSize, nameLength, text)) return false;
  node->name.assign(text.begin(), text.end());
  uint32_t rawChildren = 0, rawProperties = 0;
  if (!ReadUInt(file, rawChildren) || !ReadUInt(file, rawProperties)) return false;
  const int32_t childCount = static_cast<int32_t>(rawChildren);
  const int32_t propertyCount = static_cast<int32_t>(rawProperties);
  // Counts of 2^31 and above turn negative in the signed conversion and are refused.
  if (childCount < 0 || propertyCount < 0) return false;
  // Counts that the rest of the file cannot hold are damage, not data.
  const long rest = fileSize - file.tell();
  // With 90 bytes left, at most 90 / 9 = 10 properties can follow.
  if (propertyCount > rest / kMinPropertyRecord) return false;
  for (int32_t i = 0; i < propertyCount; ++i) {
    uint32_t propertyNameLength = 0, type = 0;
    // A longer name could not be looked up anyway, since findPropertyNodeFrom refuses a full key
    // above kMaxPath.
    if (!ReadUInt(file, propertyNameLength) || propertyNameLength > static_cast<uint32_t>(kMaxPath)) return false;
    if (!ReadExactly(file, fileSize, propertyNameLength, text)) return false;
    const std::string propertyName(text.begin(), text.end());
    if (!ReadUInt(file, type) || type < kFirstType || type > kLastType) return false;
    void* value = ReadBinaryValue(type, file, fileSize);
    if (value == nullptr) return false;
    ConfigDataNode* property = new ConfigDataNode();
    property->type = type;
    property->name = StringID(propertyName.c_str());
    property->value = value;
    node->properties.push_back(property);
  }
  // Measured again after the properties have been read: 130 bytes left allow at most 130 / 13 = 10
  // children.
  if (childCount > (fileSize - file.tell()) / kMinNodeRecord) return false;
  ConfigTreeNode* lastChild = nullptr;
  for (int32_t i = 0; i < childCount; ++i) {
    ConfigTreeNode* child = new ConfigTreeNode();
    const bool loaded = loadItemFromBinaryFile(child, file, depth + 1);
    // Linked whether or not it loaded completely, so that its contents can be found and are freed
    // with the tree.
    AppendChild(node, child, lastChild);
    lastChild = child;
    // The records after a damaged child cannot be found; stop rather than read noise.
    if (!loaded) break;
  }
  return true;
}

// Sets the prefix for keys without a dot. The path is copied, and cut if it does not fit
// mCurrentPath; a null path leaves the old one in place where assertions are disabled.
void ConfigFile::setCurrentPath(const char* path) {
  assert(path != nullptr && "currentPath is null!");
  if (path == nullptr) return;
  std::snprintf(mCurrentPath, sizeof mCurrentPath, "%s", path);
}

// Resolves a key to its property. With the current path "A.B", the key "size" becomes "A.B.size":
// A is sought at the top level, B among its children and size among B's properties.
ConfigDataNode* ConfigFile::findPropertyNodeFrom(const char* key) const {
  if (key == nullptr || mRoot == nullptr) return nullptr;
  std::string full;
  // A key that contains a dot counts as complete, and the current path is not put before it.
  if (std::strchr(key, '.'))
    full = key;
  else
    full = std::string(mCurrentPath) + "." + key;
  if (full.size() > static_cast<size_t>(kMaxPath)) return nullptr;
  std::vector<std::string> segments;
  size_t start = 0;
  for (;;) {
    const size_t dot = full.find('.', start);
    if (dot == std::string::npos) {
      segments.push_back(full.substr(start));
      break;
    }
    segments.push_back(full.substr(start, dot - start));
    start = dot + 1;
  }
  // One trailing dot is forgiven: "A.size." splits into "A", "size" and an empty segment, which is
  // dropped.
  if (!segments.empty() && segments.back().empty()) segments.pop_back();
  // At least one node and one property name are needed.
  if (segments.size() < 2) return nullptr;
  const ConfigTreeNode* node = mRoot;
  while (node && node->name != segments[0]) node = node->nextSibling;
  // Walks the middle segments and leaves the last for the property search. Three segments give one
  // pass, with i = 1. Of siblings with the same name the first is taken, with no return to a later
  // one.
  for (size_t i = 1; node && i + 1 < segments.size(); ++i) {
    node = node->firstChild;
    while (node && node->name != segments[i]) node = node->nextSibling;
  }
  if (node == nullptr) return nullptr;
  for (ConfigDataNode* property : node->properties)
    if (property->name == segments.back().c_str()) return property;
  return nullptr;
}

// The type must match exactly: an int getter does not find a property stored as short. The getters
// built on this leave `out` unchanged when it returns null, so a caller may set a default
// beforehand.
const ConfigDataNode* ConfigFile::findTyped(const char* key, uint32_t type) const {
  const ConfigDataNode* property = findPropertyNodeFrom(key);
  return property && property->type == type && property->value ? property : nullptr;
}

// Returns the stored value itself, still owned by the tree and valid until its node is removed. It
// points to doubles for vectors and matrices and to characters for a string; other types give
// null.
void* ConfigFile::getProperty(const char* key) const {
  const ConfigDataNode* property = findPropertyNodeFrom(key);
  return property && property->type >= eTypeVector2 && property->type <= eTypeString ? property->value : nullptr;
}

bool ConfigFile::getProperty_Bool(const char* key, bool& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeBool);
  if (p) out = *static_cast<unsigned char*>(p->value) != 0;
  return p != nullptr;
}

bool ConfigFile::getProperty_Char(const char* key, char& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeChar);
  // The first character of the stored text; an empty text gives 0 through its terminator.
  if (p) out = static_cast<char*>(p->value)[0];
  return p != nullptr;
}

bool ConfigFile::getProperty_UChar(const char* key, unsigned char& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeUChar);
  if (p) out = static_cast<unsigned char*>(p->value)[0];
  return p != nullptr;
}

bool ConfigFile::getProperty_Short(const char* key, short& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeShort);
  if (p) out = *static_cast<int16_t*>(p->value);
  return p != nullptr;
}

bool ConfigFile::getProperty_UShort(const char* key, unsigned short& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeUShort);
  if (p) out = *static_cast<uint16_t*>(p->value);
  return p != nullptr;
}

bool ConfigFile::getProperty_Int(const char* key, int& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeInt);
  if (p) out = *static_cast<int32_t*>(p->value);
  return p != nullptr;
}

bool ConfigFile::getProperty_UInt(const char* key, unsigned int& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeUInt);
  if (p) out = *static_cast<uint32_t*>(p->value);
  return p != nullptr;
}

bool ConfigFile::getProperty_Long(const char* key, int& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeLong);
  // Stored in 32 bits like an int, yet kept apart by its type code.
  if (p) out = *static_cast<int32_t*>(p->value);
  return p != nullptr;
}

bool ConfigFile::getProperty_ULong(const char* key, unsigned int& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeULong);
  if (p) out = *static_cast<uint32_t*>(p->value);
  return p != nullptr;
}

bool ConfigFile::getProperty_Real(const char* key, float& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeFloat);
  if (p) out = *static_cast<float*>(p->value);
  return p != nullptr;
}

// N must equal DoubleCount(type), or memcpy would read past the stored array or fill just part of
// `out`.
template <int N>
bool ConfigFile::copyDoubles(const char* key, uint32_t type, double* out) const {
  const ConfigDataNode* p = findTyped(key, type);
  if (p) std::memcpy(out, p->value, sizeof(double) * N);
  return p != nullptr;
}

bool ConfigFile::getProperty_Vec2(const char* key, tVector<double, 2>& out) const {
  return copyDoubles<2>(key, eTypeVector2, out.v);
}

bool ConfigFile::getProperty_Vec3(const char* key, tVector<double, 3>& out) const {
  return copyDoubles<3>(key, eTypeVector3, out.v);
}

bool ConfigFile::getProperty_Vec4(const char* key, tVector<double, 4>& out) const {
  return copyDoubles<4>(key, eTypeVector4, out.v);
}

// Reads into a local vector of doubles first, so `out` is not touched on failure, then narrows
// each component to float.
bool ConfigFile::getProperty_Vec2(const char* key, Math3D::vec2& out) const {
  tVector<double, 2> v;
  if (!getProperty_Vec2(key, v)) return false;
  out = Math3D::vec2(static_cast<float>(v.v[0]), static_cast<float>(v.v[1]));
  return true;
}

bool ConfigFile::getProperty_Vec3(const char* key, Math3D::vec3& out) const {
  tVector<double, 3> v;
  if (!getProperty_Vec3(key, v)) return false;
  out = Math3D::vec3(static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2]));
  return true;
}

bool ConfigFile::getProperty_Vec4(const char* key, Math3D::vec4& out) const {
  tVector<double, 4> v;
  if (!getProperty_Vec4(key, v)) return false;
  out = Math3D::vec4(static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2]),
                     static_cast<float>(v.v[3]));
  return true;
}

bool ConfigFile::getProperty_Matrix2X2(const char* key, tMatrix<double, 2, 2>& out) const {
  // Elements are stored row by row, so the XML attribute "v01" lands in m[0][1].
  return copyDoubles<4>(key, eTypeMatrix2X2, &out.m[0][0]);
}

bool ConfigFile::getProperty_Matrix3X3(const char* key, tMatrix<double, 3, 3>& out) const {
  return copyDoubles<9>(key, eTypeMatrix3X3, &out.m[0][0]);
}

bool ConfigFile::getProperty_Matrix4X4(const char* key, tMatrix<double, 4, 4>& out) const {
  return copyDoubles<16>(key, eTypeMatrix4X4, &out.m[0][0]);
}

bool ConfigFile::getProperty_String(const char* key, std::string& out) const {
  const ConfigDataNode* p = findTyped(key, eTypeString);
  // Reads up to the first zero byte, so a ".par" text with a zero inside is returned shortened.
  if (p) out = static_cast<char*>(p->value);
  return p != nullptr;
}

// Null both for a null node and for one without children.
ConfigTreeNode* ConfigFile::getTheLastChildItem(ConfigTreeNode* node) const {
  if (node == nullptr || node->firstChild == nullptr) return nullptr;
  ConfigTreeNode* last = node->firstChild;
  while (last->nextSibling) last = last->nextSibling;
  return last;
}

bool ConfigFile::remove(ConfigTreeNode* node) {
  // `link` is the pointer that leads to the node, be it mRoot, firstChild or a nextSibling, so
  // unlinking needs no special case for the first in a list. A null node, or one not found in its
  // list, ends with *link null.
  ConfigTreeNode** link = node && node->parent ? &node->parent->firstChild : &mRoot;
  while (*link && *link != node) link = &(*link)->nextSibling;
  assert(*link != nullptr && "__null != node");
  if (*link == nullptr) return false;
  *link = node->nextSibling;
  node->nextSibling = nullptr;
  deleteItem(node);
  return true;
}

// Removes the head of the top level until mRoot is null, so it may be called again and a new load
// can follow.
void ConfigFile::release() {
  while (mRoot) remove(mRoot);
}

// Frees the node with all below it but does not unlink it. A linked node must go through remove,
// or its parent or sibling would keep a dangling pointer.
void ConfigFile::deleteItem(ConfigTreeNode* node) {
  if (node == nullptr) return;
  ConfigTreeNode* child = node->firstChild;
  while (child) {
    // Fetched before the child is freed, as its nextSibling is gone afterwards.
    ConfigTreeNode* next = child->nextSibling;
    deleteItem(child);
    child = next;
  }
  // The destructor of each property frees its value.
  for (ConfigDataNode* property : node->properties) delete property;
  delete node;
}
