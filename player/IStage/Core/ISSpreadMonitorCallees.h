#pragma once
// What the spread monitor's controls call in other families of the engine:
// opening spreads and pages, mini-games, the activity menu and the boxes of
// the UI helpers.
#include <cstdint>

#include "IStage/Data/ISStageTypes.h"

#include "IStage/Core/ISUIMessageBoxAPIs.h"
#include "IStage/Core/IStageApiActivity.h"
#include "IStage/Core/IStageApiUI.h"

struct _XUIOBJ;

// Opening spreads and turning pages (ISCore_Spread.cpp).
int ISCore_OpenSpread(int spread, int page, int readMode);
int ISCore_CloseSpread();
int ISCore_SetPageId(int page);
int ISCore_GetGlossarySpreadId();
int ISCore_GetRewardSpreadId();

// Mini-games (ISCore_MiniGame.cpp).
int ISCore_LaunchMiniGame(char const* name);
int ISCore_ExitMiniGame(IStage::MiniGameExit where);
int ISCore_EnterMiniGame(int index, int fromHUD);
int ISCore_IsMiniGameFromHUD();
int ISCore_GetSpreadIdForMiniGameReturn();
int ISCore_GetSpreadPageIdForMiniGameReturn();

namespace IStage {
// The monitor makes these calls through one table, which starts with the
// functions above; a test puts recorders in its place. The book popups'
// registry lives with the page elements above this library, which fill its
// two entries when their box class registers; until then they answer -1 and
// null.
struct ISMonitorCalls {
  int (*OpenSpread)(int spread, int page, int readMode) = ISCore_OpenSpread;
  int (*CloseSpread)() = ISCore_CloseSpread;
  int (*SetPageId)(int page) = ISCore_SetPageId;
  int (*GetGlossarySpreadId)() = ISCore_GetGlossarySpreadId;
  int (*GetRewardSpreadId)() = ISCore_GetRewardSpreadId;
  int (*LaunchMiniGame)(char const* name) = ISCore_LaunchMiniGame;
  int (*ExitMiniGame)(IStage::MiniGameExit where) = ISCore_ExitMiniGame;
  int (*EnterMiniGame)(int index, int fromHUD) = ISCore_EnterMiniGame;
  int (*IsMiniGameFromHUD)() = ISCore_IsMiniGameFromHUD;
  int (*GetSpreadIdForMiniGameReturn)() = ISCore_GetSpreadIdForMiniGameReturn;
  int (*GetSpreadPageIdForMiniGameReturn)() = ISCore_GetSpreadPageIdForMiniGameReturn;
  int (*IsActivityMenuShown)() = ISCore_IsActivityMenuShown;
  int (*ShowActivityMenu)(int show) = ISCore_ShowActivityMenu;
  int (*ShowMenu)(int show) = ISCore_ShowMenu;
  int (*ShowVDBox)(int id, void* entry) = ISUI_ShowVDBox;
  int (*MessageBox_ShakeHint)(int id) = ISUI_MessageBox_ShakeHint;
  int (*MessageBox_Branch)(ISSpreadBranchSelectionParams const* params) = ISUI_MessageBox_Branch;
  int (*Close)(_XUIOBJ* box) = ISUI_Close;
  int (*IsShakeDlgVisible)() = ISUI_IsShakeDlgVisible;
  int (*EOB_ShowTexts)(int show, _XUIOBJ* root) = ISActivity_EOB_ShowTexts;
  int (*SD_DropTexts)() = ISActivity_SD_DropTexts;
  int (*EOB_ResetTexts)(_XUIOBJ* root) = ISActivity_EOB_ResetTexts;
  int (*EOB_EnableTexts)(int enable, int index, _XUIOBJ* root) = ISActivity_EOB_EnableTexts;
  int (*MessageBox_YesNo)(int yesId, int noId, _XUIOBJ* owner) = ISUI_MessageBox_YesNo;
  int (*ShowShakeAndDrag)(int id, void* info) = ISUI_ShowShakeAndDrag;
  std::int32_t (*CurrentMessageBoxInstanceId)() = [] { return std::int32_t{-1}; };
  _XUIOBJ* (*MessageBoxFromInstanceId)(std::int32_t id) = [](std::int32_t) -> _XUIOBJ* { return nullptr; };
};
extern ISMonitorCalls GMonitorCalls;
}  // namespace IStage
