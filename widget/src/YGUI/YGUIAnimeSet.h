#pragma once
#include <string>
#include <vector>

#include "YGUI/IManagerResourceManually.h"
#include "YGUI/YGUIAnimeFrame.h"

// A named list of key frames; playing it moves the current frame through them
// by linear interpolation in 20.12 fixed point, once.
class YGUIAnimeSet final : public IManagerResourceManually {
 public:
  enum EAnimeState { EAS_Stopped = 0, EAS_DoingAnime = 1 };

  explicit YGUIAnimeSet(int capacity);
  ~YGUIAnimeSet();
  YGUIAnimeSet(const YGUIAnimeSet&) = delete;
  YGUIAnimeSet& operator=(const YGUIAnimeSet&) = delete;

  void Initialize() override;
  void Destroy() override;

  // Takes ownership; false (and nothing taken) when the set is full.
  bool AddKeyFrame(YGUIAnimeFrame* frame);
  void PlayAnime();
  void StopAnime();
  void Update(float dt);
  bool IsAnimeFinished() const { return mState != EAS_DoingAnime; }

  void SetName(const std::string& name) { mName = name; }
  const std::string& GetName() const { return mName; }
  const YGUIAnimeFrame& GetCurrentFrame() const { return mCurrentFrame; }
  int GetKeyFrameNum() const { return mCount; }
  int GetCurrentTime() const { return mCurrentTime; }
  int GetTotalTime() const { return mTotalTime; }

 private:
  void CapculateSweepFrame(float dt);
  void CopyLastKeyFrame();

  int mCapacity;
  std::string mName;
  std::vector<YGUIAnimeFrame*> mKeyFrames;  // owned
  int mCount = 0;
  int mCurrentTime = 0;
  int mTotalTime = 0;
  YGUIAnimeFrame mCurrentFrame;
  int mState = EAS_Stopped;
};
