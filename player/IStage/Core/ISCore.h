#pragma once
#include <cstdint>
#include <string>
#include <list>
#include <map>

#include "IStage/Core/ISSceneInitData.h"
#include "IStage/Data/ISAnswerGroup.h"
#include "IStage/Data/ISStageTypes.h"

struct _XUIOBJ;
struct _XUICLASS;
struct InputMessage;
struct MiniGameParams;

namespace IStage {
class ISSMonitorInterface;
}  // namespace IStage

// The book engine's facade over its one context. Results follow the
// framework: 0 or more success, kISFail (0x80004005) the general failure.

// Lifecycle and plain getters.
int ISCore_Init_Context(void* unused);
int ISCore_Init_Storyloom(void* unused);
int ISCore_SetBookName(char const* name);
int ISCore_Uninit();
char const* ISCore_GetBookName();
int ISCore_GetBookMode();
_XUIOBJ* ISCore_GetCanvas();
void* ISCore_GetSequencer();
void* ISCore_GetAudioBank();
int ISCore_IsUserRecordEnable();
void ISCore_SetUserRecordEnable(int enable);
int ISCore_IsReadToMeEnable();
void ISCore_EnableReadToMe(int enable);
int ISCore_IsFileExisted(std::string const& path);
int ISCore_OpenNextSpread();
int ISCore_OpenPrevSpread();
int ISCore_OpenFirstSpread();
// Starts the voice-recording widget for the current page: 1 when it was
// handed to the application manager, 0 when it is not installed, -1 when the
// manager could not start what is installed.
int ISCore_LoadLarkspur();
// Does nothing (the widget ends itself): 1.
int ISCore_UnloadLarkspur();
// The player's recordings folder ("<package>/RecordAudios/" in its local
// data, ending with "/") and the current page's recording name
// ("<spread>_<page>.wav").
std::string ISCore_GetAudioPathByPlatform();
std::string ISCore_GetAudioNameBySpread();
// The open spread's index and page; -1 while no monitor exists.
int ISCore_GetSpreadIndex();
int ISCore_GetPageId();

// Opening spreads and turning pages; results are the layer navigation's
// or kISFail.
int ISCore_LoadMDD(int spread, int page);
int ISCore_OpenSpread(int spread, int page, int mode);
int ISCore_OpenCurrentSpread();
int ISCore_SetPageId(int page);
void ISCore_GotoPage(int page);
int ISCore_CloseSpread();
void ISCore_HUDEventNotify(int command);
int ISCore_IsPrevValid();
int ISCore_IsNextValid();
int ISCore_GetTotalPageNum();
int ISCore_IsOnTitlePage();
int ISCore_GetGlossarySpreadId();
int ISCore_GetRewardSpreadId();
int ISCore_IsGlossarySpread();
int ISCore_IsRewardSpread();

// Frame and input.
int ISCore_RunFrame(int ms);
int ISCore_Render();
int ISCore_Resize(int width, int height);
int ISCore_GetFrameDeltaTime();
int ISCore_GetFrameTotalTime();
int ISInput_Process(InputMessage const* message);
void ISInput_PreProcess(void* unused);
void ISInput_SkipOneFrame();
int ISInput_IsSkipOneFrame();
// A touch that comes down this soon after the press that turned a page is
// that press's double tap, not a press on the page it turned to.
constexpr float kISDoubleTapSeconds = 0.4f;
int ISInput_IsDoubleTapOfPageTurn();
// A tap on a page arrow asks for a page turn now (a swipe is no tap: swipes
// in quick turn each turn a page).
void ISInput_NotePageTurnTap();
void ISInput_SweepEnable(int enable);
int ISInput_IsSweepEnabled();
int ISCore_InTransition(IStage::ISLayer layer);
void ISCore_SetAsyncLoadingEnable(int enable);
int ISCore_IsAsyncLoadingEnable();
void ISCore_AsyncLoadingAddCount();
void ISCore_AsyncLoadingReleaseCount();
int ISCore_GetAsyncLoadingCount();
int ISCore_IsReadingSpread();
int ISCore_IsInterruptable();
int ISCore_IsReadToMeInterruptable();
int ISCore_Interrupt();
int ISCore_ResumeAmbientAudio();
std::int32_t ISCore_PauseNavBook();
std::int32_t ISCore_ResumeNavBook();
// The per-frame UI check hook; it does nothing.
void ISCore_RunFrameUICheck(int ms);

// Layers, popups and the monitor lookup.
std::int32_t ISCore_NavigateNewPage(IStage::ISLayer layer, ISSceneInitData* data);
std::int32_t ISCore_NavigateForward(IStage::ISLayer layer, ISSceneInitData* data);
std::int32_t ISCore_NavigateBack(IStage::ISLayer layer);
std::int32_t ISCore_NavigateOneByOne(IStage::ISLayer layer, ISSceneInitData* data);
std::int32_t ISCore_LoadLoadingPage(IStage::ISLayer layer, ISSceneInitData* next, ISSceneInitData* loading);
std::int32_t ISCore_LoadFirstScene(IStage::ISLayer layer, ISSceneInitData* data);
_XUIOBJ* ISCore_CurrentScene(IStage::ISLayer layer);
_XUIOBJ* ISCore_GetSpread();
_XUIOBJ* ISCore_GetPopupPage();
_XUIOBJ* ISCore_GetCurrentPopupPageEx(IStage::ISLayer layer, _XUICLASS* cls);
_XUIOBJ* ISCore_GetCurrentPopupPage(_XUICLASS* cls);
_XUIOBJ* ISCore_IsPopupPageVisible();
int ISCore_ClearPopupPages(IStage::ISLayer layer, int* count);
int ISCore_ClearAllPopupPages(int* count);
IStage::ISSMonitorInterface* ISCore_GetSpreadMonitor(_XUIOBJ* object);
std::int32_t ISCore_RebindMonitorObjects();

// Reading modes and levels.
int ISCore_SetReadMode(IStage::READ_MODE mode, IStage::ReadToMeWish wish);
int ISCore_GetReadMode();
int ISCore_IsReadToMeAllowable();
int ISCore_SetPlayerManualLevel(int level);
int ISCore_GetPlayerLevel();
int ISCore_GetPlayerOriginalLevel();
int ISCore_GetPlayerManualLevel();
void ISCore_UnifyPlayerLevel();
int ISCore_GetPlayerId();
int ISCore_GetPlayerProfileGrade();
std::string ISCore_GetGlobalBookArchivePathWithName();
void ISCore_UpdateGlobalLevelToArchive(int level, IStage::LevelStep direction);
int ISCore_LevelingAssess(std::list<IStage::AnswerGroup> const& answers);
int ISCore_LevelingAssessResult();
void ISCore_UpdateLevelingRuntimeToArchive(AutoLevelingInfo const& info);
void ISCore_UpdateUserGradeToArchive(IStage::EUserGrade grade);
void ISCore_UpdateTitleLevelToArchive(int current, int manual, int original);

// Mini-games: entering from the menu or a page, launching the game's scene on
// layer 6, and leaving to the outro or back to the book.
int ISCore_EnterMiniGame(int index, int fromHUD);
int ISCore_LaunchMiniGame(char const* id);
int ISCore_LoadMiniGame(char const* name, MiniGameParams const* params, ISSceneInitData* data);
int ISCore_ExitMiniGame(IStage::MiniGameExit where);
int ISCore_IsMiniGameRunning();
int ISCore_IsMiniGameFromHUD();
char const* ISCore_GetCurrentMiniGameId();
int ISCore_GetSpreadIdForMiniGameReturn();
int ISCore_GetSpreadPageIdForMiniGameReturn();

namespace IStage {
// The level names of a book of level type 1, "1.0" to "3.0", which the
// engine puts into StrLevelToString (ISSpreadActivityCallees.h).
extern char const* const _StrLevelToString[4];
}  // namespace IStage
