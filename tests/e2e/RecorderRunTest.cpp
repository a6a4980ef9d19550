// zuli-host runs the recorder with its own resources, a WAV file for the
// microphone and event scripts, as the book launches it; and the book itself
// pushes the installed recorder from its menu and plays the take.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "HostRun.h"
#include "PageBookRun.h"

using namespace HostRun;

namespace {

// Places on the horizontal page with the cluster at its default (0, 0).
const char* const kRecord = "22 70";  // also "stop"
const char* const kPlay = "244 70";   // also "pause"
const char* const kBack = "292 70";
const int kBarX = 48, kBarY = 64, kBarLength = 170;
const Rgb kGlow{255, 220, 60};
const Rgb kFill{250, 200, 40};
const Rgb kTrack{30, 60, 140};
const Rgb kCardRim{40, 60, 120};  // the message pages' cards

// 12 s of a 22050 Hz mono saw, every sample distinct within a period.
std::vector<short> WriteSpeech(const std::string& path) {
  std::vector<short> samples(22050 * 12);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>((i * 37) % 20000 - 10000);
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(file, nullptr);
  sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return samples;
}

std::vector<short> ReadSamples(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<short> samples(static_cast<size_t>(info.frames * info.channels));
  sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return samples;
}

std::vector<uint32_t> Words(const std::string& bytes) {
  std::vector<uint32_t> words(bytes.size() / 4);
  for (size_t i = 0; i < words.size(); ++i)
    for (int b = 3; b >= 0; --b) words[i] = words[i] << 8 | static_cast<uint8_t>(bytes[i * 4 + b]);
  return words;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Filename(const std::string& output) {
  const size_t at = output.rfind("\"filename\":\"");
  if (at == std::string::npos) return "<none>";
  const size_t from = at + 12;
  return output.substr(from, output.find('"', from) - from);
}

// Touch and release in two frames.
struct Recorder {
  TempFolder dir;
  std::string device = dir / "device";

  RunResult Run(const std::string& events, int frames, const std::string& params, const std::string& captureAt = "",
                const std::string& more = "") {
    WriteAll(dir / "events.txt", events);
    std::string args = "--virtual-clock --frames " + std::to_string(frames) + " --events " + Quote(dir / "events.txt");
    if (!params.empty()) {
      WriteAll(dir / "params.json", params);
      args += " --params " + Quote(dir / "params.json");
    }
    if (!captureAt.empty()) args += " --capture " + Quote(dir / "frames") + " --capture-at " + captureAt;
    return RunHost(dir, args + " " + more + " " + Quote(LARKSPUR_LIB) + " " + Quote(LARKSPUR_TITLE));
  }
  std::string Frame(int n) const { return dir / ("frames/" + std::to_string(n) + ".png"); }
  std::string Music() const { return device + "/Shared/Music/"; }
  std::string Index() const { return device + "/Shared/FileIndex/"; }
};

TEST(RecorderRun, RecordPlayPauseSeekAndBack) {
  Recorder r;
  const std::vector<short> speech = WriteSpeech(r.dir / "speech.wav");
  const std::string events = Tap(40, kRecord, 1) + Tap(660, kRecord, 1) + Tap(950, kPlay, 1) + Tap(1010, kPlay, 1) +
                             Tap(1070, kPlay, 1) + Tap(1130, kRecord, 1) +
                             Tap(1190, (std::to_string(kBarX + kBarLength * 2 / 5) + " 70").c_str(), 1) +
                             Tap(1250, kRecord, 1) + Tap(1300, kBack, 1);
  RunResult run = r.Run(events, 1400, "{}", "30,300,800,1000",
                        "--mic " + Quote(r.dir / "speech.wav") + " --audio-out " + Quote(r.dir / "out.wav"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;

  // The record prompt with "record" glowing; then recording, the bar filling.
  EXPECT_EQ(PixelOf(r.Frame(30), 22, 49), kGlow);
  // The anchor's microphone stands inside its disc, its head clear of the top.
  EXPECT_EQ(PixelOf(r.Frame(30), 22, 2), (Rgb{40, 60, 120}));
  EXPECT_EQ(PixelOf(r.Frame(30), 22, 8), (Rgb{255, 255, 255}));
  EXPECT_FALSE(PixelOf(r.Frame(300), 22, 49) == kGlow);
  // About 4 s of 100: a fill of trunc(160 x 0.04) + 5 = 11 pixels, the
  // cursor over its last 5.
  EXPECT_EQ(PixelOf(r.Frame(300), kBarX + 2, kBarY + 6), kFill);
  EXPECT_EQ(PixelOf(r.Frame(300), kBarX + 11 + 8, kBarY + 6), kTrack);
  // After "stop": the save prompt, "back" glowing 1.2 s into it.
  EXPECT_EQ(PixelOf(r.Frame(800), 292, 49), kGlow);
  // Playing: "pause" in place of "play".
  EXPECT_EQ(PixelOf(r.Frame(1000), 239, 70), (Rgb{255, 255, 255}));

  EXPECT_NE(run.output.find("pausing"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("resume play"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Press stop with mIsRecording = false"), std::string::npos) << run.output;
  const size_t seek = run.output.find("[Play Record Voice] from ");
  ASSERT_NE(seek, std::string::npos) << run.output;
  EXPECT_NEAR(std::stoi(run.output.substr(seek + 25)), 4000, 20);
  EXPECT_GE(Count(run.output, "CAppManager::Instance()->PopApp()"), 1u);

  const std::string stored = r.Music() + "mvwgaudio_1.wav";
  EXPECT_EQ(Filename(run.output), stored);
  // The take is the microphone's first 10 s (600 frames), to a frame.
  const std::vector<short> take = ReadSamples(stored);
  EXPECT_NEAR(static_cast<double>(take.size()), 22050 * 10.0, 22050 / 60 + 1);
  ASSERT_LE(take.size(), speech.size());
  EXPECT_TRUE(std::equal(take.begin(), take.end(), speech.begin()));
  // The index: version, count 1, id 1, type 1, view mode 0, length 0.0.
  EXPECT_EQ(Words(ReadAll(r.Index() + "mvwgAudioResInfo.bin")), (std::vector<uint32_t>{0x8C95F2, 1, 1, 1, 0, 0}));
  EXPECT_EQ(Words(ReadAll(r.Index() + "resid.bin")).at(2), 1u) << "the audio counter";
  EXPECT_FALSE(IsFile(r.Index() + "AudioCheck.bin")) << "no journal left";
  EXPECT_EQ(ReadAll(r.device + "/Upload/MusicPkg/UploadAudioList.txt"), stored + "\n");
}

TEST(RecorderRun, AsTheBookLaunchesItTheTakeGoesToItsFileAndTheNextLaunchReopensIt) {
  Recorder r;
  WriteSpeech(r.dir / "speech.wav");
  mkdir(r.device.c_str(), 0755);
  for (const char* folder : {"/Players", "/Players/1", "/Players/1/LocalData", "/Players/1/LocalData/RecordAudios"})
    mkdir((r.device + folder).c_str(), 0755);
  const std::string file = RealPath(r.device) + "/Players/1/LocalData/RecordAudios/3_1.wav";
  const std::string params = R"({"usedopengl": true, "audiofilename": ")" + file + R"(", "limittime": 5})";
  const std::string mic = "--mic " + Quote(r.dir / "speech.wav");
  RunResult first = r.Run(Tap(40, kRecord, 1), 500, params, "", mic);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(Filename(first.output), file);
  // Stopped at the first update reaching 5.1 s, filed at the next.
  const double seconds = ReadSamples(file).size() / 22050.0;
  EXPECT_GT(seconds, 5.1);
  EXPECT_LT(seconds, 5.1 + 3.0 / 60);
  EXPECT_EQ(Words(ReadAll(r.Index() + "mvwgSpecificFolderAudio.bin")).at(1), 1u) << "one record";

  // The next launch opens ready to play, without the record prompt's glow.
  RunResult second = r.Run(Tap(60, kRecord, 1), 500, params, "30", mic);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("Audio Length: 51"), std::string::npos) << second.output;
  EXPECT_FALSE(PixelOf(r.Frame(30), 22, 49) == kGlow);
  // A new take replaced the file in the same record.
  EXPECT_EQ(Filename(second.output), file);
  EXPECT_EQ(Words(ReadAll(r.Index() + "mvwgSpecificFolderAudio.bin")).at(1), 1u);
  EXPECT_EQ(Count(second.output, "New ResInfo"), 0u) << second.output;
  EXPECT_GT(ReadSamples(file).size() / 22050.0, 5.1);
}

TEST(RecorderRun, WithoutAMicrophoneRecordShowsTheNoMicrophonePageWhoseOkEnds) {
  Recorder r;
  mkdir(r.device.c_str(), 0755);
  mkdir((r.device + "/System").c_str(), 0755);
  WriteAll(r.device + "/System/device.json", R"({"microphone": false})");
  RunResult run = r.Run(Tap(40, kRecord, 1) + "120 buttons 0x20\n121 buttons 0\n" + Tap(150, "240 212", 1), 300,
                        R"({"audiofilename": "page.wav"})", "130");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("NoMicrophoneScene::EnterScene() end"), std::string::npos) << run.output;
  EXPECT_EQ(PixelOf(r.Frame(130), 165, 55), (Rgb{250, 240, 220})) << "the no-microphone page on top";
  EXPECT_EQ(PixelOf(r.Frame(130), 161, 110), kCardRim) << "its card's rim";
  // "ok" shows a whole tick: white along its short stroke, its foot and its
  // long stroke, the button's blue above the foot.
  for (const auto& [x, y] : {std::pair{234, 215}, {237, 218}, {247, 207}})
    EXPECT_EQ(PixelOf(r.Frame(130), x, y), (Rgb{255, 255, 255})) << x << "," << y;
  EXPECT_EQ(PixelOf(r.Frame(130), 240, 204), (Rgb{70, 110, 200}));
  EXPECT_GE(Count(run.output, "CAppManager::Instance()->PopApp()"), 1u) << "ended by \"ok\", key 5 ignored";
  EXPECT_EQ(Filename(run.output), "page.wav");
}

TEST(RecorderRun, KeyFiveEndsTheWidget) {
  Recorder r;
  RunResult run = r.Run("40 buttons 0x20\n41 buttons 0\n", 100, "{}");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_GE(Count(run.output, "CAppManager::Instance()->PopApp()"), 1u) << run.output;
  EXPECT_EQ(Filename(run.output), "");
}

TEST(RecorderRun, AnUnpluggedMicrophoneFilesWhatWasRecordedAndOffersPlayback) {
  Recorder r;
  WriteSpeech(r.dir / "speech.wav");
  RunResult run =
      r.Run(Tap(40, kRecord, 1) + "300 mic 0\n" + Tap(400, kPlay, 1) + Tap(460, kRecord, 1) + Tap(500, kBack, 1), 600,
            "{}", "", "--mic " + Quote(r.dir / "speech.wav"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Stop microphone works."), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[Play Record Voice]"), std::string::npos) << run.output;
  const std::string stored = r.Music() + "mvwgaudio_1.wav";
  EXPECT_EQ(Filename(run.output), stored);
  EXPECT_NEAR(ReadSamples(stored).size() / 22050.0, 4.0, 0.1);
}

TEST(RecorderRun, TooLittleSpaceShowsTheMemoryFullPageWhoseBackWaitsForItsAnimation) {
  for (bool late : {false, true}) {
    SCOPED_TRACE(late);
    Recorder r;
    mkdir(r.device.c_str(), 0755);
    mkdir((r.device + "/System").c_str(), 0755);
    WriteAll(r.device + "/System/device.json", R"({"freeBytes": 524287999})");
    RunResult run = r.Run(Tap(5, "240 212", 1) + (late ? Tap(60, "240 212", 1) : ""), 120, "{}", "50",
                          "--audio-out " + Quote(r.dir / "out.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PixelOf(r.Frame(50), 165, 55), (Rgb{250, 240, 220}));
    EXPECT_EQ(PixelOf(r.Frame(50), 161, 110), kCardRim) << "its card's rim";
    EXPECT_EQ(Count(run.output, "CAppManager::Instance()->PopApp()") > 0, late) << run.output;
    const std::vector<short> out = ReadSamples(r.dir / "out.wav");
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](short s) { return s != 0; })) << "the spoken message";
  }
  // One byte more: the record screen; it takes a tap on "record" made while
  // it still fades in (frame 5): by frame 90 it records ("stop").
  for (bool tapped : {false, true}) {
    SCOPED_TRACE(tapped);
    Recorder r;
    mkdir(r.device.c_str(), 0755);
    mkdir((r.device + "/System").c_str(), 0755);
    WriteAll(r.device + "/System/device.json", R"({"freeBytes": 524288000})");
    RunResult run = r.Run(tapped ? Tap(5, kRecord, 1) : "", tapped ? 90 : 40, "{}", tapped ? "90" : "30");
    ASSERT_EQ(run.status, 0) << run.output;
    if (tapped)
      EXPECT_EQ(PixelOf(r.Frame(90), 22, 70), (Rgb{255, 255, 255})) << "the stop square: recording";
    else
      EXPECT_EQ(PixelOf(r.Frame(30), 22, 49), kGlow);
  }
}

// A device that fills during a take, and one without a file entry left for
// the capture: each shows the storage-full card, tells one line, ends
// non-zero and keeps the take filed before, leaving no temporary. Small
// memory file systems of the user's own stand for the devices.
TEST(RecorderRun, AFullOrEntrylessDeviceShowsTheMemoryFullCardAndLosesNoTake) {
  if (std::system("unshare -rm true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace for a small device";
  Recorder r;
  WriteSpeech(r.dir / "speech.wav");
  const std::string host = Quote(ZULI_HOST) + " --headless --virtual-clock --mic " + Quote(r.dir / "speech.wav") + " ";
  const std::string app = " " + Quote(LARKSPUR_LIB) + " " + Quote(LARKSPUR_TITLE);
  WriteAll(r.dir / "first.txt", Tap(40, kRecord, 1) + Tap(100, kRecord, 1));
  WriteAll(r.dir / "long.txt", Tap(40, kRecord, 1) + Tap(400, kRecord, 1));
  // The device claims room enough; its file system has 256 KiB, or 64 entries.
  WriteAll(r.dir / "device.json", R"({"freeBytes": 600000000})");
  const std::string script =
      "cd " + Quote(r.dir.Path()) + " && mkdir full entryless filed frames && " +
      "mount -t tmpfs -o size=256k tmpfs full && mount -t tmpfs -o size=4m,nr_inodes=64 tmpfs entryless && " +
      "mkdir full/System && cp device.json full/System/ && " + host + "--device full --frames 200 --events first.txt" +
      app + " > first.out 2>&1 && cp -r full/. filed/ && " + host +
      "--device full --frames 460 --events long.txt --capture frames/full --capture-at 450" + app +
      " > full.out 2> full.err; echo $? > full.status; cp -r filed/. entryless/ && " +
      "i=0; while touch entryless/fill$i 2>/dev/null; do i=$((i+1)); done; " + host +
      "--device entryless --frames 110 --events long.txt --capture frames/entryless --capture-at 100" + app +
      " > entryless.out 2> entryless.err; echo $? > entryless.status; rm -f entryless/fill*; cp -r full entryless "
      "kept/";
  ASSERT_EQ(0, std::system(("mkdir " + Quote(r.dir / "kept") + " && unshare -rm sh -c " + Quote(script)).c_str()));
  const std::string take = ReadAll(r.dir / "filed/Shared/Music/mvwgaudio_1.wav");
  ASSERT_GT(take.size(), 20000u) << ReadAll(r.dir / "first.out");
  for (const std::string device : {"full", "entryless"}) {
    SCOPED_TRACE(device);
    const std::string errors = ReadAll(r.dir / (device + ".err"));
    EXPECT_EQ("1\n", ReadAll(r.dir / (device + ".status"))) << errors;
    EXPECT_EQ(1u, Count(errors, "\n")) << errors;
    EXPECT_NE(errors.find("Larkspur: the device's storage is full: "), std::string::npos) << errors;
    const std::string frame = r.dir / ("frames/" + device + "/" + (device == "full" ? "450" : "100") + ".png");
    EXPECT_EQ(PixelOf(frame, 165, 55), (Rgb{250, 240, 220})) << "the storage-full card";
    EXPECT_EQ(PixelOf(frame, 161, 110), kCardRim);
    const std::string kept = r.dir / ("kept/" + device + "/Shared/");
    EXPECT_EQ(take, ReadAll(kept + "Music/mvwgaudio_1.wav")) << "the take filed before";
    EXPECT_EQ(ReadAll(r.dir / "filed/Shared/FileIndex/mvwgAudioResInfo.bin"),
              ReadAll(kept + "FileIndex/mvwgAudioResInfo.bin"))
        << "the index lists it alone";
    EXPECT_FALSE(IsFile(kept + "Music/audio.tmp")) << "the temporary is gone";
  }
}

TEST(RecorderRun, RefusedDestinationsAreTracedLeftAloneAndTheTakeGoesToTheMusicFolder) {
  Recorder r;
  WriteAll(r.dir / "notes.txt", "keep me");
  mkdir(r.device.c_str(), 0755);
  mkdir((r.device + "/Players").c_str(), 0755);
  for (const std::string& params :
       {std::string(R"({"folderpath": "/tmp"})"), R"({"folderpath": ")" + RealPath(r.device) + R"(/Players/../"})",
        R"({"audiofilename": ")" + r.dir / "notes.txt" + R"("})"}) {
    SCOPED_TRACE(params);
    RunResult run = r.Run(Tap(40, kRecord, 1) + Tap(200, kRecord, 1) + Tap(300, kBack, 1), 400, params);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("refused; recording into the music folder"), std::string::npos) << run.output;
    EXPECT_EQ(Count(run.errors, "zuli-host: no microphone input (--mic FILE gives one): the take is silence\n"), 1u)
        << "without --mic: " << run.errors;
    const std::string filename = Filename(run.output);
    EXPECT_EQ(filename.rfind(r.Music() + "mvwgaudio_", 0), 0u) << filename;
  }
  EXPECT_EQ(ReadAll(r.dir / "notes.txt"), "keep me");
}

TEST(RecorderRun, OrientationOneShowsTheVerticalPage) {
  Recorder r;
  RunResult run = r.Run("0 orientation 1\n", 40, "{}", "30");
  ASSERT_EQ(run.status, 0) << run.output;
  // The anchor tile at the vertical page's top-left corner, turned onto the screen.
  EXPECT_EQ(PixelOf(r.Frame(30), 458, 8), (Rgb{40, 60, 120}));
  EXPECT_EQ(PixelOf(r.Frame(30), 8, 22), (Rgb{0, 0, 0}));
}

// PageBook on its story spread 2, with the recorder installed as the device
// installs it (the library beside its resources in Widgets/Larkspur) and a
// 660 Hz tone for the microphone: twice in one run the menu's "Start
// recording" pushes the recorder, which records about 3 s and then 2 s,
// files the take as the page's recording and pops; each time the repeat
// button then plays the take, a pure tone where the page's narration (a
// spoken voice) played when the page opened.
TEST(RecorderRun, TheBooksRecordActionPushesTheInstalledRecorderTwiceAndThePagePlaysTheTake) {
  TempFolder dir;
  const std::string book = PageBookRun::CopyPageBook(dir, 2);
  const std::string widget = dir / "device/Widgets/Larkspur";
  std::system(("mkdir -p " + Quote(widget) + " && cp " + Quote(LARKSPUR_LIB) + " " + Quote(widget + "/libLarkspur.so") +
               " && cp -r " + Quote(std::string(LARKSPUR_TITLE) + "/res") + " " + Quote(widget))
                  .c_str());
  const double kToneHz = 660;
  ASSERT_TRUE(PageBookRun::WriteTone(dir / "speech.wav", kToneHz, 12.0));
  // Player taps last three frames, the recorder's one.
  auto tap = [](int frame, const char* where, int hold) {
    return std::to_string(frame) + " touch " + where + "\n" + std::to_string(frame + hold) + " release\n";
  };
  auto recording = [&](int at, int seconds) {
    return tap(at, "240 20", 3) + tap(at + 40, "388 19", 3) + tap(at + 120, "400 62", 3) + tap(at + 170, kRecord, 1) +
           tap(at + 170 + 60 * seconds, kRecord, 1) + tap(at + 260 + 60 * seconds, kBack, 1);
  };
  const int kRepeat1 = 840, kRepeat2 = 1520;
  WriteAll(dir / "events.txt",
           recording(300, 3) + tap(kRepeat1, "30 246", 3) + recording(1040, 2) + tap(kRepeat2, "30 246", 3));
  RunResult run =
      RunHost(dir, "--virtual-clock --frames 1700 --events " + Quote(dir / "events.txt") + " --mic " +
                       Quote(dir / "speech.wav") + " --audio-out " + Quote(dir / "out.wav") + " --capture " +
                       Quote(dir / "cap") + " --capture-at 460 " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
  // The recorder over the page, "record" glowing, each time for the page's file.
  EXPECT_EQ(PixelOf(dir / "cap/460.png", 22, 49), kGlow);
  const std::string take = RealPath(dir / "device") + "/Players/1/LocalData/PageBook/RecordAudios/2_1.wav";
  EXPECT_EQ(Count(run.output, "RecordVoiceScene::EnterScene() -- DestName: " + take), 2u) << run.output;
  EXPECT_EQ(Count(run.output, "[Larkspur] Exit, exit code 0"), 2u) << run.output;
  // The second launch found the first take (about 3 s); the file holds the
  // second (about 2 s).
  const size_t length = run.output.find("Audio Length: ");
  ASSERT_NE(length, std::string::npos) << run.output;
  EXPECT_NEAR(std::stoi(run.output.substr(length + 14)), 2700, 150);
  EXPECT_NEAR(ReadSamples(take).size() / 22050.0, 1.7, 0.15);

  // The mean power of a stretch of the mix, and how much of it is the tone
  // (1 for the tone alone).
  const PageBookRun::Mix mix = PageBookRun::ReadMix(dir / "out.wav");
  auto power = [&](int from, int to) {
    double sum = 0;
    const size_t a = static_cast<size_t>(from) * mix.rate / 60, b = static_cast<size_t>(to) * mix.rate / 60;
    for (size_t i = a; i < b && i < mix.left.size(); ++i) sum += mix.left[i] * mix.left[i];
    return b > a ? sum / static_cast<double>(b - a) : 0.0;
  };
  auto toneShare = [&](int from, int to) {
    const double amplitude = 2 * mix.Strength(from, to, kToneHz), p = power(from, to);
    return p > 1e-6 ? amplitude * amplitude / 2 / p : 0.0;
  };
  EXPECT_GT(power(10, 150), 1e-4) << "the narration as the page opened";
  EXPECT_LT(toneShare(10, 150), 0.1);
  EXPECT_GT(toneShare(kRepeat1 + 10, kRepeat1 + 140), 0.9) << "the first take";
  EXPECT_GT(toneShare(kRepeat2 + 10, kRepeat2 + 90), 0.9) << "the second take";
  EXPECT_GT(mix.Strength(kRepeat2 + 10, kRepeat2 + 90, kToneHz), 0.05);
}

}  // namespace

// Two recorders on one device folder at once, round after round: a take is
// never filed under another's id or left out of the index by another's save,
// and the second recorder, while the first records, is refused in one line.
TEST(RecorderRun, TwoHostsRecordingIntoOneDeviceLoseNoTake) {
  Recorder r;
  WriteSpeech(r.dir / "speech.wav");
  WriteAll(r.dir / "events.txt", Tap(20, kRecord, 1) + Tap(80, kRecord, 1) + Tap(100, kBack, 1));
  const auto host = [&](const std::string& name) {
    return "timeout -s KILL 60 " + Quote(ZULI_HOST) + " --headless --trace --virtual-clock --frames 130 --device " +
           Quote(r.device) + " --events " + Quote(r.dir / "events.txt") + " --mic " + Quote(r.dir / "speech.wav") +
           " " + Quote(LARKSPUR_LIB) + " " + Quote(LARKSPUR_TITLE) + " > " + Quote(r.dir / name) + " 2>&1";
  };
  const int kRounds = 4;
  size_t refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::string both = "cd " + Quote(r.dir.Path()) + " && { " + host("a.txt") + " & a=$!; " + host("b.txt") +
                             " & b=$!; wait $a; echo $? > a.status; wait $b; echo $? > b.status; }";
    ASSERT_EQ(std::system(("bash -c " + Quote(both)).c_str()), 0);
    for (const std::string out : {"a", "b"}) {
      const std::string text = ReadAll(r.dir / (out + ".txt"));
      EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
      // A refused recorder says so once and ends failed.
      const size_t refusals =
          Count(text, "Larkspur: another recorder is using this device's media library; not recording");
      EXPECT_LE(refusals, 1u) << text;
      EXPECT_EQ(ReadAll(r.dir / (out + ".status")), refusals ? "1\n" : "0\n") << text;
      refused += refusals;
    }
  }
  std::vector<std::string> takes;
  for (int id = 1; id <= 2 * kRounds + 1; ++id)
    if (IsFile(r.Music() + "mvwgaudio_" + std::to_string(id) + ".wav")) takes.push_back(std::to_string(id));
  EXPECT_EQ(takes.size() + refused, 2u * kRounds) << "each host records a take or is refused";
  EXPECT_FALSE(IsFile(r.Music() + "mvwgaudio_" + std::to_string(2 * kRounds + 1) + ".wav"));
  EXPECT_FALSE(IsFile(r.Music() + "audio.tmp"));

  // The index: version, count, then id, type, view mode and length per record.
  const std::vector<uint32_t> index = Words(ReadAll(r.Index() + "mvwgAudioResInfo.bin"));
  ASSERT_GE(index.size(), 2u);
  std::vector<std::string> indexed;
  for (size_t at = 2; at + 4 <= index.size(); at += 4) indexed.push_back(std::to_string(index[at]));
  std::sort(indexed.begin(), indexed.end());
  std::sort(takes.begin(), takes.end());
  EXPECT_EQ(indexed, takes);
  const std::string uploads = ReadAll(r.device + "/Upload/MusicPkg/UploadAudioList.txt");
  for (const std::string& id : takes) EXPECT_EQ(Count(uploads, "/mvwgaudio_" + id + ".wav\n"), 1u) << uploads;
  EXPECT_EQ(Count(uploads, "\n"), takes.size()) << uploads;
}
