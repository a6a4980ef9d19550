#pragma once
#include <string>
#include <vector>

#include "YGUI/IManagerResourceManually.h"

class YGUIAnimeSet;
struct YGUIAnimeFrame;

// The animation sets of one page element; one set plays at a time, and a
// playing animation refuses any other name until it has ended.
class YGUIAnimation final : public IManagerResourceManually {
 public:
  explicit YGUIAnimation(int capacity);
  ~YGUIAnimation();
  YGUIAnimation(const YGUIAnimation&) = delete;
  YGUIAnimation& operator=(const YGUIAnimation&) = delete;

  void Initialize() override;
  void Destroy() override;

  // Takes ownership; false (and nothing taken) when full.
  bool AddAnimeSet(YGUIAnimeSet* set);
  // 1 when the first set of exactly this name started, 0 while playing or without such a set.
  int PlayAnime(const std::string& name);
  bool IsAnimationExist(const std::string& name) const;
  void StopAnime();
  void Update(float dt);
  bool IsAnimeFinished() const { return mState != 1; }

  int GetAnimeSetNum() const { return mCount; }
  // The current set, null without sets.
  YGUIAnimeSet* GetCurrentSet() const;
  // The current set's current frame, null without sets.
  const YGUIAnimeFrame* GetCurrentFrame() const;

 private:
  int mCapacity;
  std::vector<YGUIAnimeSet*> mSets;  // owned
  int mCount = 0;
  int mState = 0;
  int mCurrentSet = 0;
};
