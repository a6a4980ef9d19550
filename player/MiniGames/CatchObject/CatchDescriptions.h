#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The catch games: the factory's stand-in ("CatchObject") and the four games,
// whose scenes are the games.
MiniGameDescription const& CatchObjectDescription();
MiniGameDescription const& BerryCatchDescription();
MiniGameDescription const& PenguinCatchDescription();
MiniGameDescription const& CrateloftDescription();
MiniGameDescription const& GantrixDescription();
// What every catch game's round needs from its parameters: its length and
// the score that wins it.
GameParameters::Values const& CatchValues();
// What a catch game whose catcher the child steers left and right needs
// besides: the catcher's speed.
GameParameters::Values const& SteeredCatchValues();

// The cues the catch games play by name, from the mini-games' package
// unless told; their descriptions list them.
namespace CatchCues {
// A result card's keys, from the book's package (0).
inline constexpr char kLeave[] = "UI_HUD_Icon_StorySpreadSelect_StorySpreadSelect";
inline constexpr char kRetry[] = "UI_HUD_Icon_RepeatButton_RepeatButton";
}  // namespace CatchCues
namespace BerryCues {
inline constexpr char kTutorial[] = "2B_1_A_G2_Intro_Tutorial";
inline constexpr char kPlayAgain[] = "2B_1_A_Game_PlayAgain";
inline constexpr char kCatch[] = "2B_1_A_Game_CA";
inline constexpr char kWorm[] = "2B_1_A_Game_WA1";
inline constexpr char kMissedBerry[] = "2B_1_A_Game_WA2";
inline constexpr char kPraise5[] = "2B_1_A_Game_CA05_Sorv";
inline constexpr char kPraise10[] = "2B_1_A_Game_CA10_Sorv";
inline constexpr char kPraise15[] = "2B_1_A_Game_CA15_Sorv";
}  // namespace BerryCues
namespace PenguinCues {
inline constexpr char kCatch[] = "2_2_A_Game_CA";
inline constexpr char kBonusCatch[] = "2_2_A_Game_BonusCatch";
inline constexpr char kPenalty[] = "2_2_A_Game_Penalty";
inline constexpr char kMiss[] = "2_2_A_Game_WA";
}  // namespace PenguinCues
namespace CrateloftCues {
inline constexpr char kWin[] = "6_1_A_Game_Win";
inline constexpr char kLose[] = "6_1_A_Game_Lose";
inline constexpr char kBonus[] = "6_1_A_Game_Bonus";
inline constexpr char kRight[] = "6_1_A_Game_CA";
inline constexpr char kWrong[] = "6_1_A_Game_WA";
}  // namespace CrateloftCues
namespace GantrixCues {
inline constexpr char kCatch[] = "5_4_A_Game_CA";
inline constexpr char kPenalty[] = "5_4_A_Game_PenaltyObject";
inline constexpr char kBonus[] = "5_4_A_Game_SpecialBonusObject";
inline constexpr char kTurnstile[] = "5_4_A_Game_Turnstile";
}  // namespace GantrixCues
