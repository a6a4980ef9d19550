/*
 * Answers the monitor interface from plain public fields, so a test sets the state the engine will
 * read and later inspects what the engine did. Setters write the fields the matching getters
 * return, while the stop and ambient calls only count. The info vectors hold raw pointers and
 * nothing here frees them, so the objects a test puts in stay its own to delete.
 */
#pragma once
#include <vector>

#include "IStage/Core/ISSpreadMonitor.h"

// A spread monitor that records what the engine asks of it.
class StandInMonitor : public IStage::ISSpreadMonitor {
 public:
  int Load(std::string const&, int, int) override { return 0; }
  int Unload() override { return 0; }
  int TriggerEnterSceneControls() override { return 0; }
  int OnNotify(IStage::ISMonitorNotify*) override { return 0; }
  int bindTargetObject(_XUIOBJ* target) override {
    mTarget = target;
    return 0;
  }
  _XUIOBJ* getTargetObject() const override { return mTarget; }
  void updateWaitingControls(int ms) override { mWaited.push_back(ms); }
  std::vector<IStage::AnimationControlInfo*>& GetAnimationInfoTank() override { return mAnimations; }
  std::vector<IStage::TextInfo*>& GetTextInfoTank() override { return mTexts; }
  std::vector<IStage::AudioControlInfo*> const& GetAudioInfoTank() const override { return mAudios; }
  std::vector<IStage::ContainerInfo*>& GetContainerInfoTank() override { return mContainers; }
  std::vector<IStage::VDInfo*>& GetVDInfoTank() override { return mVDs; }
  // The same vector answers GetTextInfoTank and GetTextTankForTextButton, so a text added through
  // one of them shows up in all three.
  std::vector<IStage::TextInfo*>& GetVDTextTank() override { return mTexts; }
  int IsInActivity() const override { return mInActivity; }
  int GetCurrentLevel() const override { return mLevel; }
  int GetPageId() const override { return mPage; }

  int LoadMiniGameIntro(int) override { return 0; }
  int LoadMiniGameOutro() override { return 0; }
  int stopWaitingControls() override { return 0; }
  int stopCurActiveControls(int) override { return 0; }
  // The result is the new count, so the first call returns 1, unlike the two narrower stop calls,
  // which return 0 and leave no record.
  int stopAllControls() override { return ++mStops; }
  int playAmbiAudio() override { return ++mAmbient; }
  std::vector<IStage::TextInfo*>& GetTextTankForTextButton() override { return mTexts; }
  int GetSpreadId() const override { return mSpread; }
  int GetTotalPageNum() const override { return 2; }
  IStage::READ_MODE GetReadMode() const override { return mMode; }
  int SetLevel(IStage::LEVEL_ID level) override {
    mLevel = level;
    return 1;
  }
  int SetPageId(int page) override {
    mPage = page;
    return 1;
  }
  // The second argument is dropped, so a test cannot tell from the fields what was passed there.
  int SetReadMode(IStage::READ_MODE mode, int) override {
    mMode = mode;
    return 1;
  }
  int hasEOB(int page) const override { return page == mEOBPage; }

  _XUIOBJ* mTarget = nullptr;
  std::vector<int> mWaited;
  int mInActivity = 0;
  int mLevel = 1;
  int mPage = 1;
  int mSpread = 0;
  // No page numbered from 0 up equals -1, so hasEOB answers 0 until a test picks a page.
  int mEOBPage = -1;
  int mStops = 0;
  int mAmbient = 0;
  IStage::READ_MODE mMode = IStage::eReadMode_ReadWithMe;
  std::vector<IStage::AnimationControlInfo*> mAnimations;
  std::vector<IStage::TextInfo*> mTexts;
  std::vector<IStage::AudioControlInfo*> mAudios;
  std::vector<IStage::ContainerInfo*> mContainers;
  std::vector<IStage::VDInfo*> mVDs;
};
