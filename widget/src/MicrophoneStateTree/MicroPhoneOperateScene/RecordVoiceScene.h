#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "MediaCenter/ResInfo.h"
#include "MicStateObserver.h"
#include "YGUI/YGUIMenu.h"

class CanvasLayer;
class CanvasRender;
class MicrophoneState;
class RawImageProgressBar;
class YGUIControl;
namespace QVR {
class CJSonFile;
}

// The recorder's main screen: a cluster of buttons (record, stop, play,
// pause, back) with a time bar that the child can drag anywhere. Records one
// recording at a time into the media library, plays it back, pauses, seeks
// on the bar, records new takes into the same resource, and writes the
// stored file's path under "filename" into the launch parameters at exit.
class RecordVoiceScene : public YGUIMenu, public MicStateObserver {
 public:
  // The record and playback states.
  enum EVoiceState {
    eVoiceOpenMic = 2,
    eVoiceIdle = 4,
    eVoiceRecording = 8,
    eVoicePlaying = 16,
    eVoiceReadyToPlay = 32,
    eVoicePaused = 64,
    eVoiceStopped = 128,
  };
  // The seven controls the scene drives, in the order of their reference positions.
  enum EControl { eBack = 0, ePlay, eStop, eRecord, ePause, eMicTimeFlat, eBarRed, eControlCount };

  RecordVoiceScene(MicrophoneState* state, const std::string& horizontalPage, const std::string& verticalPage);
  ~RecordVoiceScene() override;

  void NotifyEventYGUI(ENotifyEventType type, void* first, void* second) override;
  void EnterScene() override;
  void SuspendScene() override {}
  void ResumeScene() override {}
  void ExitScene() override;
  void Update(float dt) override;
  void BindControls() override;
  int SwitchDirection(EOrientationStatus orientation) override;
  void Render() override;
  void Notify(EMicStateEvent event) override;

  void InitRecordParam();
  void UpdateFrameLocation();
  void OnDraging();
  void UpdateRecordState(float dt);
  void UpdateProgressBar(float dt);
  void OnTouchProgressBar();
  void OnOK();
  // The card for a take that could not start or was not kept: the full
  // device's for eMEC_MicNoSpace, the missing microphone's otherwise.
  void ShowRecordingRefused(int result);
  // Plays the recording from `seconds` (resumes it after a pause).
  void PlayRecordSound(float seconds);
  void PushReadyUI();
  void PushRecordingUI();
  void PushPlayingUI();
  void PushPauseUI();
  void PushReadyPlayUI();

  // The length in milliseconds of the WAV file at `path`, from its "fmt " and
  // "data" chunks wherever they lie; 0 when it cannot be read, is no RIFF/WAVE
  // file or its byte rate is 0.
  static uint64_t ReadWavLengthMs(const std::string& path);

  MicrophoneState* GetState() const { return mMicrophoneState; }
  // An empty name: that orientation has no page.
  const std::string& GetHorizontalPage() const { return mHorizontalPageFile; }
  const std::string& GetVerticalPage() const { return mVerticalPageFile; }
  int GetVoiceState() const { return mVoiceState; }
  int GetCueStep() const { return mCueStep; }
  int GetResId() const { return mResId; }
  float GetElapsedTime() const { return mElapsedTime; }
  float GetRecordLength() const { return mRecordLength; }
  float GetTimeLimit() const { return mTimeLimit; }
  int HasOldRecord() const { return mHasOldRecord; }
  int IsExiting() const { return mIsExiting; }
  const std::string& GetDestFolder() const { return mDestFolder; }
  const std::string& GetDestName() const { return mDestName; }
  const RawImageProgressBar* GetProgressBar() const { return mProgressBar; }
  YGUIControl* GetBoundControl(EControl control) const { return mControls[control]; }
  void GetAnchor(int& x, int& y, int& px, int& py) const {
    x = mPositionX;
    y = mPositionY;
    px = mPositionPX;
    py = mPositionPY;
  }

  // The longest recording, and the limit "limittime" cannot exceed.
  static constexpr float kMaxTimeLimit = 100.0f;

 private:
  struct Point {
    int x = 0;
    int y = 0;
  };

  void ReadLaunchParameters();
  void ReopenRecording();
  void UpdateCueStep(float dt);
  void PlayOnBothPages(const std::string& animation);
  void SetControl(EControl control, int shown, int enabled);
  void ClearFocus(EControl control);
  void ClearDragBookkeeping();
  // The followers to their reference positions moved by (dx, dy).
  void MoveFollowers(int dx, int dy);
  // The stored file of the recording `mResId`, or "" when there is none.
  std::string StoredRecordingPath() const;
  // Finishes the widget once: the page is missing or lacks a control.
  void GiveUp(const char* why);

  int mResId = INVALID_RES_ID;
  float mElapsedTime = 0.0f;
  float mRecordLength = kMaxTimeLimit;
  int mbStopRecord = 0;
  int mIsExiting = 0;
  int mRecordAgain = 0;
  int mVoiceState = eVoiceOpenMic;
  MicrophoneState* mMicrophoneState;
  CanvasLayer* mCanvasMenuLayerRef = nullptr;
  CanvasRender* mCanvasRenderRef = nullptr;
  RawImageProgressBar* mProgressBar = nullptr;
  YGUIControl* mControls[eControlCount] = {};
  Point mDragStart;
  uint8_t mIsPausing = 0;
  uint8_t mIsRecording = 0;
  std::string mDestFolder;
  std::string mDestName;
  int mDirectionChanged = 0;
  int mCueStep = 0;
  int mHasOldRecord = 0;
  int mPositionX = 0;
  int mPositionY = 0;
  int mPositionPX = 0;
  int mPositionPY = 0;

  // Members rather than statics shared by the scene's code, so that a second
  // start in the same process begins clean.
  Point mContrlPos[eControlCount];
  // The page's other controls (the panel the cluster stands on): each keeps
  // its page offset to the anchor as the seven do, so the cluster moves whole.
  struct Follower {
    YGUIControl* control;
    Point reference;
  };
  std::vector<Follower> mFollowers;
  float mTimeLimit = kMaxTimeLimit;  // the launch time limit ("limittime")
  Point mBarAtDragStart;
  int mTouched = 0;
  float mHighlightDelay = 0.0f;

  // The kind of resource the recording went into (the microphone decides,
  // having checked the launcher's destination).
  EResType mRecordType = eRT_Audio;
  // The length of the take a new take replaces, kept when the new one fails.
  float mPreviousLength = 0.0f;
  // The launch parameters, taken at entry: the application's active instance
  // is cleared before the scenes exit.
  QVR::CJSonFile* mParams = nullptr;
  std::string mAudioFileName;  // "audiofilename" as the launcher gave it
  bool mPageUnusable = false;
};
