/*
 * Finds the story text of a scene and drives its narration, word lookup and highlighting. The text
 * classes are reached through rows of function pointers in GApiElementOps, and elements are tested
 * against a row's class before its functions are called on them. No story is remembered here: play
 * and stop each search the tree again, so they act on whatever matches at that moment.
 */
#include "IStage/Core/IStageApiText.h"

#include <vector>

#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiSpread.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

using IStage::GApiElementOps;

namespace {

// The last argument says whether all the row's functions are set; callers then use them with no
// null check of their own.
bool isMediaText(_XUIOBJ* obj) {
  const IStage::ISMediaTextOps& row = GApiElementOps.mediaText;
  return IStage::ISApiIsInstance(
      obj, row.szClass, row.GetControlId && row.GetLevel && row.GetPageId && row.Play && row.Stop && row.FindWord);
}

bool isActiveText(_XUIOBJ* obj) {
  const IStage::ISActiveTextOps& row = GApiElementOps.activeText;
  return IStage::ISApiIsInstance(obj, row.szClass, row.BeginHighlight && row.EndHighlight);
}

// Which story text a search takes: by control id, or for id -1 the one of
// the chosen level and current page, or one that serves every level.
struct _StoryTextFinder {
  int nControlId;
  int nLevel;
  int nPage;

  bool Matches(_XUIOBJ* text) const {
    const IStage::ISMediaTextOps& row = GApiElementOps.mediaText;
    // A given control id decides alone; level and page are not looked at.
    if (nControlId != -1) return row.GetControlId(text) == nControlId;
    const int level = row.GetLevel(text);
    // With level 2 chosen on page 5, a level 2 text of page 5 or a level 0 text of any page
    // matches, but a level 2 text of page 6 does not.
    return level == 0 || (level == nLevel && row.GetPageId(text) == nPage);
  }

  // An element before its children, children before the next sibling.
  _XUIOBJ* Search(_XUIOBJ* parent) const {
    _XUIOBJ* child = nullptr;
    for (XuiElementGetFirstChild(parent, &child); child;) {
      // The class test must come first, because Matches calls the row's functions on the element.
      if (isMediaText(child) && Matches(child)) return child;
      if (_XUIOBJ* found = Search(child)) return found;
      _XUIOBJ* next = nullptr;
      XuiElementGetNext(child, &next);
      child = next;
    }
    return nullptr;
  }
};

}  // namespace

_XUIOBJ* ISText_GetCurrentStory(int id, _XUIOBJ* root) {
  if (!GApiElementOps.mediaText.GetControlId) return nullptr;
  if (!root) root = ISCore_GetTopmostScene();
  if (!root) return nullptr;
  const _StoryTextFinder finder{id, ISCore_GetPlayerManualLevel(), ISCore_GetPageId()};
  _XUIOBJ* found = finder.Search(root);
  return found ? XuiDynamicCast(found, XuiFindClass(GApiElementOps.mediaText.szClass)) : nullptr;
}

int ISText_PlayStory(int id, _XUIOBJ* root) {
  _XUIOBJ* story = ISText_GetCurrentStory(id, root);
  if (!story) return 0;
  GApiElementOps.mediaText.Play(story);
  return 1;
}

int ISText_StopStory(int id, _XUIOBJ* root) {
  _XUIOBJ* story = ISText_GetCurrentStory(id, root);
  if (!story) return 0;
  // Clears the sync flags and detaches the hardware listener before the text stops. When no story
  // is found, the sync is left as it was.
  ISSnd_EndSync();
  GApiElementOps.mediaText.Stop(story);
  return 1;
}

int ISText_IsCurrentStoryValid() {
  if (!ISCore_GetSpreadMonitor(nullptr)) return 0;
  _XUIOBJ* spread = ISCore_GetSpread();
  // The spread is passed explicitly, since a null root would search an open popup instead.
  return spread && ISText_GetCurrentStory(-1, spread) ? 1 : 0;
}

int ISText_Highlight(_XUIOBJ* story, int wordId, int on, _XUIOBJ** word, int flag) {
  // Cleared before anything can fail, so a failed call leaves null, unlike ISText_FindWord, which
  // leaves *word as it was.
  if (word) *word = nullptr;
  IStage::ISHighlightWord highlight;
  XUIMessage message;
  IStage::ISMessage(&message, IStage::XM_HIGHLIGHT_WORD, &highlight, IStage::kISHighlightWordSize);
  // The message refers to the record by address, so fields filled in after ISMessage still reach
  // the receiver, and mWord can be read back after the send.
  highlight.mWordId = wordId;
  highlight.mOn = on;
  highlight.mFlag = flag;
  if (!story || XuiSendMessage(XuiGetOuter(story), &message) < 0) return 0;
  if (word) *word = highlight.mWord;
  return message.bHandled;
}

int ISText_FindWord(_XUIOBJ* story, int wordId, _XUIOBJ** word) {
  if (!story) return 0;
  // An element of another class also gives 1, so a caller must set *word to null beforehand to
  // tell whether a word was found.
  if (!isMediaText(story)) return 1;
  _XUIOBJ* found = GApiElementOps.mediaText.FindWord(story, wordId);
  if (found && word) *word = found;
  return 1;
}

int ISText_PlaySisi(_XUIOBJ* word, int const* letters, int count) {
  if (!letters || count < 1 || !isActiveText(word)) return 0;
  // The range constructor copies the letters into a vector; count was checked above, so the range
  // is never empty or reversed.
  GApiElementOps.activeText.BeginHighlight(word, std::vector<int>(letters, letters + count));
  return 1;
}

int ISText_StopSisi(_XUIOBJ* word) {
  if (!isActiveText(word)) return 0;
  GApiElementOps.activeText.EndHighlight(word);
  return 1;
}
