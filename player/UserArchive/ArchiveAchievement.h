#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UserProfile/ISerializable.h"
#include "UserProfile/ProfileData.h"

// Section 1 of the title save file: the progress of the book's achievements
// (badges): counters, collections of distinct items and runs of successes.
// The book's configuration declares achievements 1 to 20; 17 to 20 (the
// level changes) are always counters with goal 1. Ids are the engine's
// achievement numbers.
class ArchiveAchievement : public ISerializable, public ProfileData<1> {
 public:
  static constexpr int kConfiguredAchievements = 20;
  // Item ids are at most this long; longer ones are refused.
  static constexpr std::size_t kMaxItemLength = 63;
  // A page-mapping range "s_a to s_b" covers at most this many pages.
  static constexpr int kMaxRangePages = 32;
  // More exclusion keys than this are not read.
  static constexpr int kMaxExcludeCount = 1024;
  // The achievement the page mapping applies to (pages seen).
  static constexpr int kPagesSeenAchievement = 1;

  struct CounterEntry {
    std::uint32_t count = 0;
    std::uint32_t goal = 1;
    int complete = 0;
  };
  struct CountIdEntry {
    std::vector<std::string> items;  // in the order collected, no duplicates
    std::uint32_t goal = 1;
    int complete = 0;
  };
  struct CountInRowEntry {
    std::uint32_t run = 0;
    std::uint32_t goal = 1;
    int complete = 0;
  };
  // One mapping rule while it is read: the sources count as the target.
  struct PageMappingPair {
    std::string target;
    std::vector<std::string> sources;
  };

  // The three tables in file order, and one record as the file holds it:
  // progress is a counter's count or a run's current run.
  enum eTable { eTable_Counter, eTable_CountId, eTable_CountInRow };
  struct StoredRecord {
    int id = 0;
    int complete = 0;
    std::uint32_t progress = 0;
    std::uint32_t goal = 0;
    std::vector<std::string> items;
  };
  // Receives the section as it is read from a file (offsets from the start
  // of the data).
  class StoredSink {
   public:
    virtual ~StoredSink() {}
    virtual void OnTableCount(eTable table, std::uint32_t count, std::uint32_t offset) = 0;
    virtual void OnRecord(eTable table, const StoredRecord& record, std::uint32_t offset) = 0;
    virtual void OnRefused(std::uint32_t offset, const char* reason) = 0;
  };
  // Reads the section's tables. Every count and length is checked against
  // the bytes left and a record is handed on only when it is there whole; a
  // count the data cannot hold, or a cut record, is refused (false). Data
  // that ends between tables ends the section without fault.
  static bool ReadStored(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader, StoredSink& sink);

  ArchiveAchievement();

  void initialCounterType(int id, int goal);
  void initialCountIdType(int id, int goal);
  void initialCountInRowType(int id, int goal);
  // Each returns 1 only for the report that completes the achievement.
  int checkCounterType(int id);
  int checkCountInRowType(int id, int hit);
  int checkCountIdType(int id, std::string item);
  int getAchievementState(int id) const;
  void resetAchievementCount(int id);
  void judgePageMapping(const std::string& base);
  // Clears the progress and the complete flag of every entry present.
  void clearAll();
  void traceAchievementData();

  void serialize(BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512>& writer) override;
  bool deserialize(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader) override;

  std::map<int, CounterEntry> mCounters;
  std::map<int, CountIdEntry> mCountIds;
  std::map<int, CountInRowEntry> mCountInRows;
  std::map<int, std::set<std::string>> mExclusions;
  int mPageMappingEnabled;
  std::map<std::string, std::string> mPageMapping;

 private:
  void readConfiguredAchievement(int n);
};
