// "storyloom-tool zeb check" over small whack-a-mole files written here.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"

namespace {

// These three helpers put the XML together as plain strings and escape nothing, so a quotation
// mark inside a value has to be written as &quot; by the caller.
std::string Props(std::string const& inner) { return "<props nodeType=\"nodeProperty\">" + inner + "</props>"; }
std::string Node(std::string const& name, std::string const& inner) {
  return "<node name=\"" + name + "\" nodeType=\"childNode\">" + inner + "</node>\n";
}
std::string Text(std::string const& name, std::string const& value) {
  return "<p name=\"" + name + "\" type=\"string\" value=\"" + value + "\"/>";
}

TEST(ZebCheckTool, EachTextIsPreparedAndRunWithWhatItDidAndNoTraceGivesStatusZero) {
  ScopedTempFolder title;
  // The words in quotes are a comment of the script. They must be gone from the text the tool
  // prints for HitCommand.
  title.write("Scripts/hit.zeb", "change_time -2 \"two seconds off\"");
  // write returns the path of the file, which the tool gets together with the title folder;
  // Scripts/hit.zeb is named relative to that folder.
  std::string const file = title.write(
      "Data/wam.xml",
      "<config>\n" +
          Node("MoleTypes", Node("A", Props(Text("LivingCommand", "change_score 5 : &quot;a comment&quot; freeze 1.5") +
                                            Text("HitCommand", "import Scripts/hit.zeb"))) +
                                Node("B", Props(Text("LivingCommand", "refer MoleTypes.A.LivingCommand")))) +
          Node("HUD",
               Node("TimeEvents", Props(Text("GameOver", "set_minigame_score [ 3 6 ]") +
                                        Text("Win", "if is_score_greater_than -1 then check_achievement endif")))) +
          "</config>\n");
  // Five texts are checked: two of type A, one of B and two time events. The text of B only refers
  // to A's, so the tool has to print A's words under B's name.
  ToolRun const run = runTool("zeb check " + file + " " + title.path());
  EXPECT_EQ(0, run.status) << run.out << run.err;
  std::string const out = run.out;
  // Each part is searched for by itself, so the order of the texts in the output is left open,
  // while the lines within a part must follow one another exactly.
  for (char const* part :
       {"MoleTypes.A.LivingCommand\n  text: change_score 5 :  freeze 1.5\n"
        "  call: change_score 5\n  game: change score by 5\n  call: freeze 1.5\n  game: freeze for 1.500000 s\n",
        "MoleTypes.B.LivingCommand\n  text: change_score 5 :  freeze 1.5\n",
        "MoleTypes.A.HitCommand\n  text: change_time -2 \n  call: change_time -2\n"
        "  game: change time by -2\n",
        "HUD.TimeEvents.GameOver\n  text: set_minigame_score [ 3 6 ]\n"
        "  call: set_minigame_score [ 3 6 ]\n",
        "HUD.TimeEvents.Win\n  text: if is_score_greater_than -1 then check_achievement endif\n"
        "  call: is_score_greater_than -1\n  call: check_achievement\n",
        "5 texts, no traces"})
    EXPECT_NE(std::string::npos, out.find(part)) << part << "\n---\n" << out;
}

// One trace in one text is enough to change the exit status from 0 to 1.
TEST(ZebCheckTool, ATracedTextGivesStatusOne) {
  ScopedTempFolder title;
  struct Case {
    std::string value;
    char const* trace;
  };
  // One fault for each stage: a word that is no command, a comment whose quotation mark is never
  // closed, and an import of a script that is not in the folder.
  for (Case const& c : {Case{"frobnicate 3", "Unknown command"},
                        Case{"change_score 1 : &quot;open comment", "double quotes do not match"},
                        Case{"import Scripts/none.zeb", "none.zeb"}}) {
    SCOPED_TRACE(c.value);
    // The cases share one folder, and each writes its wam.xml over the last one, so a run sees
    // only its own fault.
    std::string const file = title.write(
        "wam.xml", "<config>\n" + Node("MoleTypes", Node("A", Props(Text("LivingCommand", c.value)))) + "</config>\n");
    ToolRun const run = runTool("zeb check " + file + " " + title.path());
    EXPECT_EQ(1, run.status) << run.out << run.err;
    // Both the mark of a trace and its message are looked for, as the status alone would not show
    // which fault was found.
    EXPECT_NE(std::string::npos, run.out.find("  trace: ")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find(c.trace)) << run.out;
  }
}

// The effects, visuals, tap animations and controls are elements of the game's scene,
// which the check does not load: a file that names them is not faulted.
TEST(ZebCheckTool, ACommandThatCopiesAnElementOfTheSceneIsNotedWithItsParameters) {
  ScopedTempFolder title;
  // A timeline of a control of the scene ("Lamp"), which the game plays.
  for (char const* command : {"add_effect Star Shine EndShine", "change_visual Golden",
                              "play_animation_at_last_tapped Spark Flash EndFlash", "play_animation Lamp On EndOn"}) {
    SCOPED_TRACE(command);
    // The second command shows that the text goes on after one whose element cannot be looked up.
    std::string const text = std::string(command) + " : change_score 1";
    std::string const file = title.write(
        "wam.xml", "<config>\n" + Node("MoleTypes", Node("A", Props(Text("HitCommand", text)))) + "</config>\n");
    ToolRun const run = runTool("zeb check " + file + " " + title.path());
    EXPECT_EQ(0, run.status) << run.out << run.err;
    // The two calls must stand on consecutive lines, with the parameters as written and no trace
    // between them.
    EXPECT_NE(std::string::npos, run.out.find("  call: " + std::string(command) + "\n  call: change_score 1\n"))
        << run.out;
  }
}

}  // namespace
