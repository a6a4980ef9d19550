// A copy of The Lantern Fox whose files point outside its folder in every way
// a title can, played under strace: each reference is refused with one line
// naming the file that holds it, and nothing outside the title, the device
// folder and the system's own files is opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LanternFoxRun.h"

using namespace LanternFoxRun;

namespace {

// Replaces the first `from` after `after` in the file.
void Edit(const std::string& path, const std::string& from, const std::string& to, const std::string& after = "") {
  std::string text = ReadAll(path);
  const std::size_t start = after.empty() ? 0 : text.find(after);
  const std::size_t at = start == std::string::npos ? start : text.find(from, start);
  ASSERT_NE(at, std::string::npos) << from << " in " << path;
  WriteAll(path, text.replace(at, from.size(), to));
}

// The file moves outside and a link to it takes its place.
void MoveOut(const std::string& path, const std::string& outside) {
  ASSERT_EQ(std::system(("mv " + Quote(path) + " " + Quote(outside)).c_str()), 0) << path;
  ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0) << path;
}

// Every path the traced processes asked openat for.
std::vector<std::string> OpenedPaths(const std::string& log) {
  std::vector<std::string> paths;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t call = line.find("openat(");
    if (call == std::string::npos) continue;
    const std::size_t open = line.find('"', call);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos) paths.push_back(line.substr(open + 1, close - open - 1));
  }
  return paths;
}

// The book played `frames` frames under strace, standard error in
// dir/err.txt: the paths its processes asked openat for.
std::vector<std::string> PlayTraced(const TempFolder& dir, const std::string& book, int frames) {
  const std::string log = dir / "openat.txt";
  mkdir((dir / "home").c_str(), 0755);
  // The leak checker cannot trace a process that strace traces; GL keeps its
  // caches and settings under HOME.
  const std::string command =
      "cd " + Quote(dir.Path()) + " && HOME=" + Quote(dir / "home") + " XDG_CACHE_HOME=" + Quote(dir / "home/.cache") +
      " ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 60 strace -f -qq -e trace=openat -o " + Quote(log) + " " +
      Quote(ZULI_HOST) + " --headless --virtual-clock --frames " + std::to_string(frames) + " --device " +
      Quote(dir / "device") + " --events " + Quote(dir / "events.txt") + " " + Quote(STORYLOOM_LIB) + " " +
      Quote(book) + " > " + Quote(dir / "out.txt") + " 2> " + Quote(dir / "err.txt");
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(dir / "err.txt");
  return OpenedPaths(ReadAll(log));
}

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

TEST(TitleFilesRun, EveryReferenceOutOfTheTitleIsRefusedNamingItsFileAndNothingOutsideIsOpened) {
  if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
  TempFolder dir;
  const std::string book = RealPath(CopyBook(dir, 1));
  const std::string outside = dir / "Outside";
  mkdir(outside.c_str(), 0755);
  const std::string spread1 = book + "/Data/LanternFox/Spread01/";
  // The descriptions are read, not their compiled twins.
  std::system(("find " + Quote(book) + " -name '*.spd' -delete").c_str());

  const std::string config = "Data/config.xml";
  const std::string description1 = "Data/LanternFox/Spread01/Spread01.xml";
  const std::string scene1 = "Data/LanternFox/Spread01/Spread01.xui";
  const std::string absoluteCues = outside + "/BookCues.xml";
  const std::string absoluteScene = outside + "/Spread02.xui";
  std::system(("cp " + Quote(book + "/Data/Sound/Cues/BookCues.xml") + " " + Quote(absoluteCues)).c_str());
  std::system(("cp " + Quote(book + "/Data/LanternFox/Spread02/Spread02.xui") + " " + Quote(absoluteScene)).c_str());

  // Each kind of reference, as the line that refuses it.
  Edit(book + "/" + config, "Data/Sound/Cues/BookCues.xml", absoluteCues);
  // The sound folder of the second cue package, whose key comes just before its cues.
  const std::string xml = ReadAll(book + "/" + config);
  const std::size_t cues = xml.find("HudCues.xml");
  const std::size_t folder = xml.rfind("AudioFilePath", cues);
  Edit(book + "/" + config, "Data/Sound/Cues/", "../Outside/", xml.substr(folder, cues - folder));
  Edit(spread1 + "Spread01.xml", "<XuiSkinFile>Spread01Skin.xui", "<XuiSkinFile>..\\..\\..\\..\\Outside\\Skin.xui");
  Edit(spread1 + "Spread01.xml", "FilePath=\"page1.wav\"", "FilePath=\"../../../../../Outside/page1.wav\"",
       "Id=\"201\"");
  Edit(spread1 + "Spread01.xui", "<ImagePath>paper2.png", "<ImagePath>../../../../Outside/paper2.png");
  Edit(book + "/Data/LanternFox/Spread02/Spread02.xml", "<XuiFile>Spread02.xui", "<XuiFile>" + absoluteScene);
  MoveOut(spread1 + "paper1.png", outside + "/paper1.png");
  MoveOut(spread1 + "Audio/page2.wav", outside + "/page2.wav");
  MoveOut(book + "/Data/Fonts/ZOVirevuDode.ttf", outside + "/ZOVirevuDode.ttf");
  MoveOut(book + "/Data/LanternFox/Spread00", outside + "/Spread00");

  const std::string storyloom = "Storyloom: ";
  const std::string climbs = "\" climbs out of the title folder";
  const std::string leads = "\" leads outside the title folder (to ";
  const std::string expected[] = {
      storyloom + config + ": \"" + absoluteCues + "\" is an absolute path",
      storyloom + config + ": \"../Outside/" + climbs,
      storyloom + description1 + ": \"Data/LanternFox/Spread01/../../../../Outside/Skin.xui" + climbs,
      storyloom + description1 + ": \"Data/LanternFox/Spread01/Audio/../../../../../Outside/page1.wav" + climbs,
      storyloom + description1 + ": \"Data/LanternFox/Spread01/Audio/page2.wav" + leads + outside + "/page2.wav)",
      // As the file layer collapses it before opening.
      storyloom + scene1 + ": \"Data/../../Outside/paper2.png" + climbs,
      storyloom + scene1 + ": \"Data/LanternFox/Spread01/paper1.png" + leads + outside + "/paper1.png)",
      storyloom + "Data/LanternFox/Spread02/Spread02.xml: \"" + absoluteScene + "\" is an absolute path",
      storyloom + "Data/LanternFox/BookConfig.xml: \"Data/LanternFox/Spread00/Spread00.xml" + leads + outside +
          "/Spread00/Spread00.xml)",
      storyloom + "spread description Data/LanternFox/Spread00/Spread00.xml does not open: it leads outside the title",
      // The player's own default font: the name is its own.
      storyloom + "Data/Fonts/ZOVirevuDode.ttf: leads outside the title folder (to " + outside + "/ZOVirevuDode.ttf)",
  };

  // From spread 1 on to spread 2 and back to spread 0 with the page keys.
  WriteAll(dir / "events.txt", Key(100, "0x1") + Key(200, "0x1") + Key(300, "0x2") + Key(400, "0x2") + Key(500, "0x2"));
  const std::vector<std::string> opened = PlayTraced(dir, book, 580);
  const std::string errors = ReadAll(dir / "err.txt");
  for (const std::string& line : expected) EXPECT_EQ(Count(errors, line), 1u) << line << "\nin:\n" << errors;

  const std::string device = RealPath(dir / "device");
  const std::string build = RealPath(E2E_BUILD_DIR);
  const std::string allowed[] = {book + "/",  device + "/",      RealPath(dir / "home") + "/",
                                 build + "/", "/usr/",           "/lib",
                                 "/etc/",     "/proc/",          "/sys/",
                                 "/dev/",     dir / "events.txt"};
  ASSERT_GT(opened.size(), 50u) << "strace saw the run";
  std::set<std::string> strays;
  for (const std::string& path : opened) {
    bool fine = path[0] != '/' ? path.find("Outside") == std::string::npos : false;
    for (const std::string& place : allowed) fine = fine || StartsWith(path, place);
    // The links inside the title are refused, never opened through.
    for (const char* link : {"Spread01/paper1.png", "Audio/page2.wav", "ZOVirevuDode.ttf", "Spread00/"})
      if (path.find(link) != std::string::npos) fine = false;
    if (!fine) strays.insert(path);
  }
  std::string listed;
  for (const std::string& path : strays) listed += path + "\n";
  EXPECT_EQ(listed, "");
}

// Every key of the configuration that names a file, set to another title's
// file in the device folder: the title door admits the device folder for the
// platform's own paths, never for a title's. Each is refused in one line and
// none is opened.
TEST(TitleFilesRun, EveryConfigurationKeyThatNamesAFileRefusesAnAbsolutePathIntoTheDeviceFolder) {
  if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
  TempFolder dir;
  const std::string book = RealPath(CopyBook(dir, 1));
  const std::string config = "Data/config.xml";
  const std::string other = dir / "device/Players/1/LocalData/Other/";
  std::system(("mkdir -p " + Quote(other)).c_str());
  const char* const fileKeys[] = {"XuiDefaultSkin",
                                  "XuiSkin2",
                                  "HUD",
                                  "HUDSkin_2",
                                  "VDSkin",
                                  "SoundList",
                                  "SoundPath",
                                  "ConfigFilePath",
                                  "Path",
                                  "XuiSkin",
                                  "XuiFile",
                                  "HudPath",
                                  "Hud",
                                  "HudSkin",
                                  "ActivityHUDTop",
                                  "AudioFilePath",
                                  "CuesFileFullPath"};
  std::vector<std::string> deviceFiles;
  std::string xml = ReadAll(book + "/" + config);
  SetRootKey(xml, "Logo1", "string", other + "Logo1.png");
  deviceFiles.push_back(other + "Logo1.png");
  // The first of each key, wherever it stands.
  for (const char* key : fileKeys) {
    deviceFiles.push_back(other + key + ".xml");
    SetRootKey(xml, key, "string", deviceFiles.back());
  }
  WriteAll(book + "/" + config, xml);
  for (const std::string& file : deviceFiles)
    std::system(("cp " + Quote(book + "/" + config) + " " + Quote(file)).c_str());

  WriteAll(dir / "events.txt", "");
  const std::vector<std::string> opened = PlayTraced(dir, book, 60);
  const std::string errors = ReadAll(dir / "err.txt");
  for (const std::string& file : deviceFiles)
    EXPECT_EQ(Count(errors, "Storyloom: " + config + ": \"" + file + "\" is an absolute path\n"), 1u)
        << file << "\nin:\n"
        << errors;
  ASSERT_GT(opened.size(), 50u) << "strace saw the run";
  for (const std::string& path : opened) EXPECT_EQ(path.find("/Other/"), std::string::npos) << path;
}

}  // namespace
