/*
 * Checks how the device folder is laid out, how its settings are read, and what becomes of player
 * profiles that are torn, unwritable or replaced by something else. Tests configure the
 * DeviceStorage singleton on a fresh scratch folder first, because the other classes take their
 * paths from it. Failures that need a file size limit or another user are staged in a forked
 * child, whose standard error comes back through a pipe for counting lines.
 */
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "CSystemData.h"
#include "QVR/CMicroDownloads.h"
#include "QVR/CPlayerProfile.h"
#include "EntrySnapshot.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

using ZuliHost::DeviceStorage;

namespace {

// stat follows links, so a link to a folder counts as one; a path that cannot be looked up does
// not.
bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(DeviceStorage, ContainedKeepsPathsUnderTheirFolder) {
  // In a/../../b the first .. takes back a, and the second finds nothing left to take back and is
  // dropped, which leaves b. A leading slash, a single dot and a trailing slash vanish too.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"a/b", "a/b"}, {"/etc/passwd", "etc/passwd"}, {"../../x", "x"}, {"a/../../b", "b"}, {"a/./b/", "a/b"},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(DeviceStorage::Contained(c.in), c.out) << c.in;
}

TEST(DeviceStorage, SystemDataPathsLiveUnderTheRootAndEndWithSlash) {
  TempFolder dir;
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 3));
  CSystemData* data = CSystemData::Instance();
  const std::string root = DeviceStorage::Get().Root();
  EXPECT_EQ(data->GetCurrentPlayerID(), 3);

  const std::string local = data->GetLocalDataPath(3, "BookPackage").raw();
  EXPECT_EQ(local, root + "Players/3/LocalData/BookPackage/");
  // Nothing in the test makes this folder, so it has to exist by the time its path is handed out.
  EXPECT_TRUE(IsFolder(local));
  EXPECT_EQ(data->GetLocalDataPath(kSharedPlayerID, "Music").raw(), root + "Shared/Music/");
  EXPECT_EQ(data->GetLocalDataPath(3, "../../../escape").raw(), root + "Players/3/LocalData/escape/");
  EXPECT_EQ(data->GetUploadDataPath("PhotosPkg").raw(), root + "Upload/PhotosPkg/");

  EXPECT_EQ(data->FindWidget("Larkspur"), "");
  // mkdir makes one level only, so this relies on Configure having left a Widgets folder under the
  // root.
  mkdir((root + "Widgets/Larkspur").c_str(), 0755);
  EXPECT_EQ(data->FindWidget("Larkspur").raw(), root + "Widgets/Larkspur/");
  // The path would lead to the folder just found, but a widget is looked up by plain name, so a
  // name that climbs is refused.
  EXPECT_EQ(data->FindWidget("../Widgets/Larkspur"), "");
  EXPECT_EQ(data->FindFont("MVCurry.ttf"), "");
  WriteAll(root + "Fonts/MVCurry.ttf", "font");
  EXPECT_EQ(data->FindFont("MVCurry.ttf").raw(), root + "Fonts/MVCurry.ttf");

  DeviceStorage::Get().SetDefaultTitlePath(dir / "Title");
  EXPECT_EQ(data->GetCurrentTitlePath().raw(), dir / "Title/");
  EXPECT_EQ(data->GetCurrentGamePackageID(), "Title");
}

TEST(DeviceStorage, DeviceSettingsFileAndProfiles) {
  TempFolder dir;
  mkdir((dir / "device").c_str(), 0755);
  mkdir((dir / "device/System").c_str(), 0755);
  // The settings have to be in place before Configure, which reads them.
  WriteAll(dir / "device/System/device.json", R"({"accelerometer": false, "locale": "fr_FR"})");
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 2));
  EXPECT_FALSE(DeviceStorage::Get().AccelerometerPresent());
  EXPECT_EQ(CSystemData::Instance()->GetLocaleCode(), "fr_FR");
  // The flag lives in the singleton and would otherwise stay false for later tests.
  DeviceStorage::Get().SetAccelerometerPresent(true);

  QVR::CPlayerProfile profile(2);
  ASSERT_TRUE(profile.IsValid());
  EXPECT_TRUE(profile.AddBadge(12));
  EXPECT_FALSE(profile.AddBadge(12));
  ASSERT_TRUE(profile.Save());
  // A second object reads the file anew, so this shows what was saved and not what the first one
  // held in memory.
  QVR::CPlayerProfile again(2);
  EXPECT_TRUE(again.HasBadge(12));
  EXPECT_EQ(again.GetBadges().size(), 1u);
}

// A torn profile is set aside before anything is written over it, and the
// badges and points still readable in it stay the child's.
TEST(DeviceStorage, TornProfileIsSetAsideAndWhatCanBeReadIsKept) {
  TempFolder dir;
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 1));
  const std::string path = QVR::CPlayerProfile::ProfilePath(1);
  {
    QVR::CPlayerProfile earned(1);
    for (unsigned badge : {1u, 2u, 3u}) earned.AddBadge(badge);
    earned.AddRewardPoints(50);
    ASSERT_TRUE(earned.Save());
  }
  const std::string whole = ReadAll(path);
  // One past the bracket that closes the badges, the first ] in the file.
  const size_t afterBadges = whole.find(']') + 1;
  // The cuts all fall behind the closed badge list, so the badges survive. The cut inside 50
  // leaves a 5 that could begin any number, so the points count as 0 and not 5. The last case
  // passes its length because the zero bytes would end a C string at once.
  struct Case {
    const char* name;
    std::string bytes;
    std::set<unsigned> badges;
    unsigned points;
  } cases[] = {
      {"cut before its last brace", whole.substr(0, whole.rfind('}')), {1, 2, 3}, 50},
      {"cut inside the points", whole.substr(0, whole.rfind("50") + 1), {1, 2, 3}, 0},
      {"cut after the badges", whole.substr(0, afterBadges + 1), {1, 2, 3}, 0},
      {"not JSON at all", std::string("\0\0\x7f", 3), {}, 0},
  };
  for (const Case& c : cases) {
    WriteAll(path, c.bytes);
    // Clears the copy left by the previous case, so the one compared below was made by this case.
    std::remove((path + ".bad").c_str());
    ::testing::internal::CaptureStderr();
    // Reading alone does the work here: the constructor reports the damage in one line, puts the
    // torn bytes aside and keeps the readable values.
    QVR::CPlayerProfile torn(1);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.name << ": " << errors;
    EXPECT_NE(errors.find(path + ": "), std::string::npos) << errors;
    EXPECT_NE(errors.find("set aside as " + path + ".bad"), std::string::npos) << errors;
    EXPECT_EQ(ReadAll(path + ".bad"), c.bytes) << c.name << ": the torn bytes are kept";
    EXPECT_EQ(torn.GetBadges(), c.badges) << c.name;
    EXPECT_EQ(torn.GetRewardPoints(), c.points) << c.name;

    // The next badge joins the earlier ones, and a later reader finds them all.
    ::testing::internal::CaptureStderr();
    // torn was never saved by the test, yet this reader must find its badges and print nothing, so
    // the first read has to leave a whole profile behind.
    QVR::CPlayerProfile later(1);
    later.AddBadge(10);
    ASSERT_TRUE(later.Save());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;
    std::set<unsigned> expected = c.badges;
    expected.insert(10);
    EXPECT_EQ(QVR::CPlayerProfile(1).GetBadges(), expected) << c.name;
    EXPECT_EQ(QVR::CPlayerProfile(1).GetRewardPoints(), c.points) << c.name;
    EXPECT_EQ(ReadAll(path + ".bad"), c.bytes) << c.name << ": still kept after the next save";
  }
}

// What a child process printed on standard error while `body` ran in it,
// with files allowed to grow to `fileLimit` bytes.
std::string StderrOfChild(rlim_t fileLimit, void (*body)()) {
  // The limit and any change of user cannot be undone by an ordinary process, so they are confined
  // to a forked child.
  int errors[2];
  if (pipe(errors) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    // Going over the size limit raises SIGXFSZ, which kills by default; ignored, the write fails
    // with EFBIG instead and the code under test gets to handle it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{fileLimit, fileLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The size limit applies to files and not to pipes, so messages longer than fileLimit still
    // arrive.
    dup2(errors[1], STDERR_FILENO);
    body();
    // _exit skips the exit handlers and buffered output copied from the parent, which would
    // otherwise run or appear twice.
    _exit(0);
  }
  // While the parent holds a write end open, read never reports the end of the data and the loop
  // would hang.
  close(errors[1]);
  std::string told;
  char buffer[512];
  // The pipe is emptied before waitpid; a child blocked on a full pipe would never exit.
  for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<size_t>(got));
  close(errors[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return told;
}

// A profile that cannot be written (here: no file may grow past 8 bytes) is
// told once however often it is saved, and the old file stays, torn or not.
TEST(DeviceStorage, AProfileThatCannotBeWrittenIsToldOnceAndTheOldFileStays) {
  TempFolder dir;
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 1));
  const std::string path = QVR::CPlayerProfile::ProfilePath(1);
  const std::string old = "{\"badges\": [1, 2, 3], \"grade\": 0, \"points\": 50}\n";
  WriteAll(path, old);
  // "File too large" is the system's text for EFBIG, the error the limit brings about.
  const std::string cannot = "device: cannot write " + path + ": File too large; the old file stays\n";
  // Each badge uses a new profile object, so the memory of having told must outlive a single
  // object.
  EXPECT_EQ(StderrOfChild(8,
                          [] {
                            for (unsigned badge : {10u, 11u}) {
                              QVR::CPlayerProfile profile(1);
                              profile.AddBadge(badge);
                              profile.Save();
                            }
                          }),
            cannot);
  EXPECT_EQ(ReadAll(path), old);

  // Drops the last 0, the brace and the newline, so the text ends in a points value cut to 5.
  const std::string torn = old.substr(0, old.size() - 3);
  WriteAll(path, torn);
  // Nothing calls Save here: reading a torn profile tries to write the recovered one, and that
  // meets the limit. Three readers still yield two lines in all, the failed write and the note
  // that the torn file is kept.
  const std::string told = StderrOfChild(8, [] {
    for (int reader = 0; reader < 3; ++reader) QVR::CPlayerProfile profile(1);
  });
  EXPECT_EQ(told.substr(0, cannot.size()), cannot);
  EXPECT_NE(told.find("; kept as it is until what can be read of it is saved\n"), std::string::npos) << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << told;
  EXPECT_EQ(ReadAll(path), torn) << "still where it was, for the next try";
  // The torn file must not be moved aside while no replacement can be written, or the player would
  // be left without a profile.
  EXPECT_NE(access((path + ".bad").c_str(), F_OK), 0);
}

// Run in the child as an ordinary user when the tests run as root, who reads through mode 000.
void AsOrdinaryUser() {
  if (geteuid() != 0) return;
  const gid_t group = 65534;
  // Groups go first and the user last, since after setuid the process may no longer change its
  // groups. If a step fails the child exits silently, and the caller misses the line it expects.
  if (setgroups(1, &group) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
}

// The profile is read and saved twice, as two badges come.
void ReadAndSaveTwice() {
  AsOrdinaryUser();
  for (unsigned badge : {10u, 11u}) {
    QVR::CPlayerProfile profile(1);
    profile.AddBadge(badge);
    profile.Save();
  }
}

// What stands at the profile or on the way to it that is no file of the
// player's own is left as it is, said once, and nothing outside the device
// folder changes.
TEST(DeviceStorage, AProfileBehindALinkOrThatIsNoFileItCanReadIsKeptWithOneLine) {
  using namespace EntrySnapshot;
  // Relative to the test's folder, where the setup commands run.
  const std::string at = "device/Players/1/Profile.json";
  // For the two links higher up, the real profile lies in outside and is covered by that snapshot,
  // so stays is false. Link targets start with $PWD because a relative target would be resolved
  // from the link's own folder. Where mknod is refused, a fifo takes the device's place.
  const struct Case {
    const char* what;
    std::string setUp;  // in the test's folder
    bool stays;         // what stands at the profile is as it was
  } cases[] = {
      {"a link out at Players",
       "mkdir outside/0 && mv device/Players outside/0/ && ln -s \"$PWD/outside/0/Players\" device/Players", false},
      {"a link out at Players/1",
       "mkdir outside/1 && mv device/Players/1 outside/1/ && ln -s \"$PWD/outside/1/1\" device/Players/1", false},
      {"a link out at Profile.json", "mv " + at + " outside/ && ln -s \"$PWD/outside/Profile.json\" " + at, true},
      {"a dangling link", "rm " + at + " && ln -s \"$PWD/outside/none\" " + at, true},
      {"a folder", "rm " + at + " && mkdir " + at + " && touch " + at + "/inside", true},
      {"a device", "rm " + at + " && (mknod " + at + " c 1 3 2>/dev/null || mkfifo " + at + ")", true},
      {"mode 000", "chmod 000 " + at, true},
      {"mode 200", "chmod 200 " + at, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    // The child may run as another user, who must be able to pass through this folder.
    chmod(dir.Path().c_str(), 0755);
    ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 1));
    const std::string path = QVR::CPlayerProfile::ProfilePath(1);
    WriteAll(path, "{\"badges\": [1, 2], \"grade\": 0, \"points\": 5}\n");
    // -h changes the links themselves and not what they point to. The child's user owns
    // everything, so in the mode cases it is the mode that denies access.
    ASSERT_TRUE(Sh("cd " + dir.Path() + " && mkdir outside && " + c.setUp + " && chown -h -R " + kUser + ":" + kUser +
                   " device outside"));
    // Taken after the chown, which alters the change times that a snapshot records.
    const std::string outside = Snapshot(dir / "outside", "outside");
    const std::string standing = Snapshot(path, "Profile.json");
    // With no size limit, only what stands at the path can stop the save.
    const std::string told = StderrOfChild(RLIM_INFINITY, ReadAndSaveTwice);
    EXPECT_EQ(Snapshot(dir / "outside", "outside"), outside) << told;
    if (c.stays) EXPECT_EQ(Snapshot(path, "Profile.json"), standing) << told;
    EXPECT_EQ(LinesNaming(told, path), 1u) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  }
}

TEST(DeviceStorage, SettingsNestedTooDeepKeepTheDefaultsWithOneLine) {
  TempFolder dir;
  mkdir((dir / "device").c_str(), 0755);
  mkdir((dir / "device/System").c_str(), 0755);
  // Well-formed JSON apart from its depth. The false comes before the deep part, so settings
  // applied halfway would show up.
  WriteAll(dir / "device/System/device.json",
           "{\"accelerometer\": false, \"x\": " + std::string(1001, '[') + std::string(1001, ']') + "}");
  // Starts from true, so a false afterwards could only have come from the file.
  DeviceStorage::Get().SetAccelerometerPresent(true);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 1));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(DeviceStorage::Get().AccelerometerPresent()) << "the default";
  EXPECT_EQ(errors, "device: " + DeviceStorage::Get().Root() +
                        "System/device.json is nested deeper than 64 levels, using defaults\n");
}

TEST(MicroDownloads, ThePlayersContentFoldersInNameOrder) {
  TempFolder dir;
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 1));
  const std::string root = DeviceStorage::Get().Root();
  QVR::CMicroDownloads downloads;
  EXPECT_TRUE(downloads.get(1).empty()) << "no Downloads folder yet";
  // zeta is made before alpha, so the order checked below cannot be the order of creation, and
  // player 2's folder must not show up for player 1.
  for (const char* folder : {"Players/1/Downloads/zeta", "Players/1/Downloads/alpha", "Players/2/Downloads/other"})
    ASSERT_EQ(system(("mkdir -p '" + root + folder + "'").c_str()), 0);
  WriteAll(root + "Players/1/Downloads/stray.txt", "not a package");

  const std::vector<Glib::ustring> folders = downloads.get(1);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].raw(), root + "Players/1/Downloads/alpha");
  EXPECT_EQ(folders[1].raw(), root + "Players/1/Downloads/zeta");
  EXPECT_EQ(downloads.get(2).size(), 1u);
  EXPECT_TRUE(downloads.get(kSharedPlayerID).empty());
}

}  // namespace
