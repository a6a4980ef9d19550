// The Zeb language over a table of recording commands: how texts are split
// into commands and parameters, the if statement, return, lists and the
// preparation of configured texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "MiniGames/WhackAMole/ZebCommand.h"

namespace {

// The recording handlers below each append one entry per call, so this list shows both which
// commands ran and in what order. It outlives a single run, which is why loops that compare it
// clear it before each case.
std::vector<std::string> gRan;

bool Say(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext* c) {
  std::string s;
  parseCommandParam(*c, s);
  gRan.push_back(s);
  return true;
}
bool AddInt(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext* c) {
  // Starting from 0 means a missing or unreadable number is recorded as "i0", the same as a real
  // 0.
  int i = 0;
  parseCommandParam(*c, i);
  gRan.push_back("i" + std::to_string(i));
  return true;
}
bool AddFloat(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext* c) {
  float f = 0;
  parseCommandParam(*c, f);
  // std::to_string writes a float with six decimals, so 2.5 is recorded as "f2.500000".
  gRan.push_back("f" + std::to_string(f));
  return true;
}
// A condition that records that it ran.
bool Cond(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext* c) {
  int i = 0;
  parseCommandParam(*c, i);
  gRan.push_back("c" + std::to_string(i));
  // The outcome travels through the context and not through the return value, which is true for a
  // false condition as well. "cond 0" thus records "c0" and reports false.
  setConditionIntergration(*c, i != 0);
  return true;
}
bool List(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext* c) {
  // The seed word shows what the parser does to the vector: "list [ ]" records an empty string, so
  // the list was emptied, while "list a b" records "!untouched,", so a list that never opened
  // leaves the vector alone. The "!" stands for a false return.
  std::vector<std::string> words{"untouched"};
  bool const opened = parseCommandParamArray(*c, words);
  std::string joined = opened ? "" : "!";
  for (std::string const& w : words) joined += w + ",";
  gRan.push_back(joined);
  return true;
}

// Deliberately unsorted: the lookup must sort before it searches.
EvalFuncInfo gRows[] = {{"say", &Say},   {"addi", &AddInt},   {"cond", &Cond},          {"addf", &AddFloat},
                        {"list", &List}, {"if", &eval_AdvIf}, {"return", &eval_Return}, {"pass", &eval_Pass}};

class ZebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRan.clear();
    // The table in use before the test is kept so that TearDown can put it back; otherwise later
    // tests would look their commands up in these rows.
    mBefore = useEvalFuncTable({gRows, sizeof gRows / sizeof gRows[0]});
  }
  void TearDown() override { useEvalFuncTable(mBefore); }

  // Runs the text; returns what it wrote on standard output (traces and
  // "Script returned").
  static std::string Run(std::string const& text) {
    // GoogleTest allows one capture of standard output at a time, so runs cannot be nested. The
    // check on the next line is a non-fatal one, and the capture is therefore ended even when it
    // fails.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(evalCommand(nullptr, nullptr, text, nullptr));
    return testing::internal::GetCapturedStdout();
  }
  static bool Has(std::string const& out, std::string const& what) { return out.find(what) != std::string::npos; }

  EvalFuncTable mBefore{};
};

struct TextCase {
  char const* text;
  std::vector<std::string> ran;
  bool unknownMessage;
};

TEST_F(ZebTest, CommandsAreSplitAtSpacedColonsAndReadTheirParameters) {
  // The separator is a token of its own. In "addi 5: pass" the number is read from "5:", and the
  // text left over is reported instead of run. An unknown name directly before a separator is
  // passed over silently, but one with a parameter stops the text. Numbers too large for their
  // type, such as 99999999999 or 1e999, are recorded as 0.
  std::vector<TextCase> const cases = {
      {"", {}, false},
      {" \t\r\n ", {}, false},
      {"pass :", {}, false},
      {"addi 5: pass", {"i5"}, true},
      {"addi 5 : pass", {"i5"}, false},
      // Only a space ends a token: the tab and line end belong to "1\t:\n".
      {"addi 1\t:\n addi 2", {"i1"}, true},
      {"addi 1 \t:\n addi 2", {"i1", "i2"}, false},
      {"nosuch : addi 1", {"i1"}, false},
      {"nosuch 3 : addi 1", {}, true},
      {"addi abc", {"i0"}, false},
      {"addi 12abc", {"i12"}, false},
      {"addi", {"i0"}, false},
      {"addi 99999999999", {"i0"}, false},
      {"addf 2.5", {"f2.500000"}, false},
      {"addf 1e999", {"f0.000000"}, false},
      {"say a\tb : say c", {"a", "c"}, false},
      {"Say x", {}, true},
      {"cond 1 : pass", {"c1"}, false},
  };
  for (TextCase const& c : cases) {
    gRan.clear();
    std::string const out = Run(c.text);
    EXPECT_EQ(c.ran, gRan) << c.text;
    // The message has to quote the whole text, not just the word that was not found.
    EXPECT_EQ(c.unknownMessage, Has(out, std::string("Unknown command: ") + c.text)) << c.text << " -> " << out;
  }
}

TEST_F(ZebTest, IfStatementsTakeOneBranchAndGoOnAfterEndif) {
  // The first row with "or" and "and" tells the two readings apart: left to right, (1 or 0) and 0
  // is false and A is skipped, while precedence for "and" would give 1 or (0 and 0), which is
  // true. After a branch is taken, the conditions of later elifs do not run, so "cond 1 ... elif
  // cond 1" records a single "c1".
  std::vector<TextCase> const cases = {
      {"if cond 1 then say A else say B endif : say D", {"c1", "A", "D"}, false},
      {"if cond 0 then say A else say B endif : say D", {"c0", "B", "D"}, false},
      {"if cond 1 then say A : say B endif : say D", {"c1", "A", "B", "D"}, false},
      {"if cond 0 then say A : say B endif : say D", {"c0", "D"}, false},
      // Left to right without precedence, and every condition runs.
      {"if cond 1 or cond 0 and cond 0 then say A endif", {"c1", "c0", "c0"}, false},
      {"if cond 0 and cond 1 or cond 1 then say A endif", {"c0", "c1", "c1", "A"}, false},
      {"if cond 0 then say A elif cond 1 then say B else say C endif", {"c0", "c1", "B"}, false},
      {"if cond 0 then say A elif cond 0 then say B else say C : say E endif : say D",
       {"c0", "c0", "C", "E", "D"},
       false},
      {"if cond 1 then say A elif cond 1 then say B endif : say D", {"c1", "A", "D"}, false},
      // "endif:" is no endif: the text stops there.
      {"if cond 1 then say A endif: say D", {"c1", "A"}, true},
      {"if cond 0 then say A endif: say D", {"c0"}, true},
      // Without an endif no branch of a false condition is found.
      {"if cond 0 then say A else say B", {"c0"}, true},
      {"if cond 0 then say A endif", {"c0"}, false},
      {"if", {}, false},
      {"if cond 1", {"c1"}, false},
  };
  for (TextCase const& c : cases) {
    gRan.clear();
    std::string const out = Run(c.text);
    EXPECT_EQ(c.ran, gRan) << c.text;
    EXPECT_EQ(c.unknownMessage, Has(out, "Unknown command: ")) << c.text << " -> " << out;
  }
}

TEST_F(ZebTest, AMissingThenIsReportedAndItsTokenDropped) {
  std::string const out = Run("if cond 1 do say A endif : say B");
  // Dropping only "do" leaves "say A" as the start of the branch and keeps the endif matched, so B
  // after it still runs.
  EXPECT_EQ((std::vector<std::string>{"c1", "A", "B"}), gRan);
  EXPECT_TRUE(Has(out, "'then' statement expected"));
}

TEST_F(ZebTest, ReturnEndsTheWholeTextFromInsideAnIf) {
  std::string const out = Run("say A : if cond 1 then say B : return : say C endif : say D");
  EXPECT_EQ((std::vector<std::string>{"A", "c1", "B"}), gRan);
  EXPECT_TRUE(Has(out, "Script returned\n"));
  // The next text runs afresh.
  gRan.clear();
  // A return flag kept from the previous text would leave this run without any entry.
  Run("say E");
  EXPECT_EQ(std::vector<std::string>{"E"}, gRan);
}

// Script texts come from title files: a text of many "if" words is refused
// instead of nesting the handler without bound.
TEST_F(ZebTest, NestedIfsAreRefusedWithoutExhaustingTheStack) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "if ";
  text += "cond 1 then say A endif";
  std::string const out = Run(text);
  // Not even the innermost condition may run: the refusal comes before any command of the text is
  // executed.
  EXPECT_TRUE(gRan.empty());
  EXPECT_TRUE(Has(out, "Nested if statements"));
  // A command in condition position that is no condition leaves the
  // result where the text's last condition put it.
  gRan.clear();
  Run("if cond 0 then say A endif : if say x then say B endif");
  // If the true returned by "say x" counted as the condition, B would be recorded too.
  EXPECT_EQ((std::vector<std::string>{"c0", "x"}), gRan);
}

TEST_F(ZebTest, ListsNeedSpacedBracketsAndEndAtTheEndOfTheText) {
  struct ListCase {
    char const* text;
    char const* list;
    char const* message;
  };
  // Words end at spaces, so in "[ a b]" the last word is "b]" and no closing bracket is found. The
  // message is then printed, yet the words read so far stay in the list. The opening bracket may
  // touch its first word, as "[a b ]" shows.
  ListCase const cases[] = {
      {"list [ a b ] : say z", "a,b,", nullptr},
      {"list [a b ]", "a,b,", nullptr},
      {"list [ ]", "", nullptr},
      {"list [ a b]", "a,b],", "']' expected"},
      {"list [", "", "']' expected"},
      {"list a b", "!untouched,", "'[' expected"},
  };
  for (ListCase const& c : cases) {
    gRan.clear();
    std::string const out = Run(c.text);
    ASSERT_FALSE(gRan.empty()) << c.text;
    EXPECT_EQ(c.list, gRan[0]) << c.text;
    // A null message leaves the output unchecked here; it does not demand silence.
    if (c.message) {
      EXPECT_TRUE(Has(out, c.message)) << c.text;
    }
  }
  gRan.clear();
  Run("list [ a ] : say z");
  // The loop compares the first entry alone, so this confirms that the command behind the closing
  // bracket runs as well.
  EXPECT_EQ((std::vector<std::string>{"a,", "z"}), gRan);
}

struct PrepareCase {
  char const* value;
  char const* prepared;
  char const* message;  // null: nothing is reported
};

void CheckPrepared(PrepareCase const& c) {
  // The old text makes it visible that a failed import replaces the command with an empty one
  // instead of leaving it as it was.
  MoleCommand out = "old";
  testing::internal::CaptureStdout();
  configImportedCommand(out, c.value);
  std::string const said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(c.prepared, out) << c.value;
  if (c.message) {
    EXPECT_NE(std::string::npos, said.find(c.message)) << c.value << " -> " << said;
  } else {
    EXPECT_EQ("", said) << c.value;
  }
}

TEST(ZebPrepare, CommentsAreDroppedAndAnUnmatchedQuoteKeepsWhatCameBefore) {
  // Only the quotes and the text between them go, so the spaces on both sides of the note remain
  // and stand together. "imports" begins with the import word but is kept as an ordinary command.
  PrepareCase const cases[] = {
      {"pass \"a note\" : change_score 2", "pass  : change_score 2", nullptr},
      {"\"all\"", "", nullptr},
      {"pass \"lone", "pass ", "Invalid comment, double quotes do not match"},
      {"imports", "imports", nullptr},
  };
  for (PrepareCase const& c : cases) CheckPrepared(c);
}

TEST(ZebPrepare, ImportReadsTheScriptFileFromTheTitleFolder) {
  ScopedTempFolder title(true);
  title.write("Data/Game/a.zeb", "change_score 1\r\n: pass \"why\"\n");
  // The length is given because a plain literal would end at the zero byte: 4 + 1 + 14 = 19
  // characters. The prepared command is expected to stop at that byte.
  title.write("Data/Game/zero.zeb", std::string("pass\0change_score 9", 19));
  // One byte more than 1 MiB, which is refused with the same message as a file that cannot be
  // read.
  title.write("Data/Game/big.zeb", std::string((1 << 20) + 1, ' '));
  // In the first row the carriage return and the line feed each become a space, which gives the
  // two spaces before the colon. The last row shows that a leading space keeps the text from being
  // taken as an import.
  PrepareCase const cases[] = {
      {"import Data\\Game\\a.zeb", "change_score 1  : pass  ", nullptr},
      {"import Data/Game/zero.zeb", "pass", nullptr},
      {"import Data/Game/none.zeb", "", "Unable to import *.zeb script file: Data/Game/none.zeb"},
      {"import Data/Game", "", "Unable to import *.zeb script file: Data/Game"},
      {"import Data/Game/big.zeb", "", "Unable to import *.zeb script file"},
      {" import Data/Game/a.zeb", " import Data/Game/a.zeb", nullptr},
  };
  for (PrepareCase const& c : cases) CheckPrepared(c);
}

}  // namespace
