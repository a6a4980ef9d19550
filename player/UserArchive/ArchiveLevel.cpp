/*
 * Keeps the reading levels, grade, answer counts, counted questions and activity progress, and
 * moves them to and from a fixed run of 304 file words. A reset puts back defaults and then takes
 * the activity rules from the configuration, since the file does not carry them. Loading first
 * repairs the words against the ranges FileWord gives, then reads them into the fields. The
 * writing order, the reading order and the numbering in FileWord describe one layout and have to
 * change together.
 */
#include "UserArchive/ArchiveLevel.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "ConfigSystem/ConfigFile.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveTrace.h"

namespace {

const char kAutoLevelingPath[] = "AutoLeveling";
// First word of each run in the file: 7 head words, 32 words of question bits (7 to 38), 8 of
// activity bits (39 to 46), 256 progress words (47 to 302), then the levelling flag.
const unsigned kFirstQuestionWord = 7;
const unsigned kFirstActivityWord = 39;
const unsigned kFirstProgressWord = 47;
const unsigned kLevelingWord = 303;

bool isActivity(long long n) { return n >= 0 && n < ArchiveLevel::kActivities; }

}  // namespace

ArchiveLevel::ArchiveLevel()
    : mOriginalLevel(0),
      mPlayerLevel(0),
      mManualLevel(0),
      mUserGrade(0),
      mLevelType(0),
      mAnswerCount(0),
      mRightCount(0),
      mWrongCount(0),
      mActivityCount(0),
      mActivityProgress(),
      mVisitEveryActivity(0),
      mLevelingOccured(0) {
  // The answer counts get their zeros from the initializers above, because ResetAll leaves them
  // alone.
  ResetAll();
}

void ArchiveLevel::ResetAll() {
  mOriginalLevel = mPlayerLevel = mManualLevel = kNoLevel;
  mUserGrade = kNoGrade;
  mLevelType = 0;
  mActivityCount = 0;
  mLevelingOccured = 0;
  mCountedQuestions.ClearAll();
  mVisitedActivities.ClearAll();
  for (int& id : mActivityProgress) id = 0;

  // gConfigFile is global, so its current path is copied here and put back after both lookups;
  // otherwise later lookups elsewhere would start from "AutoLeveling".
  const std::string saved = gConfigFile.getCurrentPath();
  gConfigFile.setCurrentPath(kAutoLevelingPath);
  StoryloomConfig::GetValue<unsigned int>(gConfigFile.findPropertyNodeFrom("NumActivity"), mActivityCount);
  bool visitEach = false;
  StoryloomConfig::GetValue<bool>(gConfigFile.findPropertyNodeFrom("bAccessEachActivity"), visitEach);
  mVisitEveryActivity = visitEach ? 1 : 0;
  gConfigFile.setCurrentPath(saved.c_str());
  // The visited set has bits 0 to 255, so a configured 300 becomes 255 and the loop in
  // IsAllActivityChecked stays inside it.
  if (mActivityCount > kMaxActivityCount) {
    ARCHIVE_TRACE("[ArchiveLevel] NumActivity %u counts as %u", mActivityCount, kMaxActivityCount);
    mActivityCount = kMaxActivityCount;
  }
}

int ArchiveLevel::IsAllActivityChecked() const {
  if (!mVisitEveryActivity || mActivityCount == 0) return 1;
  // Activity numbers start at 1; bit 0 is never looked at.
  for (unsigned n = 1; n <= mActivityCount; ++n)
    if (!mVisitedActivities.Test(n)) return 0;
  return 1;
}

void ArchiveLevel::SetActivityChecked(unsigned int n) {
  if (!mVisitedActivities.Set(n)) ARCHIVE_TRACE("[ArchiveLevel] activity %u outside 0..255 ignored", n);
}

void ArchiveLevel::ClearActivityChecked() { mVisitedActivities.ClearAll(); }

void ArchiveLevel::SetActivityProgressId(int activity, int id) {
  if (!isActivity(activity)) {
    ARCHIVE_TRACE("[ArchiveLevel] activity %d outside 0..255 ignored", activity);
    return;
  }
  mActivityProgress[activity] = id;
}

// A refused number gives 0, which is also the value ResetAll puts in the table, so the caller
// cannot tell the two apart.
int ArchiveLevel::GetActivityProgressId(int activity) const {
  if (!isActivity(activity)) {
    ARCHIVE_TRACE("[ArchiveLevel] activity %d outside 0..255 has no progress", activity);
    return 0;
  }
  return mActivityProgress[activity];
}

bool ArchiveLevel::IsQuestionCounted(int id) const { return mCountedQuestions.Test(id); }

bool ArchiveLevel::SetQuestionCounted(int id) {
  if (mCountedQuestions.Set(id)) return true;
  ARCHIVE_TRACE("[ArchiveLevel] question id %d outside 0..1023 ignored", id);
  return false;
}

void ArchiveLevel::ReadLevelType(const char* book) {
  std::string type;
  StoryloomConfig::GetBookParam<std::string>(type, "levelType", book);
  mLevelType = type == "1" ? 1 : 0;
}

// The player and manual levels go before the original level, unlike the order of the fields in the
// class.
void ArchiveLevel::serialize(BinaryAccess::SaveWriter& writer) {
  writer.Write(mPlayerLevel);
  writer.Write(mManualLevel);
  writer.Write(mOriginalLevel);
  writer.Write(mAnswerCount);
  writer.Write(mRightCount);
  writer.Write(mWrongCount);
  writer.Write(mUserGrade);
  for (std::uint32_t word : mCountedQuestions.mWord) writer.Write(word);
  for (std::uint32_t word : mVisitedActivities.mWord) writer.Write(word);
  for (int id : mActivityProgress) writer.Write(id);
  writer.Write(mLevelingOccured);
}

bool ArchiveLevel::deserialize(BinaryAccess::LoadReader& reader) {
  // This has to come before the reads: it replaces bad words in place, so the reads below pick up
  // the repaired values.
  ArchiveFileWord::Check(reader, kFileWords, FileWord);
  reader.Read(mPlayerLevel);
  reader.Read(mManualLevel);
  reader.Read(mOriginalLevel);
  reader.Read(mAnswerCount);
  reader.Read(mRightCount);
  reader.Read(mWrongCount);
  reader.Read(mUserGrade);
  for (std::uint32_t& word : mCountedQuestions.mWord) reader.Read(word);
  for (std::uint32_t& word : mVisitedActivities.mWord) reader.Read(word);
  for (int& id : mActivityProgress) reader.Read(id);
  reader.Read(mLevelingOccured);
  // Each word was checked against its range (FileWord) before it was read.
  return true;
}

ArchiveFileWord ArchiveLevel::FileWord(unsigned index) {
  static const char* const kHead[kFirstQuestionWord] = {"player level",    "manual level",  "original level",
                                                        "answers counted", "right answers", "wrong answers",
                                                        "user grade"};
  char name[64];
  if (index < kFirstQuestionWord) {
    std::snprintf(name, sizeof name, "w%u %s", index, kHead[index]);
    // A level is -1 (none) or 1 to 3, a grade 0 to 255 (none), a count not negative.
    if (index < 3) return ArchiveFileWord::Number(name, 1, 3, kNoLevel, true);
    // Words are compared as signed numbers: a grade of 300 becomes 255, and a count of 0xFFFFFFFF
    // is -1 and becomes 0.
    if (index == 6) return ArchiveFileWord::Number(name, 0, kNoGrade, kNoGrade);
    return ArchiveFileWord::Number(name, 0, INT32_MAX, 0);
  }
  if (index < kFirstActivityWord) {
    // The number in the name is the first question the word covers: word 8 gives (8 - 7) * 32 =
    // 32.
    std::snprintf(name, sizeof name, "w%u counted questions %u", index, (index - kFirstQuestionWord) * 32);
    return ArchiveFileWord::Bits(name);
  }
  if (index < kFirstProgressWord) {
    std::snprintf(name, sizeof name, "w%u visited activities %u", index, (index - kFirstActivityWord) * 32);
    return ArchiveFileWord::Bits(name);
  }
  if (index < kLevelingWord) {
    std::snprintf(name, sizeof name, "w%u activity %u progress", index, index - kFirstProgressWord);
    return ArchiveFileWord::Number(name, 0, kQuestionIds, 0);
  }
  if (index == kLevelingWord) {
    std::snprintf(name, sizeof name, "w%u levelling occurred", index);
    return ArchiveFileWord::Number(name, 0, 1, 0);
  }
  return ArchiveFileWord();
}
