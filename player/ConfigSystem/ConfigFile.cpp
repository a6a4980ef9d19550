/*
 * Loads a configuration tree from a file and answers typed lookups in it by dotted key. Loading
 * tries the binary form, then XML, and afterwards empties refused absolute paths in the tree
 * itself, so the getters need no check of their own. A getter goes through findOfType or
 * findFloats to findProperty, which completes the key with the current path, walks the nodes and
 * follows "[inherit]" links. The tree owns what lookups return, so those pointers end with release
 * or remove. The recording pointers and the asked type are static and thus shared by all
 * instances.
 */
#include "ConfigSystem/ConfigFile.h"

#include <cassert>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Base/File.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "ConfigSystem/ConfigBinaryReader.h"
#include "ConfigSystem/ConfigXmlReader.h"
#include "TitleFile.h"

ConfigFile gConfigFile;

namespace {

const char kTraceSource[] = "ConfigSystem/ConfigFile";
const unsigned kInvalidNameTraceLine = 87;
const char kBinaryExtension[] = ".par";
const char kXmlExtension[] = ".xml";
const char kInheritName[] = "[inherit]";
const char kKeySeparator = '.';

// Drops the extension: everything from the last '.' of the last path part
// on, so that a '.' in a folder name ("../Data", "v1.2/config") stays.
std::string withoutExtension(const char* name) {
  std::string base(name);
  const std::size_t slash = base.rfind('/');
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
  return base;
}

// The whole file through File; false when it cannot be opened. A file that
// reads short yields the bytes that were read; `tooLarge` tells an over-large
// file (read as empty) from an empty one.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, bool* tooLarge = nullptr) {
  File file(path.c_str(), "rb");
  if (!file.isOpened()) return false;
  const unsigned size = file.getFileSize();
  bytes.clear();
  if (tooLarge) *tooLarge = size > ConfigFile::kMaxFileSize;
  if (size == 0 || size > ConfigFile::kMaxFileSize) return true;
  bytes.resize(size);
  bytes.resize(file.read(bytes.data(), 1, size));
  return true;
}

// Copies the bytes out, so the block needs no particular alignment. A block shorter than T gives 0
// and is not read past its end.
template <class T>
T readNumber(const ConfigDefine::ConfigDataNode* property) {
  T number{};
  if (property->value && property->size >= sizeof number) std::memcpy(&number, property->value, sizeof number);
  return number;
}

// The source must hold as many floats as the target; callers ensure this by asking findFloats for
// that count.
template <class Floats>
bool copyFloats(const float* source, Floats& target) {
  if (source) {
    std::memcpy(&target, source, sizeof target);
    return true;
  }
  std::memset(&target, 0, sizeof target);
  return false;
}

}  // namespace

ConfigFile::ConfigFile() : mRoot(nullptr) { mCurrentPath[0] = 0; }

ConfigFile::~ConfigFile() { release(); }

// "../Data/config.xml" first tries "../Data/config.par". Once the binary file opens, its outcome
// is final and the XML file is not looked at.
bool ConfigFile::load(const char* name) {
  if (mRoot || !name) return false;
  const std::string base = withoutExtension(name);

  std::vector<unsigned char> bytes;
  if (readWholeFile(base + kBinaryExtension, bytes)) {
    // Set before refuseAbsolutePaths, which names this file as the one that refers to the paths.
    mFileName = base + kBinaryExtension;
    const bool loaded = loadBinary(bytes.data(), bytes.size());
    refuseAbsolutePaths(mRoot);
    return loaded;
  }

  // A title without its configuration cannot run: the reason goes to the
  // debug output (standard error), naming the file.
  const std::string xmlName = base + kXmlExtension;
  std::string reason;
  bool tooLarge = false;
  if (!readWholeFile(xmlName, bytes, &tooLarge)) {
    reason = base + kBinaryExtension + " and " + xmlName + " are missing";
  } else if (tooLarge) {
    // The shift turns bytes into MiB: 64 << 20 is shown as 64.
    reason = xmlName + " is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
  } else if (bytes.empty()) {
    reason = xmlName + " is empty";
  } else {
    const std::string text(bytes.begin(), bytes.end());
    std::string why;
    if (ConfigXmlReader::read(text, &mRoot, &why)) {
      mFileName = xmlName;
      refuseAbsolutePaths(mRoot);
      return true;
    }
    reason = xmlName + ": " + why;
  }
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(kTraceSource, kInvalidNameTraceLine, false, false, true,
        "[ConfigFile] Error: cannot load the configuration %s: %s\n", base.c_str(), reason.c_str());
  reportFailure("the configuration %s cannot be read: %s", base.c_str(), reason.c_str());
  return false;
}

// Siblings are walked in the loop and children by recursion, so the call depth follows the nesting
// and not the number of nodes.
void ConfigFile::refuseAbsolutePaths(ConfigTreeNode* node) {
  // The keys that name files are many and read in many places; none of them,
  // nor any text a title needs, begins like an absolute path.
  TitleFile::Referrer from(mFileName);
  for (; node; node = node->nextSibling) {
    for (ConfigDefine::ConfigDataNode* property : node->properties) {
      if (!property || property->type != ConfigDefine::eDT_STRING) continue;
      const char* text = property->text();
      // Matches texts such as "/data", "\data" and "C:data". The cast is needed because isalpha is
      // undefined for negative characters, and the second character is read only after a letter,
      // so never beyond the terminating zero.
      const bool absolute =
          text[0] == '/' || text[0] == '\\' || (std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':');
      if (absolute && !TitleFile::Admit("", text)) property->setText("", 0);
    }
    refuseAbsolutePaths(node->firstChild);
  }
}

// readTree never returns null, so even zero bytes leave a loaded tree, and another load needs
// release first.
bool ConfigFile::loadBinary(const unsigned char* bytes, std::size_t size) {
  if (mRoot) return false;
  mRoot = ConfigBinaryReader(bytes, size).readTree();
  return true;
}

void ConfigFile::release() {
  mFileName.clear();
  while (mRoot) {
    // The link must be read before its node is deleted. The loop ends with a null root, which lets
    // load run again.
    ConfigTreeNode* next = mRoot->nextSibling;
    delete mRoot;
    mRoot = next;
  }
}

void ConfigFile::setCurrentPath(const char* currentPath) {
  assert(currentPath != 0 && "currentPath is null!");
  if (!currentPath) return;
  // A path of more than 255 characters is cut to fit.
  std::snprintf(mCurrentPath, sizeof mCurrentPath, "%s", currentPath);
}

std::string ConfigFile::getCurrentPath() const { return mCurrentPath; }

std::set<std::string>* ConfigFile::sRecordedKeys = nullptr;

// The set stays the caller's and must live until another pointer or null is set here.
void ConfigFile::RecordKeys(std::set<std::string>* keys) { sRecordedKeys = keys; }

std::map<std::string, int>* ConfigFile::sRecordedTypes = nullptr;
int ConfigFile::sAskedType = -1;

void ConfigFile::RecordTypes(std::map<std::string, int>* types) { sRecordedTypes = types; }

ConfigDefine::ConfigDataNode* ConfigFile::findPropertyNodeFrom(const char* key, ConfigTreeNode** top) const {
  return findProperty(key, top, 0);
}

// inheritSteps is 0 for the caller's own key and grows by one with each "[inherit]" link. With the
// current path "Game", the key "Speed" becomes "Game.Speed", while "Debug.TraceLevel" is used as
// it stands.
ConfigDefine::ConfigDataNode* ConfigFile::findProperty(const char* key, ConfigTreeNode** top, int inheritSteps) const {
  if (!key) return nullptr;
  char resolved[kMaxKeyLength + 2];
  const int length = std::strchr(key, kKeySeparator)
                         ? std::snprintf(resolved, sizeof resolved, "%s", key)
                         : std::snprintf(resolved, sizeof resolved, "%s.%s", mCurrentPath, key);
  // snprintf returns the length the whole key would have had, so a key that was cut is noticed
  // here and not looked up as a different, shorter one.
  if (length < 0 || static_cast<std::size_t>(length) > kMaxKeyLength) return nullptr;
  // Only the key the caller asked for is recorded, not the fallback keys built for inherited
  // lookups.
  if (sRecordedKeys && inheritSteps == 0) sRecordedKeys->insert(resolved);
  // emplace keeps the first type asked for a key; later ones do not replace it.
  if (sRecordedTypes && sAskedType >= 0 && inheritSteps == 0) sRecordedTypes->emplace(resolved, sAskedType);

  // Split in place; an empty last part is dropped, other empty parts stay.
  std::vector<const char*> parts;
  // The parts point into the resolved buffer, where each '.' becomes a zero: "A.B.Speed" yields
  // "A", "B" and "Speed".
  parts.push_back(resolved);
  for (char* c = resolved; *c; ++c) {
    if (*c == kKeySeparator) {
      *c = 0;
      parts.push_back(c + 1);
    }
  }
  if (!*parts.back()) parts.pop_back();
  // A node and a property name are the least a key needs. "Debug." loses its empty last part and
  // ends here, with top left untouched, so callers must initialise it.
  if (parts.size() < 2) return nullptr;

  ConfigTreeNode* node = mRoot;
  while (node && node->name != parts.front()) node = node->nextSibling;
  // Filled before the deeper walk, so a key whose inner nodes are missing still yields its
  // top-level node.
  if (top) *top = node;
  // Stops before the last part, which names a property and not a node.
  for (std::size_t i = 1; node && i + 1 < parts.size(); ++i) node = node->findChild(parts[i]);
  if (!node) return nullptr;

  const char* propertyName = parts.back();
  if (ConfigDefine::ConfigDataNode* property = node->findProperty(propertyName)) return property;

  // A missing property falls back to the same name under the node path that
  // "[inherit]" names.
  const ConfigDefine::ConfigDataNode* inherit = node->findProperty(kInheritName);
  if (!inherit || inherit->type != ConfigDefine::eDT_STRING) return nullptr;
  // Two nodes that inherit from each other would otherwise recurse without end. Sixteen links are
  // followed; a seventeenth is refused.
  if (inheritSteps >= kMaxInheritSteps) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, __LINE__, false, false, false,
          "[ConfigFile] Error: [inherit] chain for %s is longer than %d steps, looking no further\n", key,
          kMaxInheritSteps);
    return nullptr;
  }
  // If "Hero" inherits from "Base", a missing "Hero.Speed" is looked up as "Base.Speed". The added
  // separator means the current path is never put in front of a fallback key.
  const std::string fallback = std::string(inherit->text()) + kKeySeparator + propertyName;
  return findProperty(fallback.c_str(), top, inheritSteps + 1);
}

ConfigDefine::ConfigDataNode* ConfigFile::findPropertyNodeFrom(std::vector<int>* positions) const {
  if (!positions || positions->size() < 2) return nullptr;
  ConfigTreeNode* node = mRoot;
  ConfigTreeNode* parent = nullptr;
  for (std::size_t i = 0; i + 1 < positions->size(); ++i) {
    const int steps = (*positions)[i];
    if (steps < 0) return nullptr;
    // A step count beyond the end of the sibling chain leaves node null and the lookup finds
    // nothing.
    for (int s = 0; s < steps && node; ++s) node = node->nextSibling;
    if (!node) return nullptr;
    // Keeps the node the sibling move ended on, because node itself goes on to the first child.
    parent = node;
    node = node->firstChild;
    if (!node) return nullptr;
  }
  const int index = positions->back();
  if (index < 0 || static_cast<std::size_t>(index) >= parent->properties.size()) return nullptr;
  return parent->properties[static_cast<std::size_t>(index)];
}

const ConfigDefine::ConfigDataNode* ConfigFile::findOfType(const char* key, int type) const {
  // Set just for this one lookup and cleared right after it, so that untyped lookups, such as
  // those of findFloats, record no type.
  sAskedType = type;
  const ConfigDefine::ConfigDataNode* property = findPropertyNodeFrom(key);
  sAskedType = -1;
  // Nothing is converted: an int property asked for as a float counts as not found.
  return property && property->type == type ? property : nullptr;
}

const float* ConfigFile::findFloats(const char* key, unsigned count) const {
  const ConfigDefine::ConfigDataNode* property = findPropertyNodeFrom(key);
  // More floats than needed are fine: a vector4 can serve a request for three, but a vector2
  // cannot.
  if (!property || property->floatsHeld() < count) return nullptr;
  return property->floats();
}

bool ConfigFile::getProperty_Bool(const char* key, bool& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_BOOL);
  // The null test must come first, since readNumber uses the property without checking it.
  value = property && readNumber<unsigned char>(property) != 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_Char(const char* key, char& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_CHAR);
  // This type is stored as text, so its first character is the value; an empty text gives 0 and
  // still returns true.
  value = property ? property->text()[0] : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_UChar(const char* key, unsigned char& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_UCHAR);
  value = property ? static_cast<unsigned char>(property->text()[0]) : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_Short(const char* key, short& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_SHORT);
  value = property ? readNumber<std::int16_t>(property) : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_UShort(const char* key, unsigned short& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_USHORT);
  value = property ? readNumber<std::uint16_t>(property) : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_Int(const char* key, int& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_INT);
  value = property ? readNumber<std::int32_t>(property) : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_UInt(const char* key, unsigned int& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_UINT);
  value = property ? readNumber<std::uint32_t>(property) : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_Long(const char* key, long& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_LONG);
  // The block holds four bytes whatever the size of long. Reading a whole 64-bit long would find
  // the block too short and give 0; reading 32 bits and widening keeps the sign.
  value = property ? readNumber<std::int32_t>(property) : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_ULong(const char* key, unsigned long& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_ULONG);
  // Read as 32 unsigned bits, so FF FF FF FF gives 4294967295 even where unsigned long is wider.
  value = property ? readNumber<std::uint32_t>(property) : 0;
  return property != nullptr;
}

bool ConfigFile::getProperty_Real(const char* key, float& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_FLOAT);
  value = property ? readNumber<float>(property) : 0.0f;
  return property != nullptr;
}

bool ConfigFile::getProperty_Vec2(const char* key, ConfigDefine::tVector<2>& value) const {
  return copyFloats(findFloats(key, 2), value);
}

bool ConfigFile::getProperty_Vec3(const char* key, ConfigDefine::tVector<3>& value) const {
  return copyFloats(findFloats(key, 3), value);
}

bool ConfigFile::getProperty_Vec4(const char* key, ConfigDefine::tVector<4>& value) const {
  return copyFloats(findFloats(key, 4), value);
}

bool ConfigFile::getProperty_Matrix2X2(const char* key, ConfigDefine::tMatrix<2>& value) const {
  // Four floats, as for a vector4, so either type satisfies both getters.
  return copyFloats(findFloats(key, 4), value);
}

bool ConfigFile::getProperty_Matrix3X3(const char* key, ConfigDefine::tMatrix<3>& value) const {
  return copyFloats(findFloats(key, 9), value);
}

bool ConfigFile::getProperty_Matrix4X4(const char* key, ConfigDefine::tMatrix<4>& value) const {
  return copyFloats(findFloats(key, 16), value);
}

bool ConfigFile::getProperty_String(const char* key, std::string& value) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_STRING);
  value = property ? property->text() : "";
  return property != nullptr;
}

bool ConfigFile::getProperty_String(const char* key, char* buffer) const {
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_STRING);
  const char* text = property ? property->text() : "";
  // With a null buffer nothing is copied, and the result still tells whether the key exists.
  if (buffer) std::memcpy(buffer, text, std::strlen(text) + 1);
  return property != nullptr;
}

bool ConfigFile::getProperty_String(const char* key, char* buffer, std::size_t bufferSize) const {
  if (!buffer || bufferSize == 0) return false;
  // Emptied first, so each later failure leaves "" behind.
  buffer[0] = 0;
  const ConfigDefine::ConfigDataNode* property = findOfType(key, ConfigDefine::eDT_STRING);
  if (!property) return false;
  const std::size_t length = std::strlen(property->text());
  // The text is never cut: seven characters need a buffer of eight, and a buffer of seven fails.
  if (length >= bufferSize) return false;
  std::memcpy(buffer, property->text(), length + 1);
  return true;
}

void* ConfigFile::getProperty(const char* key) const {
  const ConfigDefine::ConfigDataNode* property = findPropertyNodeFrom(key);
  // The pointer carries no type or size, so the caller must know which of these types the key
  // holds. The block still belongs to the property and must not be freed.
  if (!property || property->type < ConfigDefine::eDT_VECTOR2) return nullptr;
  return property->value;
}

int ConfigFile::getChildCount(const char* key) const {
  ConfigTreeNode* top = nullptr;
  // The property found is ignored; only the top-level node matters here.
  findPropertyNodeFrom(key, &top);
  return top ? top->childCount : 0;
}

ConfigTreeNode* ConfigFile::getTheLastChildItem(ConfigTreeNode* node) const {
  if (!node) return nullptr;
  ConfigTreeNode* child = node->firstChild;
  while (child && child->nextSibling) child = child->nextSibling;
  return child;
}

bool ConfigFile::remove(ConfigTreeNode* target) {
  ConfigTreeNode* previous = nullptr;
  // A node without a parent can only be in the top-level chain, so the search starts at the root.
  ConfigTreeNode* node = target && target->parent ? target->parent->firstChild : mRoot;
  while (node && node != target) {
    previous = node;
    node = node->nextSibling;
  }
  assert(0 != node);
  // Reached without assertions when the target is null or not in the list searched; the tree is
  // unchanged then.
  if (!node) return false;

  // Whatever pointed at the node must now point past it: the previous sibling, the parent's first
  // child or the root.
  if (previous)
    previous->nextSibling = node->nextSibling;
  else if (node->parent)
    node->parent->firstChild = node->nextSibling;
  else
    mRoot = node->nextSibling;
  // Kept in step with the list, since getChildCount reports this number without counting.
  if (node->parent) --node->parent->childCount;
  node->nextSibling = nullptr;
  delete node;
  return true;
}
