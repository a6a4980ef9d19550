#pragma once
#include "Xui/Core/XUIClass.h"

// The story text of the open page: narration, word lookup and the letter
// highlighting of one word. Each checks the class of the element it is given
// and does nothing (0) for another.

// The first story text under root (the topmost scene when null), depth
// first: for id -1 one of the chosen level on the current page or one for
// every level on any page, else the one bound to control id. 0 when none.
_XUIOBJ* ISText_GetCurrentStory(int id, _XUIOBJ* root);
int ISText_PlayStory(int id, _XUIOBJ* root);
// Ends narration sync first.
int ISText_StopStory(int id, _XUIOBJ* root);
// Whether the open spread has a story text for its current page.
int ISText_IsCurrentStoryValid();
// Lights or clears a word; the word's element goes to *word when given.
// The message's handled flag, 0 when it could not be sent.
int ISText_Highlight(_XUIOBJ* story, int wordId, int on, _XUIOBJ** word, int flag);
// 0 for a null story, else 1; *word changes only when the word is found.
int ISText_FindWord(_XUIOBJ* story, int wordId, _XUIOBJ** word);
// Colours count letters of a word element.
int ISText_PlaySisi(_XUIOBJ* word, int const* letters, int count);
int ISText_StopSisi(_XUIOBJ* word);
