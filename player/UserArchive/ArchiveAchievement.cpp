/*
 * Tracks three kinds of achievement progress in maps keyed by id: counters, collections of
 * distinct items and unbroken runs of successes. The constructor fills the maps from the book's
 * configuration; the check methods then advance one entry per report and return 1 on the report
 * that reaches the goal. Saving writes the three maps in a fixed order, and loading reads the same
 * layout through ReadStored, which hands records one at a time to a sink. A loaded record
 * overwrites the configured entry of its id, so a stored goal wins over a configured one.
 */
#include "UserArchive/ArchiveAchievement.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveTrace.h"

namespace {

const int kTypeCounter = 1;
const int kTypeCountId = 2;
const int kTypeCountInRow = 3;
// The level-change achievements, always counters with goal 1, in this order.
const int kLevelChangeAchievements[] = {17, 19, 18, 20};
// Four 4-byte words: the whole of a counter or run record, but only the head of a collection
// record, whose items follow.
const std::uint32_t kRecordBytes = 16;
const std::uint32_t kMinStringBytes = 4;

const char* tableName(ArchiveAchievement::eTable table) {
  switch (table) {
    case ArchiveAchievement::eTable_Counter:
      return "counter";
    case ArchiveAchievement::eTable_CountId:
      return "collection";
    default:
      return "run";
  }
}

// The key "base.word" (or, with `index`, "base.word<index>"); empty when it
// does not fit a key-path buffer.
std::string keyOf(const std::string& base, const char* word, int index = -1) {
  char key[StoryloomConfig::kKeyPathSize];
  const int written = index < 0 ? std::snprintf(key, sizeof key, "%s.%s", base.c_str(), word)
                                : std::snprintf(key, sizeof key, "%s.%s%d", base.c_str(), word, index);
  // snprintf returns the length the whole key needs, so a value equal to the buffer size already
  // means that the last character was lost to the terminator.
  if (written < 0 || static_cast<std::size_t>(written) >= sizeof key) return "";
  return key;
}

// An empty key, which keyOf gives for one that is too long, is not looked up, and the fallback
// comes back.
int readInt(const std::string& key, int fallback) {
  int value = fallback;
  if (!key.empty()) StoryloomConfig::GetParam<int>(value, key.c_str());
  return value;
}

std::string readString(const std::string& key) {
  std::string value;
  if (!key.empty()) StoryloomConfig::GetParam<std::string>(value, key.c_str());
  return value;
}

// Neighbouring separators give no empty pieces: "5_1(5_2,5_3)" split at "(),", gives "5_1", "5_2"
// and "5_3".
std::vector<std::string> splitAny(const std::string& text, const char* separators) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find_first_of(separators, start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start) pieces.push_back(text.substr(start, stop - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pieces;
}

// A decimal int as "%d" reads one: leading blanks, a sign, digits; false
// when there are none or the number does not fit.
bool readDecimal(const char*& text, int& value) {
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear it on success, so an old ERANGE would
  // spoil a good number. The int limits are tested as well because long may be wider than int.
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  // Both outputs change only on success; text then points just past the digits, where readItem
  // looks for the underscore.
  value = static_cast<int>(number);
  text = end;
  return true;
}

// "spread_page" as "%d_%d" reads it (anything after the page is ignored).
bool readItem(const std::string& item, int& spread, int& page) {
  // For "12_3" the first number stops at the underscore and the second starts after it, giving
  // spread 12 and page 3. Signs are accepted here; sourceItems turns negative pages away itself.
  const char* text = item.c_str();
  if (!readDecimal(text, spread) || *text != '_') return false;
  ++text;
  return readDecimal(text, page);
}

// The items a mapping source stands for: itself, or the pages of a range
// "s_a to s_b" with a < b on one spread.
std::vector<std::string> sourceItems(const std::string& source) {
  // Text that holds "to" must parse as a range or it gives no items at all. "3_1 to 3_4" gives
  // 3_1, 3_2, 3_3 and 3_4.
  if (source.find("to") == std::string::npos) return {source};
  const std::vector<std::string> parts = splitAny(source, " ");
  int firstSpread = 0, firstPage = 0, lastSpread = 0, lastPage = 0;
  if (parts.size() != 3 || parts[1] != "to" || !readItem(parts[0], firstSpread, firstPage) ||
      !readItem(parts[2], lastSpread, lastPage))
    return {};
  if (firstSpread != lastSpread || firstPage < 0 || lastPage < 0 || firstPage >= lastPage) return {};
  // Widened first because the + 1 would overflow an int for pages 0 to INT_MAX. Pages 1 to 32 are
  // 32 pages and pass; 1 to 33 are refused.
  if (static_cast<long long>(lastPage) - firstPage + 1 > ArchiveAchievement::kMaxRangePages) {
    ARCHIVE_TRACE("[ArchiveAchievement] page range \"%s\" spans more than %d pages, ignored", source.c_str(),
                  ArchiveAchievement::kMaxRangePages);
    return {};
  }
  std::vector<std::string> items;
  for (int page = firstPage; page <= lastPage; ++page)
    items.push_back(std::to_string(firstSpread) + "_" + std::to_string(page));
  return items;
}

// Bytes outside A to Z stay as they are, so the result does not depend on the locale.
void toLowerAscii(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

bool isItemTooLong(const std::string& item) {
  // The length is in bytes, not characters: 63 pass and 64 are refused.
  if (item.size() <= ArchiveAchievement::kMaxItemLength) return false;
  ARCHIVE_TRACE("[ArchiveAchievement] item id of %zu characters refused", item.size());
  return true;
}

// Applies what a file holds to the tables: a stored record replaces the
// entry of its id, which is made when the configuration has none.
class ApplySink : public ArchiveAchievement::StoredSink {
 public:
  explicit ApplySink(ArchiveAchievement& section) : mSection(section) {}

  // The maps are not emptied before a load, so a configured entry that the file lacks keeps its
  // present progress.
  void OnTableCount(ArchiveAchievement::eTable, std::uint32_t, std::uint32_t) override {}
  void OnRecord(ArchiveAchievement::eTable table, const ArchiveAchievement::StoredRecord& record,
                std::uint32_t) override {
    if (table == ArchiveAchievement::eTable_Counter) {
      ArchiveAchievement::CounterEntry& entry = mSection.mCounters[record.id];
      entry.complete = record.complete;
      entry.count = record.progress;
      entry.goal = record.goal;
    } else if (table == ArchiveAchievement::eTable_CountInRow) {
      ArchiveAchievement::CountInRowEntry& entry = mSection.mCountInRows[record.id];
      entry.complete = record.complete;
      entry.run = record.progress;
      entry.goal = record.goal;
    } else {
      ArchiveAchievement::CountIdEntry& entry = mSection.mCountIds[record.id];
      entry.complete = record.complete;
      entry.goal = record.goal;
      entry.items.clear();
      for (const std::string& item : record.items) {
        // A long or repeated item is dropped alone and the rest of the record is kept. Repeats
        // must go because checkCountIdType compares the size of this list with the goal.
        if (isItemTooLong(item)) continue;
        if (std::find(entry.items.begin(), entry.items.end(), item) == entry.items.end()) entry.items.push_back(item);
      }
    }
  }
  void OnRefused(std::uint32_t offset, const char* reason) override {
    ARCHIVE_TRACE("[ArchiveAchievement] section refused at byte %u: %s", offset, reason);
  }

 private:
  ArchiveAchievement& mSection;
};

}  // namespace

bool ArchiveAchievement::ReadStored(BinaryAccess::LoadReader& reader, StoredSink& sink) {
  char reason[128];
  for (eTable table : {eTable_Counter, eTable_CountId, eTable_CountInRow}) {
    const std::uint32_t tableOffset = reader.GetPosition();
    std::uint32_t count = 0;
    if (!reader.Read(count)) return true;
    sink.OnTableCount(table, count, tableOffset);
    // Dividing the bytes left cannot overflow, as multiplying the count could. With 100 bytes
    // left, 6 records pass and 7 are refused.
    if (count > reader.Remaining() / kRecordBytes) {
      std::snprintf(reason, sizeof reason, "%u %s records do not fit in the %zu bytes left", count, tableName(table),
                    reader.Remaining());
      sink.OnRefused(tableOffset, reason);
      return false;
    }
    for (std::uint32_t r = 0; r < count; ++r) {
      const std::uint32_t offset = reader.GetPosition();
      StoredRecord record;
      std::uint32_t itemCount = 0;
      // The four header words are there: the count was checked above for
      // counters and runs, and for each collection record below.
      if (reader.Remaining() < kRecordBytes) {
        std::snprintf(reason, sizeof reason, "%s record %u is cut", tableName(table), r);
        sink.OnRefused(offset, reason);
        return false;
      }
      reader.Read(record.id);
      reader.Read(record.complete);
      if (table == eTable_CountId) {
        reader.Read(record.goal);
        reader.Read(itemCount);
        // An absurd count is refused before the loop starts: with 10 bytes left, at most 2 items
        // can follow.
        if (itemCount > reader.Remaining() / kMinStringBytes) {
          std::snprintf(reason, sizeof reason, "collection %d: %u item ids do not fit in the %zu bytes left", record.id,
                        itemCount, reader.Remaining());
          sink.OnRefused(offset, reason);
          return false;
        }
        for (std::uint32_t i = 0; i < itemCount; ++i) {
          std::string item;
          // A cut item is reported at its own offset, while a bad item count is reported at the
          // start of its record.
          const std::uint32_t itemOffset = reader.GetPosition();
          if (!reader.Read(item)) {
            std::snprintf(reason, sizeof reason, "collection %d: item id %u is longer than the data", record.id, i);
            sink.OnRefused(itemOffset, reason);
            return false;
          }
          record.items.push_back(std::move(item));
        }
      } else {
        reader.Read(record.progress);
        reader.Read(record.goal);
      }
      // A completion value outside 0 to 1 costs only the flag: the record is still handed on, as
      // not complete.
      if (!reader.CheckRange(record.complete, 0, 1, "achievement's completion")) record.complete = 0;
      sink.OnRecord(table, record, offset);
    }
  }
  return true;
}

ArchiveAchievement::ArchiveAchievement() : mPageMappingEnabled(0) {
  for (int n = 1; n <= kConfiguredAchievements; ++n) readConfiguredAchievement(n);
  // Done after the configured achievements so that a counter goal configured for one of these ids
  // is replaced by 1.
  for (int id : kLevelChangeAchievements) initialCounterType(id, 1);
}

void ArchiveAchievement::readConfiguredAchievement(int n) {
  std::string book;
  StoryloomConfig::GetParam<std::string>(book, "Root.StartBook");
  char base[StoryloomConfig::kKeyPathSize];
  const int written = std::snprintf(base, sizeof base, "%s.%s.%s.%d", "Book", book.c_str(), "Achievements", n);
  if (written < 0 || static_cast<std::size_t>(written) >= sizeof base) {
    ARCHIVE_TRACE("[ArchiveAchievement] book name too long for achievement keys");
    return;
  }
  const int type = readInt(keyOf(base, "type"), 0);
  const int goal = readInt(keyOf(base, "goal"), 0);
  // Zero is also the fallback of both reads, so an achievement without a usable type and goal gets
  // no entry.
  if (type == 0 || goal == 0) return;
  if (type == kTypeCountId) {
    initialCountIdType(n, goal);
    const int excludeCount = readInt(keyOf(base, "excludeCount"), -1);
    // The fallback of -1 passes through this minimum unchanged, and the loop below then reads no
    // exclusions.
    const int excludeKeys = std::min(excludeCount, kMaxExcludeCount);
    if (excludeKeys < excludeCount)
      ARCHIVE_TRACE("[ArchiveAchievement] achievement %d: only %d of %d exclusions read", n, excludeKeys, excludeCount);
    // Exclusion keys are numbered from 1, unlike the PageMapping keys, which start at 0.
    for (int k = 1; k <= excludeKeys; ++k) mExclusions[n].insert(readString(keyOf(base, "exclude", k)));
    // An excludeCount of exactly 0 skips the page mapping, while the fallback of -1 lets it be
    // judged. Once one achievement has switched the mapping on, the rules of later ones are not
    // read.
    if (excludeCount != 0 && !mPageMappingEnabled) judgePageMapping(base);
  } else if (type == kTypeCountInRow) {
    initialCountInRowType(n, goal);
  } else if (type == kTypeCounter) {
    initialCounterType(n, goal);
  }
}

// Indexing makes a missing entry and finds an existing one, so calling this again for an id
// restarts its progress. The other two initial methods work the same way on their own maps.
void ArchiveAchievement::initialCounterType(int id, int goal) {
  CounterEntry& entry = mCounters[id];
  entry.count = 0;
  entry.goal = static_cast<std::uint32_t>(goal);
  entry.complete = 0;
}

void ArchiveAchievement::initialCountIdType(int id, int goal) {
  CountIdEntry& entry = mCountIds[id];
  entry.items.clear();
  entry.goal = static_cast<std::uint32_t>(goal);
  entry.complete = 0;
}

void ArchiveAchievement::initialCountInRowType(int id, int goal) {
  CountInRowEntry& entry = mCountInRows[id];
  entry.run = 0;
  entry.goal = static_cast<std::uint32_t>(goal);
  entry.complete = 0;
}

int ArchiveAchievement::checkCounterType(int id) {
  const auto found = mCounters.find(id);
  // With goal 3, four reports return 0, 0, 1 and 0: the third sets the flag, and this test turns
  // the fourth away.
  if (found == mCounters.end() || found->second.complete) return 0;
  CounterEntry& entry = found->second;
  // The count stops at its maximum, since wrapping to 0 would put it below the goal again.
  if (entry.count < UINT32_MAX) ++entry.count;
  if (entry.count < entry.goal) return 0;
  entry.complete = 1;
  return 1;
}

int ArchiveAchievement::checkCountInRowType(int id, int hit) {
  const auto found = mCountInRows.find(id);
  if (found == mCountInRows.end() || found->second.complete) return 0;
  CountInRowEntry& entry = found->second;
  // One miss discards the whole run: with goal 3, the reports 1, 1, 0, 1, 1, 1 complete on the
  // sixth. A finished achievement has already returned above, so a later miss does not touch it.
  if (!hit) {
    entry.run = 0;
    return 0;
  }
  if (entry.run < UINT32_MAX) ++entry.run;
  if (entry.run < entry.goal) return 0;
  entry.complete = 1;
  return 1;
}

int ArchiveAchievement::checkCountIdType(int id, std::string item) {
  if (isItemTooLong(item)) return 0;
  // Exclusions are matched before mapping and lower-casing, so they must be spelled exactly as the
  // item is reported, and excluding a mapping target does not exclude the pages mapped to it.
  const auto excluded = mExclusions.find(id);
  if (excluded != mExclusions.end() && excluded->second.count(item)) return 0;
  // With the rule "5_1(5_2 to 5_4)", pages 5_2, 5_3 and 5_4 all count as 5_1, so seeing all three
  // adds one item. The item is a by-value copy, so the caller's string is not changed.
  if (id == kPagesSeenAchievement && mPageMappingEnabled) {
    const auto mapped = mPageMapping.find(item);
    if (mapped != mPageMapping.end()) item = mapped->second;
    // The target comes from the configuration, where its length was not checked, so the limit is
    // applied again.
    if (isItemTooLong(item)) return 0;
  }
  // Lower-casing has to come before the duplicate search, so that "Cat" and "cat" count as one
  // item.
  toLowerAscii(item);
  const auto found = mCountIds.find(id);
  if (found == mCountIds.end() || found->second.complete) return 0;
  CountIdEntry& entry = found->second;
  if (std::find(entry.items.begin(), entry.items.end(), item) != entry.items.end()) return 0;
  entry.items.push_back(item);
  if (entry.items.size() < entry.goal) return 0;
  entry.complete = 1;
  return 1;
}

// An id present in several maps is answered from the counters first, then the collections, then
// the runs. An unknown id gives 0, the same as an unfinished one.
int ArchiveAchievement::getAchievementState(int id) const {
  const auto counter = mCounters.find(id);
  if (counter != mCounters.end()) return counter->second.complete;
  const auto countId = mCountIds.find(id);
  if (countId != mCountIds.end()) return countId->second.complete;
  const auto run = mCountInRows.find(id);
  if (run != mCountInRows.end()) return run->second.complete;
  return 0;
}

// The complete flag stays, so a finished achievement remains finished and further reports for it
// return 0. clearAll resets the flag as well.
void ArchiveAchievement::resetAchievementCount(int id) {
  const auto counter = mCounters.find(id);
  if (counter != mCounters.end()) counter->second.count = 0;
  const auto countId = mCountIds.find(id);
  if (countId != mCountIds.end()) countId->second.items.clear();
  const auto run = mCountInRows.find(id);
  if (run != mCountInRows.end()) run->second.run = 0;
}

void ArchiveAchievement::judgePageMapping(const std::string& base) {
  if (readInt(keyOf(base, "bEnablePageMapping"), 0) == 0) return;
  std::vector<PageMappingPair> pairs;
  for (int i = 0;; ++i) {
    const std::string rule = readString(keyOf(base, "PageMapping", i));
    // Rules are numbered without gaps: when PageMapping2 is empty, PageMapping3 is not read.
    if (rule.empty()) break;
    const std::vector<std::string> pieces = splitAny(rule, "(),");
    // A rule needs a target and at least one source. One without both is skipped, and reading goes
    // on with the next number.
    if (pieces.size() < 2) continue;
    PageMappingPair pair;
    pair.target = pieces[0];
    for (std::size_t p = 1; p < pieces.size(); ++p)
      for (std::string& item : sourceItems(pieces[p])) pair.sources.push_back(std::move(item));
    pairs.push_back(std::move(pair));
  }
  // Without a usable rule the mapping stays off, which lets the constructor judge the rules of a
  // later achievement.
  if (pairs.empty()) return;
  mPageMappingEnabled = 1;
  mPageMapping.clear();
  // A source already mapped keeps its first target.
  for (const PageMappingPair& pair : pairs)
    for (const std::string& source : pair.sources) mPageMapping.emplace(source, pair.target);
}

// Goals, exclusions and the page mapping stay, so the same achievements can be earned again
// without reading the configuration.
void ArchiveAchievement::clearAll() {
  for (auto& counter : mCounters) counter.second.count = 0, counter.second.complete = 0;
  for (auto& countId : mCountIds) countId.second.items.clear(), countId.second.complete = 0;
  for (auto& run : mCountInRows) run.second.run = 0, run.second.complete = 0;
}

void ArchiveAchievement::traceAchievementData() {
  bool openAll = false;
  StoryloomConfig::GetParam<bool>(openAll, "Root.OpenAllAchievementF9");
  // This setting makes the trace change state: every entry present is marked complete while its
  // progress stays, so the lines below may show cmp:1 with a count under the goal.
  if (openAll) {
    for (auto& counter : mCounters) counter.second.complete = 1;
    for (auto& countId : mCountIds) countId.second.complete = 1;
    for (auto& run : mCountInRows) run.second.complete = 1;
  }
  ARCHIVE_TRACE("[ArchiveAchievement] -------traceAchievementData.start---------\n");
  ARCHIVE_TRACE("[ArchiveAchievement] CounterNum:%d\n", static_cast<int>(mCounters.size()));
  for (const auto& counter : mCounters)
    ARCHIVE_TRACE("[ArchiveAchievement] \tid:%d cmp:%d cnt:%d goal:%d\n", counter.first, counter.second.complete,
                  static_cast<int>(counter.second.count), static_cast<int>(counter.second.goal));
  ARCHIVE_TRACE("[ArchiveAchievement] CountIdNum:%d\n", static_cast<int>(mCountIds.size()));
  for (const auto& countId : mCountIds) {
    ARCHIVE_TRACE("[ArchiveAchievement] \tid:%d cmp:%d goal:%d\n", countId.first, countId.second.complete,
                  static_cast<int>(countId.second.goal));
    ARCHIVE_TRACE("[ArchiveAchievement] \tIdNum:%d\n", static_cast<int>(countId.second.items.size()));
    for (const std::string& item : countId.second.items)
      ARCHIVE_TRACE("[ArchiveAchievement] \t\tid:%s\n", item.c_str());
  }
  ARCHIVE_TRACE("[ArchiveAchievement] CountInRowNum:%d\n", static_cast<int>(mCountInRows.size()));
  for (const auto& run : mCountInRows)
    ARCHIVE_TRACE("[ArchiveAchievement] \tid:%d cmp:%d cnt:%d goal:%d\n", run.first, run.second.complete,
                  static_cast<int>(run.second.run), static_cast<int>(run.second.goal));
  ARCHIVE_TRACE("[ArchiveAchievement] -------traceAchievementData.end-----------\n");
}

// The order and width of these writes are the layout ReadStored expects, so the two must change
// together. Counters and runs store progress before goal; collections store goal, item count and
// then the items.
void ArchiveAchievement::serialize(BinaryAccess::SaveWriter& writer) {
  // Sizes are cast to 32 bits because the width of size_t differs between platforms and the reader
  // takes four bytes.
  writer.Write(static_cast<std::uint32_t>(mCounters.size()));
  for (const auto& counter : mCounters) {
    writer.Write(static_cast<std::int32_t>(counter.first));
    writer.Write(static_cast<std::int32_t>(counter.second.complete));
    writer.Write(counter.second.count);
    writer.Write(counter.second.goal);
  }
  writer.Write(static_cast<std::uint32_t>(mCountIds.size()));
  for (const auto& countId : mCountIds) {
    writer.Write(static_cast<std::int32_t>(countId.first));
    writer.Write(static_cast<std::int32_t>(countId.second.complete));
    writer.Write(countId.second.goal);
    writer.Write(static_cast<std::uint32_t>(countId.second.items.size()));
    for (const std::string& item : countId.second.items) writer.Write(item);
  }
  writer.Write(static_cast<std::uint32_t>(mCountInRows.size()));
  for (const auto& run : mCountInRows) {
    writer.Write(static_cast<std::int32_t>(run.first));
    writer.Write(static_cast<std::int32_t>(run.second.complete));
    writer.Write(run.second.run);
    writer.Write(run.second.goal);
  }
}

bool ArchiveAchievement::deserialize(BinaryAccess::LoadReader& reader) {
  ApplySink apply(*this);
  // Records are applied as they are read, so those ahead of a refused one remain in the maps when
  // this returns false.
  return ReadStored(reader, apply);
}
