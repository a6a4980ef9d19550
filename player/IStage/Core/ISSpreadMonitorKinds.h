#pragma once
// The run states, sub-types and page types the spread monitor's controls
// tell apart, and the lookup of a control's kind record.
#include <vector>

#include "IStage/Data/ISStageTypes.h"
#include "IStage/Data/ISSpreadRecords.h"

namespace IStage {

constexpr int kStateIdle = 0;
constexpr int kStateWaiting = 1;
constexpr int kStateStarted = 2;
constexpr int kStateEnded = 3;

// Animation sub-types.
constexpr int kAnimStory = 0;
constexpr int kAnimNothing = 1;
// A touch animation; loading also gives one that follows narration its
// narration's delay.
constexpr int kAnimTouch = 2;
constexpr int kAnimVisualDictionary = 4;
constexpr int kAnimAnswer = 5;
constexpr int kAnimOutro = 9;
// A shake of the device starts it.
constexpr int kAnimShaken = 11;
constexpr int kAnimClue = 12;

// Audio sub-types.
constexpr int kAudioNarration = 0;
constexpr int kAudioNarrationLike = 1;
// A clue's sound, made by loading.
constexpr int kAudioClueSpeech = 2;
constexpr int kAudioSisi = 3;
constexpr int kAudioMusic = 4;
constexpr int kAudioEffect = 5;
constexpr int kAudioActivityEnd = 6;
constexpr int kAudioVisualDictionary = 7;
constexpr int kAudioOffer = 8;
constexpr int kAudioAmbient = 10;
constexpr int kAudioLoopedEffect = 11;

// The caller id of branch sounds (the prompt and the choices' voices); the
// end of a choice's voice comes back as command 14.
constexpr unsigned kBranchSoundCaller = 13;

// Text sub-types.
constexpr int kTextStory = 0;
constexpr int kTextWord = 1;
constexpr int kTextSisi = 2;
constexpr int kTextVisualDictionary = 4;
constexpr int kTextNothing = 6;

// Page types.
constexpr int kPagePlain = 0;
constexpr int kPageBranch = 1;
// An end page open once every spread of its list is visited.
constexpr int kPageEndVisited = 2;
// An end page open when its list holds the story clue's number.
constexpr int kPageEndClue = 3;
// An end page open when none of the pages it lists is.
constexpr int kPageFallbackEnd = 4;

// The record at the control's kind index in the list of its kind; null for
// a control of another kind or an index outside the list.
template <class T>
T* KindRecord(std::vector<T*> const& list, CommonControlInfo const* c, int kind) {
  if (!c || c->m_nControlType != kind || c->m_nInfoIndex < 0 || c->m_nInfoIndex >= static_cast<int>(list.size()))
    return nullptr;
  return list[c->m_nInfoIndex];
}

}  // namespace IStage
