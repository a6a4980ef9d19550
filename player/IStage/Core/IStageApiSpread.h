#pragma once
#include "Xui/Core/XUIClass.h"

// The spread scene's own timeline and the lookups of objects and ids of the
// open page. A null element means the current scene of layer 0, the spread
// scene.

// Current time in ms, 0 without a timeline.
int ISSpread_TimelineGetPosition(_XUIOBJ* e);
// To the named frame; with play set, plays from it to its next stop command.
int ISSpread_TimelineGoTo(char const* frame, int play, _XUIOBJ* e);
// To the first stop frame after the current frame; 0 when there is none.
int ISSpread_TimelineGotoNextStopNamedFrame(_XUIOBJ* e);
int ISSpread_TimelinePlay(_XUIOBJ* e);
int ISSpread_TimelineStop(_XUIOBJ* e);
// 1 also when there is no element or no timeline.
int ISSpread_TimelineIsPaused(_XUIOBJ* e);
int ISSpread_TimelineIsStopped(_XUIOBJ* e);

// The topmost popup of layer 4, else the spread scene.
_XUIOBJ* ISCore_GetTopmostScene();
// A child by "/"-separated id path (the first direct child of the class for
// a null id), and the same searched at every depth. A null root means the
// spread scene.
_XUIOBJ* ISCore_FindObject(char const* id, _XUIOBJ* root, _XUICLASS* cls);
_XUIOBJ* ISCore_FindFirstOfObject(char const* id, _XUIOBJ* root, _XUICLASS* cls);

// The size of the buffer ISCore_GetCurrentResourceId writes into.
constexpr int kISResourceIdSize = 256;
// "<book>_<spread>_<page>" into out, cut to fit kISResourceIdSize bytes;
// the characters written.
int ISCore_GetCurrentResourceId(char* out);
