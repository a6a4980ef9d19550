// The cake model's rules and the game's command queue.
#include <algorithm>

#include "MiniGames/StepByStep/StepByStepDescriptions.h"
#include "IStage/ISSnd.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "Xui/Core/XuiTrace.h"

using OpInfo = MGStepByStep2::OpInfo;
using OpType = MGStepByStep2::OpInfo::OpType;

namespace {
// Must equal MGStepByStep2::kSoundPackage, the package the game's constructor loads.
constexpr int kSoundPackage = 2;
}  // namespace

void MC_PlaySFX(char const* name) { ISSnd_PlaySequence(name, 0, 0, kSoundPackage, 0, nullptr, 0); }

bool MC_RemoveLastOP(OpInfo& info, OpType entry, int index, int counted) {
  int n = 0;
  for (auto it = info.mHistory.rbegin(); it != info.mHistory.rend(); ++it) {
    if (entry.kind != OpInfo::eCake && it->kind == OpInfo::eCake) return false;
    if (*it == entry && (index == -1 || n == index)) {
      // erase needs a forward iterator, and base() of a reverse iterator points one past its
      // element. In a history of three with the match in the middle, next(it).base() points at
      // index 1, the match itself.
      info.mHistory.erase(std::next(it).base());
      return true;
    }
    // Counted after the comparison, so index 0 means the newest entry of the counted kind.
    if (counted == -1 || it->kind == counted) ++n;
  }
  return false;
}

bool MC_AddCake(OpInfo& info) {
  if (info.mCakeCount >= MGStepByStep2::kMaxCakes) return false;
  ++info.mCakeCount;
  // The new top tier starts bare. What lay on the tier below survives only in the history, from
  // which MC_Undo rebuilds it.
  info.mCurrentCream = -1;
  info.mDecorates.clear();
  info.mHistory.push_back({OpInfo::eCake, 0});
  if (info.mpOwner) {
    info.mpOwner->anim_cake(true);
    info.mpOwner->updateUI();
  }
  return true;
}

void MC_AddCream(OpInfo& info, int cup) {
  if (info.mCakeCount <= 0) return;
  if (cup == info.mCurrentCream) {
    if (info.mpOwner) info.mpOwner->anim_flush_cream();
    return;
  }
  // A tier keeps at most one cream entry. After cup 2 and then cup 5 the history holds the tier
  // and 5, so a single undo leaves the tier bare.
  if (info.mCurrentCream != -1) MC_RemoveLastOP(info, {OpInfo::eCream, info.mCurrentCream}, -1, -1);
  info.mCurrentCream = cup;
  info.mHistory.push_back({OpInfo::eCream, cup});
  if (info.mpOwner) {
    info.mpOwner->anim_cream(true);
    info.mpOwner->updateUI();
    MC_PlaySFX(CakeCues::kFrosting);
  }
}

void MC_AddDecorate(OpInfo& info, int decorate) {
  Xui::XuiTrace("[MGStepByStep2Cake] MC_AddDecorate %d\n", decorate);
  if (info.mCakeCount <= 0) return;
  // Copied before the change, because anim_decorate needs the old count to know which layout to
  // hide.
  std::deque<std::int32_t> const before = info.mDecorates;
  info.mDecorates.push_back(decorate);
  if (info.mDecorates.size() > static_cast<std::size_t>(MGStepByStep2::kMaxDecorates)) {
    // The oldest decoration is the one with exactly two newer ones after it.
    std::int32_t const oldest = info.mDecorates.front();
    // The new decoration is not in the history yet. With 0, 1, 2 placed and 4 added, the walk
    // passes 2 at n = 0 and 1 at n = 1, then removes 0 at n = 2. The count also picks the right
    // entry when values repeat, and creams in between do not disturb it.
    MC_RemoveLastOP(info, {OpInfo::eDecorate, oldest}, MGStepByStep2::kMaxDecorates - 1, OpInfo::eDecorate);
    info.mDecorates.pop_front();
  }
  info.mHistory.push_back({OpInfo::eDecorate, decorate});
  if (info.mpOwner) {
    info.mpOwner->anim_decorate(before, info.mDecorates);
    info.mpOwner->updateUI();
  }
}

void MC_Undo(OpInfo& info) {
  if (info.mHistory.empty()) return;
  switch (info.mHistory.back().kind) {
    case OpInfo::eCream:
      if (info.mCakeCount <= 0 || info.mCurrentCream == -1) return;
      // A cream replaced earlier does not come back: the tier is left bare.
      MC_RemoveLastOP(info, {OpInfo::eCream, info.mCurrentCream}, -1, -1);
      info.mCurrentCream = -1;
      if (info.mpOwner) {
        info.mpOwner->anim_cream(false);
        info.mpOwner->updateUI();
      }
      return;
    case OpInfo::eDecorate: {
      if (info.mCakeCount <= 0 || info.mDecorates.empty()) return;
      std::deque<std::int32_t> const before = info.mDecorates;
      std::int32_t const newest = info.mDecorates.back();
      info.mDecorates.pop_back();
      MC_RemoveLastOP(info, {OpInfo::eDecorate, newest}, 0, OpInfo::eDecorate);
      if (info.mpOwner) {
        info.mpOwner->anim_decorate(before, info.mDecorates);
        info.mpOwner->updateUI();
      }
      return;
    }
    case OpInfo::eCake:
      // A tier entry at the end of the history means nothing lies on that tier. If the model says
      // otherwise the two disagree, and nothing is undone.
      if (info.mCakeCount <= 0 || info.mCurrentCream != -1 || !info.mDecorates.empty()) return;
      info.mHistory.pop_back();
      --info.mCakeCount;
      info.mDecorates.clear();
      // The tier below is the top tier again, with its cream and decorations.
      for (auto it = info.mHistory.rbegin(); it != info.mHistory.rend() && it->kind != OpInfo::eCake; ++it) {
        if (it->kind == OpInfo::eCream) info.mCurrentCream = it->value;
        // The walk runs from newest to oldest, so pushing to the front restores oldest first: 4
        // placed before 2 is met as 2, 4 and ends as 4, 2.
        if (it->kind == OpInfo::eDecorate) info.mDecorates.push_front(it->value);
      }
      if (info.mpOwner) {
        info.mpOwner->anim_cake(false);
        info.mpOwner->updateUI();
      }
      return;
    default:
      return;
  }
}

void MC_Clear(OpInfo& info) {
  info.mCurrentCream = -1;
  // Without the history a clear cannot be undone.
  info.mHistory.clear();
  info.mCakeCount = 0;
  info.mDecorates.clear();
  if (info.mpOwner) {
    info.mpOwner->anim_clear();
    info.mpOwner->updateUI();
  }
}

WDataStreamShell MGStepByStep2::addCommand(std::int32_t type) {
  enableInput(false);
  m_Commands.emplace_back();
  m_Commands.back().mType = type;
  // The stream is given the queued command's own payload. A deque keeps references to its elements
  // valid when others are added or removed at its ends.
  return WDataStreamShell(m_Commands.back().mPayload, kCommandPayloadSize);
}

RDataStreamShell MGStepByStep2::readCommand(std::int32_t& type) const {
  // The queue must not be empty here; executeCommand tests that before it calls.
  Command const& oldest = m_Commands.front();
  type = oldest.mType;
  return RDataStreamShell(oldest.mPayload, kCommandPayloadSize);
}

void MGStepByStep2::removeCommand() {
  if (m_Commands.empty()) return;
  m_Commands.pop_front();
  if (m_Commands.empty()) enableInput(true);
}

void MGStepByStep2::executeCommand() {
  if (m_Commands.empty()) return;
  std::int32_t type = 0;
  RDataStreamShell payload = readCommand(type);
  if (type == kCommandCream) {
    CreamType cup = -1;
    payload >> cup;
    MC_AddCream(m_OpInfo, cup);
  }
  // Removed only after the cream is applied, so input is unmasked when the model is already up to
  // date.
  removeCommand();
}
