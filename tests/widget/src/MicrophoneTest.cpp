/*
 * Records on the virtual clock and checks how much sound ends up in which WAV file, under which
 * media record, and what the observer is told. A take goes from OpenMic() through StartRecord() to
 * StopRecord() or CloseMic(), after which the temporary capture is gone and the sound lies at its
 * destination. Since the tests move the clock themselves, the expected data size follows exactly
 * from the milliseconds that were not paused. Losing the device takes another route: the USB
 * message sets a pending flag, and the next frame stops and files the take.
 */
#include "Microphone.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "Morvanta/Zuli/CUSBDeviceMessage.h"
#include "src/RecorderRun.h"
#include "WbMicrophone.h"
#include "ZuliHost/EventHub.h"

namespace {

// Reads the current id from inside the callback as well as noting the event. That shows the order
// within a stop: the observer is told first, and the id is cleared afterwards.
struct Observer : MicStateObserver {
  void Notify(EMicStateEvent event) override {
    events.push_back(event);
    idDuringCall = RecorderRun::Mic().GetCurrentAudioRes();
  }
  std::vector<EMicStateEvent> events;
  int idDuringCall = INVALID_RES_ID;
};

// Bytes of `ms` milliseconds of the capture's 16-bit mono sound.
long CaptureBytes(long ms) { return ms * ZuliHost::AudioCapture::kRate / 1000 * 2; }

// Posts the message and dispatches it at once, so the microphone's handler has run by the time
// this returns. The callers rely on that when they read the trace or the pending flag straight
// away.
void SendUsbState(int state) {
  Morvanta::Zuli::tUSBDeviceData data{state, 0, 0};
  ZuliHost::EventHub::Get().Post(Morvanta::Zuli::CUSBDeviceMessage(data));
  ZuliHost::EventHub::Get().Dispatch();
}

TEST(Microphone, RecordsIntoTheMusicFolderFilesOnStopAndTellsTheObserverOnce) {
  RecorderRun run;
  Microphone& mic = RecorderRun::Mic();
  ASSERT_EQ(mic.OpenMic(), 0);
  Observer observer;
  int id = INVALID_RES_ID;
  ASSERT_EQ(mic.StartRecord(0, &id, &observer, "", ""), 0);
  EXPECT_NE(id, INVALID_RES_ID);
  EXPECT_EQ(mic.GetRecordState(), Microphone::eRecording);
  const std::string capture = RecorderRun::Media().temporaryAudioName();
  EXPECT_TRUE(IsFile(capture));
  // A second start while recording changes nothing.
  Observer other;
  EXPECT_EQ(mic.StartRecord(0, nullptr, &other, "", ""), 0);
  EXPECT_EQ(mic.GetCurrentAudioRes(), id);
  // No Frame() runs between start and stop, so nothing here calls Sync(). The stored file must
  // still hold the whole 1500 ms.
  WidgetTestEnv::AdvanceMs(1500);
  EXPECT_EQ(mic.StopRecord(eMicStateFinished), 0);
  EXPECT_EQ(observer.events, std::vector<EMicStateEvent>{eMicStateFinished});
  EXPECT_TRUE(other.events.empty());
  EXPECT_EQ(observer.idDuringCall, id) << "the id is still set while the observer is told";
  EXPECT_EQ(mic.GetCurrentAudioRes(), INVALID_RES_ID);
  EXPECT_EQ(mic.GetRecordState(), Microphone::eIdle);
  EXPECT_TRUE(mic.LastStoreSucceeded());
  const std::string stored = RecorderRun::Storage().mMusicPath + "mvwgaudio_" + std::to_string(id) + ".wav";
  // 1500 ms come to 1.5 * kRate samples of two bytes each. The chunk size is compared, so the
  // header does not count.
  EXPECT_EQ(WavDataBytes(stored), CaptureBytes(1500));
  EXPECT_FALSE(IsFile(capture));
  // A finished take leaves a media record and a stored file, but neither the temporary capture nor
  // a journal.
  EXPECT_NE(RecorderRun::Media().GetResInfo(eRT_Audio, id, false), nullptr);
  EXPECT_FALSE(IsFile(RecorderRun::Media().JournalPath(eRT_Audio)));

  // Idle: nothing filed, nobody told.
  EXPECT_EQ(mic.StopRecord(eMicStateFinished), 0);
  EXPECT_EQ(observer.events.size(), 1u);
  EXPECT_EQ(RecorderRun::Media().GetResInfoList(eRT_Audio).size(), 1u);
}

TEST(Microphone, RefusesToStartWhenClosedAbsentFullOrGivenBothDestinations) {
  // Exactly the reserved amount is free, which still allows a recording. The last part of the test
  // takes away one byte and is refused.
  RecorderRun run("", MediaCenter::kReservedBytes);
  Microphone& mic = RecorderRun::Mic();
  EXPECT_EQ(mic.StartRecord(0, nullptr, nullptr, "", ""), EMC_InvalidDevice) << "not open";
  // 5 is the answer to a pause when nothing is being recorded, 6 the answer to a resume when
  // nothing is paused.
  EXPECT_EQ(mic.pauseRecord(), 5);
  EXPECT_EQ(mic.resumeRecord(), 6);

  // With the device absent, opening fails and leaves the microphone closed, so the start after it
  // is refused for the same reason as before.
  ZuliHost::DeviceStorage::Get().SetMicrophonePresent(false);
  testing::internal::CaptureStdout();
  EXPECT_EQ(mic.OpenMic(), EMC_InvalidDevice);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("[WbMicrophone][OpenMic] EMC_InvalidDevice."),
            std::string::npos);
  EXPECT_EQ(mic.IsValid(), 0);
  EXPECT_EQ(mic.StartRecord(0, nullptr, nullptr, "", ""), EMC_InvalidDevice);

  ZuliHost::DeviceStorage::Get().SetMicrophonePresent(true);
  ASSERT_EQ(mic.OpenMic(), 0);
  const std::string folder = RecorderRun::Storage().mMusicPath;
  // A folder and a file name together are refused even though the device is open, and no take is
  // begun.
  EXPECT_EQ(mic.StartRecord(0, nullptr, nullptr, folder, folder + "a.wav"), EMC_InvalidDevice);
  EXPECT_EQ(mic.GetRecordState(), Microphone::eIdle);

  ZuliHost::DeviceStorage::Get().SetFreeBytesOverride(MediaCenter::kReservedBytes - 1);
  // The lack of space has its own result, 1, and is also told on stdout, hence the capture around
  // the call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(mic.StartRecord(0, nullptr, nullptr, "", ""), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("not enough space."), std::string::npos);
  EXPECT_EQ(mic.GetRecordState(), Microphone::eIdle);
  EXPECT_TRUE(RecorderRun::Media().GetResInfoList(eRT_Audio).empty());
}

TEST(Microphone, PauseLeavesTheTimeOutAndClosingWhilePausedStillFilesTheTake) {
  RecorderRun run;
  Microphone& mic = RecorderRun::Mic();
  ASSERT_EQ(mic.OpenMic(), 0);
  Observer observer;
  int id = INVALID_RES_ID;
  ASSERT_EQ(mic.StartRecord(0, &id, &observer, "", ""), 0);
  WidgetTestEnv::AdvanceMs(500);
  EXPECT_EQ(mic.resumeRecord(), 6) << "not paused";
  ASSERT_EQ(mic.pauseRecord(), 0);
  EXPECT_EQ(mic.GetRecordState(), Microphone::ePaused);
  EXPECT_EQ(mic.pauseRecord(), 5);
  EXPECT_EQ(mic.StartRecord(0, nullptr, nullptr, "", ""), 0) << "a paused take blocks a second one";
  // These two seconds fall into the pause and must not show up in the file.
  WidgetTestEnv::AdvanceMs(2000);
  ASSERT_EQ(mic.resumeRecord(), 0);
  WidgetTestEnv::AdvanceMs(250);
  ASSERT_EQ(mic.pauseRecord(), 0);
  WidgetTestEnv::AdvanceMs(1000);
  // Closing ends the paused take as a normal stop would: the observer gets eMicStateFinished and
  // the file is stored.
  EXPECT_EQ(mic.CloseMic(), 0);
  EXPECT_EQ(mic.IsValid(), 0);
  EXPECT_EQ(observer.events, std::vector<EMicStateEvent>{eMicStateFinished});
  const std::string stored = RecorderRun::Storage().mMusicPath + "mvwgaudio_" + std::to_string(id) + ".wav";
  // 500 ms before the first pause and 250 ms after the resume make 750. The paused 2000 and 1000
  // ms are left out.
  EXPECT_EQ(WavDataBytes(stored), CaptureBytes(750));
  EXPECT_FALSE(ZuliHost::AudioCapture::Get().IsCapturing());
}

TEST(Microphone, ASuspensionOfTheWidgetPausesTheRecording) {
  RecorderRun run;
  run.Frame();
  Microphone& mic = RecorderRun::Mic();
  ASSERT_EQ(mic.OpenMic(), 0);
  int id = INVALID_RES_ID;
  ASSERT_EQ(mic.StartRecord(0, &id, nullptr, "", ""), 0);
  WidgetTestEnv::AdvanceMs(300);
  // Nothing calls pauseRecord() or resumeRecord() here. Suspending and resuming the application
  // has to do both, so 300 + 200 ms are stored and the 5000 ms between them are not.
  run.App().Suspend();
  EXPECT_EQ(mic.GetRecordState(), Microphone::ePaused);
  WidgetTestEnv::AdvanceMs(5000);
  run.App().Resume();
  EXPECT_EQ(mic.GetRecordState(), Microphone::eRecording);
  WidgetTestEnv::AdvanceMs(200);
  mic.StopRecord(eMicStateFinished);
  EXPECT_EQ(WavDataBytes(RecorderRun::Storage().mMusicPath + "mvwgaudio_" + std::to_string(id) + ".wav"),
            CaptureBytes(500));
}

TEST(Microphone, DestinationsFromTheLauncherAreFiledOnlyWhereTheyAreSafe) {
  RecorderRun run;
  Microphone& mic = RecorderRun::Mic();
  ASSERT_EQ(mic.OpenMic(), 0);
  const std::string data = RecorderRun::Storage().mPlayerDataPath;
  const std::string music = RecorderRun::Storage().mMusicPath;
  // The folder has to exist before the first case names it. "Missing" is deliberately not created,
  // as two of the cases need a folder that is not there.
  ASSERT_EQ(mkdir((data + "RecordAudios").c_str(), 0755), 0);
  WriteAll(data + "RecordAudios/notes.wav", "not a sound");
  // One launcher request and the place where its take must be filed. A destination that is turned
  // down does not make the start fail: the take goes to the music folder as an eRT_Audio record
  // instead.
  struct Case {
    std::string folder, name;
    EResType type;
    std::string file;  // without the id when it ends with "_"
  } cases[] = {
      {data + "RecordAudios", "", eRT_SpecificFolderAudio, data + "RecordAudios/mvwspecificaudio_"},
      {data + "RecordAudios/", "", eRT_SpecificFolderAudio, data + "RecordAudios/mvwspecificaudio_"},
      {"", data + "RecordAudios/3_1.wav", eRT_SpecificFolderAudio, data + "RecordAudios/3_1.wav"},
      {"RecordAudios/", "", eRT_Audio, music + "mvwgaudio_"},                     // relative
      {data + "RecordAudios/../../", "", eRT_Audio, music + "mvwgaudio_"},        // ".."
      {"/tmp", "", eRT_Audio, music + "mvwgaudio_"},                              // outside the device
      {data + "Missing", "", eRT_Audio, music + "mvwgaudio_"},                    // no such folder
      {"", data + "RecordAudios/notes.wav", eRT_Audio, music + "mvwgaudio_"},     // not a WAV file
      {"", data + "RecordAudios/3_1.txt", eRT_Audio, music + "mvwgaudio_"},       // not ".wav"
      {"", data + "Missing/3_1.wav", eRT_Audio, music + "mvwgaudio_"},            // no such folder
      {"", data + "RecordAudios/x/../3_2.wav", eRT_Audio, music + "mvwgaudio_"},  // ".."
  };
  // The cases share one open microphone, so each take must be stopped and filed before the next
  // start, which would otherwise change nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + c.name);
    int id = INVALID_RES_ID;
    ASSERT_EQ(mic.StartRecord(0, &id, nullptr, c.folder, c.name), 0);
    WidgetTestEnv::AdvanceMs(100);
    mic.StopRecord(eMicStateFinished);
    ASSERT_TRUE(mic.LastStoreSucceeded());
    const ResInfo* res = RecorderRun::Media().GetResInfo(c.type, id, false);
    ASSERT_NE(res, nullptr);
    // Names made by the recorder carry the id. With id 4, a case ending in "mvwspecificaudio_"
    // expects "mvwspecificaudio_4.wav", while a name given by the launcher is used as it is.
    const std::string file = c.file.back() == '_' ? c.file + std::to_string(id) + ".wav" : c.file;
    // Records of the music folder hold the bare file name, those of a specific folder hold the
    // full path. The two have to be resolved differently.
    EXPECT_EQ(c.type == eRT_Audio ? music + res->mName : res->mName, file);
    EXPECT_EQ(WavDataBytes(file), CaptureBytes(100));
  }
  // The existing file that is not a WAV was named as a destination above and must keep its
  // content.
  EXPECT_EQ(ReadAll(data + "RecordAudios/notes.wav"), "not a sound");
}

TEST(Microphone, NewTakesOfOneRecordingReplaceItsFileInTheSameRecord) {
  RecorderRun run;
  Microphone& mic = RecorderRun::Mic();
  ASSERT_EQ(mic.OpenMic(), 0);
  const std::string name = RecorderRun::Storage().mPlayerDataPath + "3_1.wav";
  int first = INVALID_RES_ID, second = INVALID_RES_ID;
  ASSERT_EQ(mic.StartRecord(0, &first, nullptr, "", name), 0);
  WidgetTestEnv::AdvanceMs(1000);
  mic.StopRecord(eMicStateFinished);
  // The launcher names the same file again (the next launch of the widget).
  ASSERT_EQ(mic.StartRecord(0, &second, nullptr, "", name), 0);
  WidgetTestEnv::AdvanceMs(400);
  mic.StopRecord(eMicStateFinished);
  // The file name identifies the recording, so naming it again gives the old id back rather than a
  // new one.
  EXPECT_EQ(second, first);
  // The shorter take replaces the longer one: 400 ms remain, not 1000 and not 1400.
  EXPECT_EQ(WavDataBytes(name), CaptureBytes(400));
  // A new take by id is filed like the last start's.
  ASSERT_EQ(mic.StartRecordByResID(0, first, nullptr), 0);
  WidgetTestEnv::AdvanceMs(200);
  mic.StopRecord(eMicStateFinished);
  EXPECT_EQ(WavDataBytes(name), CaptureBytes(200));
  // Three takes have gone to one file, and they leave a single record in the specific-folder list
  // and none in the music list.
  EXPECT_EQ(RecorderRun::Media().GetResInfoList(eRT_SpecificFolderAudio).size(), 1u);
  EXPECT_TRUE(RecorderRun::Media().GetResInfoList(eRT_Audio).empty());
}

TEST(Microphone, AnUnpluggedMicrophoneIsStoppedAndFiledOnTheNextFrameNotInTheCallback) {
  RecorderRun run;
  run.Frame();
  // IsMicLostPending() is called on the derived type, hence the cast.
  auto& mic = static_cast<WbMicrophone&>(RecorderRun::Mic());
  ASSERT_EQ(mic.OpenMic(), 0);
  Observer observer;
  int id = INVALID_RES_ID;
  ASSERT_EQ(mic.StartRecord(0, &id, &observer, "", ""), 0);
  WidgetTestEnv::AdvanceMs(700);

  // A state change with the microphone still there only traces.
  testing::internal::CaptureStdout();
  SendUsbState(1);
  const std::string traced = testing::internal::GetCapturedStdout();
  EXPECT_NE(traced.find("[WbMicrophone][USB_Notify] State 1, Driver 0, Supports 0"), std::string::npos);
  EXPECT_NE(traced.find("[WbMicrophone][USB_Notify] Process complete."), std::string::npos);
  EXPECT_FALSE(mic.IsMicLostPending());

  // The device is taken away before the message goes out, so the handler already finds it gone.
  ZuliHost::DeviceStorage::Get().SetMicrophonePresent(false);
  SendUsbState(0);
  EXPECT_TRUE(mic.IsMicLostPending());
  EXPECT_EQ(mic.GetRecordState(), Microphone::eRecording) << "the callback only notes the loss";
  EXPECT_TRUE(observer.events.empty());
  // A frame of 0 ms runs the update without moving the clock. The stop happens there, and the file
  // keeps exactly the 700 ms recorded before the loss.
  run.Frame(0);
  EXPECT_EQ(observer.events, std::vector<EMicStateEvent>{eMicStateLost});
  EXPECT_EQ(mic.GetRecordState(), Microphone::eIdle);
  const std::string stored = RecorderRun::Storage().mMusicPath + "mvwgaudio_" + std::to_string(id) + ".wav";
  EXPECT_EQ(WavDataBytes(stored), CaptureBytes(700));

  // Idle with the microphone gone: nothing to stop.
  SendUsbState(0);
  // Without a take the loss leaves no flag behind, so the next frame has nothing to report and the
  // observer stays at one event.
  EXPECT_FALSE(mic.IsMicLostPending());
  run.Frame();
  EXPECT_EQ(observer.events.size(), 1u);
}

TEST(Microphone, ClosingUnregistersFromTheUsbService) {
  RecorderRun run;
  Microphone& mic = RecorderRun::Mic();
  // Other parts may be registered with the hub too, so the test compares with this count instead
  // of with zero.
  const size_t before = ZuliHost::EventHub::Get().RegisteredCount();
  ASSERT_EQ(mic.OpenMic(), 0);
  // Opening again succeeds but must not register a second time, or the single close below would
  // leave one registration behind.
  EXPECT_EQ(mic.OpenMic(), 0) << "already open";
  EXPECT_EQ(ZuliHost::EventHub::Get().RegisteredCount(), before + 1);
  mic.CloseMic();
  EXPECT_EQ(ZuliHost::EventHub::Get().RegisteredCount(), before);
  // A second close finds nothing to unregister, and the count stays where it was.
  mic.CloseMic();
  EXPECT_EQ(ZuliHost::EventHub::Get().RegisteredCount(), before);
}

}  // namespace
