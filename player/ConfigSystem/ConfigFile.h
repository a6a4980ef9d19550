#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigDataNode.h"
#include "ConfigSystem/ConfigDefine.h"
#include "ConfigSystem/ConfigTreeNode.h"

// A read-only tree of named nodes with typed properties, loaded from a ".par"
// (binary) or ".xml" file and read through typed getters addressed by dotted
// keys ("Debug.TraceLevel"). A key without a '.' is read under the current
// path, which callers save, set and restore around their reads.
class ConfigFile {
 public:
  static constexpr std::size_t kCurrentPathSize = 256;
  // Longest key once the current path is put in front of it; longer keys
  // find nothing.
  static constexpr std::size_t kMaxKeyLength = 254;
  // "[inherit]" links followed by one lookup; a longer chain is a loop in the
  // file and finds nothing.
  static constexpr int kMaxInheritSteps = 16;
  // Largest ".par" or ".xml" file read.
  static constexpr unsigned kMaxFileSize = 64u << 20;

  ConfigFile();
  virtual ~ConfigFile();
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // Loads name, cut at the extension of its last path part, + ".par", or when
  // that cannot be opened + ".xml". False when a tree is already loaded.
  bool load(const char* name);
  // Loads the bytes of a ".par" file as `load` does; false when a tree is
  // already loaded.
  bool loadBinary(const unsigned char* bytes, std::size_t size);
  void release();
  bool isLoaded() const { return mRoot != nullptr; }
  // The first top-level node; the others follow it as its siblings.
  ConfigTreeNode* getRoot() const { return mRoot; }
  // The file `load` read the tree from ("" otherwise): the file that holds
  // the references its keys make to other files.
  const std::string& fileName() const { return mFileName; }

  void setCurrentPath(const char* currentPath);
  std::string getCurrentPath() const;
  // A node current for a span of reads: the one before comes back at the
  // span's end.
  class PathScope {
   public:
    PathScope(ConfigFile& file, const std::string& path) : mFile(file), mPrevious(file.getCurrentPath()) {
      file.setCurrentPath(path.c_str());
    }
    ~PathScope() { mFile.setCurrentPath(mPrevious.c_str()); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

   private:
    ConfigFile& mFile;
    std::string mPrevious;
  };

  // The property the key names, following "[inherit]" for a missing
  // property; `top`, when given, receives the top-level node of the key's
  // first part (null when none) for keys of two parts or more.
  ConfigDefine::ConfigDataNode* findPropertyNodeFrom(const char* key, ConfigTreeNode** top = nullptr) const;
  // A property by positions from the root: each but the last moves that many
  // siblings on and down to the first child, the last picks a property of the
  // node on which the last sibling move ended.
  ConfigDefine::ConfigDataNode* findPropertyNodeFrom(std::vector<int>* positions) const;

  // Each is true with the value for a property of exactly its type, false
  // with 0 (false) otherwise.
  bool getProperty_Bool(const char* key, bool& value) const;
  bool getProperty_Char(const char* key, char& value) const;
  bool getProperty_UChar(const char* key, unsigned char& value) const;
  bool getProperty_Short(const char* key, short& value) const;
  bool getProperty_UShort(const char* key, unsigned short& value) const;
  bool getProperty_Int(const char* key, int& value) const;
  bool getProperty_UInt(const char* key, unsigned int& value) const;
  bool getProperty_Long(const char* key, long& value) const;
  bool getProperty_ULong(const char* key, unsigned long& value) const;
  bool getProperty_Real(const char* key, float& value) const;

  // True with the first floats of a property of the types 11 to 16 that
  // holds enough of them; false with zeros otherwise (text included).
  bool getProperty_Vec2(const char* key, ConfigDefine::tVector<2>& value) const;
  bool getProperty_Vec3(const char* key, ConfigDefine::tVector<3>& value) const;
  bool getProperty_Vec4(const char* key, ConfigDefine::tVector<4>& value) const;
  bool getProperty_Matrix2X2(const char* key, ConfigDefine::tMatrix<2>& value) const;
  bool getProperty_Matrix3X3(const char* key, ConfigDefine::tMatrix<3>& value) const;
  bool getProperty_Matrix4X4(const char* key, ConfigDefine::tMatrix<4>& value) const;

  // True with the text of a string property (type 17), false with "".
  bool getProperty_String(const char* key, std::string& value) const;
  // The buffer must hold the text and its zero; prefer the bounded form.
  bool getProperty_String(const char* key, char* buffer) const;
  // False with an empty buffer as well when the text and its zero do not fit.
  bool getProperty_String(const char* key, char* buffer, std::size_t bufferSize) const;

  // The value of a property of the types 11 to 17 (its text or first float).
  void* getProperty(const char* key) const;
  // Every key a lookup asks for, resolved against the current path, goes to
  // `keys` while it is set (null: none), so that a tool can tell which keys
  // of a file no reader asks for.
  static void RecordKeys(std::set<std::string>* keys);
  // Every key a typed lookup (getProperty_Int, getProperty_Real, ...) asks
  // for, resolved so, goes to `types` with the type it asks for while it is
  // set, so that a tool can tell a key written as another type, which reads
  // as 0.
  static void RecordTypes(std::map<std::string, int>* types);

  // The child count of the key's top-level node, 0 when there is none.
  int getChildCount(const char* key) const;
  ConfigTreeNode* getTheLastChildItem(ConfigTreeNode* node) const;
  // Unlinks the node from its parent (or the top-level chain) and deletes it
  // with its subtree.
  bool remove(ConfigTreeNode* node);

 private:
  static std::set<std::string>* sRecordedKeys;
  static std::map<std::string, int>* sRecordedTypes;
  // The type the typed lookup under way asks for, -1 for none.
  static int sAskedType;
  ConfigTreeNode* mRoot;
  std::string mFileName;
  char mCurrentPath[kCurrentPathSize];

  // A title names its files inside its folder: while a title runs, a text
  // that is an absolute path is refused (in one line naming this file) and
  // reads as empty, whichever key holds it.
  void refuseAbsolutePaths(ConfigTreeNode* node);
  ConfigDefine::ConfigDataNode* findProperty(const char* key, ConfigTreeNode** top, int inheritSteps) const;
  const ConfigDefine::ConfigDataNode* findOfType(const char* key, int type) const;
  const float* findFloats(const char* key, unsigned count) const;
};

// The player's main configuration, "Data/config".
extern ConfigFile gConfigFile;
