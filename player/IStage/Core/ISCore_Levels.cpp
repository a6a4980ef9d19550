// Reading modes, reading levels and automatic levelling.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Base/File.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/sys.h"
#include "CSystemData.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Data/ISSpreadActivityCallees.h"
#include "IStage/ISCore_Log.h"
#include "QVR/CPlayerProfile.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XuiMessaging.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"

using IStage::g_pIStageContext;

namespace IStage {
// Keeps the reader's level, 1 to 3, and moves it by the answers given. InitializeLevel fills the
// context from the title's archive section or, for a title without a level, from GlobalBook.dat or
// the profile grade. ISCore_LevelingAssess then counts answers into m_LevelingInfo, and
// AssessLevelingResult compares them with the book's thresholds, changes the level and records it
// in GlobalBook.dat. The section's mLevelType decides how a level number is named and how it
// translates between books.
char const* const _StrLevelToString[4] = {"", "1.0", "2.0", "3.0"};
}  // namespace IStage

namespace {

// The do-while makes the macro a single statement, so it can follow an unbraced if, and ends the
// guard's scope right after the trace.
#define LEVEL_TRACE(category, ...)                               \
  do {                                                           \
    TraceCategoryGuard guard(category);                          \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

// This player writes no GlobalBook.dat, and InitializeLevel puts all three levels at 1.
constexpr int kUnsavedPlayer = 3;
constexpr char kGlobalBookName[] = "GlobalBook.dat";
constexpr char kGlobalBookMagic[4] = {'B', 'O', 'O', 'K'};
// Four magic bytes and four 4-byte levels: 4 + 4 * 4 = 20.
constexpr unsigned kGlobalBookSize = 20;

// "GlobalBook.dat": the level of the last level-up and level-down, in the
// terms of either level type; -1 none.
struct GlobalBookRecord {
  // Fields ending in 0 hold levels as books of type 0 number them, those ending in 1 as type 1
  // does. A type 0 book leaves the latter at -1.
  std::int32_t up0 = -1;
  std::int32_t down0 = -1;
  std::int32_t up1 = -1;
  std::int32_t down1 = -1;
};

bool IsLevel(int level) { return level >= 1 && level <= 3; }

// Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a signed
// int. Bytes 02 00 00 00 give 2, and four FF bytes give -1, the mark for none.
std::int32_t ReadLE32(unsigned char const* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

void WriteLE32(unsigned char* p, std::int32_t value) {
  std::uint32_t const v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// False for a missing, short or foreign file. One that is there and cannot
// be read holds the reader's level for every book: it is told once and kept
// from this run's writes.
bool ReadGlobalBook(GlobalBookRecord& record) {
  const std::string path = ISCore_GetGlobalBookArchivePathWithName();
  std::string read, why;
  switch (ZuliHost::DevicePath::ReadAll(path, read, why, 1 << 20)) {
    case ZuliHost::DevicePath::eRead_Done:
      break;
    case ZuliHost::DevicePath::eRead_Absent:
      return false;
    case ZuliHost::DevicePath::eRead_Refused:
      if (!ZuliHost::FailedWrites::Kept(path)) {
        ZuliHost::FailedWrites::Keep(path);
        std::fprintf(stderr,
                     "Storyloom: reader's level file %s: %s; kept as it is, and this run saves nothing over it\n",
                     path.c_str(), why.c_str());
      }
      return false;
  }
  // A longer file is accepted, but only its first 20 bytes are used.
  if (read.size() < kGlobalBookSize) return false;
  unsigned char const* bytes = reinterpret_cast<unsigned char const*>(read.data());
  if (std::memcmp(bytes, kGlobalBookMagic, sizeof kGlobalBookMagic) != 0) return false;
  // The offsets must match those in WriteGlobalBook: up0 at 4, down0 at 8, up1 at 12, down1 at 16.
  record.up0 = ReadLE32(bytes + 4);
  record.down0 = ReadLE32(bytes + 8);
  record.up1 = ReadLE32(bytes + 12);
  record.down1 = ReadLE32(bytes + 16);
  return true;
}

bool WriteGlobalBook(GlobalBookRecord const& record) {
  unsigned char bytes[kGlobalBookSize];
  std::memcpy(bytes, kGlobalBookMagic, sizeof kGlobalBookMagic);
  WriteLE32(bytes + 4, record.up0);
  WriteLE32(bytes + 8, record.down0);
  WriteLE32(bytes + 12, record.up1);
  WriteLE32(bytes + 16, record.down1);
  const std::string path = ISCore_GetGlobalBookArchivePathWithName();
  File file;
  bool written = file.open(path.c_str(), "wb") && file.write(bytes, 1, kGlobalBookSize) == kGlobalBookSize;
  // The cause is taken before the close, which may change errno.
  int cause = written ? 0 : errno;
  // Buffered bytes may reach the disk only at the close, so a failing close turns a good write
  // into a failed one. An earlier cause is kept.
  if (file.close() != 1 && written) {
    cause = errno;
    written = false;
  }
  // A failure that left errno at 0 is reported as EIO, so the report always carries an error.
  if (!written) ZuliHost::FailedWrites::Report(path, cause != 0 ? cause : EIO);
  return written;
}

// The level the record gives a book of level type T; -1 when it gives none
// of 1 to 3.
int LevelFromGlobalBook(GlobalBookRecord const& r, int type) {
  int level;
  // After a level-up a new book starts one step below the level reached. up1 of 3 gives a type 1
  // book level 2 and a type 0 book level 1, both named "2.0".
  if (IsLevel(r.up1)) {
    level = type == 1 ? r.up1 - 1 : 1;
  } else if (r.up0 == -1) {
    // After a level-down the level reached is kept. down1 of 2 stays 2 for type 1 and becomes 1
    // for type 0, again both "2.0"; down0 of 1 gives a type 1 book 2.
    if (IsLevel(r.down1))
      level = type == 1 ? r.down1 : (r.down1 - 1 < 1 ? 1 : r.down1 - 1);
    else
      level = r.down0 != -1 && type == 1 ? r.down0 + 1 : r.down0;
  } else {
    // The same step down from a type 0 record: up0 of 3 gives type 0 level 2 and type 1 level 3,
    // both named "3.0".
    level = type == 1 ? r.up0 : r.up0 - 1;
  }
  return IsLevel(level) ? level : -1;
}

// Grade 0 starts at level 2 and the default grade at 1; every other grade starts at 3.
IStage::LEVEL_ID LevelFromGrade(int grade) {
  if (grade == 0) return IStage::eLevel_2;
  if (grade == IStage::eUserGrade_Default) return IStage::eLevel_1;
  return IStage::eLevel_3;
}

ArchiveLevel* LevelSection() { return GetTitleArchiver()->data_of<ArchiveLevel>(); }

// The section's level type from "levelType" when the book has the key; the
// usage log's level names follow it.
void ReadLevelType(ArchiveLevel& section, char const* book) {
  std::string type;
  // Any text other than "1" counts as type 0; a book without the key leaves the section's type as
  // it was.
  if (StoryloomConfig::GetBookParam<std::string>(type, "levelType", book)) section.mLevelType = type == "1" ? 1 : 0;
  static char const* const kType0[4] = {"", "2.0", "3.0", "4.0"};
  // Level 1 is named "1.0" in a type 1 book and "2.0" in a type 0 book. The table is global, so it
  // follows the book read last.
  for (int i = 1; i < 4; ++i)
    IStage::StrLevelToString[i] = section.mLevelType == 1 ? IStage::_StrLevelToString[i] : kType0[i];
}

char const* LevelName(int level) { return level >= 0 && level < 4 ? IStage::StrLevelToString[level] : ""; }

// The counts and the set of counted questions go together: with only the counts cleared, questions
// already marked would be skipped in the new window.
void ClearWindow(IStage::IStageContext& context) {
  LevelSection()->ClearCountedQuestions();
  context.m_LevelingInfo = {0, 0, 0};
}

}  // namespace

int ISCore_GetPlayerId() { return CSystemData::Instance()->GetCurrentPlayerID(); }

int ISCore_GetPlayerProfileGrade() { return QVR::CPlayerProfile(ISCore_GetPlayerId()).GetGrade(); }

std::string ISCore_GetGlobalBookArchivePathWithName() {
  std::string path = CSystemData::Instance()->GetLocalDataPath(ISCore_GetPlayerId(), "Storyloom").raw();
  if (path.empty() || path.back() != '/') path += '/';
  return path + kGlobalBookName;
}

// Returns -1 when there is no monitor to ask.
int ISCore_GetReadMode() {
  IStage::ISSpreadMonitor* monitor = g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr;
  return monitor ? monitor->GetReadMode() : -1;
}

// Reading aloud is refused on the glossary and reward spreads, on a page for which hasEOB holds,
// and during a mini-game.
int ISCore_IsReadToMeAllowable() {
  if (!g_pIStageContext) return 0;
  IStage::ISSpreadMonitor* monitor = g_pIStageContext->SpreadMonitor();
  if (!monitor) return 0;
  int const spread = monitor->GetSpreadId();
  if (spread == g_pIStageContext->m_nGlossarySpreadId || spread == g_pIStageContext->m_nRewardSpreadId) return 0;
  if (monitor->hasEOB(monitor->GetPageId())) return 0;
  return g_pIStageContext->m_bMiniGameRunning ? 0 : 1;
}

// Returns 1 only when the monitor accepted the mode; otherwise no broadcast is sent and the
// inactivity setting stays.
int ISCore_SetReadMode(IStage::READ_MODE mode, IStage::ReadToMeWish wish) {
  IStage::ISSpreadMonitor* monitor = g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr;
  if (!monitor) return 0;
  if (wish == IStage::eReadToMeWish_Record)
    g_pIStageContext->m_bReadToMeWish = mode == IStage::eReadMode_ReadToMe ? 1 : 0;
  // A refused read-to-me request becomes reading on one's own, but the wish is set even when the
  // caller did not ask to record it. ISCore_SetPlayerManualLevel can then restore the mode once it
  // is allowed.
  if (mode == IStage::eReadMode_ReadToMe && !ISCore_IsReadToMeAllowable()) {
    mode = IStage::eReadMode_ReadOnMyOwn;
    g_pIStageContext->m_bReadToMeWish = 1;
  }
  if (monitor->SetReadMode(mode, 1) == 0) return 0;
  sys::enableInactivity(mode != IStage::eReadMode_ReadToMe);
  IStage::ISStageReadModeChanged changed = {mode};
  IStage::ISBroadcastToCanvas(IStage::XM_STAGE_READ_MODE_CHANGED, &changed, IStage::kISStageReadModeChangedSize);
  return 1;
}

// The manual level is stored before the checks, so a return of 0 can still mean that it was
// changed.
int ISCore_SetPlayerManualLevel(int level) {
  if (!g_pIStageContext) return 0;
  g_pIStageContext->m_nPlayerManualLevel = static_cast<IStage::LEVEL_ID>(level);
  IStage::ISSpreadMonitor* monitor = g_pIStageContext->SpreadMonitor();
  if (!monitor) return 0;
  int const old = monitor->GetCurrentLevel();
  if (old == level) return 0;
  IStage::ISStageLevelChanged changed = {old, level};
  // Sent before the monitor takes the new level, so a receiver that asks the monitor still finds
  // the old one. The message carries both.
  IStage::ISBroadcastToCanvas(IStage::XM_STAGE_LEVEL_CHANGED, &changed, IStage::kISStageLevelChangedSize);
  monitor->SetLevel(static_cast<IStage::LEVEL_ID>(level));
  if (ISCore_IsReadToMeAllowable() && monitor->GetReadMode() != IStage::eReadMode_ReadToMe &&
      g_pIStageContext->m_bReadToMeWish)
    ISCore_SetReadMode(IStage::eReadMode_ReadToMe, IStage::eReadToMeWish_Record);
  return 1;
}

int ISCore_GetPlayerLevel() { return g_pIStageContext ? g_pIStageContext->m_nPlayerLevel : -1; }
int ISCore_GetPlayerOriginalLevel() { return g_pIStageContext ? g_pIStageContext->m_nPlayerOriginalLevel : -1; }
int ISCore_GetPlayerManualLevel() { return g_pIStageContext ? g_pIStageContext->m_nPlayerManualLevel : -1; }

// Makes the original level equal to the current one, so the two no longer show the last automatic
// change.
void ISCore_UnifyPlayerLevel() {
  if (g_pIStageContext) g_pIStageContext->m_nPlayerOriginalLevel = g_pIStageContext->m_nPlayerLevel;
}

void ISCore_UpdateGlobalLevelToArchive(int level, IStage::LevelStep direction) {
  if (ISCore_GetPlayerId() == kUnsavedPlayer) return;
  int const type = LevelSection()->mLevelType;
  // The file is replaced as a whole from this fresh record, so the fields of the other direction
  // become -1. LevelFromGlobalBook thus sees only the latest change.
  GlobalBookRecord record;
  if (direction == IStage::eLevelStep_Down) {
    if (type == 1) {
      // A type 1 level-down to 2 stores down1 = 2 and down0 = 1, the type 0 level of the same
      // name.
      record.down0 = level == 2 ? 1 : level;
      record.down1 = level;
    } else {
      record.down0 = level;
    }
  } else {
    if (type == 1) {
      // Levels 2 and 3 both give up0 = 2, while up1 keeps the exact level.
      record.up0 = level == 2 || level == 3 ? 2 : level;
      record.up1 = level;
    } else {
      record.up0 = level;
    }
  }
  GlobalBookRecord existing;
  if (type == 1 && ReadGlobalBook(existing)) {
    // A book of level type 1 only moves the record further in its direction.
    if (direction == 0 && !(existing.down1 == -1 || existing.down1 > level)) return;
    // With up1 at 3 in the file, a level-up to 2 in another type 1 book leaves the file alone; a
    // level-up to 3 replaces a 2.
    if (direction != 0 && !(existing.up1 == -1 || existing.up1 < level)) return;
  }
  if (!WriteGlobalBook(record)) LEVEL_TRACE(kTraceCategoryAll, "[ISCore_Levels] Write %s failed", kGlobalBookName);
}

void ISCore_UpdateLevelingRuntimeToArchive(AutoLevelingInfo const& info) {
  ArchiveLevel* section = LevelSection();
  section->mAnswerCount = info.nAnswerCount;
  section->mRightCount = info.nRightCount;
  section->mWrongCount = info.nWrongCount;
}

void ISCore_UpdateUserGradeToArchive(IStage::EUserGrade grade) { LevelSection()->mUserGrade = grade; }

// All three are plain ints, so the compiler will not notice a swap: current, manual, original.
void ISCore_UpdateTitleLevelToArchive(int current, int manual, int original) {
  ArchiveLevel* section = LevelSection();
  section->mPlayerLevel = current;
  section->mManualLevel = manual;
  section->mOriginalLevel = original;
}

int ISCore_LevelingAssessResult() { return g_pIStageContext ? g_pIStageContext->AssessLevelingResult() : 0; }

int ISCore_LevelingAssess(std::list<IStage::AnswerGroup> const& answers) {
  if (!g_pIStageContext) return 0;
  IStage::IStageContext& context = *g_pIStageContext;
  ArchiveLevel* section = LevelSection();
  for (IStage::AnswerGroup const& answer : answers) {
    int const id = answer.m_nQuestionId;
    // The answered set has a bit for ids 0 to 1023 only.
    if (id < 0 || id >= ArchiveLevel::kQuestionIds) {
      LEVEL_TRACE(kTraceCategoryAll, "[ISCore_Levels] Invalid quesiont id %d", id);
      continue;
    }
    // A question counts once in a window; answering it again changes nothing until ClearWindow
    // empties the set.
    if (section->IsQuestionCounted(id)) continue;
    section->SetQuestionCounted(id);
    if (answer.m_nResult == 1) {
      ++context.m_LevelingInfo.nAnswerCount;
      ++context.m_LevelingInfo.nRightCount;
    } else if (answer.m_nResult == 2) {
      ++context.m_LevelingInfo.nAnswerCount;
      ++context.m_LevelingInfo.nWrongCount;
    } else {
      continue;
    }
    // Assessed after each answer, so a window closes at the answer that decides it. The answers
    // after it in the list are neither marked nor counted.
    if (context.AssessLevelingResult() == 1) break;
  }
  return ISCore_LevelingAssessResult();
}

namespace IStage {

// Returns 1 when the window was decided, even if the level was already at its end and did not
// move. With 4 answers required and an up threshold of 0.75, 3 right out of 4 give 0.75 and reach
// it. The up test comes first.
int IStageContext::AssessLevelingResult() {
  AutoLevelingInfo const& info = m_LevelingInfo;
  // The second test keeps the division below from dividing by zero when the book requires no
  // answers.
  if (info.nAnswerCount < m_nLvAssessment || info.nAnswerCount <= 0) return 0;
  float const answers = static_cast<float>(info.nAnswerCount);
  ArchiveLevel* section = LevelSection();
  if (static_cast<float>(info.nRightCount) / answers >= m_fLvUpThreshold) {
    // The window is kept here, unlike on the other exits below, so the same counts can still raise
    // the level once every activity is checked.
    if (!section->IsAllActivityChecked()) return 0;
    if (m_nPlayerLevel < eLevel_3) {
      // Saved before the change, so the original level holds the one just left.
      m_nPlayerOriginalLevel = m_nPlayerLevel;
      m_nPlayerLevel = static_cast<LEVEL_ID>(m_nPlayerLevel + 1);
      ISCore_LogLevelUp(LevelName(m_nPlayerLevel));
      ISCore_CheckCounterAchievement(eAchievement_LevelUp);
      if (m_nPlayerLevel == eLevel_2) ISCore_CheckCounterAchievement(eAchievement_LevelUpTo2);
      if (m_nPlayerLevel == eLevel_3) ISCore_CheckCounterAchievement(eAchievement_LevelUpTo3);
      ISUI_MessageBox_LevelUp();
      ISCore_UpdateGlobalLevelToArchive(m_nPlayerLevel, eLevelStep_Up);
      // Another level-up needs the activities checked afresh.
      section->ClearActivityChecked();
      // Once marked, InitializeLevel no longer replaces the book's level when the profile grade
      // changes.
      section->MarkLevelingOccured(1);
    }
    ClearWindow(*this);
    return 1;
  }
  if (static_cast<float>(info.nWrongCount) / answers >= m_fLvDownThreshold) {
    if (m_nPlayerLevel > eLevel_1) {
      m_nPlayerOriginalLevel = m_nPlayerLevel;
      m_nPlayerLevel = m_nPlayerLevel == eLevel_2 ? eLevel_1 : eLevel_2;
      ISCore_LogLevelDown(LevelName(m_nPlayerLevel));
      ISCore_CheckCounterAchievement(m_nPlayerLevel == eLevel_1 ? eAchievement_LevelDownTo1
                                                                : eAchievement_LevelDownTo2);
      ISCore_UpdateGlobalLevelToArchive(m_nPlayerLevel, eLevelStep_Down);
      section->ClearActivityChecked();
      section->MarkLevelingOccured(1);
    }
    ClearWindow(*this);
    return 1;
  }
  // Enough answers but neither threshold reached: the counts are dropped and a new window begins.
  ClearWindow(*this);
  return 0;
}

// The level type is read first because the translation from GlobalBook.dat needs it. The results
// are written back to the section at the end, so context and archive agree from the start.
void IStageContext::InitializeLevel() {
  ArchiveLevel* section = LevelSection();
  char const* book = m_sBookName.c_str();
  ReadLevelType(*section, book);
  m_LevelingInfo = {section->mAnswerCount, section->mRightCount, section->mWrongCount};
  int const profileGrade = ISCore_GetPlayerProfileGrade();
  if (section->mPlayerLevel != ArchiveLevel::kNoLevel) {
    m_nPlayerLevel = static_cast<LEVEL_ID>(section->mPlayerLevel);
    m_nPlayerOriginalLevel = static_cast<LEVEL_ID>(section->mOriginalLevel);
    m_nPlayerManualLevel = static_cast<LEVEL_ID>(section->mManualLevel);
    m_nUserGrade = static_cast<EUserGrade>(section->mUserGrade);
    // The profile grade changed since the section was saved and no automatic change has happened
    // in this book, so the saved levels give way to the new grade's.
    if (profileGrade != section->mUserGrade && !section->IsLevelingOccured()) {
      LEVEL_ID const level = LevelFromGrade(profileGrade);
      m_nPlayerLevel = m_nPlayerOriginalLevel = m_nPlayerManualLevel = level;
      m_nUserGrade = static_cast<EUserGrade>(profileGrade);
      m_LevelingInfo = {0, 0, 0};
      section->ResetAll();
      // Read again so that the section holds the book's type whatever the reset left in it.
      ReadLevelType(*section, book);
    }
  } else {
    GlobalBookRecord record;
    // A title without a saved level takes it from the other books' last change; if that gives
    // none, the grade decides.
    int level = ReadGlobalBook(record) ? LevelFromGlobalBook(record, section->mLevelType) : -1;
    if (level < 0) level = LevelFromGrade(profileGrade);
    m_nPlayerLevel = m_nPlayerOriginalLevel = m_nPlayerManualLevel = static_cast<LEVEL_ID>(level);
    m_nUserGrade = static_cast<EUserGrade>(profileGrade);
  }
  // The book opens at the manual level. This matters only for levels taken from the archive; in
  // the other cases all three are already equal.
  m_nPlayerLevel = m_nPlayerManualLevel;
  if (ISCore_GetPlayerId() == kUnsavedPlayer) m_nPlayerLevel = m_nPlayerOriginalLevel = m_nPlayerManualLevel = eLevel_1;
  ISCore_UpdateTitleLevelToArchive(m_nPlayerLevel, m_nPlayerManualLevel, m_nPlayerOriginalLevel);
  ISCore_UpdateUserGradeToArchive(m_nUserGrade);
  ISCore_UpdateLevelingRuntimeToArchive(m_LevelingInfo);
  StoryloomConfig::GetBookParam<int>(m_nLvAssessment, "LvAssessment", book);
  StoryloomConfig::GetBookParam<float>(m_fLvUpThreshold, "LvUpThreshold", book);
  StoryloomConfig::GetBookParam<float>(m_fLvDownThreshold, "LvDownThreshold", book);
}

}  // namespace IStage
