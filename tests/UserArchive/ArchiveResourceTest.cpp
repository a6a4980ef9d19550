// The resource-track store "Data/SystemData.dat": its reader and writer.
#include "UserArchive/ArchiveResource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "../Base/ScopedTempFolder.h"

namespace {

// Checks the store of keys and their value sets through its text form, in memory and on disk. Text
// goes in by Parse or Load, is merged into what the store already holds, and comes out sorted by
// ToText or Save. The expected contents are written as maps of sets, so repeated values and their
// order in the input make no difference. The last test covers the process-wide instance.
typedef std::map<std::string, std::set<std::string>> StoreMap;

StoreMap parse(const std::string& text) {
  ArchiveResource store;
  // The length is passed along, so NUL bytes inside the text do not end it.
  store.Parse(text.data(), text.size());
  return store.GetStore();
}

TEST(ArchiveResource, ReadingTable) {
  const std::string oneBlock = "@Id\tS1\n\t\ta.udi\n\t\tb.udi\n@End\n";
  const std::string longValue(100000, 'v');
  // The row with NUL bytes gives its length of 14, because a string built from the literal alone
  // would stop at the first NUL.
  const struct {
    const char* name;
    std::string text;
    StoreMap expected;
  } cases[] = {
      {"one block", oneBlock, {{"S1", {"a.udi", "b.udi"}}}},
      {"a value of two words keeps the first", "@Id\tS1\n\t\ta.udi second\n@End\n", {{"S1", {"a.udi"}}}},
      {"loaded twice", oneBlock + oneBlock, {{"S1", {"a.udi", "b.udi"}}}},
      {"no @End before the next @Id", "@Id\tS1\n\t\ta\n@Id\tS2\n\t\tb\n@End\n", {{"S1", {"a"}}, {"S2", {"b"}}}},
      {"CRLF", "@Id\tS1\r\n\t\ta.udi\r\n\t\tb.udi\r\n@End\r\n", {{"S1", {"a.udi", "b.udi"}}}},
      {"a value before @Id ends the reading", "\t\tx\n@Id\tS1\n\t\ta\n@End\n", {}},
      {"a value after @End ends the reading", "@Id\tS1\n\t\ta\n@End\n\t\tb\n@Id\tS2\n\t\tc\n", {{"S1", {"a"}}}},
      {"blank lines and no last line feed", "\n   \n@Id\tS1\n\n\t\ta", {{"S1", {"a"}}}},
      {"@Id without a key", "@Id\n\t\ta\n", {}},
      {"a long line", "@Id\tS1\n\t\t" + longValue + "\n", {{"S1", {longValue}}}},
      {"NUL bytes are text",
       std::string("@Id\tS\0T\n\t\ta\0b\n", 14),
       {{std::string("S\0T", 3), {std::string("a\0b", 3)}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, parse(c.text)) << c.name;
}

TEST(ArchiveResource, SavingWritesBlocksInOrder) {
  ArchiveResource store;
  EXPECT_TRUE(store.Set("S2", "b.udi"));
  EXPECT_TRUE(store.Set("S2", "a.udi"));
  // The result tells whether the value was new, not whether it is in the store.
  EXPECT_FALSE(store.Set("S2", "a.udi"));
  // Get replaces the contents of the caller's set, so the old entry must be gone even for a key
  // without values.
  std::set<std::string> values = {"stale"};
  store.Get("S1", values);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ("@Id\tS1\n@End\n@Id\tS2\n\t\ta.udi\n\t\tb.udi\n@End\n", store.ToText())
      << "a key asked for stays as an empty block";
  store.Get("S2", values);
  EXPECT_EQ((std::set<std::string>{"a.udi", "b.udi"}), values);

  const std::string oneBlock = "@Id\tS1\n\t\ta.udi\n\t\tb.udi\n@End\n";
  ArchiveResource again;
  again.Parse(oneBlock.data(), oneBlock.size());
  EXPECT_EQ(oneBlock, again.ToText());
}

TEST(ArchiveResource, LoadAddsToTheStoreAndSaveReplacesTheFile) {
  ScopedTempFolder folder;
  ArchiveResource store;
  store.Set("S0", "kept.udi");
  store.Load(folder / "missing.dat");
  EXPECT_EQ(1u, store.GetStore().size());
  store.Load(folder.write("Data/SystemData.dat", "@Id\tS1\n\t\ta.udi\n@End\n"));
  EXPECT_EQ((StoreMap{{"S0", {"kept.udi"}}, {"S1", {"a.udi"}}}), store.GetStore());
  // Writes the whole store, so the file that held only S1 now has S0 as well.
  ASSERT_TRUE(store.Save(folder / "Data/SystemData.dat"));
  EXPECT_EQ("@Id\tS0\n\t\tkept.udi\n@End\n@Id\tS1\n\t\ta.udi\n@End\n",
            ScopedTempFolder::read(folder / "Data/SystemData.dat"));
  // Save does not create the missing folder and reports failure.
  EXPECT_FALSE(store.Save(folder / "no-such-folder/SystemData.dat"));
  store.Clear();
  EXPECT_TRUE(store.GetStore().empty());
  EXPECT_STREQ("Data/SystemData.dat", ArchiveResource::GetArchiveFullPath());
}

TEST(ArchiveResource, TheProcessWideStoreIsMadeOnFirstUse) {
  typedef Singleton<ArchiveResource, Tag_Singleton_Manual> Store;
  ArchiveResource& store = Store::instance();
  EXPECT_EQ(&store, Store::instance_);
  EXPECT_EQ(&store, &Store::instance());
  delete Store::instance_;
  // After the delete the pointer must be cleared by hand, or the next instance() would hand out
  // the destroyed store.
  Store::instance_ = nullptr;
}

}  // namespace
