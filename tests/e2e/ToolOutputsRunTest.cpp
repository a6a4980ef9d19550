// Every storyloom-tool command that writes a file, given an output path at
// which something stands that is no file of its own: it refuses before
// writing anything, in one line, and leaves what stands there, what a link
// leads to and the folder as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntrySnapshot.h"
#include "HostRun.h"

using namespace EntrySnapshot;
using namespace HostRun;

namespace {

const std::string kBook = SAMPLE_TITLE;
const std::string kSpread = kBook + "/Data/LanternFox/Spread01/";

struct Command {
  const char* name;
  std::string before, after;  // the arguments around OUT
};

const Command kCommands[] = {
    {"text render", "text render --font [DefaultFont] --size 16 --width 200 Hello", ""},
    {"cue render", "cue render " + Quote(kBook + "/Data/Sound/Cues/BookCues.xml") + " UI_HUD_Icon_RedX_RedX", ""},
    {"sound render", "sound render " + Quote(kBook + "/Data/Sound/Music/SoundList.xml") + " FairTune", "--seconds 0.2"},
    {"scene render", "scene render " + Quote(kSpread + "Spread01.xui") + " --at 0", ""},
    {"scene convert", "scene convert " + Quote(kSpread + "Spread01.xui"), ""},
    {"spread convert", "spread convert " + Quote(kSpread + "Spread01.xml"), ""},
    {"story narrate", "story narrate One", ""},
    {"image convert", "image convert " + Quote(kSpread + "paper1.png"), ""},
};

// The name each command's output takes, by its kind.
std::string OutputName(const Command& command) {
  const std::string name = command.name;
  if (name == "scene convert") return "out.xub";
  if (name == "spread convert") return "out.spd";
  if (name.find("render") != std::string::npos && name != "cue render" && name != "sound render") return "out.png";
  if (name == "image convert") return "out.png";
  return "out.wav";
}

struct Standing {
  const char* what;
  const char* setUp;  // a shell command in the case's folder, OUT the output's name
};

const Standing kStandings[] = {
    {"a device", "mknod \"$OUT\" c 1 3 2>/dev/null || mkfifo \"$OUT\""},
    {"a folder", "mkdir \"$OUT\" && touch \"$OUT/inside\""},
    {"a link to a file outside", "echo kept > outside/file && ln -s \"$PWD/outside/file\" \"$OUT\""},
    {"a dangling link", "ln -s \"$PWD/outside/none\" \"$OUT\""},
    {"mode 000", "echo kept > \"$OUT\" && chmod 000 \"$OUT\""},
    {"mode 200", "echo kept > \"$OUT\" && chmod 200 \"$OUT\""},
};

std::string RunTool(const TempFolder& dir, const std::string& arguments) {
  const std::string command = "cd " + Quote(dir / "out") + " && HOME=" + Quote(dir / "home") + " " + AsUser() +
                              Quote(STORYLOOM_TOOL) + " " + arguments + " > " + Quote(dir / "stdout.txt") + " 2> " +
                              Quote(dir / "stderr.txt");
  const int raw = std::system(command.c_str());
  return ReadAll(dir / "stderr.txt") + "(exit " + std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) + ")";
}

TEST(ToolOutputsRun, EveryWritingCommandRefusesAnOutputThatIsNoFileOfItsOwnAndTouchesNothing) {
  for (const Command& command : kCommands) {
    for (const Standing& standing : kStandings) {
      SCOPED_TRACE(std::string(command.name) + " over " + standing.what);
      TempFolder dir;
      const std::string name = OutputName(command);
      const std::string out = dir / ("out/" + name);
      // The output lies in "out"; what a link leads to lies in "outside".
      ASSERT_TRUE(Sh("cd " + Quote(dir.Path()) + " && chmod 755 . && mkdir out outside home && OUT=out/" + name +
                     " && " + standing.setUp));
      ASSERT_TRUE(
          Sh("chown -h -R " + std::string(kUser) + ":" + kUser + " " + Quote(dir.Path()) + " 2>/dev/null; true"));
      const std::string folder = Snapshot(dir / "out", "out");
      const std::string outside = Snapshot(dir / "outside", "outside");

      const std::string errors = RunTool(dir, command.before + " " + Quote(out) + " " + command.after);
      EXPECT_EQ(errors.find("(exit 0)"), std::string::npos) << "refused:\n" << errors;
      EXPECT_EQ(LinesNaming(errors, out), 1u) << errors;
      EXPECT_EQ(Snapshot(dir / "out", "out"), folder) << "what stands there, and nothing beside it\n" << errors;
      EXPECT_EQ(Snapshot(dir / "outside", "outside"), outside) << errors;
    }
  }
}

// A render that fails after its output was opened leaves the old output whole
// and removes only its own temporary (it used to remove the output).
TEST(ToolOutputsRun, AFailedRenderKeepsTheOldOutputAndLeavesNoTemporary) {
  TempFolder dir;
  ASSERT_TRUE(Sh("cd " + Quote(dir.Path()) + " && mkdir out home && echo old > out/out.wav"));
  const std::string before = Snapshot(dir / "out", "out");
  for (const char* arguments : {"cue render %s/Data/Sound/Cues/BookCues.xml NoSuchCue ",
                                "sound render %s/Data/Sound/Music/SoundList.xml NoSuchSound "}) {
    SCOPED_TRACE(arguments);
    std::string line(arguments);
    line.replace(line.find("%s"), 2, Quote(kBook));
    const std::string errors = RunTool(dir, line + Quote(dir / "out/out.wav"));
    EXPECT_EQ(errors.find("(exit 0)"), std::string::npos) << errors;
    EXPECT_EQ(Snapshot(dir / "out", "out"), before) << errors;
  }
}

}  // namespace
