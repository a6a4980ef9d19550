/*
 * Runs the recorder's main screen: it reads the launch parameters, records through Microphone,
 * plays back through AudioDevice and reports the resulting file when it is left. Two state
 * variables carry the control flow: mCueStep sequences the spoken cues and sounds, and mVoiceState
 * says whether the scene is idle, recording, playing, paused or ready. The buttons mostly just set
 * these, and Update acts on them, cues first, then the record state, the time bar and the dragging
 * of the frame. Microphone reports a lost or unstorable take through Notify. mResId ties the steps
 * together: once valid, a new take replaces the sound of the same resource.
 */
#include "MicrophoneStateTree/MicroPhoneOperateScene/RecordVoiceScene.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/WbAssert.h"
#include "BaseFramework/InputManager.h"
#include "Canvas/CanvasLayer.h"
#include "Canvas/CanvasRender.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MicManager.h"
#include "Microphone.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/RawImageProgressBar.h"
#include "MicrophoneStateTree/MicrophoneState.h"
#include "QVR/CJSonFile.h"
#include "Sound/AudioDevice.h"
#include "Tarsith/WbWidgetInstance.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIGrid.h"
#include "YGUI/YGUIMessage.h"

namespace {

// The order must follow EControl, since BindControls stores the control named at index i in
// mControls[i].
const char* const kControlNames[RecordVoiceScene::eControlCount] = {"back",  "play",          "stop",   "record",
                                                                    "pause", "mic_time_flat", "bar_red"};
// The page's own time-bar pictures; the scene draws its bar in their place.
const char* const kHiddenControls[] = {"bar_blue", "bar_yellow", "bar"};

// Where the anchor may go: the page less the anchor's 44 x 44 cell.
const int kMaxAnchorLong = 436;
// A page is 480 by 272, so 480 - 44 = 436 along the long side and 272 - 44 = 228 along the short
// one.
const int kMaxAnchorShort = 228;
// The time bar beside "record", on the horizontal and on the vertical page.
const int kBarOffsetX = 48, kBarOffsetY = 16;
const int kBarOffsetPX = -179, kBarOffsetPY = -22;
const float kStopMargin = 0.1f;     // a recording or playback runs this long past its length
const float kBackGlowDelay = 1.2f;  // into "HL_ToSave", "back" starts to glow
const int kKeyPop = 5;              // the button index that ends the widget
const uint32_t kRiff = 0x46464952;  // "RIFF" read as a little-endian word
const uint32_t kWave = 0x45564157;  // "WAVE"

// The top byte is widened to unsigned before the shift, because 128 or more shifted by 24 does not
// fit a signed int. The bytes 52 49 46 46 give 0x46464952.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// An integer launch parameter, saturated to the int range.
int IntParameter(const QVR::Value& value) {
  // The limits are applied while the value is still a double, since converting one outside the int
  // range is undefined. 12.9 becomes 12, 1e12 becomes 2147483647, and a NaN or an infinity becomes
  // 0.
  const double number = value.asDouble();
  if (!std::isfinite(number)) return 0;
  return static_cast<int>(std::max(-2147483648.0, std::min(2147483647.0, number)));
}

MicManager& Manager() { return MicManager::sInstance(); }

AudioDevice* Audio() { return AudioDevice::sInstancePtr(); }

}  // namespace

RecordVoiceScene::RecordVoiceScene(MicrophoneState* state, const std::string& horizontalPage,
                                   const std::string& verticalPage)
    : YGUIMenu(state, horizontalPage, verticalPage), mMicrophoneState(state) {}

// Frees the bar of a scene destroyed without ExitScene; after ExitScene the pointer is null and
// nothing is left to do.
RecordVoiceScene::~RecordVoiceScene() {
  if (mProgressBar) {
    mProgressBar->Destroy();
    delete mProgressBar;
  }
}

// Walks the chunks of a WAVE file until it has both the format and the data size, and returns the
// playing time in milliseconds. Every failure gives 0, which ReopenRecording takes as nothing to
// play. Mono 16-bit sound at 44100 Hz has 88200 bytes a second, so 176400 data bytes give 2000.
uint64_t RecordVoiceScene::ReadWavLengthMs(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::printf("Can't open audio file %s\n", path.c_str());
    return 0;
  }
  struct stat st;
  // A failed fstat leaves the size 0, so the chunk loop never starts and the file counts as having
  // no format.
  const uint64_t fileSize = fstat(fileno(file), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  unsigned char head[12] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  if (got != sizeof head || Le32(head) != kRiff || Le32(head + 8) != kWave) {
    std::puts("Bad RIFF or WAVE.");
    std::printf("RIFF = 0x%08x, Expects 0x%08x\n", Le32(head), kRiff);
    std::printf("WAVE = 0x%08x, Expects 0x%08x\n", Le32(head + 8), kWave);
    std::fclose(file);
    return 0;
  }
  // Chunks may come in any order (a "LIST" before "data"); sizes are checked
  // against the file, and a "data" size past its end counts what is there.
  uint64_t at = sizeof head;
  uint64_t byteRate = 0, dataBytes = 0;
  bool haveFormat = false, haveData = false;
  while (at + 8 <= fileSize && !(haveFormat && haveData)) {
    unsigned char chunk[8];
    // The seek is absolute from the start of the file, so it does not matter how much of the
    // previous chunk was read.
    if (fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0 || std::fread(chunk, 1, 8, file) != 8) break;
    const uint64_t size = Le32(chunk + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      unsigned char format[16];
      if (std::fread(format, 1, sizeof format, file) != sizeof format) break;
      const uint64_t channels = Le16(format + 2), rate = Le32(format + 4), bits = Le16(format + 14);
      // Worked out from sample rate, channels and bits instead of the byte rate stored in the
      // header. The product is taken in 64 bits, so large header values do not overflow.
      byteRate = (rate * channels * bits) >> 3;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The loop condition keeps body within the file, so the subtraction cannot wrap below zero.
      dataBytes = std::min(size, fileSize - body);
      haveData = true;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 6. The 8 header bytes are added
    // in any case, so even an empty chunk moves the loop forward.
    at = body + size + (size & 1);
  }
  std::fclose(file);
  if (!haveFormat || !haveData) {
    std::printf("[RecordVoiceScene] %s has no format or no data\n", path.c_str());
    return 0;
  }
  // Multiplying first keeps the milliseconds that a whole-number division would lose; a zero byte
  // rate would divide by zero.
  return byteRate == 0 ? 0 : dataBytes * 1000 / byteRate;
}

// Prepares the next take, on entry and again when the "SFX_RECORD" sound has ended. While
// recording, mRecordLength holds the time limit; OnOK replaces it with the length reached.
void RecordVoiceScene::InitRecordParam() {
  mElapsedTime = 0.0f;
  mRecordAgain = mResId != INVALID_RES_ID;
  // Has to be saved before the limit overwrites it below, because a take that is refused or lost
  // puts this length back.
  if (mRecordAgain) mPreviousLength = mRecordLength;
  mbStopRecord = 0;
  mIsRecording = 1;
  mRecordLength = mTimeLimit;
  mIsPausing = 0;
}

// The followers are plain pointers to controls of the page, so the list must be emptied before the
// page goes.
void RecordVoiceScene::ClearDragBookkeeping() {
  for (Point& p : mContrlPos) p = Point();
  mFollowers.clear();
  mBarAtDragStart = Point();
  mDragStart = Point();
  mTouched = 0;
}

// May be called several times, once for each missing control, but only the first reason is
// printed. The flag stays set until the next EnterScene; it keeps the placing and dragging code
// away from null controls and makes Update ask for the end again.
void RecordVoiceScene::GiveUp(const char* why) {
  if (!mPageUnusable) std::printf("[RecordVoiceScene] %s; the widget ends\n", why);
  mPageUnusable = true;
  Manager().SetGameFinished(1);
}

void RecordVoiceScene::EnterScene() {
  ClearDragBookkeeping();
  mTimeLimit = kMaxTimeLimit;
  mResId = INVALID_RES_ID;
  mPageUnusable = false;
  mRecordType = eRT_Audio;

  // Created anew on each entry, and needed by UpdateFrameLocation, which asserts it. ExitScene
  // must run before another entry, or the earlier bar is lost.
  mProgressBar = new RawImageProgressBar();
  mProgressBar->Initialize();
  mProgressBar->mProgress = 0.0f;
  mProgressBar->mShowCursor = 1;

  YGUIMenu::EnterScene();
  if (mCurrentPage == nullptr) GiveUp("no page could be loaded");
  // Must follow the setting of mTimeLimit, which it copies, and precede ReadLaunchParameters,
  // which may replace mRecordLength with the launch limit or the length of a reopened file.
  InitRecordParam();

  Manager().setStepLoadFrequency(0);
  mCanvasMenuLayerRef = Manager().CreateCanvasLayer(eCanvasLayerRGBA, 0, 0, 480, 272);
  mCanvasRenderRef = Manager().CreateCanvasRender();
  WB_ASSERT(mCanvasMenuLayerRef);
  WB_ASSERT(mCanvasRenderRef);

  mDestFolder.clear();
  mDestName.clear();
  mAudioFileName.clear();
  // Queues the "HL_ToRecord" prompt; ReopenRecording sets the step back to 0 when there is already
  // something to play.
  mCueStep = 1;
  mHasOldRecord = 0;
  WbWidgetInstance* app = WbWidgetInstance::GetActiveInstance();
  // Kept until ExitScene, which writes the resulting "filename" into the same parameters. Without
  // a widget instance it is null, and both the reading and the reporting are skipped.
  mParams = app != nullptr ? app->GetParams() : nullptr;
  ReadLaunchParameters();

  // The launch parameters may have moved the anchor, so the controls are placed only now.
  UpdateFrameLocation();
  mDirectionChanged = 0;
  if (mHasOldRecord)
    PushReadyPlayUI();
  else
    PushReadyUI();
}

void RecordVoiceScene::ReadLaunchParameters() {
  if (mParams == nullptr) return;
  const QVR::Value& root = mParams->GetRoot();
  // A missing key leaves the member as it was. With a limit of 436, a value of 1000 becomes 436
  // and -5 becomes 0.
  auto clamped = [&](const char* key, int high, int& out) {
    if (root.isMember(key)) out = std::max(0, std::min(high, IntParameter(root[key])));
  };
  clamped("positionX", kMaxAnchorLong, mPositionX);
  clamped("positionY", kMaxAnchorShort, mPositionY);
  // The vertical page is 272 wide and 480 high, so the two limits change places.
  clamped("positionPX", kMaxAnchorShort, mPositionPX);
  clamped("positionPY", kMaxAnchorLong, mPositionPY);
  if (root.isMember("limittime")) {
    // The player passes 0 when the book sets no limit.
    const int limit = IntParameter(root["limittime"]);
    // Zero, a negative number and anything from kMaxTimeLimit up all give kMaxTimeLimit; a limit
    // of 30 gives 30 seconds.
    mTimeLimit = limit <= 0 || limit >= kMaxTimeLimit ? kMaxTimeLimit : static_cast<float>(limit);
    mRecordLength = mTimeLimit;
  }
  if (root.isMember("folderpath")) {
    mDestFolder = root["folderpath"].asString().raw();
    std::printf("RecordVoiceScene::EnterScene(): destfolder:%s\n", mDestFolder.c_str());
  }
  if (root.isMember("audiofilename")) mAudioFileName = root["audiofilename"].asString().raw();
  if (!mAudioFileName.empty()) {
    // A file name wins over a folder, because StartRecord accepts at most one of the two.
    mDestFolder.clear();
    mDestName = mAudioFileName;
    std::printf("RecordVoiceScene::EnterScene() -- DestName: %s\n", mDestName.c_str());
    ReopenRecording();
  }
}

// Offers an existing recording for playback. mResId stays invalid, so PlayRecordSound falls back
// to mDestName, and a new take still goes through StartRecord with that name. Each early return
// leaves the scene as for a first recording.
void RecordVoiceScene::ReopenRecording() {
  // Only a file the recording could also go to is read back.
  if (Microphone::AcceptAudioFile(Manager().GetMediaCenter(), mDestName).empty()) {
    std::printf("[RecordVoiceScene] %s is not a recording place; nothing reopened\n", mDestName.c_str());
    return;
  }
  struct stat st;
  if (stat(mDestName.c_str(), &st) != 0) return;  // the first recording into it
  const uint64_t length = ReadWavLengthMs(mDestName);
  if (length == 0) return;
  std::printf("Audio Length: %d ms\n", static_cast<int>(std::min<uint64_t>(length, 2147483647)));
  // From milliseconds to seconds, the unit of mElapsedTime: 2500 becomes 2.5.
  mRecordLength = static_cast<float>(length / 1000.0);
  PushReadyPlayUI();
  mCueStep = 0;
  mHasOldRecord = 1;
}

// Looks up the page's named controls and notes where each stands. These reference positions are
// what UpdateFrameLocation and OnDraging add their offsets to. A missing control makes the page
// unusable, but the loop goes on so that the others missing are traced too.
void RecordVoiceScene::BindControls() {
  for (const char* name : kHiddenControls) SetVisibleByControlName(name, 0);
  for (int i = 0; i < eControlCount; ++i) {
    mControls[i] = GetControl(kControlNames[i]);
    if (mControls[i] == nullptr) {
      std::printf("[RecordVoiceScene] the page has no control \"%s\"\n", kControlNames[i]);
      GiveUp("the page lacks a control");
      continue;
    }
    mContrlPos[i] = {mControls[i]->GetPositionX(), mControls[i]->GetPositionY()};
  }
  // The remaining controls of the page are collected, so that they move together with the named
  // ones.
  mFollowers.clear();
  const YGUIGrid* page = GetCurrentPage();
  for (int i = 0; page && i < page->GetControlNum(); ++i) {
    auto* control = dynamic_cast<YGUIControl*>(page->GetControl(i));
    if (control && std::find(std::begin(mControls), std::end(mControls), control) == std::end(mControls))
      mFollowers.push_back({control, {control->GetPositionX(), control->GetPositionY()}});
  }
  // Nothing can be played until PushReadyPlayUI or PushPauseUI enables it.
  if (mControls[ePlay]) mControls[ePlay]->Disable();
}

// Adds to the reference and not to the present position, so repeated calls with the same offset do
// not drift.
void RecordVoiceScene::MoveFollowers(int dx, int dy) {
  for (const Follower& f : mFollowers) f.control->SetPosition(f.reference.x + dx, f.reference.y + dy);
}

// Shifts the whole frame so that "mic_time_flat" stands on the anchor of the present orientation.
// With the anchor at 100 and its reference at 20, everything moves by 80. The references stay
// unchanged, so the call can be repeated.
void RecordVoiceScene::UpdateFrameLocation() {
  if (mPageUnusable) return;
  const int anchorX = mHorizontal ? mPositionX : mPositionPX;
  const int anchorY = mHorizontal ? mPositionY : mPositionPY;
  const int dx = anchorX - mContrlPos[eMicTimeFlat].x;
  const int dy = anchorY - mContrlPos[eMicTimeFlat].y;
  for (int i = 0; i < eControlCount; ++i) {
    YGUIControl* p = mControls[i];
    WB_ASSERT(p != 0);
    p->SetPosition(mContrlPos[i].x + dx, mContrlPos[i].y + dy);
  }
  MoveFollowers(dx, dy);
  WB_ASSERT(mProgressBar);
  // Read after the controls have moved, because the bar is placed relative to the new position of
  // "record".
  const YGUIControl* record = mControls[eRecord];
  if (mHorizontal)
    mProgressBar->SetPosition(record->GetPositionX() + kBarOffsetX, record->GetPositionY() + kBarOffsetY);
  else
    mProgressBar->SetPosition(record->GetPositionX() + kBarOffsetPX, record->GetPositionY() + kBarOffsetPY);
}

// Moves the frame with the finger. The first touch notes the start and the reference positions, a
// held touch shifts everything from them, and the release adds the distance to the anchor so that
// a later UpdateFrameLocation keeps the place.
void RecordVoiceScene::OnDraging() {
  InputManager* input = InputManager::sInstancePtr();
  if (mPageUnusable || input == nullptr) return;
  const InputManager::TouchPoint& touch = input->GetTouch();
  const int state = input->GetTouchState();
  // A drag start of 0, 0 stands for no drag in progress. After a turn the references are taken
  // again, since the positions have changed; with no finger down the release branch below then
  // adds a distance of zero.
  if ((state != InputManager::eTouchNone && mDragStart.x == 0 && mDragStart.y == 0) || mDirectionChanged) {
    mDragStart = {touch.x, touch.y};
    mProgressBar->GetPosition(mBarAtDragStart.x, mBarAtDragStart.y);
    for (int i = 0; i < eControlCount; ++i)
      mContrlPos[i] = {mControls[i]->GetPositionX(), mControls[i]->GetPositionY()};
    for (Follower& f : mFollowers) f.reference = {f.control->GetPositionX(), f.control->GetPositionY()};
    mTouched = 1;
  }
  if (state != InputManager::eTouchHeld) {
    if (state == InputManager::eTouchNone) {
      mDragStart = Point();
      if (mTouched) {
        const YGUIControl* flat = mControls[eMicTimeFlat];
        int& anchorX = mHorizontal ? mPositionX : mPositionPX;
        int& anchorY = mHorizontal ? mPositionY : mPositionPY;
        // With the anchor and the reference at 100 and the control dragged to 130, the anchor
        // becomes 130. UpdateFrameLocation then finds an offset of 30 from the same reference, so
        // nothing jumps.
        anchorX += flat->GetPositionX() - mContrlPos[eMicTimeFlat].x;
        anchorY += flat->GetPositionY() - mContrlPos[eMicTimeFlat].y;
        UpdateFrameLocation();
        mTouched = 0;
      }
    }
    return;
  }
  int dx, dy;
  if (mHorizontal) {
    dx = touch.x - mDragStart.x;
    dy = touch.y - mDragStart.y;
  } else {
    // On the vertical page, page x follows touch y and page y runs against touch x. A finger going
    // from (100, 50) to (90, 70) gives dx 20 and dy 10.
    dx = touch.y - mDragStart.y;
    dy = mDragStart.x - touch.x;
  }
  if (mOrientation == eOrientationLandscape180 || mOrientation == eOrientationPortrait180) {
    dx = -dx;
    dy = -dy;
  }
  const bool portrait = mOrientation == eOrientationPortrait || mOrientation == eOrientationPortrait180;
  const int pageWidth = portrait ? 272 : 480;
  const int pageHeight = portrait ? 480 : 272;
  const Point& ref = mContrlPos[eMicTimeFlat];
  const int w = mControls[eMicTimeFlat]->GetWidth(), h = mControls[eMicTimeFlat]->GetHeight();
  // Only "mic_time_flat" is kept inside the page; the rest follow with the corrected offset. On a
  // page 480 wide, a reference x of 400, a width of 44 and a dx of 60 would end at 504, so dx is
  // cut to 36.
  if (ref.x + dx < 0) dx = -ref.x;
  if (ref.y + dy < 0) dy = -ref.y;
  if (ref.x + dx + w > pageWidth) dx = pageWidth - ref.x - w;
  if (ref.y + dy + h > pageHeight) dy = pageHeight - ref.y - h;
  for (int i = 0; i < eControlCount; ++i) mControls[i]->SetPosition(mContrlPos[i].x + dx, mContrlPos[i].y + dy);
  MoveFollowers(dx, dy);
  mProgressBar->SetPosition(mBarAtDragStart.x + dx, mBarAtDragStart.y + dy);
}

// After the base has turned the menu, the buttons are set again for the present state and the
// frame is placed by the anchor of the new orientation. The flag makes the next OnDraging take
// fresh references, after which Update clears it.
int RecordVoiceScene::SwitchDirection(EOrientationStatus orientation) {
  const int changed = YGUIMenu::SwitchDirection(orientation);
  switch (mVoiceState) {
    case eVoiceRecording:
      PushRecordingUI();
      break;
    case eVoicePlaying:
      PushPlayingUI();
      break;
    case eVoicePaused:
      PushPauseUI();
      break;
    default:
      PushReadyUI();
      break;
  }
  UpdateFrameLocation();
  mDirectionChanged = 1;
  return changed;
}

void RecordVoiceScene::Render() {
  if (mCanvasMenuLayerRef == nullptr || mCanvasRenderRef == nullptr) return;
  mCanvasMenuLayerRef->Clear();
  RenderYGUI(*mCanvasMenuLayerRef);
  if (mProgressBar) mProgressBar->RenderToLayer(*mCanvasMenuLayerRef, mOrientation);
  mCanvasRenderRef->PreDraw();
  mCanvasRenderRef->DrawLayer(mCanvasMenuLayerRef, 1.0f);
  mCanvasRenderRef->PostDraw();
}

// For a recording in a specific folder the resource's name is already the path; otherwise it is
// appended to the archiver's music path. Empty when there is no take or the library no longer
// knows it.
std::string RecordVoiceScene::StoredRecordingPath() const {
  if (mResId == INVALID_RES_ID) return "";
  MediaCenter& media = Manager().GetMediaCenter();
  const ResInfo* res = media.GetResInfo(mRecordType, mResId, false);
  if (res == nullptr) return "";
  return mRecordType == eRT_SpecificFolderAudio ? res->mName : Manager().GetArchiver().mMusicPath + res->mName;
}

void RecordVoiceScene::ExitScene() {
  Microphone* mic = Manager().GetMicrophone();
  // Stopping comes before the report below, because it files the take and decides
  // LastStoreSucceeded.
  if (mic) mic->StopRecord(eMicStateFinished);
  if (AudioDevice* audio = Audio()) audio->stopAll();

  ClearDragBookkeeping();
  if (mProgressBar) {
    mProgressBar->Destroy();
    delete mProgressBar;
    mProgressBar = nullptr;
  }
  Manager().DestroyCanvasLayer(eCanvasLayerRGBA);
  Manager().DestroyCanvasRender();
  mCanvasMenuLayerRef = nullptr;
  mCanvasRenderRef = nullptr;
  YGUIMenu::ExitScene();
  // The page is gone after the base's exit, so these pointers must not outlive it; SetControl and
  // ClearFocus pass over null.
  for (YGUIControl*& control : mControls) control = nullptr;

  if (mParams == nullptr) return;
  // Without a take in this session the launched file name is handed back unchanged.
  std::string filename = mAudioFileName;
  if (mResId != INVALID_RES_ID) {
    // A take that could not be put in place leaves nothing to report.
    filename = mic != nullptr && mic->LastStoreSucceeded() ? StoredRecordingPath() : "";
    std::printf("voicename:%s\n", filename.c_str());
  }
  mParams->GetRoot()["filename"] = filename;
  mParams = nullptr;
}

// Both orientations get the animation, so a turn in the middle of it shows the same one.
void RecordVoiceScene::PlayOnBothPages(const std::string& animation) {
  for (YGUIGrid* page : {mHorizontalGrid, mVerticalGrid})
    if (page) page->PlayAnime(animation);
}

// Steps 1 and 2 play the opening prompt, 3 and 4 the sound before a recording, 5 and 6 the stop
// sound and the save prompt; 0 rests. The even steps 2, 4 and 6 wait for a cue to end, as does
// step 5. Without an audio device the steps stand still.
void RecordVoiceScene::UpdateCueStep(float dt) {
  AudioDevice* audio = Audio();
  if (audio == nullptr) return;
  switch (mCueStep) {
    case 1:
      audio->playSoundCue("HL_ToRecord", 0);
      mCueStep = 2;
      break;
    case 2:
      if (audio->isSoundCuePlaying("HL_ToRecord")) {
        if (mControls[eRecord]) mControls[eRecord]->MarkFocus(1);
      } else {
        if (mControls[eRecord]) mControls[eRecord]->MarkFocus(0);
        mCueStep = 0;
      }
      break;
    case 3:
      audio->playSoundCue("SFX_RECORD", 0);
      mCueStep = 4;
      break;
    case 4:
      if (!audio->isSoundCuePlaying("SFX_RECORD")) {
        // A paused playback does not come back after the recording.
        audio->stopSoundWithoutCue();
        // Recording starts only once the cue is over. UpdateRecordState runs later in the same
        // Update and starts the capture.
        InitRecordParam();
        mVoiceState = eVoiceRecording;
        mCueStep = 0;
      }
      break;
    case 5:
      if (!audio->isSoundCuePlaying("SFX_STOP")) {
        audio->playSoundCue("HL_ToSave", 0);
        mHighlightDelay = 0.0f;
        mCueStep = 6;
      }
      break;
    case 6:
      mHighlightDelay += dt;
      if (!audio->isSoundCuePlaying("HL_ToSave")) {
        if (mControls[eBack]) mControls[eBack]->MarkFocus(0);
        mCueStep = 0;
      } else if (mHighlightDelay > kBackGlowDelay) {
        if (mControls[eBack]) mControls[eBack]->MarkFocus(1);
      }
      break;
    default:
      break;
  }
}

void RecordVoiceScene::Update(float dt) {
  if (mPageUnusable) {
    Manager().SetGameFinished(1);
    return;
  }
  // After "back" the widget stays up until its sound has finished, and nothing else is updated
  // meanwhile.
  if (mIsExiting) {
    AudioDevice* audio = Audio();
    if (audio == nullptr || !audio->isSoundCuePlaying("SFX_BACK")) Manager().SetGameFinished(1);
    return;
  }
  UpdateCueStep(dt);
  YGUIMenu::Update(dt);
  // The other orientation's page keeps in step, so that a turn shows it where this one is.
  YGUIGrid* other = mCurrentPage == mHorizontalGrid ? mVerticalGrid : mHorizontalGrid;
  if (other && other != mCurrentPage) other->Update(std::min(dt, kMaxPageStep));
  if (mPageUnusable) return;
  UpdateRecordState(dt);
  UpdateProgressBar(dt);
  OnDraging();
  // Cleared only after OnDraging has had its chance to use it.
  mDirectionChanged = 0;
}

// Carries out the present voice state once per Update: it pushes the matching buttons, starts or
// stops the capture or playback, and moves on to the next state when the sound or the time runs
// out.
void RecordVoiceScene::UpdateRecordState(float dt) {
  Microphone* mic = Manager().GetMicrophone();
  AudioDevice* audio = Audio();
  switch (mVoiceState) {
    case eVoiceOpenMic:
      // A missing microphone shows only when a recording fails to start.
      if (mic) mic->OpenMic();
      mVoiceState = eVoiceIdle;
      break;
    case eVoiceIdle:
      if (mHasOldRecord) OnTouchProgressBar();
      break;
    case eVoiceRecording: {
      PushRecordingUI();
      // An invalid resource means no take exists yet. StartRecord fills in mResId, so this branch
      // is not entered again on later frames, and an id still invalid afterwards means the start
      // failed.
      if (mResId == INVALID_RES_ID) {
        const int started = mic ? mic->StartRecord(0, &mResId, this, mDestFolder, mDestName) : EMC_InvalidDevice;
        if (mResId == INVALID_RES_ID) {
          ShowRecordingRefused(started);
          return;
        }
        // Asks the microphone what it accepted, not what the launcher gave: a refused folder or
        // name is dropped there, and the take then becomes ordinary audio.
        mRecordType = mic->GetFolder().empty() && mic->GetName().empty() ? eRT_Audio : eRT_SpecificFolderAudio;
      } else if (mRecordAgain) {
        // Cleared before the attempt, so that a new take into the existing resource is started
        // once and not on each frame.
        mRecordAgain = 0;
        const int started = mic ? mic->StartRecordByResID(0, mResId, this) : EMC_InvalidDevice;
        if (started != eMEC_MicOk) {
          // The earlier take stays, whole: offer it and say no recording is possible.
          mRecordLength = mPreviousLength;
          mIsRecording = 0;
          mElapsedTime = 0.0f;
          mVoiceState = eVoiceReadyToPlay;
          PushReadyPlayUI();
          ShowRecordingRefused(started);
          return;
        }
      }
      mElapsedTime += dt;
      if (!mbStopRecord)
        PlayOnBothPages("recording");
      else
        OnOK();
      // Checked after the flag was used above, so the stop comes one frame later: with a limit of
      // 10 seconds the flag is set at about 10.1 and OnOK runs in the next Update.
      if (mElapsedTime >= mRecordLength + kStopMargin) mbStopRecord = 1;
      break;
    }
    case eVoicePlaying:
      // Playing while the pause flag is set means "play" was pressed during a pause, so the sound
      // continues where it stood instead of being loaded again.
      if (mIsPausing) {
        std::puts("resume play");
        mIsPausing = 0;
        if (audio) audio->unPauseSoundWithoutCue();
        return;
      }
      PushPlayingUI();
      mElapsedTime += dt;
      // The bar follows the platform's position in the sound (milliseconds).
      if (audio && audio->isSoundWithOutCuePlaying()) mElapsedTime = audio->getSoundTime() / 1000.0f;
      if (mElapsedTime >= mRecordLength + kStopMargin) mVoiceState = eVoiceReadyToPlay;
      OnTouchProgressBar();
      // A sound that ends before its measured length, or that could not be played, also leads back
      // to the ready state.
      if (audio == nullptr || !audio->isSoundWithOutCuePlaying()) mVoiceState = eVoiceReadyToPlay;
      break;
    case eVoiceReadyToPlay:
      PushReadyPlayUI();
      OnTouchProgressBar();
      break;
    case eVoicePaused:
      PushPauseUI();
      // The flag lets the pause be asked once, although this state is visited on each frame.
      if (!mIsPausing) {
        std::puts("pausing");
        if (audio) audio->pauseSoundWithoutCue();
        mIsPausing = 1;
      }
      break;
    case eVoiceStopped:
      if (audio) audio->stopSoundWithoutCue();
      PushReadyPlayUI();
      OnTouchProgressBar();
      break;
    default:
      break;
  }
}

// While recording, the bar shows the share of the time limit; while playing, the share of the
// take: 3 of 12 seconds give 0.25. The clamp absorbs the stop margin, and a pause leaves the bar
// where it is.
void RecordVoiceScene::UpdateProgressBar(float dt) {
  if (mIsPausing || mProgressBar == nullptr) return;
  float progress = 0.0f;
  if (mVoiceState != eVoiceReadyToPlay && mRecordLength > 0.0f)
    progress = std::max(0.0f, std::min(1.0f, mElapsedTime / mRecordLength));
  mProgressBar->mProgress = progress;
  mProgressBar->Update(dt);
}

void RecordVoiceScene::OnTouchProgressBar() {
  InputManager* input = InputManager::sInstancePtr();
  if (input == nullptr || mProgressBar == nullptr) return;
  const int state = input->GetTouchState();
  if (state == InputManager::eTouchNone || state == InputManager::eTouchHeld) return;
  // The bar is placed in page coordinates, so the touch has to be converted before the hit test.
  const Math3D::vec2 point = ConvertPoint(input->GetTouch().x, input->GetTouch().y);
  const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
  if (!mProgressBar->IsOnProgressBar(x, y)) return;
  int bx, by;
  mProgressBar->GetPosition(bx, by);
  const int length = mProgressBar->GetLength();
  if (length <= 0) return;
  // With the bar at x 100, a length of 200, a touch at 150 and a take of 8 seconds, playback
  // starts at 2 seconds.
  const float t = static_cast<float>(x - bx) / static_cast<float>(length) * mRecordLength;
  mVoiceState = eVoiceStopped;
  mElapsedTime = t;
  PlayRecordSound(t);
}

// Ends a take, whether by "stop", by the time limit or because the capture was lost. The time
// reached becomes the length used for playback, and step 5 waits for the stop sound before the
// save prompt.
void RecordVoiceScene::OnOK() {
  PlayOnBothPages("stop");
  Microphone* mic = Manager().GetMicrophone();
  // A take the full device cannot hold is gone; its card is up.
  if (mic && mic->StopRecord(eMicStateFinished) == eMEC_MicNoSpace) return;
  if (mProgressBar) mProgressBar->mProgress = 0.0f;
  mCueStep = 5;
  mRecordLength = mElapsedTime;
  mIsRecording = 0;
  mVoiceState = eVoiceReadyToPlay;
}

void RecordVoiceScene::Notify(EMicStateEvent event) {
  // A lost capture is closed like a pressed "stop", so what was recorded so far can be kept.
  // Events other than this one and eMicStateNoSpace change nothing here.
  if (event == eMicStateLost) OnOK();
  if (event == eMicStateNoSpace) {
    // The take is gone: the earlier one, if any, is still there to play.
    mIsRecording = 0;
    mElapsedTime = 0.0f;
    mRecordLength = mPreviousLength;
    mVoiceState = mPreviousLength > 0.0f ? eVoiceReadyToPlay : eVoiceIdle;
    if (mPreviousLength > 0.0f)
      PushReadyPlayUI();
    else
      PushReadyUI();
    ShowRecordingRefused(eMEC_MicNoSpace);
  }
}

void RecordVoiceScene::ShowRecordingRefused(int result) {
  // Only a lack of space gets the memory-full card; every other result, a busy media library
  // included, shows the no-microphone one.
  const ECameraScene card = result == eMEC_MicNoSpace ? eCameraSceneMemoryFull : eCameraSceneNoMicrophone;
  mMicrophoneState->PushScene(mMicrophoneState->GetScene(card), eReservedDraw);
}

// Starts the take from the given second. During a pause nothing is loaded or sought: only the
// state changes, and UpdateRecordState then resumes the sound.
void RecordVoiceScene::PlayRecordSound(float seconds) {
  AudioDevice* audio = Audio();
  if (!mIsPausing && audio) {
    std::string path = StoredRecordingPath();
    // A reopened file has no resource yet, so its launch name is played.
    if (path.empty()) path = mDestName;
    std::printf("[Play Record Voice] %s\n", path.c_str());
    audio->stopSoundWithoutCue();
    audio->update(0);
    audio->playSoundWithoutCue(path);
    audio->update(0);
    mElapsedTime = seconds;
    // The platform seeks in milliseconds.
    if (seconds > 0.0f) {
      // Rounded to the nearest millisecond: 1.5 seconds become 1500. A start at 0 needs no seek.
      const unsigned int ms = static_cast<unsigned int>(std::lround(seconds * 1000.0f));
      std::printf("[Play Record Voice] from %u ms\n", ms);
      audio->setSoundTime(ms);
    }
  }
  mIsRecording = 0;
  mVoiceState = eVoicePlaying;
}

void RecordVoiceScene::NotifyEventYGUI(ENotifyEventType type, void* first, void* second) {
  // Nothing works between the press of "record" and the start of the recording.
  if (mCueStep == 3 || mCueStep == 4) return;
  if (type != ENET_Message || !IsInputMessage(first)) return;
  const YGUIMessage* message = static_cast<const YGUIMessage*>(first);
  if (message->mCategory != 0) return;
  if (message->mKind == YGUIMessage::eKindKey && message->mKey == kKeyPop) {
    // Like "back": the widget ends (popping the only scene alone would leave it running).
    mMicrophoneState->PopScene();
    Manager().SetGameFinished(1);
    return;
  }
  if (message->mKind != YGUIMessage::eKindTouchDown || second == nullptr) return;
  AudioDevice* audio = Audio();
  if (audio == nullptr) return;
  const std::string& name = static_cast<YGUIControl*>(second)->mName;
  if (name == "record") {
    std::puts("record!");
    // The prompts are silenced first, so they do not sound over the recording cue that step 3
    // plays.
    audio->stopSoundCue("HL_ToRecord", 0);
    audio->stopSoundCue("HL_ToSave", 0);
    mCueStep = 3;
  } else if (name == "stop") {
    audio->playSoundCue("SFX_STOP", 0);
    if (!mIsRecording) {
      std::puts("Press stop with mIsRecording = false");
      // Outside a recording, "stop" rewinds: the sound is stopped by UpdateRecordState and the bar
      // returns to its start.
      mVoiceState = eVoiceStopped;
      mElapsedTime = 0.0f;
    } else {
      std::puts("Press stop with mIsRecording = true");
      mCueStep = 5;
      // Only asks for the stop; UpdateRecordState calls OnOK, which files the take and sets the
      // length again with the last frame included.
      mbStopRecord = 1;
      mRecordLength = mElapsedTime;
    }
  } else if (name == "back") {
    audio->stopSoundCue("HL_ToSave", 0);
    audio->playSoundCue("SFX_BACK", 0);
    mIsExiting = 1;
  } else if (name == "play") {
    audio->stopSoundCue("HL_ToSave", 0);
    audio->playSoundCue("SFX_PLAY", 0);
    PlayRecordSound(0);
  } else if (name == "pause") {
    audio->playSoundCue("SFX_PAUSE", 0);
    mVoiceState = eVoicePaused;
  }
}

// A `shown` of -1 leaves the control's visibility as it is.
void RecordVoiceScene::SetControl(EControl control, int shown, int enabled) {
  // A control the page lacks is passed over, so the button sets below can be pushed on an unusable
  // page too.
  YGUIControl* p = mControls[control];
  if (p == nullptr) return;
  if (shown >= 0) p->mVisible = shown;
  if (enabled)
    p->Enable();
  else
    p->Disable();
}

void RecordVoiceScene::ClearFocus(EControl control) {
  if (mControls[control]) mControls[control]->mFocusMark = 0;
}

// There is nothing to play yet, so "play" is shown but disabled.
void RecordVoiceScene::PushReadyUI() {
  SetControl(eRecord, 1, 1);
  SetControl(eStop, 0, 0);
  SetControl(ePlay, 1, 0);
  SetControl(ePause, 0, 0);
  SetControl(eBack, 1, 1);
  if (mControls[eBarRed]) mControls[eBarRed]->mVisible = 0;
  ClearFocus(eRecord);
}

// Only "stop" is left to press: "back" stays visible but disabled, so the take has to be ended
// first.
void RecordVoiceScene::PushRecordingUI() {
  SetControl(eRecord, 0, 0);
  SetControl(eStop, 1, 1);
  SetControl(ePlay, 1, 0);
  SetControl(ePause, 0, 0);
  SetControl(eBack, 1, 0);
  if (mControls[eBarRed]) mControls[eBarRed]->mVisible = 1;
}

// Playback leaves "stop" and "pause" enabled. The -1 keeps "back" and "mic_time_flat" as visible
// as they were.
void RecordVoiceScene::PushPlayingUI() {
  SetControl(eRecord, 0, 0);
  SetControl(eStop, 1, 1);
  SetControl(ePlay, 0, 0);
  SetControl(ePause, 1, 1);
  SetControl(eBack, -1, 0);
  if (mControls[eBarRed]) mControls[eBarRed]->mVisible = 0;
  SetControl(eMicTimeFlat, -1, 0);
  ClearFocus(ePause);
  ClearFocus(eStop);
}

// "record" is enabled here as well; a new recording then drops the paused sound in UpdateCueStep.
void RecordVoiceScene::PushPauseUI() {
  SetControl(eRecord, 1, 1);
  SetControl(eStop, 0, 0);
  SetControl(ePlay, 1, 1);
  SetControl(ePause, 0, 0);
  SetControl(eBack, -1, 1);
  if (mControls[eBarRed]) mControls[eBarRed]->mVisible = 0;
  SetControl(eMicTimeFlat, -1, 0);
}

// Used whenever a take can be played. It is pushed on each frame of the ready and stopped states,
// so it also wipes the focus marks of "play" and "record" there.
void RecordVoiceScene::PushReadyPlayUI() {
  SetControl(eRecord, 1, 1);
  SetControl(eStop, 0, 0);
  SetControl(ePlay, 1, 1);
  SetControl(ePause, 0, 0);
  SetControl(eBack, 1, 1);
  if (mControls[eBarRed]) mControls[eBarRed]->mVisible = 0;
  SetControl(eMicTimeFlat, -1, 0);
  ClearFocus(ePlay);
  ClearFocus(eRecord);
}
