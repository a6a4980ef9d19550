/*
 * Builds a small folder tree in a scratch folder, then lists and removes parts of it through the
 * BaseUtils singleton.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseUtils.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

using ZuliHost::DeviceStorage;

namespace {

TEST(BaseUtils, FoldersListingAndRemoval) {
  TempFolder dir;
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 1));
  BaseUtils* utils = BaseUtils::Instance();
  ASSERT_TRUE(utils->CreateDirectory(dir / "a/b/c"));
  EXPECT_TRUE(utils->DirectoryExists(dir / "a/b"));
  WriteAll(dir / "a/z.txt", "z");
  WriteAll(dir / "a/m.txt", "m");
  std::vector<std::string> all, files;
  // The lambda captures nothing, so the vector to fill travels through ctx, and the cast must
  // match the type of the pointer handed to EnumFolder.
  auto collect = [](const Glib::ustring& entry, void* ctx) {
    static_cast<std::vector<std::string>*>(ctx)->push_back(entry.raw());
    return true;
  };
  ASSERT_TRUE(utils->EnumFolder(dir / "a", BaseUtils::kEnumAll, collect, &all));
  ASSERT_TRUE(utils->EnumFolder(dir / "a", BaseUtils::kEnumFiles, collect, &files));
  // z.txt was written before m.txt, so this order is by name. a/b/c is absent because a listing
  // stays at one level.
  EXPECT_EQ(all, (std::vector<std::string>{dir / "a/b", dir / "a/m.txt", dir / "a/z.txt"}));
  EXPECT_EQ(files, (std::vector<std::string>{dir / "a/m.txt", dir / "a/z.txt"}));
  EXPECT_FALSE(utils->EnumFolder(dir / "missing", BaseUtils::kEnumAll, collect, &all));

  EXPECT_TRUE(utils->RM(dir / "a/z.txt"));
  EXPECT_FALSE(utils->FileExists(dir / "a/z.txt"));
  EXPECT_FALSE(utils->RM(dir / "a/b")) << "a folder with content stays";
  // Once c is gone, a/b is empty.
  EXPECT_TRUE(utils->RM(dir / "a/b/c"));
  EXPECT_GT(utils->GetBulkFreeBytes(), 0u);
}

}  // namespace
