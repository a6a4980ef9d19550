// Hostile files in a title and on the device, played through zuli-host under
// a time limit: each is told in one line naming it, and the run ends on its
// own, without a signal, as the title's state allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const char kSpread0[] = "Data/Starter/Spread00/";

// `depth` configuration nodes nested in one another.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<n nodeType=\"childNode\" name=\"x\">";
  for (int i = 0; i < depth; ++i) text += "</n>";
  return text;
}

TEST(HostileFilesRun, EachHostileFileIsOneLineWithoutASignalOrAHang) {
  const std::string s0 = kSpread0;
  const std::string deep = Nested(50000);
  std::string attributes;
  for (int i = 0; i < 100000; ++i) attributes += " a" + std::to_string(i) + "='1'";
  struct Case {
    const char* what;
    std::string file, text;  // a title file written with this text
    std::string title;       // a shell command in the title's folder
    std::string device;      // a shell command in the save file's folder, after a first run made it
    int status;
    std::string line;  // the first line of standard error, after "Storyloom: "
    size_t lines = 1;  // a font is named by the player and by the skin, each told
  } const cases[] = {
      {"configuration nested 50,000 deep", "Data/config.xml", "<config>" + deep + "</config>", "rm -f Data/config.par",
       "", 1, "the configuration Data/config cannot be read: Data/config.xml: nested deeper than 256 levels"},
      {"cue package nested 50,000 deep", "Data/Sound/Cues/BookCues.xml", deep, "true", "", 0,
       "Data/Sound/Cues/BookCues.xml: nested deeper than 256 levels"},
      // Markup the parser ends at its first '>' hides no level.
      {"cue package nested inside a processing instruction", "Data/Sound/Cues/BookCues.xml", "<?pi " + deep + "?>",
       "true", "", 0, "Data/Sound/Cues/BookCues.xml: nested deeper than 256 levels"},
      {"configuration nested inside its declaration", "Data/config.xml", "<?xml version='1.0' " + deep + "?>",
       "rm -f Data/config.par", "", 1,
       "the configuration Data/config cannot be read: Data/config.xml: nested deeper than 256 levels"},
      {"cue package nested inside a quote", "Data/Sound/Cues/BookCues.xml", "<\"" + deep + "\">", "true", "", 0,
       "Data/Sound/Cues/BookCues.xml: nested deeper than 256 levels"},
      {"cue of 100,000 attributes", "Data/Sound/Cues/BookCues.xml", "<cues>\n<cue" + attributes + "/></cues>", "true",
       "", 0, "Data/Sound/Cues/BookCues.xml: an element at line 2 has more than 256 attributes"},
      // Files read whole have the configuration's bound (sparse files here).
      {"cue package of 70 MB", "Data/Sound/Cues/BookCues.xml", "<cues>", "truncate -s 70M Data/Sound/Cues/BookCues.xml",
       "", 0, "Data/Sound/Cues/BookCues.xml: is larger than 64 MiB"},
      {"page scene of 70 MB", "", "", "truncate -s 70M " + s0 + "Spread00.xui", "", 0,
       s0 + "Spread00.xui: is larger than 64 MiB"},
      {"logo a link to itself", "", "",
       "ln -sf logo.png Data/Logo/logo.png && sed -i 's|<p name=\"StartBook\"|<p name=\"Logo1\" type=\"string\" "
       "value=\"Data/Logo/logo.png\"/>&|' Data/config.xml",
       "", 0, "Data/config.xml: \"Data/Logo/logo.png\" is a link that leads back to itself"},
      {"sound name with a NUL", "", "",
       "sed -i 's|FilePath=\"repeat.wav\"|FilePath=\"rep\\&#0;eat.wav\"|' Data/Sound/Cues/BookCues.xml", "", 0,
       "has a NUL character in its name"},
      {"narration a named pipe", "", "", "rm " + s0 + "Audio/title.wav && mkfifo " + s0 + "Audio/title.wav", "", 0,
       s0 + "Spread00.spd: \"" + s0 + "Audio/title.wav\" is not a regular file"},
      {"page picture a named pipe", "", "", "rm " + s0 + "page1.png && mkfifo " + s0 + "page1.png", "", 0,
       s0 + "Spread00.xui: \"" + s0 + "page1.png\" is not a regular file"},
      {"page scene a named pipe", "", "", "rm " + s0 + "Spread00.xui && mkfifo " + s0 + "Spread00.xui", "", 0,
       s0 + "Spread00.spd: \"" + s0 + "Spread00.xui\" is not a regular file"},
      {"font a named pipe", "", "", "rm Data/Fonts/ZOVirevuDode.ttf && mkfifo Data/Fonts/ZOVirevuDode.ttf", "", 0,
       "Data/Fonts/ZOVirevuDode.ttf: is not a regular file", 2},
      {"narration garbage OGG", "", "", "printf 'OggS and then nothing of OGG' > " + s0 + "Audio/title.wav", "", 0,
       s0 + "Audio/title.wav: not a sound file the player reads ("},
      {"narration garbage MIDI", "", "", "printf 'MThd and then nothing of MIDI' > " + s0 + "Audio/title.wav", "", 0,
       s0 + "Audio/title.wav: not a MIDI file the player reads"},
      {"save file a named pipe", "", "", "true", "rm Book.dat && mkfifo Book.dat", 0,
       "Book.dat: it is not a regular file; kept as it is, and this run saves nothing over it"},
      {"save file with 8 MB appended", "", "", "true", "head -c 8388608 /dev/zero >> Book.dat", 0,
       "Book.dat: 8388608 bytes after its end; set aside as "},
      // The reading path is the save's last section, 270 words; its word 36 is the branch count.
      {"save file's branch count 0xFFFFFFFF", "", "", "true",
       "printf '\\377\\377\\377\\377' | dd of=Book.dat bs=1 seek=$(( $(stat -c %s Book.dat) - 936 )) conv=notrunc "
       "2>/dev/null",
       0, "Book.dat: its branch count is out of range; set aside as "},
      // Section 2's word 3, the latest spread, lies 1152 bytes before the end
      // (before the tutorial word and the reading path).
      {"save file's latest spread 2147483647", "", "", "true",
       "printf '\\377\\377\\377\\177' | dd of=Book.dat bs=1 seek=$(( $(stat -c %s Book.dat) - 1152 )) conv=notrunc "
       "2>/dev/null",
       0, "Book.dat: its latest spread is out of range; set aside as "},
      {"save file of 20 MiB", "", "", "true", "head -c 20971520 /dev/zero >> Book.dat", 0,
       " bytes, more than the 16 MiB a save file may hold; set aside as "},
      {"save file a link to another title's save", "", "", "true",
       "mkdir ../Other && mv Book.dat ../Other/ && ln -s ../Other/Book.dat Book.dat", 0,
       "Book.dat: a link out of its folder; set aside as "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string title = dir / "Starter";
    std::system(("cp -r " + Quote(STARTER_TITLE) + " " + Quote(title)).c_str());
    const std::string config = title + "/Data/config.xml";
    WriteAll(config, std::regex_replace(ReadAll(config), std::regex("\\s*<p name=\"Logo1\"[^>]*/>"), ""));
    const std::string run = "cd " + Quote(dir.Path()) + " && timeout -s KILL 60 " + Quote(ZULI_HOST) +
                            " --headless --virtual-clock --device " + Quote(dir / "device") + " --frames ";
    const std::string tail = " " + Quote(STORYLOOM_LIB) + " " + Quote(title) + " > " + Quote(dir / "out.txt") + " 2> " +
                             Quote(dir / "err.txt");
    if (!c.device.empty()) {
      ASSERT_EQ(std::system((run + "2" + tail).c_str()), 0) << ReadAll(dir / "err.txt");
      const std::string save = SavePath(dir, "Starter");
      ASSERT_EQ(std::system(("cd " + Quote(save.substr(0, save.rfind('/'))) + " && " + c.device).c_str()), 0);
    }
    if (!c.file.empty()) WriteAll(title + "/" + c.file, c.text);
    ASSERT_EQ(std::system(("cd " + Quote(title) + " && " + c.title).c_str()), 0);
    WriteAll(dir / "events.txt", "40 buttons 0x1\n42 buttons 0\n");
    const int raw = std::system((run + "120 --events " + Quote(dir / "events.txt") + tail).c_str());
    const std::string errors = ReadAll(dir / "err.txt");
    ASSERT_TRUE(WIFEXITED(raw)) << errors;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << "137: killed at the time limit\n" << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    const std::string first = errors.substr(0, errors.find('\n'));
    EXPECT_EQ(first.rfind("Storyloom: ", 0), 0u) << errors;
    EXPECT_NE(first.find(c.line), std::string::npos) << errors;
    // A run that goes on tells nothing else.
    if (c.status == 0) EXPECT_EQ(Count(errors, "\n"), c.lines) << errors;
  }
}

}  // namespace
