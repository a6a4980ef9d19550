#pragma once
// What the spread monitor's controls call in families that come with other
// parts of the engine: opening spreads and pages, mini-games, the activity
// menu and the boxes of the UI helpers. Each has a weak definition with its
// "nothing there" answer, replaced by the family's own when it is linked in.
#include <string>
#include <vector>

struct _XUIOBJ;

namespace IStage {
struct VDInfo;

// The branch selection box's parameters.
struct ISSpreadBranchSelectionParams {
  char const* szTitle = nullptr;
  char const* szMessage = nullptr;
  char const* szButtons[5] = {};
  int nChoiceCount = 0;
  std::vector<std::string> pictures;
  std::vector<std::string> texts;
  int nPictureAndTextCount = 0;
  void (*pfnCallback)(int) = nullptr;
};
}  // namespace IStage

// Opening spreads and turning pages: 0 (none opened) until they are there.
int ISCore_OpenSpread(int spread, int page, int readMode);
int ISCore_CloseSpread();
int ISCore_SetPageId(int page);
int ISCore_GetGlossarySpreadId();
int ISCore_GetRewardSpreadId();

// Mini-games (ISCore_MiniGame.cpp).
int ISCore_LaunchMiniGame(char const* name);
int ISCore_ExitMiniGame(int finished, int toBranch, int toReturn);
int ISCore_EnterMiniGame(int index, int fromHUD);
int ISCore_IsMiniGameFromHUD();
int ISCore_GetSpreadIdForMiniGameReturn();
int ISCore_GetSpreadPageIdForMiniGameReturn();

// Activity menu, menus and boxes: nothing is shown (results below 0 or 0).
int ISCore_IsActivityMenuShown();
int ISCore_ShowActivityMenu(int show);
int ISCore_ShowMenu(int show);
int ISUI_ShowVDBox(int id, IStage::VDInfo* record);
int ISUI_MessageBox_ShakeHint(int id);
int ISUI_MessageBox_Branch(IStage::ISSpreadBranchSelectionParams const* params);
int ISUI_Close(_XUIOBJ* box);
int ISUI_IsShakeDlgVisible();
int ISActivity_EOB_ShowTexts(int show, _XUIOBJ* root);
int ISActivity_SD_DropTexts();

namespace IStage {
// The monitor makes these calls through one table, which starts with the
// functions above; a test puts recorders in its place.
struct ISMonitorCalls {
  int (*OpenSpread)(int spread, int page, int readMode) = ISCore_OpenSpread;
  int (*CloseSpread)() = ISCore_CloseSpread;
  int (*SetPageId)(int page) = ISCore_SetPageId;
  int (*GetGlossarySpreadId)() = ISCore_GetGlossarySpreadId;
  int (*GetRewardSpreadId)() = ISCore_GetRewardSpreadId;
  int (*LaunchMiniGame)(char const* name) = ISCore_LaunchMiniGame;
  int (*ExitMiniGame)(int finished, int toBranch, int toReturn) = ISCore_ExitMiniGame;
  int (*EnterMiniGame)(int index, int fromHUD) = ISCore_EnterMiniGame;
  int (*IsMiniGameFromHUD)() = ISCore_IsMiniGameFromHUD;
  int (*GetSpreadIdForMiniGameReturn)() = ISCore_GetSpreadIdForMiniGameReturn;
  int (*GetSpreadPageIdForMiniGameReturn)() = ISCore_GetSpreadPageIdForMiniGameReturn;
  int (*IsActivityMenuShown)() = ISCore_IsActivityMenuShown;
  int (*ShowActivityMenu)(int show) = ISCore_ShowActivityMenu;
  int (*ShowMenu)(int show) = ISCore_ShowMenu;
  int (*ShowVDBox)(int id, VDInfo* record) = ISUI_ShowVDBox;
  int (*MessageBox_ShakeHint)(int id) = ISUI_MessageBox_ShakeHint;
  int (*MessageBox_Branch)(ISSpreadBranchSelectionParams const* params) = ISUI_MessageBox_Branch;
  int (*Close)(_XUIOBJ* box) = ISUI_Close;
  int (*IsShakeDlgVisible)() = ISUI_IsShakeDlgVisible;
  int (*EOB_ShowTexts)(int show, _XUIOBJ* root) = ISActivity_EOB_ShowTexts;
  int (*SD_DropTexts)() = ISActivity_SD_DropTexts;
};
extern ISMonitorCalls GMonitorCalls;
}  // namespace IStage
