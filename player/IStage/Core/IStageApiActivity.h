#pragma once

struct _XUIOBJ;

// The page activity's screen side: the overlay's texts on layer 3, the
// word-order popup and a page's end-of-book question buttons ("EOB_Question"
// ISButtons among the direct children of the page scene; a null scene means
// the spread scene).

// 1 while the open spread's monitor runs an activity.
int ISActivity_IsRunning();
// Whether the overlay offers an activity: never in read-to-me; always on an
// end-of-book page; else when the page has one and the player reads at the
// level assessed.
int ISActivity_IsEnabled();
// The overlay's time ("%02d:%02d", minutes capped at 99; empty below 1 ms)
// and answer counts ("%d", empty below 1). Always 0.
int ISActivity_SetTimerText(int ms);
int ISActivity_SetCAText(int count);
int ISActivity_SetWaText(int count);
// The shown word-order popup flies its drag words out; 0x80004005 without one.
int ISActivity_SD_DropTexts();
// 0 when a button was found; 0x80004005 without one, without a monitor, or
// (except to hide) outside an activity.
int ISActivity_EOB_ShowTexts(int show, _XUIOBJ* scene);
// Deals the activity's answer texts to the buttons in id order; the rest are
// hidden, disabled and unbound.
int ISActivity_EOB_ResetTexts(_XUIOBJ* scene);
// One button by its place among the children, or every button for an index
// outside them.
int ISActivity_EOB_EnableTexts(int enable, int index, _XUIOBJ* scene);
