#pragma once
#include "Xui/Core/XUIClass.h"

// Actions on the touch animations and effects of the open page. Each checks
// the class of the element it is given and does nothing (0) for another.

// An action is a command "[enable]", "[disable]", "[show]", "[hide]" (case
// does not matter; another word does nothing and still gives 1), a visual
// switch "<visual>frame" that plays frame of the new visual, or a frame name
// played to end (to the next stop command when end is missing).
int ISAnim_Play(_XUIOBJ* obj, char const* action, char const* end);
int ISAnim_Stop(_XUIOBJ* obj);
int ISAnim_IsPlaying(_XUIOBJ* obj);

// An effect at (x, y) playing start to end of its visual, under parent or,
// when that is null, under the dynamic visual scene; the effect's id.
int ISAnim_PlaySFX(float x, float y, char const* visual, char const* start, char const* end, _XUIOBJ* parent);
int ISAnim_StopSFX(int id);
int ISAnim_PlayRightSFX(float x, float y, _XUIOBJ* parent);
int ISAnim_PlayWrongSFX(float x, float y, _XUIOBJ* parent);
// The right or wrong effect where the child touches now.
int ISAnim_PlayActivityResponseCA();
int ISAnim_PlayActivityResponseWA();
