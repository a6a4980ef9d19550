/*
 * Keeps scene trees as compiled binary images in memory, found by path and tied to the stamp their
 * file had when kept. Load rebuilds a tree from its image while that stamp still matches; any
 * mismatch drops the entry and returns false. Keep replaces the path's entry and evicts the least
 * recently used ones to fit the budget, with mBytes tracking the sum of the image sizes.
 */
#include "Xui/Core/XuiSceneImages.h"

#include <algorithm>

#include "Xui/Core/XuiSceneBinary.h"

namespace Xui {

namespace {

// The file `path` names now, if it is a regular one.
bool StampOf(char const* path, struct stat& stamp) { return stat(path, &stamp) == 0 && S_ISREG(stamp.st_mode); }

// Whether two stamps are of one file, neither replaced nor written between.
bool SameFile(struct stat const& a, struct stat const& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

XuiSceneImages& XuiSceneImages::Instance() {
  static XuiSceneImages images;
  return images;
}

bool XuiSceneImages::Load(char const* path, ::XUIObjectData** out, std::int32_t& status) {
  if (!path || !out) return false;
  auto const found =
      std::find_if(mEntries.begin(), mEntries.end(), [path](Entry const& entry) { return entry.path == path; });
  if (found == mEntries.end()) return false;
  std::size_t const index = static_cast<std::size_t>(found - mEntries.begin());
  struct stat now {};
  if (!StampOf(path, now) || !SameFile(now, found->stamp)) {
    Drop(index);
    return false;
  }
  // status is first written here, so an earlier false leaves the caller's value alone.
  status = XuiLoadObjectDataFromBinaryImage(found->image.data(), found->image.size(), out);
  // An image that does not read back is the XML's to tell.
  if (status < 0) {
    Drop(index);
    return false;
  }
  found->lastUse = ++mUses;
  return true;
}

void XuiSceneImages::Keep(char const* path, ::XUIObjectData const* root) {
  if (!path || !root) return;
  struct stat stamp {};
  if (!StampOf(path, stamp)) return;
  // The old entry goes first, so a path has one entry at most and its bytes don't count against
  // the new image.
  for (std::size_t i = 0; i < mEntries.size(); ++i)
    if (mEntries[i].path == path) {
      Drop(i);
      break;
    }
  Entry entry;
  entry.path = path;
  entry.stamp = stamp;
  XuiWriteObjectDataImage(root, entry.image);
  entry.image.shrink_to_fit();
  // This also ends the loop below: at worst it empties mEntries, bringing mBytes to 0. With budget
  // 100, images of 60 (oldest) and 30 and a new 50, dropping the 60 leaves 80.
  if (entry.image.size() > mBudget) return;
  while (mBytes + entry.image.size() > mBudget) {
    auto const oldest = std::min_element(mEntries.begin(), mEntries.end(),
                                         [](Entry const& a, Entry const& b) { return a.lastUse < b.lastUse; });
    Drop(static_cast<std::size_t>(oldest - mEntries.begin()));
  }
  entry.lastUse = ++mUses;
  // Counted before the move empties entry.image.
  mBytes += entry.image.size();
  mEntries.push_back(std::move(entry));
}

void XuiSceneImages::Clear() {
  mEntries.clear();
  mBytes = 0;
}

void XuiSceneImages::Drop(std::size_t index) {
  mBytes -= mEntries[index].image.size();
  mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace Xui
