#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The step-by-step game of a book page ("StepByStep"), and the cake game
// ("StepByStep2").
MiniGameDescription const& StepByStepDescription();
MiniGameDescription const& StepByStep2Description();

// The cues the cake game plays by name, from the mini-games' package unless
// told; its description lists them.
namespace CakeCues {
inline constexpr char kRule[] = "2A_2_G1_Intro_Intro2";
inline constexpr char kIdle[] = "2A_2_G1_S2_IAP";
inline constexpr char kButton[] = "UI_HUD_Icon_Confirm_Green";
inline constexpr char kItem[] = "2A_2_G1_SFX_Item_Selection";
inline constexpr char kTouched[] = "2A_2_G1_S2_CheckTouched";
inline constexpr char kTopper[] = "2A_2_G1_S2_TopperSelectionSFX";
inline constexpr char kPlacement[] = "2A_2_G1_S2_Placement";
inline constexpr char kPlacementLayer2[] = "2A_2_G1_S2_Placement_Layer2";
inline constexpr char kFrosting[] = "2A_2_G1_S2_FrostingSelectionSFX";
// Its "Quit" button's, from the book's package (0).
inline constexpr char kQuit[] = "UI_HUD_Icon_RedX_RedX";
}  // namespace CakeCues
