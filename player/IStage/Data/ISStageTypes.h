#pragma once
#include <cstdint>

namespace IStage {

// Reading modes, as the reader's menu names them: read to me (narration,
// automatic page turns), read with me and read on my own (no narration);
// read on my own is forced on the glossary and reward spreads and in
// mini-games.
enum READ_MODE : int {
  eReadMode_AsItIs = -1,  // a spread opened in the mode the book is in
  eReadMode_ReadToMe = 0,
  eReadMode_ReadWithMe = 1,
  eReadMode_ReadOnMyOwn = 2,
};

// Whether setting a reading mode keeps the reader's wish for read-to-me as
// it is or records it from the new mode.
enum ReadToMeWish : int {
  eReadToMeWish_Record = 0,
  eReadToMeWish_Keep = 1,
};

// The nine layers of the engine's main canvas, each with a root scene of
// its own.
enum ISLayer : int {
  eLayer_Spread = 0,        // the spread's pages
  eLayer_HUD = 1,           // the page overlay and the reader's menu
  eLayer_Question = 2,      // popups: the yes-or-no questions of activities
  eLayer_ActivityMenu = 3,  // the activity menu and its HUD
  eLayer_PopupPage = 4,     // popups: message boxes, shake-and-drag, the UI timers
  eLayer_Effects = 5,       // the dynamic visual effects
  eLayer_MiniGame = 6,      // the mini-game host scene
  eLayer_MiniGameHUD = 7,   // the mini-game's HUD
  eLayer_Reward = 8,        // popups: reward pages and level-ups
};

// Where leaving a mini-game goes: to the game's outro page (layer 6
// cleared), back to the book's return spread and page, to the spread of the
// branch to choose, or nowhere, the spread that is open staying.
enum MiniGameExit : int {
  eMiniGameExit_ToOutro = 0,
  eMiniGameExit_ToReturnPage = 1,
  eMiniGameExit_ToBranchSelect = 2,
  eMiniGameExit_KeepSpread = 3,
};

// A move of the reading level, up or down.
enum LevelStep : int {
  eLevelStep_Down = 0,
  eLevelStep_Up = 1,
};

// The engine's UI timers, kept by the popup layer's root: one presses the
// start button of an idle mini-game page, one pops the queued reward pages.
enum UITimer : int {
  eUITimer_IdleStart = 1,
  eUITimer_RewardQueue = 2,
};

// Reading levels 1 to 3; -1 not set.
enum LEVEL_ID : int {
  eLevel_None = -1,
  eLevel_1 = 1,
  eLevel_2 = 2,
  eLevel_3 = 3,
};

// A player profile's grade: 0 and 255 are named by the levelling rules,
// every other value is some higher grade.
enum EUserGrade : int {
  eUserGrade_0 = 0,
  eUserGrade_Default = 255,
};

// The kinds of a spread's controls; -1 in a notification means Animation.
enum CONTROL_TYPE : int {
  eControlType_Invalid = -1,
  eControlType_Animation = 0,
  eControlType_Audio = 1,
  eControlType_Text = 2,
  eControlType_RewardPage = 3,
  eControlType_VDPage = 4,
  eControlType_HUDButton = 5,
  eControlType_Container = 6,
};

// Question types of an activity: answers pressed (a yes/no box for an
// animation answer), answers dropped into containers and confirmed, an
// end-of-book set against the clock.
constexpr int kQuestionPressed = 0;
constexpr int kQuestionDropped = 1;
constexpr int kQuestionEndOfBook = 2;

// What the HUDs, popups and the monitor itself ask of the spread monitor.
enum HUD_COMMAND : int {
  eHUD_PrevPage = 1,
  eHUD_NextPage = 2,
  eHUD_ReplayPage = 3,
  eHUD_Activity = 4,
  eHUD_OverlayClosed = 5,
  eHUD_MenuClosed = 6,
  eHUD_DeviceShaken = 7,
  eHUD_StopDelayedTriggers = 8,
  eHUD_LeaveActivity = 9,
  eHUD_ReplayQuestion = 10,
  eHUD_ReplayVD = 11,
  eHUD_BranchShown = 12,
  eHUD_BranchChoice = 13,
  eHUD_BranchConfirm = 14,
  eHUD_BranchCancel = 15,
  eHUD_BadgeClosed = 16,
};

// Bit flags a caller passes to a control's start and gets back; the two
// lowest bits mark an activity sound that must end before presses count.
typedef std::uint32_t CONTROL_USAGE_FLAG;

// A spread id that the book does not have.
constexpr int kISNoSpread = 0x7fffffff;
// The framework's general failure, the engine's usual error result.
constexpr std::int32_t kISFail = static_cast<std::int32_t>(0x80004005u);

}  // namespace IStage

// The counters of the current levelling window.
struct AutoLevelingInfo {
  int nAnswerCount;
  int nRightCount;
  int nWrongCount;
};
