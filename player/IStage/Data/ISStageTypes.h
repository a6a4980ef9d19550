#pragma once
#include <cstdint>

namespace IStage {

// Reading modes: 0 read to me (narration, automatic page turns), 1 and 2
// without narration; 2 is forced on the glossary and reward spreads and in
// mini-games.
enum READ_MODE : int {
  eReadMode_ReadToMe = 0,
  eReadMode_ReadMyself = 1,
  eReadMode_NoNarration = 2,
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
