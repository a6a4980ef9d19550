#include "Microphone.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "CAppManager.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MicManager.h"

namespace {

bool HasDotDotStep(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EndsWithWav(const std::string& path) {
  if (path.size() < 5) return false;
  const std::string tail = path.substr(path.size() - 4);
  return strcasecmp(tail.c_str(), ".wav") == 0 && path[path.size() - 5] != '/';
}

// Absent, or a regular file that starts as a RIFF/WAVE file.
bool MayReplace(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) return false;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char head[12] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

}  // namespace

void ReportStorageFull(const char* what) {
  std::fprintf(stderr, "Larkspur: the device's storage is full: %s; the takes filed before are kept\n", what);
  std::fflush(stderr);
  CAppManager::Instance()->MarkRunFailed();
}

std::string Microphone::AcceptFolder(const MediaCenter& media, const std::string& folder) {
  if (folder.empty() || folder[0] != '/' || HasDotDotStep(folder)) return "";
  const std::string withSlash = folder.back() == '/' ? folder : folder + "/";
  if (!media.IsDeletablePath(withSlash) || !IsFolder(withSlash)) return "";
  return withSlash;
}

std::string Microphone::AcceptAudioFile(const MediaCenter& media, const std::string& name) {
  if (name.empty() || name[0] != '/' || HasDotDotStep(name) || !EndsWithWav(name)) return "";
  if (!media.IsDeletablePath(name) || !IsFolder(name.substr(0, name.rfind('/') + 1))) return "";
  return MayReplace(name) ? name : "";
}

int Microphone::OpenMic() {
  mRecordState = eIdle;
  mObserver = nullptr;
  mCurrentAudioRes = INVALID_RES_ID;
  mMediaCenter = &MicManager::sInstance().GetMediaCenter();
  return eMEC_MicOk;
}

int Microphone::CloseMic() {
  // A paused take is filed too: nothing else would stop its capture.
  if (mRecordState == eRecording || mRecordState == ePaused) StopRecord(eMicStateFinished);
  mMediaCenter = nullptr;
  return eMEC_MicOk;
}

int Microphone::StartRecord(float, int* outResId, MicStateObserver* observer, const std::string& folder,
                            const std::string& name) {
  if (!folder.empty() && !name.empty()) {
    std::printf("Assertion failed: %s (%s)\n", "!!! \"Both folder and name are supplied.\"",
                "folder_name_exclusive_error");
    return EMC_InvalidDevice;
  }
  // A paused take is still running: a second capture cannot start beside it.
  if (mRecordState != eIdle) return eMEC_MicOk;
  if (!IsValid() || !IsMicrophonePresent() || mMediaCenter == nullptr) return EMC_InvalidDevice;
  if (!TakeLibrary()) return eMEC_MicBusy;
  std::puts("mMediaCenter->CreateNewRes( eRT_Audio);");

  mFolder.clear();
  mName.clear();
  if (!folder.empty()) {
    mFolder = AcceptFolder(*mMediaCenter, folder);
    if (mFolder.empty())
      std::printf("[Microphone] folder %s refused; recording into the music folder\n", folder.c_str());
  }
  if (!name.empty()) {
    mName = AcceptAudioFile(*mMediaCenter, name);
    if (mName.empty()) std::printf("[Microphone] file %s refused; recording into the music folder\n", name.c_str());
  }
  const EResType type = RecordingType();
  // What the other processes filed since this one read the index.
  mMediaCenter->LoadResInfo(type);

  // A file the launcher names again gets a new take into its record.
  ResInfo* res = nullptr;
  bool created = false;
  if (mMediaCenter->RequestResSpace(type) == eMEC_Ok) {
    if (!mName.empty()) res = mMediaCenter->GetResInfo(type, mName, false);
    if (res == nullptr) {
      res = mMediaCenter->CreateNewRes(type);
      created = res != nullptr;
    }
  }
  if (res == nullptr) {
    std::puts("not enough space.");
    mMediaCenter->UnlockLibrary();
    return eMEC_MicNoSpace;
  }
  mRecordState = eRecording;
  mObserver = observer;
  mCurrentAudioRes = res->mResId;
  mCreatedRes = created;
  if (created && !mFolder.empty()) res->mName = mFolder + res->mName;
  if (created && !mName.empty()) res->mName = mName;
  const int started = OnStartRecord(mCurrentAudioRes);
  if (started != eMEC_MicOk) {
    AbandonTake();
    return started;
  }
  if (outResId != nullptr) *outResId = mCurrentAudioRes;
  return eMEC_MicOk;
}

void Microphone::AbandonTake() {
  // The capture's temporary goes, and a record made for the take with it;
  // every take filed before stays as it is.
  MicManager::sInstance().GetArchiver().ArchiveDeleteFile(mMediaCenter->temporaryAudioName());
  if (mCreatedRes) mMediaCenter->ForgetRecord(RecordingType(), mCurrentAudioRes);
  mMediaCenter->UnlockLibrary();
  mRecordState = eIdle;
  mCurrentAudioRes = INVALID_RES_ID;
  mCreatedRes = false;
}

bool Microphone::TakeLibrary() {
  if (mMediaCenter->LockLibrary()) return true;
  // Two takes at once would share one capture file and one index: the
  // second recorder is refused, and its run ends failed.
  std::fprintf(stderr, "Larkspur: another recorder is using this device's media library; not recording\n");
  CAppManager::Instance()->MarkRunFailed();
  return false;
}

int Microphone::StartRecordByResID(float, int resId, MicStateObserver* observer) {
  // A paused take is still running: a second capture cannot start beside it.
  if (mRecordState != eIdle) return eMEC_MicOk;
  if (!IsValid() || !IsMicrophonePresent() || mMediaCenter == nullptr) return EMC_InvalidDevice;
  if (!TakeLibrary()) return eMEC_MicBusy;
  mMediaCenter->LoadResInfo(RecordingType());
  mRecordState = eRecording;
  mObserver = observer;
  mCurrentAudioRes = resId;
  mCreatedRes = false;
  const int started = OnStartRecord(resId);
  if (started != eMEC_MicOk) {
    AbandonTake();
    return started;
  }
  return eMEC_MicOk;
}

int Microphone::StopRecord(EMicStateEvent reason) {
  std::puts("Microphone::StopRecord");
  if (mRecordState == eIdle) return eMEC_MicOk;
  const int stopped = OnStopRecord(mCurrentAudioRes);
  if (stopped != eMEC_MicOk) {
    // The capture was not written whole: no part of it is kept.
    if (stopped == eMEC_MicNoSpace)
      ReportStorageFull("the take is not kept");
    else
      std::fprintf(stderr, "Larkspur: the take could not be written and is not kept\n");
    mLastStoreSucceeded = false;
    AbandonTake();
    if (mObserver != nullptr) mObserver->Notify(stopped == eMEC_MicNoSpace ? eMicStateNoSpace : reason);
    return stopped;
  }
  // Journal, index, move and journal removed, so that an interrupted store is
  // settled at the next start.
  mLastStoreSucceeded = mMediaCenter != nullptr && mMediaCenter->StoreRecording(RecordingType(), mCurrentAudioRes);
  if (!mLastStoreSucceeded) std::printf("[Microphone] recording %d could not be filed\n", mCurrentAudioRes);
  if (mMediaCenter != nullptr) mMediaCenter->UnlockLibrary();
  mRecordState = eIdle;
  if (mObserver != nullptr) mObserver->Notify(reason);
  mCurrentAudioRes = INVALID_RES_ID;
  mCreatedRes = false;
  return eMEC_MicOk;
}

int Microphone::pauseRecord() {
  if (mRecordState != eRecording) return eMEC_MicNotRecording;
  const int result = OnPauseRecord();
  if (result != eMEC_MicOk) return result;
  mRecordState = ePaused;
  return eMEC_MicOk;
}

int Microphone::resumeRecord() {
  if (mRecordState != ePaused) return eMEC_MicNotPaused;
  const int result = OnResumeRecord();
  if (result != eMEC_MicOk) return result;
  mRecordState = eRecording;
  return eMEC_MicOk;
}
