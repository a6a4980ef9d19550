#pragma once
#include <mutex>
#include <string>

#include "IStage/Data/ISStageTypes.h"

class ArchiveLevel;

namespace IStage {

class IStageModule;
class ISSMonitorInterface;
class ISSpreadMonitor;

// The engine's one global state block. Only the ISCore_ facade touches it;
// everything else asks the facade.
class IStageContext {
 public:
  IStageContext();
  // Saves (unless told not to), then tears down the monitor, module,
  // sequencer and sound system under the lock.
  ~IStageContext();
  IStageContext(IStageContext const&) = delete;
  IStageContext& operator=(IStageContext const&) = delete;

  // Allocated from the framework's tagged allocator, freed with XuiFree.
  static void* operator new(std::size_t size);
  static void operator delete(void* block);

  // The book's skins, colours, branch settings and the nine layer roots,
  // then the levels and the sequencer; the last root's result or a failure.
  std::int32_t Init_Storyloom_Resource();
  // Whether "Root.XuiSkin2" names a second skin: "NONE" and "" name none.
  static bool NamesASecondSkin(std::string const& value);
  // The levels at book start from the title archive, the profile's grade or
  // "GlobalBook.dat".
  void InitializeLevel();
  // One levelling assessment over the current window; 1 when it decided.
  int AssessLevelingResult();
  // The saving step of shut-down and ISCore_SaveAll; with `onlyChanged`, the
  // file is written only when it would change (the frame's save,
  // ISCore_KeepProgress).
  void SaveAll(bool onlyChanged = false);
  // Loads the spread into the monitor (the first time; later the loading
  // scene does) and navigates layer 0 to it; the navigation's result.
  std::int32_t LoadSpread(int spread, int page, int load);
  // The current monitor with the operations of the spread's own, or null.
  ISSpreadMonitor* SpreadMonitor() const;

  IStageModule* m_pModule = nullptr;
  ISSMonitorInterface* m_pSpreadMonitor = nullptr;
  std::mutex m_Mutex;
  void* m_pSequencer = nullptr;
  std::string m_sBookName;
  int m_nMiniGameReturnSpread = -1;
  int m_nMiniGameReturnPage = 1;
  int m_bMiniGameFromHUD = 0;
  int m_bMiniGameRunning = 0;
  std::string m_sMiniGameName;
  int m_nBookMode = 0;
  LEVEL_ID m_nPlayerLevel = eLevel_None;
  LEVEL_ID m_nPlayerOriginalLevel = eLevel_None;
  LEVEL_ID m_nPlayerManualLevel = eLevel_None;
  EUserGrade m_nUserGrade = eUserGrade_Default;
  AutoLevelingInfo m_LevelingInfo = {0, 0, 0};
  int m_nLvAssessment = 0;
  float m_fLvUpThreshold = 0.0f;
  float m_fLvDownThreshold = 0.0f;
  int m_bUserRecordEnable = 0;
  int m_bReadToMeWish = 0;
  int m_nGlossarySpreadId = kISNoSpread;
  int m_nRewardSpreadId = kISNoSpread;

  // The achievements (bit n for number n) whose badges the profile was
  // given in this run.
  std::uint32_t m_nBadgesInProfile = 0;

  // Set once the book engine has started and read the levels from the
  // title save file: before, a save keeps the file's levels (the context's
  // are not read yet, during the logo say).
  bool m_bBookStarted = false;

  // Not a field of the record: cleared when book start-up failed, so that
  // the teardown does not overwrite the saved levels with unset ones.
  bool m_bSaveOnDestroy = true;

  // 1 until the book's first LoadSpread; every new context starts a book.
  static int s_bFirstIn;
};

extern IStageContext* g_pIStageContext;
extern int GAsyncLoadingEnable;
extern int GAsyncLoadingCount;
extern int GHasOtherSpreadsVisited;
extern int GISInputSkipped;
// When a tap on a page arrow last asked for a page turn (sys::getTime
// seconds).
extern float GISPageTurnTime;
extern int GISSweepEnable;
extern int GAmbientAnimIdleTimeRangeMin;
extern int GAmbientAnimIdleTimeRangeMax;

}  // namespace IStage
