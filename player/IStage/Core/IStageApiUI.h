#pragma once

#include "IStage/Data/ISStageTypes.h"

struct _XUIOBJ;

// Hooks of the reader's input that do nothing.
void ISCore_UserInteractUICheck();
void ISCore_DisableUserInteractUICheck(int disable);
// The UI idle timers of the popup roots. Until the popup roots fill their
// row (GApiElementOps.uiTimers) there is nothing to start, kill or restart.
// Restarts the idle count of that UI timer.
void ISCore_UserTimerUICheck(IStage::UITimer timer);
// Starts the UI timer on layer 4's popup root (1000 ms ticks) or kills it;
// both restart its idle count.
void ISCore_SetUserTimerUICheck(IStage::UITimer timer);
void ISCore_KillUserTimerUICheck(IStage::UITimer timer);

// The book's popups, shown under the popup page (the current scene of layer
// 4) unless an owner is given; each answers the box's showing status, or
// 0x80004005 while the box classes are not linked in.
int ISUI_MessageBox(char const* title, char const* text, int buttons, char const** labels);
int ISUI_MessageBox_YesNo(int yesId, int noId, _XUIOBJ* owner);
int ISUI_MessageBox_ShakeHint(int id);
int ISUI_MessageBox_ReadModeTransfer();
// Queues the level-up page on layer 8's scene; 0.
int ISUI_MessageBox_LevelUp();
// Queues a reward page; the second argument is not used.
int ISUI_ShowRewardBox(int id, void* unused);
// info is an IStage::ShakeDragInfo.
int ISUI_ShowShakeAndDrag(int id, void* info);
// entry is the IStage::VDInfo the dictionary box shows.
int ISUI_ShowVDBox(int id, void* entry);
// 1 when a shake hint is among the popup page's children.
int ISUI_IsShakeDlgVisible();
// Closes the box (null: the popup page's topmost child); 0x80004005 without
// one or for the popup page itself.
int ISUI_Close(_XUIOBJ* box);

// Shows or hides the HUD scene of layer 1 (never shown while a mini-game
// runs): the send status, 0x80004005 without a HUD scene.
int ISCore_ShowMenu(int show);
// 1 when a scene is pushed over layer 3's root.
int ISCore_IsActivityMenuShown();
// Hiding goes back on layer 3; showing pushes the activity overlay, from
// "Root.ActivityHUDBottom" when the page's story text sits in the upper
// half, else from "Root.ActivityHUDTop".
int ISCore_ShowActivityMenu(int show);
