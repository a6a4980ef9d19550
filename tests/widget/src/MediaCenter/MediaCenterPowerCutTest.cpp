// Power-cut trials: a child process stores a recording (or deletes a photo)
// and is stopped right after its n-th durable step; a fresh library then
// starts over what reached the disk. LARKSPUR_POWER_CUT_FULL=1 repeats the
// trials over a longer history of earlier recordings.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "MediaTestDevice.h"

namespace {

// Steps are counted from 1, so 0 means that no step stops the process.
int gCutAfter = 0;
int gSteps = 0;
// Borrowed from the running test, which must set it back to null before its vector goes away.
std::vector<std::string>* gLog = nullptr;

// Logs a step as "name path" and ends the process at the chosen one. _exit runs no destructors and
// flushes no streams, so nothing later can tidy up the files; status 42 tells RunCut that the cut
// happened.
void CountStep(const char* step, const std::string& path) {
  if (gLog) gLog->push_back(std::string(step) + " " + path);
  if (++gSteps == gCutAfter) _exit(42);
}

// Runs `work` in a child stopped after step `cut`; true when it was stopped.
template <typename Work>
bool RunCut(int cut, Work work) {
  // The child gets a copy of the memory, so its counters, hook and library changes never reach the
  // parent. Only the files are shared.
  const pid_t child = fork();
  if (child == 0) {
    gCutAfter = cut;
    gSteps = 0;
    MediaCenter::SetDurableStepHook(CountStep);
    work();
    // Leaves without returning into the test runner, which would otherwise go on running in the
    // child as well.
    _exit(0);
  }
  int status = 0;
  // The parent has to wait here, or it would look at the files while the child still writes them.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  // A child killed by a signal is neither a cut nor a normal end, so it fails the expectation
  // above and returns false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 42;
}

// A missing file reads as an empty set; order and repeated lines do not count in comparisons.
std::set<std::string> Lines(const std::string& path) {
  std::set<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

int HistoryLength() {
  const char* full = std::getenv("LARKSPUR_POWER_CUT_FULL");
  return full && *full == '1' ? 6 : 1;
}

}  // namespace

TEST(MediaCenterPowerCut, StoringARecordingSurvivesEveryCut) {
  for (int history = 1; history <= HistoryLength(); ++history) {
    // The cut moves on by one step per trial until the child finishes unstopped, so the number of
    // steps need not be known. The limit of 100 at the end keeps a child that is stopped each time
    // from looping forever.
    for (int cut = 1;; ++cut) {
      MediaDevice device;
      // These takes run in the parent without the hook, so they use ids 1 to history and are not
      // counted as steps.
      for (int i = 0; i < history; ++i) ASSERT_GT(RecordAudio(device), 0);
      const int expectedId = history + 1;
      const bool stopped = RunCut(cut, [&] {
        MediaDevice& d = device;
        // The hook is already set here, so durable steps made during start-up would count too.
        d.Restart();
        RecordAudio(d);
      });
      SCOPED_TRACE(testing::Message() << "history " << history << ", cut after step " << cut);
      // With the record indexed, the replay must file the capture.
      const std::string cutIndex = ReadAll(device.Index(eRT_Audio));
      // Has to be read before the Restart below, whose replay may change the index. The parse
      // result is ignored because only the presence of the new record matters.
      ResInfoList indexed;
      MediaCenter::ParseIndex(eRT_Audio, reinterpret_cast<const uint8_t*>(cutIndex.data()), cutIndex.size(), indexed);
      const bool wasIndexed =
          std::any_of(indexed.begin(), indexed.end(), [&](const ResInfo& res) { return res.mResId == expectedId; });

      device.Restart();
      MediaCenter& media = *device.media;
      std::string bytes;
      bytes = ReadAll(device.Index(eRT_Audio));
      ResInfoList parsed;
      EXPECT_TRUE(
          MediaCenter::ParseIndex(eRT_Audio, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), parsed));
      bytes = ReadAll(media.ResIdPath(eRT_Audio));
      uint32_t counters[eRT_Num] = {};
      EXPECT_TRUE(MediaCenter::ParseResId(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), counters));
      EXPECT_FALSE(Exists(media.JournalPath(eRT_Audio)));

      std::set<std::string> stored;
      int largest = 0;
      for (const ResInfo& res : media.GetResInfoList(eRT_Audio)) {
        EXPECT_TRUE(Exists(device.Music(res.mName))) << res.mName;
        stored.insert(device.Music(res.mName));
        largest = std::max(largest, res.mResId);
      }
      EXPECT_EQ(Lines(device.archive.mMusicPkgPath + "UploadAudioList.txt"), stored);
      const bool filed = media.GetResInfo(eRT_Audio, expectedId, false) != nullptr;
      // The two values must differ: a capture both filed and waiting would be stored twice, and
      // one that is neither would be lost.
      EXPECT_NE(filed, Exists(media.temporaryAudioName())) << "the capture is filed or still waiting";
      if (wasIndexed) {
        EXPECT_TRUE(filed) << "an indexed record is settled by filing the capture";
      }
      if (!stopped) {
        EXPECT_TRUE(filed);
      }

      // The next take must get an unused id and a free file name, or it would replace a recording
      // that survived the cut.
      ResInfo* next = media.CreateNewRes(eRT_Audio);
      ASSERT_NE(next, nullptr);
      EXPECT_GT(next->mResId, largest);
      EXPECT_FALSE(Exists(device.Music(next->mName)));
      if (!stopped) break;
      ASSERT_LT(cut, 100);
    }
  }
}

TEST(MediaCenterPowerCut, StepsReachTheDiskBeforeTheJournalGoes) {
  MediaDevice device;
  std::vector<std::string> log;
  gLog = &log;
  MediaCenter::SetDurableStepHook(CountStep);
  // With no cut the take runs in this process, which is needed because a child's log would be lost
  // with it.
  gCutAfter = 0;
  const int id = RecordAudio(device);
  MediaCenter::SetDurableStepHook(nullptr);
  gLog = nullptr;
  ASSERT_EQ(id, 1);
  // A step that never happened gets the position log.size().
  auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
  const std::string music = device.archive.mMusicPath;
  const auto fsync = at("fsync " + music + "audio.tmp");
  const auto rename = at("rename " + music + "mvwgaudio_1.wav");
  // The folder is logged without its trailing slash.
  const auto folder = at("folder fsync " + music.substr(0, music.size() - 1));
  const auto unlink = at("unlink " + device.media->JournalPath(eRT_Audio));
  const auto journal = at("close " + device.media->JournalPath(eRT_Audio));
  const auto index = at("close " + device.Index(eRT_Audio));
  // Each step below must come before the next and unlink is the last, so this one check proves
  // that all of them were found.
  ASSERT_LT(unlink, static_cast<long>(log.size()));
  EXPECT_LT(journal, index);
  EXPECT_LT(index, fsync);
  EXPECT_LT(fsync, rename);
  EXPECT_LT(rename, folder);
  // The journal goes last: until the renamed file's folder is on disk, a replay may still need it
  // to finish the job.
  EXPECT_LT(folder, unlink);
}

TEST(MediaCenterPowerCut, DeletingAPhotoSurvivesEveryCut) {
  for (int cut = 1;; ++cut) {
    MediaDevice device;
    const std::string file = device.archive.mPhotoPath + "mvwgphoto_1.jpg";
    const std::string thumb = device.media->GetThumbImageName(file);
    const std::string list = device.archive.mPhotoPkgPath + "UploadPhotoList.txt";
    WriteAll(file, "jpeg");
    WriteAll(thumb, "thumb");
    WriteAll(list, file + "\n");
    // A photo record has five words after the count, one more than an audio record.
    WriteAll(device.Index(eRT_Photo), Words({0x8C95F2, 1, 1, eRT_Photo, 0, 640, 480}));
    const bool stopped = RunCut(cut, [&] {
      // Restart loads only audio types by default, so the photo type has to be named.
      device.Restart({eRT_Photo});
      device.media->DeleteRes(eRT_Photo, 1);
    });
    SCOPED_TRACE(testing::Message() << "cut after step " << cut);
    device.Restart({eRT_Photo});
    const bool kept = device.media->GetResInfo(eRT_Photo, 1, false) != nullptr;
    EXPECT_FALSE(Exists(device.media->JournalPath(eRT_Photo)));
    // Deleting is all or nothing: picture, thumbnail and upload line must each agree with the
    // record.
    EXPECT_EQ(Exists(file), kept);
    EXPECT_EQ(Exists(thumb), kept);
    EXPECT_EQ(Lines(list).count(file) == 1, kept);
    if (!stopped) {
      EXPECT_FALSE(kept);
      break;
    }
    ASSERT_LT(cut, 100);
  }
}

namespace {

// The durable steps of one take on a device like `device`, in order.
template <typename Setup>
std::vector<std::string> StepsOfATake(Setup setup) {
  MediaDevice device;
  // Runs before the hook is set, so the steps of the preparation stay out of the log.
  setup(device);
  std::vector<std::string> log;
  gLog = &log;
  gCutAfter = 0;
  MediaCenter::SetDurableStepHook(CountStep);
  RecordAudio(device);
  MediaCenter::SetDurableStepHook(nullptr);
  gLog = nullptr;
  return log;
}

// The slash in the tail keeps out longer names with the same ending. The size test must come
// first, as the subtraction below would wrap for a short step.
bool IsCloseOf(const std::string& step, const std::string& fileName) {
  const std::string tail = "/" + fileName;
  return step.compare(0, 6, "close ") == 0 && step.size() > tail.size() &&
         step.compare(step.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(MediaCenterPowerCut, TheUploadMarkingIsWholeAfterEveryCut) {
  // An uncut run gives the number of steps, so each cut from 1 to that number must really stop its
  // child.
  const std::vector<std::string> steps = StepsOfATake(WriteTitleMeta);
  for (size_t cut = 1; cut <= steps.size(); ++cut) {
    MediaDevice device;
    WriteTitleMeta(device);
    const std::string pkg = device.archive.mMusicPkgPath;
    const std::string meta = pkg + "MetaInfo.json";
    EXPECT_TRUE(RunCut(static_cast<int>(cut), [&] { RecordAudio(device); }));
    SCOPED_TRACE(testing::Message() << "cut after step " << cut << " of " << steps.size());
    // The marking is one replace: after the cut it is all there or not at all.
    if (Exists(meta)) {
      const std::string text = ReadAll(meta);
      for (const char* key :
           {"deviceType", "packageType", "packageId", "productId", "PathToUploadContentList", "OptionalUpload"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    device.Restart();
    // A take after the cut must complete the marking, and no temporary file may be left behind.
    ASSERT_GT(RecordAudio(device), 0);
    ExpectMarked(device);
    EXPECT_TRUE(TemporariesIn(pkg).empty());
    EXPECT_TRUE(TemporariesIn(device.archive.mFileIndexPath).empty());
  }
  // The title's own MetaInfo.json is written during setup, before logging starts, so it is not
  // counted here.
  EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                          [](const std::string& step) { return IsCloseOf(step, "MetaInfo.json"); }),
            1)
      << "one save marks the folder";
}

// A cut between the id file and the index, then the index found damaged and
// set aside: the id file alone keeps the next take from reusing an id, and
// so from replacing an earlier take's recording.
TEST(MediaCenterPowerCut, AnIndexSetAsideAfterACutNeverGivesAnIdAgain) {
  auto twoTakes = [](MediaDevice& device) {
    ASSERT_EQ(RecordAudio(device), 1);
    ASSERT_EQ(RecordAudio(device), 2);
  };
  const std::vector<std::string> steps = StepsOfATake(twoTakes);
  // Right after the first of the two saves of the take.
  const auto first = std::find_if(steps.begin(), steps.end(), [](const std::string& step) {
    // Accepts either file, so the cut falls between the two saves whichever comes first.
    return IsCloseOf(step, "mvwgAudioResInfo.bin") || IsCloseOf(step, "resid.bin");
  });
  ASSERT_NE(first, steps.end());
  // Log positions start at 0 and cuts at 1: a save at position 5 needs cut 6.
  const int cut = static_cast<int>(first - steps.begin()) + 1;

  // The same state as an older build left it: the index written, the id file one behind.
  for (const bool olderBuild : {false, true}) {
    SCOPED_TRACE(olderBuild ? "id file behind the index" : "cut between the two saves");
    MediaDevice device;
    twoTakes(device);
    if (olderBuild) {
      ASSERT_EQ(RecordAudio(device), 3);
      // Take 3 is in the index, but the audio counter, the third word, is set back to 2.
      WriteAll(device.media->ResIdPath(eRT_Audio), Words({0x00444952, 0, 2}));
    } else {
      EXPECT_TRUE(RunCut(cut, [&] { RecordAudio(device); }));
    }
    // This start has to bring the id file up to 3, because the index is damaged next and can no
    // longer supply that number.
    device.Restart();  // start-up and the journal's replay
    // Keeps the bytes of the finished recordings by path, to show later that none was overwritten.
    std::map<std::string, std::string> earlier;
    for (const auto& entry : std::filesystem::directory_iterator(device.archive.mMusicPath))
      if (entry.path().filename().string().rfind("mvwgaudio_", 0) == 0)
        earlier[entry.path().string()] = ReadAll(entry.path().string());
    ASSERT_GE(earlier.size(), 2u);

    std::string damaged = ReadAll(device.Index(eRT_Audio));
    // Dropping three bytes cuts into the last 32-bit word, so the index no longer parses whole.
    damaged.resize(damaged.size() - 3);
    WriteAll(device.Index(eRT_Audio), damaged);
    device.Restart();
    EXPECT_TRUE(Exists(device.Index(eRT_Audio) + ".bad")) << "the damaged index was set aside";
    const int id = RecordAudio(device);
    // Id 3 was already given out in both cases, so 4 is the smallest id allowed.
    EXPECT_GE(id, 4);
    for (const auto& file : earlier) EXPECT_EQ(ReadAll(file.first), file.second) << file.first;
    EXPECT_EQ(earlier.count(device.Music("mvwgaudio_" + std::to_string(id) + ".wav")), 0u);
  }
}
