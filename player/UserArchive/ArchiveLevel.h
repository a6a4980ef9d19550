#pragma once
#include <cstdint>

#include "UserArchive/ArchiveBitSet.h"
#include "UserArchive/ArchiveFileWord.h"
#include "UserProfile/ISerializable.h"
#include "UserProfile/ProfileData.h"

// Section 0 of the title save file: the reading levels and the state of
// automatic levelling. The book engine reads and writes the level, grade and
// count fields directly; the sets and the progress table go through the
// bounded operations below.
class ArchiveLevel : public ISerializable, public ProfileData<0> {
 public:
  static constexpr unsigned kFileWords = 304;
  static constexpr int kQuestionIds = 1024;
  static constexpr int kActivities = 256;
  // "NumActivity" counts activities 1 to 255 at most.
  static constexpr unsigned kMaxActivityCount = 255;
  static constexpr int kNoLevel = -1;
  static constexpr int kNoGrade = 255;

  ArchiveLevel();

  // Levels, grade, sets, progress and the levelling flag back to their
  // defaults, then the "AutoLeveling" configuration; the counts stay.
  void ResetAll();
  // 1 when every activity 1 to the activity count has been completed, or
  // when the book does not ask for that.
  int IsAllActivityChecked() const;
  void SetActivityChecked(unsigned int n);
  void ClearActivityChecked();
  void SetActivityProgressId(int activity, int id);
  int GetActivityProgressId(int activity) const;
  int IsLevelingOccured() const { return mLevelingOccured; }
  void MarkLevelingOccured(int value) { mLevelingOccured = value; }

  // The counted-questions set; ids outside 0..1023 are refused with a trace.
  bool IsQuestionCounted(int id) const;
  bool SetQuestionCounted(int id);
  void ClearCountedQuestions() { mCountedQuestions.ClearAll(); }

  // The level type from the book's key "levelType": 1 for "1", else 0.
  void ReadLevelType(const char* book);

  void serialize(BinaryAccess::DataWriter<BinaryAccess::SaveDiskFile, 4, 512>& writer) override;
  bool deserialize(BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4>& reader) override;

  static ArchiveFileWord FileWord(unsigned index);

  int mOriginalLevel;
  int mPlayerLevel;
  int mManualLevel;
  int mUserGrade;
  int mLevelType;  // not stored
  int mAnswerCount;
  int mRightCount;
  int mWrongCount;
  ArchiveBitSet<32> mCountedQuestions;
  unsigned mActivityCount;  // not stored
  ArchiveBitSet<8> mVisitedActivities;
  int mActivityProgress[kActivities];
  int mVisitEveryActivity;  // not stored
  int mLevelingOccured;
};
