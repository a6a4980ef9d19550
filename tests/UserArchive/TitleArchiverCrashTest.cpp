// A save killed at any instant leaves Book.dat whole: the earlier file or
// one of the images being written, never a mixture or a cut file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "../Base/ScopedTempFolder.h"
#include "ArchiveTestSupport.h"
#include "Base/Trace.h"
#include "TitleConfig.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveMess.h"

namespace {

// Two states of different lengths (a collection item more), so that a cut
// or mixed file cannot pass for either.
void setState(PlayerProfile& profile, int which) {
  profile.data_of<ArchiveMess>()->SetLatestSpreadId(which);
  ArchiveAchievement& achievements = *profile.data_of<ArchiveAchievement>();
  achievements.resetAchievementCount(1);
  for (int item = 0; item < which; ++item) achievements.checkCountIdType(1, "page_" + std::to_string(item));
}

TEST(TitleArchiverCrash, AKilledSaveLeavesOneWholeImage) {
  const unsigned traceLevel = getTraceLevel();
  setTraceLevel(0);
  TitleConfig config({{"Root.StartBook", "string", "Fox"},
                      {"Book.Fox.Achievements.1.type", "int", "2"},
                      {"Book.Fox.Achievements.1.goal", "int", "20"}});
  ScopedTempFolder folder;
  FakeEngineState engine;
  const std::string path = folder / "Book.dat";
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile(path);
  std::string images[3];
  for (int which : {1, 2, 0}) {
    setState(*profile, which + 1);
    ASSERT_TRUE(profile->save());
    images[which] = ScopedTempFolder::read(path);
  }
  // Each trial starts from what the last one left; the first from the
  // earlier state.
  folder.write("Book.dat", images[0]);
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> instant(0, 4000);
  int kept[3] = {0, 0, 0};
  for (int trial = 0; trial < 1000; ++trial) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int which = 1;; which = 3 - which) {
        setState(*profile, which + 1);
        profile->save();
      }
    }
    ::usleep(static_cast<useconds_t>(instant(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));

    const std::string bytes = ScopedTempFolder::read(path);
    int found = -1;
    for (int i = 0; i < 3; ++i)
      if (bytes == images[i]) found = i;
    ASSERT_NE(-1, found) << "trial " << trial << ": " << bytes.size() << " bytes";
    ++kept[found];
    std::unique_ptr<PlayerProfile> loaded = makeTitleProfile(path);
    ASSERT_TRUE(loaded->load()) << "trial " << trial;
    EXPECT_EQ(found + 1, loaded->data_of<ArchiveMess>()->GetLatestSpreadId());
  }
  RecordProperty("earlier", kept[0]);
  RecordProperty("first", kept[1]);
  RecordProperty("second", kept[2]);
  setTraceLevel(traceLevel);
}

}  // namespace
