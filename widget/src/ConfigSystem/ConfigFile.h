#pragma once
#include <string>

#include "Base/Math3D.h"
#include "ConfigSystem/ConfigDefine.h"
#include "ConfigSystem/ConfigTreeNode.h"

class File;
class TiXmlElement;

// A tree of named nodes with typed properties, loaded from XML or from its
// binary twin ".par", read by dotted keys: "Node.Child.property", or a bare
// property name under the current path.
class ConfigFile {
 public:
  static constexpr int kMaxPath = 255;
  // Nesting of ".par" node records beyond this is refused.
  static constexpr int kMaxBinaryDepth = 64;

  ConfigFile() = default;
  virtual ~ConfigFile();
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // By the file's ending: ".xml" or ".par"; anything else loads nothing.
  bool load(const char* name);
  bool loadFromXMLFile(const char* name);
  bool loadFromBinaryFile(const char* name);

  void setCurrentPath(const char* path);
  std::string getCurrentPath() const { return mCurrentPath; }

  ConfigDefine::ConfigDataNode* findPropertyNodeFrom(const char* key) const;
  // The value of a vector, matrix or string property, else null.
  void* getProperty(const char* key) const;

  // True with `out` set when the key names a property of the getter's type.
  bool getProperty_Bool(const char* key, bool& out) const;
  bool getProperty_Char(const char* key, char& out) const;
  bool getProperty_UChar(const char* key, unsigned char& out) const;
  bool getProperty_Short(const char* key, short& out) const;
  bool getProperty_UShort(const char* key, unsigned short& out) const;
  bool getProperty_Int(const char* key, int& out) const;
  bool getProperty_UInt(const char* key, unsigned int& out) const;
  bool getProperty_Long(const char* key, int& out) const;
  bool getProperty_ULong(const char* key, unsigned int& out) const;
  bool getProperty_Real(const char* key, float& out) const;
  bool getProperty_Float(const char* key, float& out) const { return getProperty_Real(key, out); }
  bool getProperty_Vec2(const char* key, ConfigDefine::tVector<double, 2>& out) const;
  bool getProperty_Vec3(const char* key, ConfigDefine::tVector<double, 3>& out) const;
  bool getProperty_Vec4(const char* key, ConfigDefine::tVector<double, 4>& out) const;
  bool getProperty_Vec2(const char* key, Math3D::vec2& out) const;
  bool getProperty_Vec3(const char* key, Math3D::vec3& out) const;
  bool getProperty_Vec4(const char* key, Math3D::vec4& out) const;
  bool getProperty_Matrix2X2(const char* key, ConfigDefine::tMatrix<double, 2, 2>& out) const;
  bool getProperty_Matrix3X3(const char* key, ConfigDefine::tMatrix<double, 3, 3>& out) const;
  bool getProperty_Matrix4X4(const char* key, ConfigDefine::tMatrix<double, 4, 4>& out) const;
  bool getProperty_String(const char* key, std::string& out) const;

  bool remove(ConfigTreeNode* node);
  void release();
  ConfigTreeNode* getTheLastChildItem(ConfigTreeNode* node) const;
  // The first top-level node; the others follow its sibling chain.
  const ConfigTreeNode* getRoot() const { return mRoot; }

 protected:
  bool loadItemFromXMLFile(ConfigTreeNode* node, const TiXmlElement* element);
  bool loadItemFromBinaryFile(ConfigTreeNode* node, File& file, int depth);
  static void deleteItem(ConfigTreeNode* node);

 private:
  const ConfigDefine::ConfigDataNode* findTyped(const char* key, uint32_t type) const;
  template <int N>
  bool copyDoubles(const char* key, uint32_t type, double* out) const;
  void appendTopLevel(ConfigTreeNode* node);

  ConfigTreeNode* mRoot = nullptr;
  char mCurrentPath[kMaxPath + 1] = {};
};
