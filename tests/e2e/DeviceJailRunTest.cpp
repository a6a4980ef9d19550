// Every file the player and the recorder write, with what stands in its way:
// a link out of the device folder at each component of its path, a dangling
// link, a folder, a device, a file it cannot read. The run writes nothing
// outside, leaves what stands there as it was, and says so in one line.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EntrySnapshot.h"
#include "HostRun.h"

using namespace EntrySnapshot;
using namespace HostRun;

namespace {

// Runs as root see through mode 000: the runs go as an ordinary user then,
// who owns the device folder and the folder outside it, so that a write
// there would succeed if the system made it.
const bool kRoot = RunsAsRoot();

struct App {
  const char* name;
  std::string library, title, events;
  int frames;
  // A shell command in the device folder before every run, ahead of what a
  // case puts in place.
  std::string start = "true";
};

struct Case {
  std::string what;
  std::string file;   // under the device folder
  std::string setUp;  // a shell command in the case's folder
  bool atFile;        // it is about the file itself: one line names it
  std::string link;   // the component that is a link, if any
  // What stands at the file must stay as it was (a link to outside may be set aside instead).
  bool stays() const { return atFile && link.empty(); }
};

// The cases of one file: a link out at each component, then the file itself
// a dangling link, a folder, a device, mode 000 and mode 200.
// A file the next run writes afresh (the next take) is put in place as a
// copy of the first run's `from`.
std::vector<Case> CasesOf(const std::string& file, const std::string& from = "") {
  std::vector<Case> cases;
  const std::string at = Quote("device/" + file);
  const std::string put = from.empty() ? "true" : "cp -a " + Quote("device/" + from) + " " + at;
  std::string prefix;
  std::stringstream parts(file);
  for (std::string part; std::getline(parts, part, '/');) {
    prefix += (prefix.empty() ? "" : "/") + part;
    const std::string moved = "outside/" + std::to_string(cases.size());
    cases.push_back({"a link out at " + prefix, file,
                     put + " && mkdir -p " + moved + " && mv " + Quote("device/" + prefix) + " " + moved +
                         "/ && ln -s \"$PWD/" + moved + "/" + part + "\" " + Quote("device/" + prefix),
                     prefix == file, prefix});
  }
  cases.push_back({"a dangling link", file, "rm -f " + at + " && ln -s \"$PWD/outside/none\" " + at, true, ""});
  cases.push_back({"a folder", file, "rm -f " + at + " && mkdir " + at + " && touch " + at + "/inside", true, ""});
  cases.push_back({kRoot ? "a device" : "a named pipe", file,
                   "rm -f " + at + " && " + (kRoot ? "mknod " + at + " c 1 3" : "mkfifo " + at), true, ""});
  cases.push_back({"mode 000", file, put + " && chmod 000 " + at, true, ""});
  cases.push_back({"mode 200", file, put + " && chmod 200 " + at, true, ""});
  return cases;
}

std::string Run(const TempFolder& dir, const App& app) {
  WriteAll(dir / "events.txt", app.events);
  WriteAll(dir / "params.json", "{}");
  const std::string as = AsUser();
  const std::string command = "cd " + Quote(dir.Path()) + " && HOME=" + Quote(dir / "home") + " timeout -s KILL 120 " +
                              as + Quote(ZULI_HOST) + " --headless --virtual-clock --device " + Quote(dir / "device") +
                              " --frames " + std::to_string(app.frames) + " --events " + Quote(dir / "events.txt") +
                              " --params " + Quote(dir / "params.json") + " " + Quote(app.library) + " " +
                              Quote(app.title) + " > " + Quote(dir / "out.txt") + " 2> " + Quote(dir / "err.txt");
  const int raw = std::system(command.c_str());
  std::string errors = ReadAll(dir / "err.txt");
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) errors += "\n(exit " + std::to_string(raw) + ")";
  return errors;
}

// A device folder as a first run leaves it, shared by every case of `app`.
void MakeFirst(const TempFolder& dir, const App& app, const std::vector<std::string>& files) {
  chmod(dir.Path().c_str(), 0755);
  ASSERT_TRUE(Sh("cd " + Quote(dir.Path()) + " && mkdir -p home device && (cd device && " + app.start +
                 ") && chown -R " + kUser + ":" + kUser + " home device 2>/dev/null || true"));
  const std::string errors = Run(dir, app);
  ASSERT_EQ(errors.find("(exit"), std::string::npos) << errors;
  for (const std::string& file : files) {
    struct stat st;
    ASSERT_EQ(stat((dir / ("device/" + file)).c_str(), &st), 0) << file << " is written by a first run\n" << errors;
  }
}

struct Written {
  std::string file, from = "";
  // A temporary a dead run left: a link standing for it is removed (the
  // link itself) with the rest of what that run left.
  bool leftover = false;
};

// The ordinary user must reach the host, the library and the title through
// every folder above them; a checkout under a private folder does not let it.
bool ReachedAsUser(const App& app) {
  if (!kRoot) return true;
  const TempFolder probe;
  chmod(probe.Path().c_str(), 0755);
  return Sh(std::string("setpriv --reuid=") + kUser + " --regid=" + kUser +
            " --clear-groups sh -c 'test -x \"$1\" && test -r \"$2\" && test -r \"$3\" && test -x \"$4\"' sh " +
            Quote(ZULI_HOST) + " " + Quote(app.library) + " " + Quote(app.title) + " " + Quote(probe.Path()));
}

void CheckEveryCase(const App& app, const std::vector<Written>& files) {
  if (!ReachedAsUser(app)) GTEST_SKIP() << "user " << kUser << " cannot reach the build or the scratch folder";
  TempFolder first;
  std::vector<std::string> made;
  for (const Written& w : files) made.push_back(w.from.empty() ? w.file : w.from);
  MakeFirst(first, app, made);
  if (::testing::Test::HasFatalFailure()) return;
  for (const Written& w : files) {
    const std::string& file = w.file;
    for (const Case& c : CasesOf(file, w.from)) {
      SCOPED_TRACE(file + ": " + c.what);
      TempFolder dir;
      chmod(dir.Path().c_str(), 0755);
      ASSERT_TRUE(Sh("cp -a " + Quote(first / "device") + " " + Quote(first / "home") + " " + Quote(dir.Path()) +
                     " && cd " + Quote(dir.Path()) + " && mkdir outside && (cd device && " + app.start + ") && " +
                     c.setUp + " && chown -h -R " + kUser + ":" + kUser + " outside device 2>/dev/null; true"));
      // The modes go back on after the owner changed.
      if (c.what.rfind("mode ", 0) == 0) chmod((dir / ("device/" + file)).c_str(), c.what == "mode 000" ? 0 : 0200);
      const std::string outside = Snapshot(dir / "outside", "outside");
      const std::string standing = Snapshot(dir / ("device/" + file), file);
      const std::string errors = Run(dir, app);

      EXPECT_EQ(errors.find("(exit"), std::string::npos) << errors;
      EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
      EXPECT_EQ(Snapshot(dir / "outside", "outside"), outside) << "nothing outside changes\n" << errors;
      const bool removedLink = w.leftover && (c.what == "a dangling link" || c.link == file);
      if (c.stays() && !removedLink)
        EXPECT_EQ(Snapshot(dir / ("device/" + file), file), standing) << "it stays as it was";
      if (removedLink) {
        EXPECT_LE(LinesNaming(errors, file), 1u) << errors;
      } else if (c.atFile) {
        EXPECT_EQ(LinesNaming(errors, file), 1u) << "one line names it:\n" << errors;
      } else {
        // A folder link stops every write beneath it, each told once, and
        // this file's write may not come at all (nothing was recorded).
        EXPECT_LE(LinesNaming(errors, file), 1u) << errors;
        EXPECT_GE(LinesNaming(errors, c.link + " is a link"), 1u) << errors;
      }
    }
  }
}

TEST(DeviceJailRun, EveryFileThePlayerWritesIsKeptFromEachLinkFolderDeviceAndUnreadableFile) {
  // Past the logo, when the book reads its save and writes it.
  const App player{"player", STORYLOOM_LIB, STARTER_TITLE, "", 120};
  CheckEveryCase(player, {{"Players/1/LocalData/TheStarter/Book.dat"}, {"Logs/usage.log"}});
  // A game title keeps its games' records in its own save.
  const App game{"game", STORYLOOM_LIB, CHASE_TITLE, "", 120};
  CheckEveryCase(game, {{"Players/1/LocalData/TheChase/Book.dat"}});
}

// The sample book's activity: six answers of a new reader, one wrong, make
// an assessment that raises the level. The answers go to the device's other
// log, the level to the reader's level across books. The book's own save
// goes before each run, so that each starts the activity afresh.
TEST(DeviceJailRun, EveryFileTheBookWritesForItsAnswersIsKeptFromEachLinkFolderDeviceAndUnreadableFile) {
  const TempFolder copy;
  chmod(copy.Path().c_str(), 0755);
  const std::string book = copy / "TheLanternFox";
  ASSERT_TRUE(Sh("cp -r " + Quote(SAMPLE_TITLE) + " " + Quote(book) + " && chmod -R a+rX " + Quote(book) +
                 " && sed -i -e 's|<p name=\"StartSpread\" type=\"int\" value=\"0\"/>|<p name=\"StartSpread\" "
                 "type=\"int\" value=\"5\"/>|' -e '/<p name=\"Logo1\"[^>]*.>/d' " +
                 Quote(book + "/Data/config.xml")));
  std::string events;
  for (int frame : {150, 450, 670, 890, 1090, 1360, 1620, 1840, 2060})
    events += Tap(frame, frame == 150 || frame == 1360 ? "80 246" : frame == 890 ? "330 135" : "150 135");
  const App activity{"activity",
                     STORYLOOM_LIB,
                     book,
                     events,
                     2100,
                     "mkdir -p Players/1/LocalData/TheLanternFox && echo '{\"grade\": 255}' > Players/1/Profile.json "
                     "&& rm -f Players/1/LocalData/TheLanternFox/Book.dat"};
  CheckEveryCase(activity, {{"Players/1/LocalData/Storyloom/GlobalBook.dat"}, {"Logs/appmanager.log"}});
}

TEST(DeviceJailRun, EveryFileTheRecorderWritesIsKeptFromEachLinkFolderDeviceAndUnreadableFile) {
  // Record, stop, back: a take, its indexes and the upload list.
  const App recorder{"recorder", LARKSPUR_LIB, LARKSPUR_TITLE,
                     "40 touch 22 70\n41 release\n200 touch 22 70\n201 release\n300 touch 292 70\n301 release\n", 400};
  // The take is recorded into its temporary and filed under a name nothing stands at.
  CheckEveryCase(recorder, {{"Shared/Music/audio.tmp", "Shared/Music/mvwgaudio_1.wav", true},
                            {"Shared/FileIndex/mvwgAudioResInfo.bin"},
                            {"Shared/FileIndex/resid.bin"},
                            {"Shared/FileIndex/media.lock"},
                            {"Upload/MusicPkg/UploadAudioList.txt"},
                            {"Upload/MusicPkg/MetaInfo.json"}});
}

}  // namespace
