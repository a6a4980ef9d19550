#pragma once
#include "MiniGames/Base/MiniGameDescription.h"

// The bongo driving game ("Thrumbo").
MiniGameDescription const& ThrumboDescription();

// The cues of the bongo car's buttons, from the book's package (0); its
// description lists them.
namespace ThrumboCues {
inline constexpr char kExit[] = "UI_HUD_Icon_RedX_RedX";
inline constexpr char kRetry[] = "UI_HUD_Icon_RepeatButton_RepeatButton";
inline constexpr char kContinue[] = "UI_HUD_Icon_StorySpreadSelect_StorySpreadSelect";
}  // namespace ThrumboCues
