#pragma once
#include <cstdint>
#include <vector>

#include "UserProfile/ISerializable.h"
#include "UserProfile/ProfileData.h"

// A record of `Words` 32-bit words that logs the order in which records read
// and counts its destructions; `sFailKey` makes that record's read fail.
struct RecordLog {
  static std::vector<int>& reads() {
    static std::vector<int> log;
    return log;
  }
  static int& destroyed() {
    static int count = 0;
    return count;
  }
  static int& failKey() {
    static int key = -1;
    return key;
  }
  static void reset() {
    reads().clear();
    destroyed() = 0;
    failKey() = -1;
  }
};

template <int Key, int Words = 2>
class WordRecord : public ISerializable, public ProfileData<Key> {
 public:
  WordRecord() : words(Words, 0xD0D0D000u + Key) {}
  ~WordRecord() override { ++RecordLog::destroyed(); }

  void serialize(BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512>& writer) override {
    for (std::uint32_t word : words) writer.Write(word);
  }
  bool deserialize(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader) override {
    RecordLog::reads().push_back(Key);
    if (RecordLog::failKey() == Key) return false;
    // A short file leaves the words it cannot supply as they were.
    for (std::uint32_t& word : words) reader.Read(word);
    return true;
  }

  std::vector<std::uint32_t> words;
};
