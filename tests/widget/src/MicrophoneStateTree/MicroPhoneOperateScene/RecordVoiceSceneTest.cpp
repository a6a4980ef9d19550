/*
 * Runs the recorder widget from launch to exit and checks what its scenes do. A test gives
 * RecorderRun the launch parameters, puts touches and keys into the shared InputManager, and runs
 * frames of a chosen length so that the scene sees them and time passes. Results are read from the
 * scene, the audio device, the microphone and, after Exit, the file name the widget reports. The
 * usual order is Ready, StartRecording, Frames, a tap on stop, then Exit. Input stays as set until
 * it is changed, so a test has to release what it pressed.
 */
#include "MicrophoneStateTree/MicroPhoneOperateScene/RecordVoiceScene.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "BaseFramework/InputManager.h"
#include "CSystemData.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/MemoryFullScene.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/NoMicrophoneScene.h"
#include "MicrophoneStateTree/MicroPhoneOperateScene/RawImageProgressBar.h"
#include "MicrophoneStateTree/MicrophoneState.h"
#include "Sound/AudioDevice.h"
#include "YGUI/YGUIControl.h"
#include "src/RecorderRun.h"

namespace {

using Scene = RecordVoiceScene;

// The front of the stack is the scene on top. Null means the stack is empty, which is how a test
// sees that the last scene was popped.
IScene* Top() {
  const auto& stack = RecorderRun::Manager().GetMicrophoneState()->GetSceneStack();
  return stack.empty() ? nullptr : stack.front().mScene;
}

// The cast is unchecked and relies on the scene registered under eCameraSceneRecordVoice being a
// RecordVoiceScene. It finds that scene even while another one lies on top of it.
Scene& Recorder() {
  return *static_cast<Scene*>(RecorderRun::Manager().GetMicrophoneState()->GetScene(eCameraSceneRecordVoice));
}

bool Finished() { return RecorderRun::Manager().IsGameFinished() != 0; }

// Sets the state without running a frame, so a press and a release need a frame between them to be
// seen as two events.
void TouchRaw(int x, int y, bool down) { InputManager::sInstance().mTouchRaw = {x, y, down}; }

// A press and a release on the middle of a control of the horizontal page.
void Tap(RecorderRun& run, Scene::EControl which) {
  const YGUIControl* c = Recorder().GetBoundControl(which);
  ASSERT_NE(c, nullptr);
  // The position is read again for the release, so that one also lands on the control if the press
  // or the frame moved it.
  TouchRaw(c->GetPositionX() + c->GetWidth() / 2, c->GetPositionY() + c->GetHeight() / 2, true);
  run.Frame();
  TouchRaw(c->GetPositionX() + c->GetWidth() / 2, c->GetPositionY() + c->GetHeight() / 2, false);
  run.Frame();
}

void Frames(RecorderRun& run, int count, uint64_t ms = 16) {
  for (int i = 0; i < count; ++i) run.Frame(ms);
}

// Entered, microphone open, the page's entry animation over.
void Ready(RecorderRun& run) {
  run.Start();
  // 30 frames of 16 ms are 480 ms. Taps made sooner can fall into the entry animation.
  Frames(run, 30);
}

// "record", then frames until the record sound has ended and the capture runs.
void StartRecording(RecorderRun& run) {
  Tap(run, Scene::eRecord);
  // Capped at 200 frames, 3.2 s of widget time, so a recording that does not begin fails the check
  // below instead of looping forever.
  for (int i = 0; i < 200 && Recorder().GetVoiceState() != Scene::eVoiceRecording; ++i) run.Frame();
  ASSERT_EQ(Recorder().GetVoiceState(), Scene::eVoiceRecording);
}

// A canonical 44-byte header and `dataBytes` of (sparse) sound.
void WriteWav(const std::string& path, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes,
              const std::string& extraChunk = "") {
  // RIFF numbers are little-endian: 32000 is 0x7D00 and is written as the bytes 00 7D 00 00.
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Bytes per second: 44100 Hz, 2 channels and 16 bits make 176400.
  const uint32_t byteRate = rate * channels * bits / 8;
  std::string head = "RIFF" + le32(36 + dataBytes) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(channels) +
                     le32(rate) + le32(byteRate) + le16(static_cast<uint16_t>(channels * bits / 8)) + le16(bits) +
                     extraChunk + "data" + le32(dataBytes);
  WriteAll(path, head);
  // Lengthens the file to its full size without writing the sound. The added bytes read as zero,
  // so 8820000 bytes of silence cost next to nothing.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(head.size() + dataBytes)), 0);
}

// The body needs an even length: RIFF pads odd chunks with a byte that is not added here and is
// not counted in the size.
std::string Chunk(const std::string& id, const std::string& body) {
  const uint32_t n = static_cast<uint32_t>(body.size());
  return id + std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} + body;
}

TEST(RecordVoiceScene, LaunchPositionsAndTimeLimitAreReadAndBounded) {
  // Landscape positions end at 436 = 480 - 44 and 228 = 272 - 44, portrait ones at the same two
  // numbers swapped, so 229 becomes 228. Negative positions become 0. A limit of 0, below 0 or
  // above 100 becomes 100 s, and a number given as text, "12", is accepted.
  struct Case {
    std::string params;
    int x, y, px, py;
    float limit;
  } cases[] = {
      {"{}", 0, 0, 0, 0, 100.0f},
      {R"({"positionX": -5, "positionY": 40, "limittime": 30})", 0, 40, 0, 0, 30.0f},
      {R"({"positionX": 500, "positionY": 900, "positionPX": 229, "positionPY": 900, "limittime": 250})", 436, 228, 228,
       436, 100.0f},
      {R"({"limittime": 0})", 0, 0, 0, 0, 100.0f},
      {R"({"limittime": -7, "positionX": "12"})", 12, 0, 0, 0, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    RecorderRun run(c.params);
    run.Start();
    Scene& scene = Recorder();
    int x, y, px, py;
    scene.GetAnchor(x, y, px, py);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
    EXPECT_FLOAT_EQ(scene.GetTimeLimit(), c.limit);
    // The anchor's corner goes where the launcher said; the bar follows "record".
    const YGUIControl* flat = scene.GetBoundControl(Scene::eMicTimeFlat);
    EXPECT_EQ(flat->GetPositionX(), c.x);
    EXPECT_EQ(flat->GetPositionY(), c.y);
    const YGUIControl* record = scene.GetBoundControl(Scene::eRecord);
    int bx, by;
    scene.GetProgressBar()->GetPosition(bx, by);
    // The bar keeps a fixed offset of 48 across and 16 down from "record", whatever the anchor is.
    EXPECT_EQ(bx, record->GetPositionX() + 48);
    EXPECT_EQ(by, record->GetPositionY() + 16);
  }
}

// The length is the data bytes over the byte rate: 32000 bytes at 16000 Hz, mono, 16 bits are 1000
// ms. Files that are missing or malformed give 0 instead of an error.
TEST(RecordVoiceScene, WavLengthsComeFromTheChunksIn64Bits) {
  TempFolder dir;
  const std::string wav = dir / "a.wav";
  WriteWav(wav, 16000, 1, 16, 32000);
  EXPECT_EQ(Scene::ReadWavLengthMs(wav), 1000u);
  // 50 s of 44.1 kHz stereo: the byte count times 1000 does not fit in 32 bits.
  WriteWav(wav, 44100, 2, 16, 8820000);
  EXPECT_EQ(Scene::ReadWavLengthMs(wav), 50000u);
  // A chunk between "fmt " and "data".
  WriteWav(wav, 8000, 1, 8, 4000, Chunk("LIST", std::string(26, 'x')));
  EXPECT_EQ(Scene::ReadWavLengthMs(wav), 500u);
  // A zero rate would divide by zero.
  WriteWav(wav, 0, 1, 16, 32000);
  EXPECT_EQ(Scene::ReadWavLengthMs(wav), 0u);
  // A data size past the end of the file counts what is there.
  WriteWav(wav, 16000, 1, 16, 16000);
  std::string bytes = ReadAll(wav);
  // Bytes 40 to 43 hold the data size, low byte first, and now claim 2147483647. The 16000 bytes
  // really there last 500 ms at 32000 bytes a second.
  bytes[40] = char(0xff), bytes[41] = char(0xff), bytes[42] = char(0xff), bytes[43] = char(0x7f);
  WriteAll(wav, bytes);
  EXPECT_EQ(Scene::ReadWavLengthMs(wav), 500u);
  WriteAll(wav, "RIFX....WAVEfmt ");
  EXPECT_EQ(Scene::ReadWavLengthMs(wav), 0u);
  WriteAll(wav, "RIFF\x04\0\0\0WAVE");
  EXPECT_EQ(Scene::ReadWavLengthMs(wav), 0u) << "no chunks";
  EXPECT_EQ(Scene::ReadWavLengthMs(dir / "missing.wav"), 0u);
}

// "$DEVICE" stands for the storage root; the scene is expected to replace it with the real path.
const char* const kBookRecording = "$DEVICE/Players/1/LocalData/RecordAudios/3_1.wav";

// The size is captured by value because the callback runs after this function has returned. mkdir
// makes just the last folder, so LocalData has to exist by then.
RecorderRun::Prepare EarlierTake(uint32_t dataBytes) {
  return [dataBytes](const std::string& device) {
    mkdir((device + "Players/1/LocalData/RecordAudios").c_str(), 0755);
    WriteWav(device + "Players/1/LocalData/RecordAudios/3_1.wav", 16000, 1, 16, dataBytes);
  };
}

TEST(RecordVoiceScene, AnEarlierRecordingOpensReadyToPlayWithoutPrompt) {
  // 32000 bytes are 1 s of sound and count as an earlier take. A file with a header and no sound
  // does not, so play stays disabled and the record prompt is heard.
  for (uint32_t dataBytes : {32000u, 0u}) {
    SCOPED_TRACE(dataBytes);
    RecorderRun run(
        std::string(R"({"usedopengl": true, "folderpath": "/tmp", "audiofilename": ")") + kBookRecording + "\"}",
        1LL << 32, "", EarlierTake(dataBytes));
    const std::string file = RecorderRun::Storage().mPlayerDataPath + "RecordAudios/3_1.wav";
    run.Start();
    Scene& scene = Recorder();
    EXPECT_EQ(scene.GetDestFolder(), "") << "the name wins";
    EXPECT_EQ(scene.GetDestName(), file);
    if (dataBytes != 0) {
      EXPECT_TRUE(scene.HasOldRecord());
      EXPECT_FLOAT_EQ(scene.GetRecordLength(), 1.0f);
      EXPECT_EQ(scene.GetCueStep(), 0) << "no record prompt";
      EXPECT_FALSE(scene.GetBoundControl(Scene::ePlay)->IsDisabled());
      EXPECT_FALSE(AudioDevice::sInstance()->isSoundCuePlaying("HL_ToRecord"));
    } else {
      EXPECT_FALSE(scene.HasOldRecord());
      EXPECT_TRUE(scene.GetBoundControl(Scene::ePlay)->IsDisabled());
      EXPECT_TRUE(AudioDevice::sInstance()->isSoundCuePlaying("HL_ToRecord"));
    }
    run.Exit();
    EXPECT_EQ(run.Filename(), file) << "nothing recorded: the name as given";
  }
}

TEST(RecordVoiceScene, TheTimeLimitStopsTheRecordingOneUpdateAfterItPassesAndTheTakeIsReported) {
  RecorderRun run(R"({"limittime": 5})");
  Ready(run);
  StartRecording(run);
  Scene& scene = Recorder();
  // While recording, the record length is the limit; once stopped it becomes the time measured.
  EXPECT_FLOAT_EQ(scene.GetRecordLength(), 5.0f);
  EXPECT_EQ(RecorderRun::Mic().GetRecordState(), Microphone::eRecording);
  // 100 ms frames: the elapsed time reaches 5.1 s at the 51st.
  Frames(run, 50, 100);
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoiceRecording);
  EXPECT_LT(scene.GetElapsedTime(), 5.1f);
  run.Frame(100);
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoiceRecording) << "the flag is set, the stop comes next";
  run.Frame(100);
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoiceReadyToPlay);
  EXPECT_GE(scene.GetRecordLength(), 5.2f) << "the time at the update that ended it";
  EXPECT_LT(scene.GetRecordLength(), 5.3f);
  EXPECT_EQ(RecorderRun::Mic().GetRecordState(), Microphone::eIdle);
  const std::string stored = RecorderRun::Storage().mMusicPath + "mvwgaudio_1.wav";
  // Two bytes a sample, so bytes / 2 * 1000 / rate is the stored length in ms. The 17 ms allowed
  // cover one 16 ms frame and rounding.
  EXPECT_NEAR(WavDataBytes(stored) / 2 * 1000.0 / ZuliHost::AudioCapture::kRate, scene.GetRecordLength() * 1000, 17)
      << "the capture ran as long as the recording, to a frame";
  // The play button follows the new state at the next update, so it is checked a frame later.
  run.Frame();
  EXPECT_FALSE(scene.GetBoundControl(Scene::ePlay)->IsDisabled());
  run.Exit();
  EXPECT_EQ(run.Filename(), stored);
}

TEST(RecordVoiceScene, ALimitAboveAHundredSecondsStopsAtAHundred) {
  RecorderRun run(R"({"limittime": 250})");
  Ready(run);
  StartRecording(run);
  // With 1 s frames the 250 s asked for would need far more of them. Still recording after 100,
  // the scene needs one update to pass the limit and one to stop, hence the two below.
  Frames(run, 100, 1000);
  EXPECT_EQ(Recorder().GetVoiceState(), Scene::eVoiceRecording);
  Frames(run, 2, 1000);
  EXPECT_EQ(Recorder().GetVoiceState(), Scene::eVoiceReadyToPlay);
  EXPECT_LT(Recorder().GetRecordLength(), 103.0f);
}

TEST(RecordVoiceScene, NothingAnswersWhileTheRecordSoundPlays) {
  RecorderRun run("{}");
  Ready(run);
  // A plain tap and not StartRecording, which would wait until the sound is over and miss the
  // state under test.
  Tap(run, Scene::eRecord);
  Scene& scene = Recorder();
  ASSERT_TRUE(AudioDevice::sInstance()->isSoundCuePlaying("SFX_RECORD"));
  InputManager::sInstance().mButtonEvent[5] = true;
  run.Frame();
  InputManager::sInstance().mButtonEvent[5] = false;
  EXPECT_FALSE(Finished()) << "key 5 waits";
  Tap(run, Scene::eBack);
  EXPECT_FALSE(scene.IsExiting());
}

TEST(RecordVoiceScene, KeyFiveEndsTheWidget) {
  RecorderRun run("{}");
  Ready(run);
  InputManager::sInstance().mButtonEvent[5] = true;
  // The first frame marks the widget finished and the second pops the scene, so the empty stack is
  // checked after the second.
  run.Frame();
  InputManager::sInstance().mButtonEvent[5] = false;
  EXPECT_TRUE(Finished());
  run.Frame();
  EXPECT_EQ(Top(), nullptr) << "popped";
  run.Exit();
  EXPECT_EQ(run.Filename(), "");
}

TEST(RecordVoiceScene, StopPlayPauseAndASeekInMilliseconds) {
  RecorderRun run("{}");
  Ready(run);
  StartRecording(run);
  Frames(run, 100, 100);  // 10 s
  Tap(run, Scene::eStop);
  Scene& scene = Recorder();
  ASSERT_EQ(scene.GetVoiceState(), Scene::eVoiceReadyToPlay);
  const float length = scene.GetRecordLength();
  EXPECT_NEAR(length, 10.0f, 0.05f);
  AudioDevice& audio = *AudioDevice::sInstance();

  Tap(run, Scene::ePlay);
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoicePlaying);
  EXPECT_TRUE(audio.isSoundWithOutCuePlaying());
  Frames(run, 10, 100);
  Tap(run, Scene::ePause);
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoicePaused);
  const unsigned paused = audio.getSoundTime();
  // A full second passes while paused, and the sound time must not move.
  Frames(run, 10, 100);
  EXPECT_EQ(audio.getSoundTime(), paused);
  Tap(run, Scene::ePlay);
  run.Frame();
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoicePlaying);
  EXPECT_GE(audio.getSoundTime(), paused) << "resumed, not restarted";
  EXPECT_LT(audio.getSoundTime(), paused + 200);
  Tap(run, Scene::eStop);
  // Stopping playback gives eVoiceStopped, whereas stopping a recording or playing to the end
  // gives eVoiceReadyToPlay.
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoiceStopped);
  EXPECT_FLOAT_EQ(scene.GetElapsedTime(), 0.0f);
  EXPECT_FALSE(audio.isSoundWithOutCuePlaying());

  // 40 % along the bar plays from 4000 ms, and the bar follows the sound.
  const RawImageProgressBar& bar = *scene.GetProgressBar();
  int bx, by;
  bar.GetPosition(bx, by);
  const int x = bx + bar.GetLength() * 2 / 5;
  TouchRaw(x, by + 4, true);
  // The press alone starts playback at that point; the release comes later and is not needed for
  // it.
  run.Frame();
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoicePlaying);
  const float t = static_cast<float>(x - bx) / bar.GetLength() * length;
  // Sound time is in milliseconds and t in seconds, hence the factor 1000. The 20 ms allowed leave
  // room for the frame that has just run.
  EXPECT_NEAR(audio.getSoundTime(), t * 1000.0f, 20.0f);
  TouchRaw(x, by + 4, false);
  Frames(run, 5, 100);
  EXPECT_NEAR(scene.GetElapsedTime() * 1000.0f, audio.getSoundTime(), 1.0f);
  EXPECT_GT(scene.GetElapsedTime(), t);
  // Played to the end: ready to play again.
  Frames(run, 80, 100);
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoiceReadyToPlay);
}

TEST(RecordVoiceScene, WithoutMicrophoneRecordShowsTheNoMicrophoneScreenWhoseOkEnds) {
  // One launch without a file name and one with. As nothing gets recorded, the widget must report
  // an empty name for the first and the given name, untouched, for the second.
  for (const char* params : {"{}", R"({"audiofilename": "page.wav"})"}) {
    SCOPED_TRACE(params);
    RecorderRun run(params);
    ZuliHost::DeviceStorage::Get().SetMicrophonePresent(false);
    Ready(run);
    Tap(run, Scene::eRecord);
    Frames(run, 60);
    MicrophoneState* state = RecorderRun::Manager().GetMicrophoneState();
    ASSERT_EQ(Top(), state->GetScene(eCameraSceneNoMicrophone));
    // The recorder stays on the stack beneath the new screen, so the last entry is the recorder's.
    ASSERT_EQ(state->GetSceneStack().size(), 2u);
    EXPECT_EQ(state->GetSceneStack().back().mMode, eReservedDraw) << "drawn below, not updated";
    // Keys do nothing here; "ok" ends the widget.
    InputManager::sInstance().mButtonEvent[5] = true;
    run.Frame();
    InputManager::sInstance().mButtonEvent[5] = false;
    run.Frame();
    EXPECT_FALSE(Finished());
    // The static cast holds because the assertion above has shown which scene is on top.
    auto* screen = static_cast<NoMicrophoneScene*>(Top());
    const YGUIControl* ok = screen->GetControl("ok");
    ASSERT_NE(ok, nullptr);
    TouchRaw(ok->GetPositionX() + 10, ok->GetPositionY() + 10, true);
    run.Frame();
    EXPECT_TRUE(Finished());
    run.Exit();
    EXPECT_EQ(run.Filename(), std::string(params) == "{}" ? "" : "page.wav");
  }
}

TEST(RecordVoiceScene, AFailedNewTakeShowsTheNoMicrophoneScreenAndKeepsTheEarlierTake) {
  RecorderRun run("{}");
  Ready(run);
  StartRecording(run);
  Frames(run, 20, 100);
  Tap(run, Scene::eStop);
  Scene& scene = Recorder();
  const float length = scene.GetRecordLength();
  // The microphone goes away after the first take is complete, so the second attempt fails with a
  // recording already in hand.
  ZuliHost::DeviceStorage::Get().SetMicrophonePresent(false);
  Frames(run, 300);  // the save prompt
  Tap(run, Scene::eRecord);
  Frames(run, 60);
  EXPECT_EQ(Top(), RecorderRun::Manager().GetMicrophoneState()->GetScene(eCameraSceneNoMicrophone));
  // Length and state still belong to the first take of about 2 s, and its file, number 1, is the
  // one reported at exit.
  EXPECT_FLOAT_EQ(scene.GetRecordLength(), length);
  EXPECT_EQ(scene.GetVoiceState(), Scene::eVoiceReadyToPlay);
  const std::string stored = RecorderRun::Storage().mMusicPath + "mvwgaudio_1.wav";
  run.Exit();
  EXPECT_EQ(run.Filename(), stored);
}

TEST(RecordVoiceScene, AMissingPageOrControlEndsTheWidget) {
  for (bool lacksControl : {false, true}) {
    SCOPED_TRACE(lacksControl);
    // The callback runs before the scene loads its page. Both the horizontal and the vertical page
    // are changed, so neither can stand in for the other.
    RecorderRun run("{}", 1LL << 32, "", [&](const std::string&) {
      const std::string pages = CSystemData::Instance()->GetCurrentTitlePath().raw() + "res/UI/Page/";
      for (const char* page : {"menu_larkspur.xml", "menu_larkspur_vert.xml"}) {
        const std::string path = pages + page;
        if (!lacksControl) {
          std::remove(path.c_str());
          continue;
        }
        std::string xml = ReadAll(path);
        // "Name='record'" is 13 characters long. If a page lacked that text, find would return
        // npos and replace would throw, so the test cannot pass on an unchanged page.
        xml.replace(xml.find("Name='record'"), 13, "Name='rekord'");
        WriteAll(path, xml);
      }
    });
    run.Start();
    EXPECT_TRUE(Finished());
    run.Exit();
    EXPECT_EQ(run.Filename(), "");
  }
}

// The page's panel, which no name binds, keeps its page offset to the
// anchor too: at the launch position, while dragged and after.
TEST(RecordVoiceScene, ADragMovesTheClusterAndStopsAtThePageEdge) {
  RecorderRun run(R"({"positionX": 100, "positionY": 100})");
  Ready(run);
  Scene& scene = Recorder();
  const YGUIControl* flat = scene.GetBoundControl(Scene::eMicTimeFlat);
  const YGUIControl* record = scene.GetBoundControl(Scene::eRecord);
  const YGUIControl* panel = scene.GetCurrentPage()->GetControlByName("panel");
  ASSERT_NE(panel, nullptr);
  const int recordDx = record->GetPositionX() - flat->GetPositionX();
  auto panelAtAnchor = [&] {
    return panel->GetPositionX() == flat->GetPositionX() && panel->GetPositionY() == flat->GetPositionY();
  };
  EXPECT_TRUE(panelAtAnchor()) << panel->GetPositionX() << "," << panel->GetPositionY();
  // The touch lands 10 pixels inside the anchor at (100, 100). Moving it by +20 and -20 moves the
  // anchor by as much, to (120, 80). The frame in between lets the scene see the press before the
  // move.
  TouchRaw(110, 110, true);
  run.Frame();
  TouchRaw(130, 90, true);
  run.Frame();
  EXPECT_EQ(flat->GetPositionX(), 120);
  EXPECT_EQ(flat->GetPositionY(), 80);
  EXPECT_EQ(record->GetPositionX() - flat->GetPositionX(), recordDx);
  EXPECT_TRUE(panelAtAnchor()) << panel->GetPositionX() << "," << panel->GetPositionY();
  // Unbounded, the anchor would go to 990. It stops where the cluster's right side reaches 480,
  // while y stays at 80.
  TouchRaw(1000, 90, true);
  run.Frame();
  EXPECT_EQ(flat->GetPositionX(), 480 - flat->GetWidth()) << "its right side meets the edge";
  TouchRaw(1000, 90, false);
  run.Frame();
  run.Frame();
  int x, y, px, py;
  scene.GetAnchor(x, y, px, py);
  EXPECT_EQ(x, 480 - flat->GetWidth());
  EXPECT_EQ(y, 80);
  int bx, by;
  scene.GetProgressBar()->GetPosition(bx, by);
  EXPECT_EQ(bx, record->GetPositionX() + 48);
  EXPECT_TRUE(panelAtAnchor()) << panel->GetPositionX() << "," << panel->GetPositionY();
}

TEST(MemoryFullScene, BackWaitsForTheEntryAnimationThenEnds) {
  // One byte under 500 MiB of free space makes the widget open on the memory-full screen instead
  // of the recorder.
  RecorderRun run("{}", 524287999);
  run.Start();
  // A dynamic cast, as the type of the top scene is itself under test: another scene gives null
  // and fails the assertion.
  auto* screen = dynamic_cast<MemoryFullScene*>(Top());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(AudioDevice::sInstance()->isSoundCuePlaying(MemoryFullScene::kMessageCue));
  const YGUIControl* back = screen->GetControl("back");
  ASSERT_NE(back, nullptr);
  TouchRaw(back->GetPositionX() + 10, back->GetPositionY() + 10, true);
  run.Frame();
  TouchRaw(0, 0, false);
  run.Frame();
  EXPECT_FALSE(Finished()) << "still animating";
  // 40 frames of 16 ms, 640 ms, outlast the entry animation, after which the same press ends the
  // widget.
  Frames(run, 40);
  TouchRaw(back->GetPositionX() + 10, back->GetPositionY() + 10, true);
  run.Frame();
  EXPECT_TRUE(Finished());
}

}  // namespace
