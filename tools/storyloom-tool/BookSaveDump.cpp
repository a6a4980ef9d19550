// "save dump" of a title save file: every word with its offset, section and
// name, the achievement section record by record, and where a short file ends.
#include "BookSaveDump.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/ArchiveTutorial.h"

namespace {

const char kAchievementName[] = "ArchiveAchievement";

// The text quoted, with unprintable bytes as \xNN.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (std::isprint(c) && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    }
  }
  return out + "\"";
}

std::uint32_t paddedLength(std::size_t length) { return static_cast<std::uint32_t>((length + 3) / 4 * 4); }

// False where the file ends inside the section.
bool dumpWords(BinaryAccess::LoadReader& reader, const char* section, unsigned words,
               ArchiveFileWord (*fileWord)(unsigned)) {
  for (unsigned i = 0; i < words; ++i) {
    const std::uint32_t offset = reader.GetPosition();
    std::uint32_t word = 0;
    if (!reader.Read(word)) {
      std::printf("0x%04X end of file inside %s, before %s (word %u of %u)\n", offset, section,
                  fileWord(i).name.c_str(), i, words);
      return false;
    }
    const ArchiveFileWord info = fileWord(i);
    // The player's own rule: a word outside its range is not one it wrote.
    const std::string outside = info.Admits(word) ? "" : " outside " + info.Range();
    if (info.isBitSet)
      std::printf("0x%04X %s %s 0x%X%s\n", offset, section, info.name.c_str(), word, outside.c_str());
    else
      std::printf("0x%04X %s %s %d%s\n", offset, section, info.name.c_str(), static_cast<int>(word), outside.c_str());
  }
  return true;
}

class PrintSink : public ArchiveAchievement::StoredSink {
 public:
  int mTables = 0;

  void OnTableCount(ArchiveAchievement::eTable table, std::uint32_t count, std::uint32_t offset) override {
    ++mTables;
    std::printf("0x%04X %s %s %u\n", offset, kAchievementName, tableCountName(table), count);
  }
  void OnRecord(ArchiveAchievement::eTable table, const ArchiveAchievement::StoredRecord& record,
                std::uint32_t offset) override {
    if (table == ArchiveAchievement::eTable_CountId) {
      std::printf("0x%04X %s collection %d complete %d goal %u items %zu\n", offset, kAchievementName, record.id,
                  record.complete, record.goal, record.items.size());
      std::uint32_t at = offset + 16;
      for (const std::string& item : record.items) {
        std::printf("0x%04X %s   item %s\n", at, kAchievementName, quoted(item).c_str());
        at += 4 + paddedLength(item.size());
      }
      return;
    }
    const bool counter = table == ArchiveAchievement::eTable_Counter;
    std::printf("0x%04X %s %s %d complete %d %s %u goal %u\n", offset, kAchievementName, counter ? "counter" : "run",
                record.id, record.complete, counter ? "count" : "run", record.progress, record.goal);
  }
  void OnRefused(std::uint32_t offset, const char* reason) override {
    std::printf("0x%04X %s refused: %s; the player keeps sections 2 to 4 at their defaults\n", offset, kAchievementName,
                reason);
  }

 private:
  static const char* tableCountName(ArchiveAchievement::eTable table) {
    switch (table) {
      case ArchiveAchievement::eTable_Counter:
        return "counters";
      case ArchiveAchievement::eTable_CountId:
        return "collections";
      default:
        return "runs";
    }
  }
};

bool dumpAchievements(BinaryAccess::LoadReader& reader) {
  static const char* const kTables[] = {"counters", "collections", "runs"};
  PrintSink sink;
  if (!ArchiveAchievement::ReadStored(reader, sink)) return false;
  if (sink.mTables < 3) {
    std::printf("0x%04X end of file inside %s, before the %s count\n", reader.GetPosition(), kAchievementName,
                kTables[sink.mTables]);
    return false;
  }
  return true;
}

}  // namespace

void DumpBookSave(BinaryAccess::LoadReader& reader) {
  const bool whole =
      dumpWords(reader, "ArchiveLevel", ArchiveLevel::kFileWords, ArchiveLevel::FileWord) && dumpAchievements(reader) &&
      dumpWords(reader, "ArchiveMess", ArchiveMess::kFileWords, ArchiveMess::FileWord) &&
      dumpWords(reader, "ArchiveTutorial", ArchiveTutorial::kFileWords, ArchiveTutorial::FileWord) &&
      dumpWords(reader, "ArchiveReadingPath", ArchiveReadingPath::kFileWords, ArchiveReadingPath::FileWord);
  if (whole && reader.Remaining())
    std::printf("0x%04X %zu bytes after the last section\n", reader.GetPosition(), reader.Remaining());
}
