#pragma once
#include <cstdint>

#include "MiniGames/WhackAMole/WamDefine.h"

struct _XUIOBJ;
struct _XUICLASS;
struct XUITimeline;

// The scene-framework steps that the mole engine repeats: the mini-game
// scene, pictures cloned from the scene's controls, frame ranges played on
// them and the timeline's current frame.
namespace MoleXui {

// The outer handle of the mini-game scene (navigation slot 6), null when none.
_XUIOBJ* gameScene();
// The first descendant of the game scene with that id and class (any class
// when null).
_XUIOBJ* findInScene(char const* id, _XUICLASS* cls);
// The child of group whose id is name, null when none.
_XUIOBJ* childById(_XUIOBJ* group, char const* name);
// The index-th child of group, null when it has fewer.
_XUIOBJ* childAt(_XUIOBJ* group, int index);
// A fresh copy of the control's picture, traced when it fails (null then).
_XUIOBJ* cloneVisual(_XUIOBJ* control);
// The game scene becomes the picture's owner: its hit test and its
// timeline notices go there.
void ownByGameScene(_XUIOBJ* visual);
// Plays start..end on the picture; traced when it fails.
void playRange(_XUIOBJ* visual, char const* start, char const* end);
XuiVector position(_XUIOBJ* element, XuiVector fallback);
void setPosition(_XUIOBJ* element, XuiVector const& at);
void show(_XUIOBJ* element, bool visible);
XUITimeline* timelineOf(_XUIOBJ* element);
// The timeline's time as the nearest frame at 60 frames a second.
std::int32_t currentFrame(XUITimeline const* timeline);
// The frame of the named frame, -1 when the timeline lacks it.
std::int32_t namedFrame(XUITimeline* timeline, char const* name);

}  // namespace MoleXui
