#pragma once
// The run states and page types the spread monitor's controls tell apart
// (their sub-types are the book data's), and the lookup of a control's kind
// record.
#include <vector>

#include "IStage/Data/ISControlSubTypes.h"
#include "IStage/Data/ISStageTypes.h"
#include "IStage/Data/ISSpreadRecords.h"

namespace IStage {

constexpr int kStateIdle = 0;
constexpr int kStateWaiting = 1;
constexpr int kStateStarted = 2;
constexpr int kStateEnded = 3;

// The caller id of branch sounds (the prompt and the choices' voices); the
// end of a choice's voice comes back as command 14.
constexpr unsigned kBranchSoundCaller = 13;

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
