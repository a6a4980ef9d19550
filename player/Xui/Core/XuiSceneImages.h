#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

struct XUIObjectData;

namespace Xui {

// Scene files read from their XML once a process: each one the loader
// parses is kept as its compiled image, and a later load of the same file,
// unchanged, reads the image instead, in a fraction of the time. A game's
// launch loads its scene, its HUD and their skins again after its intro
// read them ahead; a page turned back loads its scene again.
//
// The images stay within a budget, the least recently used dropped first.
// A scene's data depends on the classes its loader knew, so registering or
// removing a class drops them all.
class XuiSceneImages {
 public:
  static constexpr std::size_t kBudget = 2u << 20;

  explicit XuiSceneImages(std::size_t budget = kBudget) : mBudget(budget) {}
  // The loader's.
  static XuiSceneImages& Instance();

  // The tree of the image kept for `path` into *out, its status in
  // `status`: false when none is kept for the file as it now is.
  bool Load(char const* path, ::XUIObjectData** out, std::int32_t& status);
  // Keeps the image of `root`, read from the XML file `path`.
  void Keep(char const* path, ::XUIObjectData const* root);
  void Clear();

  std::size_t Bytes() const { return mBytes; }
  std::size_t Count() const { return mEntries.size(); }

 private:
  struct Entry {
    std::string path;
    struct stat stamp {};
    std::vector<unsigned char> image;
    std::uint64_t lastUse = 0;
  };

  void Drop(std::size_t index);

  std::size_t mBudget;
  std::vector<Entry> mEntries;
  std::size_t mBytes = 0;
  std::uint64_t mUses = 0;
};

}  // namespace Xui
