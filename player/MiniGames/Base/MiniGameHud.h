#pragma once
#include <cstdint>

#include "MiniGames/Base/IMiniGameBase.h"

struct _XUIOBJ;
struct XUITimeline;

// The mini-game HUD: the scene of navigation layer 7, opened from the game's
// parameters, whose timeline holds the named-frame pairs of the pages.

// Opens the HUD scene the game's entry names on layer 7, keeping the
// texture manager's defaults.
void MiniGameHud_Open(MiniGameParams::Hud const& hud);
// The layer-7 scene's timeline, null when there is no scene or no timeline.
XUITimeline* MiniGameHud_Timeline();
// The frame of a named frame of the HUD scene, -1 when missing.
std::int32_t MiniGameHud_Frame(char const* name);
// The timeline's current frame (60 a second, rounded to the nearest).
std::int32_t MiniGameHud_CurrentFrame(XUITimeline const* timeline);
// Plays start .. end once on the HUD scene. False, traced, when there is no
// HUD scene or it lacks one of the frames: callers count such a page as
// already played, since nothing would ever end it.
bool MiniGameHud_PlayPage(char const* start, char const* end);
// Whether the HUD scene's element `id` (anywhere below it) is showing over
// the screen point (x, y): drawn at some opacity, the point inside its box.
bool MiniGameHud_Shows(char const* id, float x, float y);
// Plays the HUD scene's sound element `id` again from its start; false when
// there is no HUD scene or no such element.
bool MiniGameHud_PlaySound(char const* id);
