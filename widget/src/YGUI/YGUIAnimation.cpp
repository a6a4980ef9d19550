/*
 * Owns the animation sets of a page element and plays one of them by name. PlayAnime starts the
 * set, and Update advances it until it reports its end, which returns mState from 1 (playing) to
 * 0. mCurrentSet survives the end, so the final frame stays readable.
 */
#include "YGUI/YGUIAnimation.h"

#include "Base/WbAssert.h"
#include "YGUI/YGUIAnimeSet.h"

YGUIAnimation::YGUIAnimation(int capacity) : mCapacity(capacity) {}

YGUIAnimation::~YGUIAnimation() { Destroy(); }

void YGUIAnimation::Initialize() {
  // A repeated Initialize frees the old sets and starts empty.
  Destroy();
  WB_ASSERT(mCapacity > 0);
  mSets.reserve(static_cast<std::size_t>(mCapacity));
}

void YGUIAnimation::Destroy() {
  for (YGUIAnimeSet* set : mSets) {
    set->Destroy();
    delete set;
  }
  mSets.clear();
  mCount = 0;
  mState = 0;
  mCurrentSet = 0;
}

bool YGUIAnimation::AddAnimeSet(YGUIAnimeSet* set) {
  // The capacity is a hard limit, not just a reservation: with 2, the third set is refused and
  // stays with the caller.
  if (mCount >= mCapacity) return false;
  mSets.push_back(set);
  ++mCount;
  return true;
}

int YGUIAnimation::PlayAnime(const std::string& name) {
  if (mState == 1 || mSets.empty()) return 0;
  for (std::size_t i = 0; i < mSets.size(); ++i) {
    if (mSets[i]->GetName() != name) continue;
    mSets[i]->PlayAnime();
    mCurrentSet = static_cast<int>(i);
    mState = 1;
    return 1;
  }
  return 0;
}

bool YGUIAnimation::IsAnimationExist(const std::string& name) const {
  for (const YGUIAnimeSet* set : mSets)
    if (set->GetName() == name) return true;
  return false;
}

void YGUIAnimation::StopAnime() {
  if (mState != 1) return;
  if (YGUIAnimeSet* set = GetCurrentSet()) set->StopAnime();
  mState = 0;
}

void YGUIAnimation::Update(float dt) {
  if (mState != 1) return;
  // Needs no null test: only PlayAnime enters state 1, right after storing a valid index, and
  // Destroy resets both.
  YGUIAnimeSet* set = GetCurrentSet();
  set->Update(dt);
  if (set->IsAnimeFinished()) mState = 0;
}

YGUIAnimeSet* YGUIAnimation::GetCurrentSet() const {
  if (mCurrentSet < 0 || mCurrentSet >= static_cast<int>(mSets.size())) return nullptr;
  return mSets[static_cast<std::size_t>(mCurrentSet)];
}

const YGUIAnimeFrame* YGUIAnimation::GetCurrentFrame() const {
  const YGUIAnimeSet* set = GetCurrentSet();
  return set ? &set->GetCurrentFrame() : nullptr;
}
