#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "Base/Singleton.h"

// The resource-track store: which texts (texture names) belong to a resource
// id (a spread), kept between runs as the text file "Data/SystemData.dat":
//   "@Id" TAB key LF, then TAB TAB value LF per value, then "@End" LF.
class ArchiveResource : public Singleton<ArchiveResource, Tag_Singleton_Manual> {
 public:
  // Largest store file read; it lists a few texture names per spread.
  static constexpr unsigned kMaxFileSize = 16u << 20;

  virtual ~ArchiveResource();

  static const char* GetArchiveFullPath();

  // Adds what the file holds to the store; a missing file adds nothing.
  void Load();
  void Load(const std::string& path);
  // Replaces the file whole; false when it could not be written.
  bool Save() const;
  bool Save(const std::string& path) const;

  // Adds the blocks of a store text, as Load reads a file: a value line
  // outside a block ends the reading, what came before stays.
  void Parse(const char* text, std::size_t size);
  // The store in the file's form.
  std::string ToText() const;

  // `out` becomes the set under key; an absent key gets an empty set.
  void Get(std::string key, std::set<std::string>& out);
  // True when the value was new under key.
  bool Set(std::string key, std::string value);
  void Clear() { mStore.clear(); }

  const std::map<std::string, std::set<std::string>>& GetStore() const { return mStore; }

 private:
  std::map<std::string, std::set<std::string>> mStore;
};
