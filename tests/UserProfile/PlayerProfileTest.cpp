/*
 * Saves and loads player profiles in a temporary folder and compares the file bytes, the records'
 * words and the text traced on stdout. A test builds a PlayerProfile on a path, registers its word
 * records through data_of, changes some words, and then calls save, load or saveChanged. The
 * records tell RecordLog when they are read or destroyed, so a test can see how far a load got and
 * in which order. A load is checked against a hand-made file as well as one the profile wrote
 * itself.
 */
#include "UserProfile/PlayerProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../Base/ScopedTempFolder.h"
#include "ProfileRecords.h"

namespace {

// A record starts with its words set to 0xD0D0D000 plus its key, so an expected 0xD0D0D003 means
// that record 3 was left untouched.
typedef WordRecord<0> Record0;
typedef WordRecord<1> Record1;
typedef WordRecord<3> Record3;

// gtest allows one stdout capture at a time, so the call handed in must not capture stdout itself.
std::string captureStdout(const std::function<void()>& call) {
  ::testing::internal::CaptureStdout();
  call();
  return ::testing::internal::GetCapturedStdout();
}

// Lays each word out with its low byte first, whatever the host's byte order: 0x18290018 becomes
// 18 00 29 18.
std::string words(std::initializer_list<std::uint32_t> items) {
  std::string bytes;
  for (std::uint32_t item : items)
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((item >> (8 * i)) & 0xFFu);
  return bytes;
}

// A trace line: the source and line, the message, and the line break that
// the trace facility adds after the message's own.
std::string traced(const std::string& lineAndMessage) { return "UserProfile/PlayerProfile" + lineAndMessage; }

class PlayerProfileTest : public ::testing::Test {
 protected:
  // The log is static and outlives a test; a fail key or a destruction count left over would
  // change the next test's result.
  void SetUp() override { RecordLog::reset(); }

  // A profile with the records 3, 0 and 1, registered in that order.
  static void registerRecords(PlayerProfile& profile) {
    // Key 3 goes first so that key order and registration order differ, and a profile that kept
    // the latter would fail the tests.
    profile.data_of<Record3>();
    profile.data_of<Record0>();
    profile.data_of<Record1>();
  }

  ScopedTempFolder mFolder;
  // Built from mFolder, so it has to stay declared after it.
  std::string mPath = mFolder / "Book.dat";
};

TEST_F(PlayerProfileTest, AnEmptyContainerIsItsHeader) {
  PlayerProfile profile(mPath);
  EXPECT_TRUE(profile.save());
  // The explicit length of 8 keeps the two zero bytes, at which the literal would otherwise end.
  EXPECT_EQ(std::string("\x46\x41\x57\x4C\x00\x00\x25\x18", 8), ScopedTempFolder::read(mPath));
}

TEST_F(PlayerProfileTest, RecordsRoundTripInKeyOrder) {
  {
    // The inner scope destroys the profile before the destruction count is checked and the file is
    // loaded again.
    PlayerProfile profile(mPath);
    // Magic and schema differ from the defaults, which shows that save and load take them from the
    // fields. The magic's bytes, low one first, spell "BOOK".
    profile.mMagic = 0x4B4F4F42u;
    profile.mSchema = 0x18290018u;
    registerRecords(profile);
    profile.data_of<Record3>()->words = {31, 32};
    profile.data_of<Record0>()->words = {1, 2};
    // Asking again for a registered record gives the same object, not a new one.
    EXPECT_EQ(profile.data_of<Record3>(), profile.data_of<Record3>());
    captureStdout([&] { EXPECT_TRUE(profile.save()); });
  }
  EXPECT_EQ(3, RecordLog::destroyed());
  // Record 1 was never set, so its two fill words stand between those of records 0 and 3. No key
  // or length is stored with a record.
  EXPECT_EQ("BOOK" + words({0x18290018u, 1, 2, 0xD0D0D001u, 0xD0D0D001u, 31, 32}), ScopedTempFolder::read(mPath));

  PlayerProfile loaded(mPath);
  loaded.mMagic = 0x4B4F4F42u;
  loaded.mSchema = 0x18290018u;
  // Since the file names no records, the same ones must be registered before the load for the
  // words to reach their owners.
  registerRecords(loaded);
  std::string out = captureStdout([&] { EXPECT_TRUE(loaded.load()); });
  EXPECT_EQ(traced("(71): Save data loaded.\n"), out);
  EXPECT_EQ((std::vector<int>{0, 1, 3}), RecordLog::reads());
  EXPECT_EQ((std::vector<std::uint32_t>{31, 32}), loaded.data_of<Record3>()->words);
  EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), loaded.data_of<Record0>()->words);
}

// Files that must not touch a single record.
TEST_F(PlayerProfileTest, BadFilesLeaveEveryRecordAsItWas) {
  // Eight bytes, the magic in 0 to 3 and the schema in 4 to 7. Cutting at 3 spoils the magic,
  // while cutting at 6 leaves the magic whole and half a schema, hence the different traces below.
  const std::string header = words({PlayerProfile::kDefaultMagic, PlayerProfile::kDefaultSchema});
  const struct {
    const char* name;
    bool exists;
    std::string bytes;
    const char* trace;
  } cases[] = {
      {"missing", false, "", "(42): Saved data not available.\n"},
      {"empty", true, "", "(49): Invalid file header. Abort loading.\n"},
      {"three bytes", true, header.substr(0, 3), "(49): Invalid file header. Abort loading.\n"},
      {"another magic", true, "BOOK" + header.substr(4) + words({1, 2}), "(49): Invalid file header. Abort loading.\n"},
      {"cut in the schema", true, header.substr(0, 6), "(56): Different profile schema. Abort loading.\n"},
      {"another schema", true, words({PlayerProfile::kDefaultMagic, 0x18250001u, 1, 2}),
       "(56): Different profile schema. Abort loading.\n"},
  };
  for (const auto& c : cases) {
    // Removes the file of the case before, so a case without a file works wherever it stands in
    // the table.
    std::remove(mPath.c_str());
    if (c.exists) mFolder.write("Book.dat", c.bytes);
    PlayerProfile profile(mPath);
    registerRecords(profile);
    // Words other than the fill also show up a load that puts records back to their initial state.
    profile.data_of<Record1>()->words = {7, 8};
    RecordLog::reads().clear();
    // Starts as true so that the check for false cannot pass by the initial value.
    bool loaded = true;
    const std::string out = captureStdout([&] { loaded = profile.load(); });
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_EQ(traced(c.trace), out) << c.name;
    EXPECT_TRUE(RecordLog::reads().empty()) << c.name;
    EXPECT_EQ((std::vector<std::uint32_t>{0xD0D0D000u, 0xD0D0D000u}), profile.data_of<Record0>()->words) << c.name;
    EXPECT_EQ((std::vector<std::uint32_t>{7, 8}), profile.data_of<Record1>()->words) << c.name;
  }
}

TEST_F(PlayerProfileTest, AFileCutInsideTheRecordsFillsWhatItHolds) {
  // Record 0 whole, then one of record 1's two words.
  mFolder.write("Book.dat", words({PlayerProfile::kDefaultMagic, PlayerProfile::kDefaultSchema, 1, 2, 11}) + "\x01");
  PlayerProfile profile(mPath);
  registerRecords(profile);
  // The load succeeds although the file is short, because the record's deserialize returns true
  // however many words it got.
  const std::string out = captureStdout([&] { EXPECT_TRUE(profile.load()); });
  EXPECT_EQ(traced("(71): Save data loaded.\n"), out);
  EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), profile.data_of<Record0>()->words);
  // After the 11 there is a single byte 01, too little for a word, so the second word keeps its
  // fill.
  EXPECT_EQ((std::vector<std::uint32_t>{11, 0xD0D0D001u}), profile.data_of<Record1>()->words);
  EXPECT_EQ((std::vector<std::uint32_t>{0xD0D0D003u, 0xD0D0D003u}), profile.data_of<Record3>()->words);
}

TEST_F(PlayerProfileTest, AFailedRecordStopsTheLoad) {
  mFolder.write("Book.dat", words({PlayerProfile::kDefaultMagic, PlayerProfile::kDefaultSchema, 1, 2, 11, 12, 31, 32}));
  PlayerProfile profile(mPath);
  registerRecords(profile);
  RecordLog::failKey() = 1;
  bool loaded = true;
  const std::string out = captureStdout([&] { loaded = profile.load(); });
  EXPECT_FALSE(loaded);
  EXPECT_EQ(traced("(66): Deserialize player profile data [1] failed.\n"), out);
  // Record 1 logs its read before it fails and so is listed; record 3 is not reached.
  EXPECT_EQ((std::vector<int>{0, 1}), RecordLog::reads());
  // What was read before the failure stays in place; the load does not undo it.
  EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), profile.data_of<Record0>()->words);
  EXPECT_EQ((std::vector<std::uint32_t>{0xD0D0D003u, 0xD0D0D003u}), profile.data_of<Record3>()->words);
}

TEST_F(PlayerProfileTest, AFailedSaveIsTracedAndKeepsTheOldFile) {
  // Book.dat is a plain file here, so nothing can be created at a path below it and the save has
  // to fail.
  mFolder.write("Book.dat", "old");
  // A folder in place of the file: the new content cannot take its place.
  PlayerProfile profile(mFolder / "Book.dat/inside");
  registerRecords(profile);
  bool saved = true;
  const std::string out = captureStdout([&] { saved = profile.save(); });
  EXPECT_FALSE(saved);
  EXPECT_EQ(traced("(89): An error has occurred when saving player profile data. Incorrect size saved.\n"), out);
  EXPECT_EQ("old", ScopedTempFolder::read(mPath));
}

// The frame's save: the file is written when the records changed since it
// last took them, and a write it refused is tried again only once they
// change (not every frame, each told).
TEST_F(PlayerProfileTest, SavingWhatChangedWritesOnlyAChange) {
  PlayerProfile profile(mPath);
  registerRecords(profile);
  // The record writes as many words as its vector holds, here one instead of two.
  profile.data_of<Record0>()->words = {1};
  EXPECT_TRUE(profile.saveChanged());
  const std::string first = ScopedTempFolder::read(mPath);
  // Foreign content makes a write visible: if saveChanged wrote the unchanged records again, this
  // text would be gone.
  mFolder.write("Book.dat", "elsewhere");
  EXPECT_TRUE(profile.saveChanged());
  EXPECT_EQ("elsewhere", ScopedTempFolder::read(mPath)) << "nothing changed: nothing written";
  profile.data_of<Record0>()->words = {2};
  EXPECT_TRUE(profile.saveChanged());
  EXPECT_NE(first, ScopedTempFolder::read(mPath));
  // Equal to the first save but not to the last one, so it counts as a change and brings the first
  // file's bytes back.
  profile.data_of<Record0>()->words = {1};
  EXPECT_TRUE(profile.saveChanged());
  EXPECT_EQ(first, ScopedTempFolder::read(mPath));

  PlayerProfile refused(mFolder / "Book.dat/inside");
  registerRecords(refused);
  const std::string failed =
      traced("(89): An error has occurred when saving player profile data. Incorrect size saved.\n");
  EXPECT_EQ(failed, captureStdout([&] { EXPECT_FALSE(refused.saveChanged()); }));
  // The repeated call still returns false; just the trace and the new attempt are left out.
  EXPECT_EQ("", captureStdout([&] { EXPECT_FALSE(refused.saveChanged()); })) << "the same bytes are not tried again";
  refused.data_of<Record0>()->words = {7};
  EXPECT_EQ(failed, captureStdout([&] { EXPECT_FALSE(refused.saveChanged()); }));
}

}  // namespace
