#pragma once
#include <string>

#include "MediaCenter/ResInfo.h"
#include "MicStateObserver.h"

class MediaCenter;

// Result codes of the microphone operations.
enum EMicErrorCode {
  eMEC_MicOk = 0,
  eMEC_MicNoSpace = 1,          // no media resource could be created
  eMEC_MicPlatformRefused = 3,  // the platform refused to pause or resume
  EMC_InvalidDevice = 4,        // not open, or no microphone attached
  eMEC_MicNotRecording = 5,     // pause asked while not recording
  eMEC_MicNotPaused = 6,        // resume asked while not paused
  eMEC_MicBusy = 7,             // another process records into the media library
};

// Told when the device's storage is full, in the one line that says what is
// kept; marks the run failed.
void ReportStorageFull(const char* what);

// The recorder without the device: keeps the record state, creates the media
// resource a new recording becomes and, when the recording stops, files the
// captured sound under it and tells the observer. The device side supplies
// the capture through the On* operations.
class Microphone {
 public:
  enum ERecordState { eIdle = 0, eRecording = 1, ePaused = 2 };

  Microphone() = default;
  virtual ~Microphone() = default;
  Microphone(const Microphone&) = delete;
  Microphone& operator=(const Microphone&) = delete;

  // Idle, no observer, no resource; takes the widget manager's media library.
  virtual int OpenMic();
  // Files a running or paused recording, then forgets the media library.
  virtual int CloseMic();
  virtual int IsValid() = 0;
  virtual int IsMicrophonePresent() = 0;
  // eMEC_MicOk, or why the capture did not start (eMEC_MicNoSpace for a
  // full device) or was not written whole.
  virtual int OnStartRecord(int resId) = 0;
  virtual int OnStopRecord(int resId) = 0;
  virtual int OnPauseRecord() = 0;
  virtual int OnResumeRecord() = 0;
  // Work the device side deferred from a platform callback; once per frame.
  virtual void Poll() {}

  // A new recording into a new resource, or a new take of the type-8 record
  // already holding `name`. At most one of `folder` and `name` may be given;
  // one that is not an acceptable destination is traced and dropped.
  int StartRecord(float, int* outResId, MicStateObserver* observer, const std::string& folder, const std::string& name);
  // A new take into an existing resource, filed like the last StartRecord's.
  int StartRecordByResID(float, int resId, MicStateObserver* observer);
  int StopRecord(EMicStateEvent reason);
  int pauseRecord();
  int resumeRecord();

  int GetRecordState() const { return mRecordState; }
  int GetCurrentAudioRes() const { return mCurrentAudioRes; }
  const std::string& GetFolder() const { return mFolder; }
  const std::string& GetName() const { return mName; }
  // Whether the last StopRecord put the recording in place.
  bool LastStoreSucceeded() const { return mLastStoreSucceeded; }

  // "folderpath" and "audiofilename" of the launcher are outside input: a
  // folder counts only as an existing absolute one without "..", inside the
  // media folders or the player's data (returned with its "/"); a file only
  // as such a ".wav" path in an existing folder, absent or a RIFF/WAVE file.
  // Empty when refused.
  static std::string AcceptFolder(const MediaCenter& media, const std::string& folder);
  static std::string AcceptAudioFile(const MediaCenter& media, const std::string& name);

 protected:
  // The media library's lock for a take, or its refusal in one line.
  bool TakeLibrary();
  // Ends a take that is not filed: its temporary and a record made for it go.
  void AbandonTake();
  EResType RecordingType() const { return mFolder.empty() && mName.empty() ? eRT_Audio : eRT_SpecificFolderAudio; }

  int mRecordState = eIdle;
  MicStateObserver* mObserver = nullptr;
  MediaCenter* mMediaCenter = nullptr;
  int mCurrentAudioRes = INVALID_RES_ID;
  std::string mFolder;
  std::string mName;
  bool mLastStoreSucceeded = false;
  bool mCreatedRes = false;  // the take's record was made for it, not filed before
};
