/*
 * Gives the rest of the player a range-checked way into the reading path and level sections of the
 * title save file, and runs the saving steps. Setters change the section; ISCore_SaveAll and
 * ISCore_KeepProgress then have the context save and hand earned badges to the profile, in that
 * order. Some smaller helpers stand beside them: the replay button, the ambient idle range and the
 * mini-game count.
 */
#include "IStage/Core/IStageApiProgress.h"

#include "Base/Trace.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageContext.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// These limits guard the calls below: spread 63 is passed on, while 64 or -1 never reaches the
// section.
constexpr int kSpreads = 64;
constexpr int kPages = 32;
constexpr int kActivities = 256;

bool isSpread(int spread) { return spread >= 0 && spread < kSpreads; }
bool isPage(int page) { return page >= 0 && page < kPages; }
bool isActivity(int activity) { return activity >= 0 && activity < kActivities; }

// The section is fetched anew on each call, so no reference to it is kept between calls.
ArchiveReadingPath& readingPath() { return *GetTitleArchiver()->data_of<ArchiveReadingPath>(); }
ArchiveLevel& levelSection() { return *GetTitleArchiver()->data_of<ArchiveLevel>(); }

}  // namespace

void ISCore_SaveAll() {
  // Without a context there are no levels to store; the archive stays as saved.
  if (!IStage::g_pIStageContext) return;
  IStage::g_pIStageContext->SaveAll();
  ISCore_KeepBadgesInProfile();
}

void ISCore_KeepProgress() {
  if (!IStage::g_pIStageContext) return;
  // The title save file first: a stop between the two leaves the badge in
  // it, and the next start gives it to the profile.
  IStage::g_pIStageContext->SaveAll(true);
  // On a frame with no newly earned achievement this returns before a profile is opened, because
  // it first compares the earned ones with those already handled.
  ISCore_KeepBadgesInProfile();
}

void ISCore_SetPageNumOnSpread(int spread, int count) {
  if (isSpread(spread)) readingPath().SetPageNumOnSpread(spread, count);
}

void ISCore_SetPageVisited(int spread, int page) {
  if (isSpread(spread) && isPage(page)) readingPath().setPageVisited(spread, page);
}

int ISCore_IsPageVisited(int spread, int page) {
  // The range tests come first and stop the chain, so the section is not asked about a spread or
  // page outside its limits.
  return isSpread(spread) && isPage(page) && readingPath().IsPageVisited(spread, page) ? 1 : 0;
}

int ISCore_IsSpreadVisited(int spread) { return isSpread(spread) && readingPath().IsSpreadVisited(spread) ? 1 : 0; }

void ISCore_ClearSpreadVisitData(int spread) {
  if (isSpread(spread)) readingPath().ClearSpreadVisitData(spread);
}

int ISCore_DecideClueIndex() { return readingPath().decideCurStoryClueIndex(); }

// Reads the stored index without deciding it again; ISCore_DecideClueIndex does that.
int ISCore_GetClueIndex() { return readingPath().mClueIndex; }

void ISActivity_SetQuestionID(int activity, int id) {
  if (isActivity(activity)) levelSection().SetActivityProgressId(activity, id);
}

int ISActivity_GetQuestionID(int activity) {
  // An activity outside the table gives 0, which a caller cannot tell from a stored 0.
  return isActivity(activity) ? levelSection().GetActivityProgressId(activity) : 0;
}

int ISCore_EnableActivityReplay(int show) {
  _XUIOBJ* menu = ISCore_CurrentScene(IStage::eLayer_ActivityMenu);
  if (!menu) return 0;
  // Searched by both name and class, so a "ButtonRestart" of another class is not matched.
  _XUIOBJ* button = Xui::XuiFindChildAll(menu, "ButtonRestart", XuiFindClass("XuiButton"));
  if (!button) return 0;
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show);
  XuiSendMessage(button, &message);
  // 1 says that the button was found; the result of the message is not looked at.
  return 1;
}

int ISAnim_GetAmbientIdleTimeRange(int* min, int* max) {
  // Only a pair of zeros means that the book sets no range. A minimum of 0 with a maximum of 3000
  // counts as set and gives 1.
  if (IStage::GAmbientAnimIdleTimeRangeMin == 0 && IStage::GAmbientAnimIdleTimeRangeMax == 0) {
    ISAnim_GetDefaultAmbientIdleTimeRange(min, max);
    return 0;
  }
  if (min) *min = IStage::GAmbientAnimIdleTimeRangeMin;
  if (max) *max = IStage::GAmbientAnimIdleTimeRangeMax;
  return 1;
}

void ISAnim_GetDefaultAmbientIdleTimeRange(int* min, int* max) {
  if (min) *min = kISDefaultAmbientIdleMinMs;
  if (max) *max = kISDefaultAmbientIdleMaxMs;
}

int ISCore_CheckMiniGameAchievement() {
  if (!IStage::g_pIStageContext) return 0;
  const std::string& game = IStage::g_pIStageContext->m_sMiniGameName;
  // Any other name, the empty one included, counts towards nothing. A count that completes the
  // achievement also logs it and may queue its badge page.
  if (game == "MiniGame1")
    ISCore_CheckCounterAchievement(IStage::eAchievement_MiniGame1);
  else if (game == "MiniGame2")
    ISCore_CheckCounterAchievement(IStage::eAchievement_MiniGame2);
  else if (game == "MiniGame3")
    ISCore_CheckCounterAchievement(IStage::eAchievement_MiniGame3);
  return 0;
}

namespace IStage {

void ISActivity_MarkChecked(int id) {
  // Tested while the id is still signed: after the cast below, -1 would be a huge index. The bound
  // is the section's own table size.
  if (id < 0 || id >= ArchiveLevel::kActivities) {
    trace(__FILE__, __LINE__, false, false, false, "[ISSpreadActivity] activity %d outside 0..255 not checked", id);
    return;
  }
  levelSection().SetActivityChecked(static_cast<unsigned>(id));
}

}  // namespace IStage
