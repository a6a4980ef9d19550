/*
 * Follows action scripts from their XML files to the commands a controller hands on. SCDataManager
 * parses a file into a container of groups, each with a move half and an action half, and shares
 * containers through handles with reference counts. XCtrScriptManager plays a range of those
 * groups: an update passes the halves of the current group to a translator, whose result tells
 * whether the command is finished. Recorder is that translator here, so the tests can read the
 * calls and choose their number. A container has to be set before the stack is loaded from it.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cfloat>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "Base/Trace.h"
#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/Controller/ScriptController.h"
#include "GE2DTestSupport.h"
#include "MessageService/RDataStreamShell.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

namespace {

// A Command element; attributes given as `name="value"` text.
std::string command(const std::string& attributes) { return "<Command " + attributes + "/>"; }
// The element name can be changed to show that the parser takes a group by its place and not by
// its tag.
std::string group(const std::string& commands, const char* element = "CommandGroup") {
  return std::string("<") + element + ">" + commands + "</" + element + ">";
}
std::string script(const std::string& groups) { return "<ActionScript>" + groups + "</ActionScript>"; }

std::vector<float> floatsOf(const ScriptCtrData& data, int count) {
  // A stream of its own over the 80 bytes of the buffer, so reading starts at the first byte and
  // leaves the position kept in data alone.
  RDataStreamShell in(data.mParams.getBuffer(), 80);
  std::vector<float> values(count);
  for (float& v : values) in >> v;
  return values;
}
int intOf(const ScriptCtrData& data) {
  RDataStreamShell in(data.mParams.getBuffer(), 80);
  // No test expects -99, so a read that stored nothing would show up as a mismatch.
  int v = -99;
  in >> v;
  return v;
}
bool noParams(const ScriptCtrData& data) {
  static const unsigned char zero[80] = {};
  // Compares the whole buffer, so even one byte written by a refused parameter is noticed.
  return std::memcmp(data.mParams.getBuffer(), zero, 80) == 0;
}

// Logs each call and finishes a command code after a set number of calls
// (1 when not set); writes the code into the frame's command.
struct Recorder : IScriptCtrCmdTranslator {
  std::vector<std::string> calls;
  // Keyed by command code; the value is the number of the call that reports the command finished.
  std::map<int, int> callsToFinish;
  // Calls so far for each code. It is not reset between runs, so a test that plays the same code
  // again clears it first.
  std::map<int, int> seen;
  // Runs inside the translator call, while the manager is still in its update, which lets a test
  // call back into the manager at that moment.
  std::function<void()> during;

  // Shared by both halves, with half telling them apart in the log: code 5 as a move is logged as
  // "move 5". With callsToFinish[5] = 3 the first two calls return false and the third returns
  // true.
  bool finish(const ScriptCtrData& c, XCtrCmd& out, const char* half) {
    calls.push_back(std::string(half) + std::to_string(c.mCode));
    out.mCode = c.mCode;
    // The code doubles as the parameter, so a test can follow the parameters through to the
    // controller.
    out.mParams << c.mCode;
    if (during) during();
    const auto wanted = callsToFinish.find(c.mCode);
    return ++seen[c.mCode] >= (wanted == callsToFinish.end() ? 1 : wanted->second);
  }
  bool SCMoveCmd_translating(const ScriptCtrData& c, XCtrCmd& out) override { return finish(c, out, "move "); }
  bool SCActionCmd_translating(const ScriptCtrData& c, XCtrCmd& out) override { return finish(c, out, "action "); }
};

class ActionScriptTest : public ::testing::Test {
 protected:
  void write(int number, const std::string& text) {
    char name[64];
    // Pads the number to three digits, so script 3 becomes XAS003.xml, the name that loading by
    // number looks for.
    std::snprintf(name, sizeof name, "Data/XActionScript/XAS%03d.xml", number);
    mFolder.write(name, text);
  }
  // A container of groups, each a move and an action command.
  static std::unique_ptr<ScriptCtrDataContainer> groups(
      const std::vector<std::pair<ScriptCtrData, ScriptCtrData>>& list) {
    std::unique_ptr<ScriptCtrDataContainer> container(new ScriptCtrDataContainer);
    // The first of each pair becomes the move half and the second the action half. A half with
    // code 0 is empty and is never passed to the translator.
    for (const auto& g : list) container->mGroups.push_back(SCmdGroup{g.first, g.second});
    return container;
  }
  // The defaults give a command that may start at once and has no time to run on: with limits of 0
  // it ends in its first update, whatever the translator answers.
  static ScriptCtrData cmd(int code, float start = 0, float period = 0, float over = 0) {
    ScriptCtrData data;
    data.mCode = code;
    data.StartTime = start;
    data.Period = period;
    data.OverTime = over;
    return data;
  }
  // Starts a run in the order the manager needs: translator, container, then the stack that is
  // filled from the container. The manager keeps the pointer it is given, so the container has to
  // outlive the updates that follow.
  void play(const ScriptCtrDataContainer& container, int first, int count) {
    mManager.setTranslator(&mRecorder);
    ASSERT_TRUE(mManager.setSCDataContainer(&container));
    mManager.reloadSCmdGroupStack(first, count);
    mManager.mExecuting = 1;
  }

  ScopedTempFolder mFolder{true};
  // Declared before mManager and so destroyed after it, since the manager holds a pointer to it.
  Recorder mRecorder;
  XCtrScriptManager mManager;
};

TEST_F(ActionScriptTest, LoadingReadsGroupsCommandsAndParameters) {
  // One character more than the 70 named in the parser's message.
  const std::string longText(71, 'x');
  // Seven groups with one point each: limits and times, another element name, a third command, an
  // unknown command, a text that is too long, a text that fits, and an unknown direction beside a
  // command without a name.
  write(3,
        script(group(command("Name=\"WalkTo\" Param=\"120,40,0\" Period=\"-1\" OverTime=\"-1\"") +
                     command("Name=\"Jump\" StartTime=\"0.5\" Param=\"0,300\"")) +
               group(command("Name=\"ChangeDir\" Param=\"left\" Period=\"2\""), "AnyName") +
               group(command("Name=\"Idle\" Param=\"1.5\"") + command("Name=\"Jump\"") + command("Name=\"Stop\"")) +
               group(command("Name=\"Fly\"") + command("Name=\"Walk\" Param=\"2\"")) +
               group(command("Name=\"Teaching\" Param=\"" + longText + "\"") + command("Name=\"Walk\" Param=\"2.5\"")) +
               group(command("Name=\"Teaching\" Param=\"hello\"") + command("Name=\"ChangeLayerTo\" Param=\"3\"")) +
               group(command("Name=\"ChangeDir\" Param=\"sideways\"") + command("Param=\"1\""))));
  const unsigned saved = setTraceCategory(kTraceCategoryAll);
  // The parser reports its errors as trace output, so the categories are switched on and stdout is
  // captured around the load alone. The saved categories are put back before the first assertion
  // can leave the test.
  testing::internal::CaptureStdout();
  ScriptCtrDataContainer* loaded = SCDataManager::load("XAS003.xml");
  const std::string traced = testing::internal::GetCapturedStdout();
  setTraceCategory(saved);
  ASSERT_NE(loaded, nullptr);
  // The caller owns what load returns. From here on the name script means this container and hides
  // the function above.
  std::unique_ptr<ScriptCtrDataContainer> script(loaded);
  ASSERT_EQ(script->mGroups.size(), 7u) << "every sibling after the first group is a group";

  const SCmdGroup& walk = script->mGroups[0];
  EXPECT_EQ(walk.mMove.mCode, eSCMove_WalkTo);
  EXPECT_EQ(floatsOf(walk.mMove, 3), (std::vector<float>{120, 40, 0}));
  EXPECT_EQ(walk.mMove.Period, FLT_MAX) << "a negative limit is no limit";
  EXPECT_EQ(walk.mMove.OverTime, FLT_MAX);
  EXPECT_EQ(walk.mAction.mCode, eSCAction_Jump);
  EXPECT_FLOAT_EQ(walk.mAction.StartTime, 0.5f);
  EXPECT_EQ(walk.mAction.Period, 0) << "a missing time is 0";
  EXPECT_EQ(floatsOf(walk.mAction, 2), (std::vector<float>{0, 300}));
  // The position is back at the start after writing, so whoever reads the parameters next begins
  // with the first value.
  EXPECT_EQ(walk.mMove.mParams.getCurPos(), 0);

  EXPECT_EQ(script->mGroups[1].mAction.mCode, eSCAction_ChangeDir);
  EXPECT_EQ(intOf(script->mGroups[1].mAction), 1) << "left";
  // ChangeDir is an action, so the move half of its group stays empty with code 0.
  EXPECT_EQ(script->mGroups[1].mMove.mCode, 0);

  EXPECT_EQ(script->mGroups[2].mMove.mCode, eSCMove_Idle);
  EXPECT_EQ(script->mGroups[2].mAction.mCode, eSCAction_Jump) << "the third command is not read";

  EXPECT_EQ(script->mGroups[3].mMove.mCode, eSCMove_Walk) << "an unknown command is skipped";
  EXPECT_NE(traced.find("parsing action script error: unknown command name! [ Fly ]"), std::string::npos);

  EXPECT_EQ(script->mGroups[4].mAction.mCode, eSCAction_Teaching);
  EXPECT_TRUE(noParams(script->mGroups[4].mAction));
  EXPECT_EQ(floatsOf(script->mGroups[4].mMove, 1)[0], 2.5f) << "the command after the long one is read";
  EXPECT_NE(traced.find("parsing action script error: command string parameter is too long! must smaller than 70! "
                        "[ Teaching ]"),
            std::string::npos);

  // A text parameter starts with a mark of four bytes, has its length at byte 4 and its characters
  // from byte 8. "hello" has five characters and a terminating zero, which makes 6.
  const unsigned char* text = script->mGroups[5].mAction.mParams.getBuffer();
  EXPECT_EQ(std::memcmp(text, "0RTS", 4), 0);
  EXPECT_EQ(text[4], 6) << "length with the terminating zero";
  EXPECT_STREQ(reinterpret_cast<const char*>(text + 8), "hello");
  // ChangeLayerTo is the second command of its group and still fills the move half: the kind of a
  // command picks the half, not its position.
  EXPECT_EQ(intOf(script->mGroups[5].mMove), 3);

  EXPECT_EQ(script->mGroups[6].mAction.mCode, eSCAction_ChangeDir);
  EXPECT_TRUE(noParams(script->mGroups[6].mAction)) << "an unknown direction writes nothing";
  EXPECT_EQ(script->mGroups[6].mMove.mCode, 0) << "a command without a name is skipped";
}

TEST_F(ActionScriptTest, ParameterTextsTakeTheFormOfTheirType) {
  // One object serves all the calls below. The values are found at the front of the buffer each
  // time, so a parse begins there and does not append to the one before.
  ScriptCtrData data;
  EXPECT_FALSE(SCDataManager::parseCommandParams("1", static_cast<CtrCmdParamType>(9), data));
  EXPECT_TRUE(SCDataManager::parseCommandParams("1,2", eCCPT_Vector4, data));
  EXPECT_EQ(floatsOf(data, 4), (std::vector<float>{1, 2, 0, 0})) << "missing components are 0";
  EXPECT_TRUE(SCDataManager::parseCommandParams("down", eCCPT_Direction, data));
  EXPECT_EQ(intOf(data), 8);
  // Takes the leading digits and ignores what follows them.
  EXPECT_TRUE(SCDataManager::parseCommandParams("12abc", eCCPT_Int, data));
  EXPECT_EQ(intOf(data), 12);
  EXPECT_TRUE(SCDataManager::parseCommandParams(std::string(200, 'y').c_str(), eCCPT_String, data))
      << "a direct call with a long text is cut, not overflowed";
  // Starts at a value no lookup gives, so each expectation proves that kind was written: 1 for an
  // action, 0 for a move, -1 for no match.
  int kind = 7;
  EXPECT_EQ(SCDataManager::findCommandInfoByName("Blink", kind)->mParamType, eCCPT_Vector3);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(SCDataManager::findCommandInfoByName("ChangeLayer", kind)->mCode, 9);
  EXPECT_EQ(kind, 0);
  // Names are compared with their case, so "walk" does not find "Walk".
  EXPECT_EQ(SCDataManager::findCommandInfoByName("walk", kind), nullptr);
  EXPECT_EQ(kind, -1);
}

TEST_F(ActionScriptTest, UnreadableScriptsRegisterNothing) {
  // Four ways to fail: 4 is cut short, 5 has no group, 6 has the wrong root element and 9 was
  // never written. Each gives handle 0, which stands for no script.
  write(4, "<ActionScript><CommandGroup>");
  write(5, script(""));
  write(6, "<CommandGroup/>");
  write(8, script(group(command("Name=\"Stop\""))));
  SCDataManager registry;
  EXPECT_EQ(registry.findID(SCDataManager::Common), 0) << "no common script in this folder";
  for (unsigned short number : {4, 5, 6, 9}) EXPECT_EQ(registry.add(number), 0) << number;
  EXPECT_EQ(SCDataManager::load("../XAS008.xml"), nullptr) << "outside the scripts' folder";
  EXPECT_EQ(SCDataManager::load(nullptr), nullptr);
  EXPECT_EQ(registry.add(8), 1) << "failed loads used no handle";
}

TEST_F(ActionScriptTest, ScriptsAreSharedByReferenceCount) {
  // Has to be written before the registry is constructed, because the constructor loads the common
  // script.
  write(1, script(group(command("Name=\"Stop\""))));
  write(7, script(group(command("Name=\"Jump\"")) + group(command("Name=\"Walk\""))));
  SCDataManager registry;
  const int common = registry.findID(SCDataManager::Common);
  EXPECT_EQ(common, 1) << "the common script loads with the registry";
  const int handle = registry.add(7);
  // Adding a loaded script again returns its handle and raises the count to 2. The first del below
  // brings it to 1 and the script stays; the second brings it to 0 and the script is gone.
  EXPECT_EQ(registry.add(7), handle);
  ASSERT_NE(registry.getContainer(handle), nullptr);
  EXPECT_EQ(registry.getContainer(handle)->getRefCount(), 2);
  // The key is the number of the script, while the handle is given out by the registry in the
  // order of loading.
  EXPECT_EQ(registry.getContainer(handle)->getKey(), 7);
  EXPECT_EQ(registry.getContainer(handle)->mGroups.size(), 2u);
  registry.del(handle);
  EXPECT_NE(registry.getContainer(handle), nullptr);
  registry.del(handle);
  EXPECT_EQ(registry.getContainer(handle), nullptr);
  EXPECT_EQ(registry.findID(7), 0);
  // A handle that was never given out is ignored.
  registry.del(12345);

  registry.add(7);
  // Drops script 7 although a reference to it is still held, and loads the common script anew.
  registry.reset();
  EXPECT_EQ(registry.findID(7), 0);
  EXPECT_EQ(registry.findID(SCDataManager::Common), 1) << "handles start again from 1";
}

TEST_F(ActionScriptTest, AGroupWithOnlyAJumpEndsInItsFirstUpdate) {
  const auto container = groups({{cmd(0), cmd(eSCAction_Jump)}});
  play(*container, 0, 1);
  // True because this update had a group to play, even though the group is over when it returns.
  EXPECT_TRUE(mManager.update(0.1f));
  EXPECT_EQ(mRecorder.calls, (std::vector<std::string>{"action 1"}));
  EXPECT_EQ(mManager.getActionOutput().mCode, eSCAction_Jump);
  EXPECT_TRUE(mManager.getStack().empty());
  // Still set although the stack is empty; it takes one more update to notice that.
  EXPECT_EQ(mManager.mExecuting, 1);
  EXPECT_FALSE(mManager.update(0.1f));
  EXPECT_EQ(mManager.mExecuting, 0) << "the first update that finds nothing clears executing";
  EXPECT_EQ(mManager.getActionOutput().mCode, 0);
}

TEST_F(ActionScriptTest, CommandsEndByTheirTranslatorOrTheirLimits) {
  mRecorder.callsToFinish[eSCMove_WalkTo] = 3;
  const auto unlimited = groups({{cmd(eSCMove_WalkTo, 0, FLT_MAX, FLT_MAX), cmd(0)}});
  play(*unlimited, 0, 1);
  // Counted up to 10 at most in the loops of this test, so a group that never ends fails an
  // expectation instead of hanging.
  int updates = 0;
  while (!mManager.getStack().empty() && updates < 10) mManager.update(0.5f), ++updates;
  EXPECT_EQ(updates, 3) << "no time limit: until the walk is reported finished";

  // With the old count of 3 the walk would report itself finished at once, and the test could not
  // tell that from an end by its limit.
  mRecorder.seen.clear();
  const auto periodOnly = groups({{cmd(eSCMove_WalkTo, 0, FLT_MAX, 0), cmd(0)}});
  play(*periodOnly, 0, 1);
  mManager.update(0.5f);
  EXPECT_TRUE(mManager.getStack().empty()) << "a missing OverTime is 0";

  // A walk that never finishes by itself ends by its limits, measured on the
  // timer before each update adds to it.
  mRecorder.callsToFinish[eSCMove_WalkTo] = 100;
  struct Limit {
    float period, overTime;
    int updates;
  } const limits[] = {{1.0f, FLT_MAX, 5}, {FLT_MAX, 0.5f, 3}, {0.75f, 0.5f, 3}};
  // The updates see the timer at 0, 0.25, 0.5, 0.75 and 1.0. A Period of 1.0 is therefore reached
  // in the fifth update and an OverTime of 0.5 in the third. With both set, 0.75 and 0.5, the
  // earlier one decides.
  for (const Limit& limit : limits) {
    mRecorder.seen.clear();
    const auto timed = groups({{cmd(eSCMove_WalkTo, 0, limit.period, limit.overTime), cmd(0)}});
    play(*timed, 0, 1);
    updates = 0;
    while (!mManager.getStack().empty() && updates < 10) mManager.update(0.25f), ++updates;
    EXPECT_EQ(updates, limit.updates) << limit.period << " / " << limit.overTime;
  }
}

TEST_F(ActionScriptTest, ACommandWaitsForItsStartTime) {
  const auto container = groups({{cmd(0), cmd(eSCAction_Stop, 2.0f)}});
  play(*container, 0, 1);
  for (int i = 0; i < 4; ++i) mManager.update(0.5f);
  EXPECT_TRUE(mRecorder.calls.empty()) << "elapsed 0 to 1.5";
  // The fifth update sees exactly 2.0, so a command starts when its time is reached and not only
  // after it. It also finishes there, which empties the stack.
  mManager.update(0.5f);
  EXPECT_EQ(mRecorder.calls, (std::vector<std::string>{"action 2"}));
  EXPECT_TRUE(mManager.getStack().empty());
}

TEST_F(ActionScriptTest, AFinishedHalfIsNotAskedAgainWhileTheOtherRuns) {
  mRecorder.callsToFinish[eSCMove_WalkTo] = 3;
  const auto container =
      groups({{cmd(eSCMove_WalkTo, 0, FLT_MAX, FLT_MAX), cmd(eSCAction_Jump)}, {cmd(eSCMove_Idle), cmd(0)}});
  play(*container, 0, 2);
  // Update 1 asks both halves, updates 2 and 3 ask the walk alone, and its third answer ends the
  // group. Idle then waits for update 4.
  for (int i = 0; i < 4; ++i) mManager.update(0.1f);
  EXPECT_EQ(mRecorder.calls, (std::vector<std::string>{"move 5", "action 1", "move 5", "move 5", "move 1"}))
      << "one jump, not one a frame; the next group in the next update";
}

TEST_F(ActionScriptTest, ARunPlaysItsRangeOfGroupsInOrder) {
  // The move code is the index of the group plus 1, so "move 2" in the cases below is the group at
  // index 1.
  const auto five = groups({{cmd(1), cmd(0)}, {cmd(2), cmd(0)}, {cmd(3), cmd(0)}, {cmd(4), cmd(0)}, {cmd(5), cmd(0)}});
  struct Case {
    int first, count;
    std::vector<std::string> calls;
  } const cases[] = {
      {1, 2, {"move 2", "move 3"}},
      {3, 0, {}},
      {0, INT_MAX, {"move 1", "move 2", "move 3", "move 4", "move 5"}},
      {-3, 5, {"move 1", "move 2"}},
      {4, 9, {"move 5"}},
      {7, 1, {}},
  };
  // A range is cut to the groups that exist. First -3 with a count of 5 covers -3 to 1, which
  // leaves groups 0 and 1; first 4 with a count of 9 leaves group 4.
  for (const Case& c : cases) {
    mRecorder.calls.clear();
    play(*five, c.first, c.count);
    // More updates than there are groups, so a group played too often would be logged as well.
    for (int i = 0; i < 8; ++i) mManager.update(0.1f);
    EXPECT_EQ(mRecorder.calls, c.calls) << c.first << ", " << c.count;
  }
  mManager.reloadSCmdGroupStack(0, 3);
  EXPECT_TRUE(mManager.setSCDataContainer(nullptr));
  // Loading the stack without a script still clears it first, so the three groups from before do
  // not stay.
  mManager.reloadSCmdGroupStack(0, 3);
  EXPECT_TRUE(mManager.getStack().empty()) << "emptied, and nothing to play without a script";
}

TEST_F(ActionScriptTest, GroupsBeyondTheFirst256PlayThemselves) {
  std::vector<std::pair<ScriptCtrData, ScriptCtrData>> list;
  // Codes from 1000 on tell the groups apart. If the index were kept in one byte, 299 would become
  // 43 and the log would show "move 1043".
  for (int i = 0; i < 300; ++i) list.push_back({cmd(1000 + i), cmd(0)});
  const auto container = groups(list);
  play(*container, 299, 1);
  mManager.update(0.1f);
  EXPECT_EQ(mRecorder.calls, (std::vector<std::string>{"move 1299"}));
}

TEST_F(ActionScriptTest, ATranslatorCannotChangeTheRunUnderItsOwnUpdate) {
  const auto container = groups({{cmd(eSCMove_Walk), cmd(0)}, {cmd(eSCMove_Run), cmd(0)}});
  const auto other = groups({{cmd(eSCMove_Sprint), cmd(0)}});
  play(*container, 0, 2);
  // Starts true and can only turn false, so a single accepted call is enough to fail the test.
  bool refused = true;
  mRecorder.during = [&] {
    EXPECT_TRUE(mManager.isBusy());
    // Both calls answer false while an update is running. The reload after them has no result, so
    // its effect is judged by the stack once the update is over.
    refused = refused && !mManager.setSCDataContainer(other.get()) && !mManager.clearSCmdStack();
    mManager.reloadSCmdGroupStack(0, 1);
  };
  mManager.update(0.1f);
  EXPECT_TRUE(refused);
  EXPECT_EQ(mManager.getSCDataContainer(), container.get());
  ASSERT_EQ(mManager.getStack().size(), 1u) << "the first group ended, the second still waits";
  // The function refers to local variables of this test, and it would run again with the next
  // translator call.
  mRecorder.during = nullptr;
  EXPECT_FALSE(mManager.isBusy());
  EXPECT_TRUE(mManager.clearSCmdStack());
  EXPECT_EQ(mManager.mExecuting, 0);
}

TEST_F(ActionScriptTest, AScriptSwappedForAShorterOneDropsTheMissingGroups) {
  const auto longer = groups({{cmd(1), cmd(0)}, {cmd(2), cmd(0)}, {cmd(3), cmd(0)}});
  const auto shorter = groups({{cmd(7), cmd(0)}});
  play(*longer, 1, 2);
  // No reload follows the swap, so what was queued for indices 1 and 2 now meets a script whose
  // one group is at index 0.
  ASSERT_TRUE(mManager.setSCDataContainer(shorter.get()));
  for (int i = 0; i < 4; ++i) mManager.update(0.1f);
  EXPECT_TRUE(mRecorder.calls.empty()) << "groups 1 and 2 are gone from the new script";
  EXPECT_TRUE(mManager.getStack().empty());
}

TEST_F(ActionScriptTest, AScriptControllerHandsOnTheStepsCommands) {
  const auto container = groups({{cmd(eSCMove_Run), cmd(eSCAction_Pick)}});
  ScriptController controller;
  controller.mScriptManager.setTranslator(&mRecorder);
  controller.mScriptManager.setSCDataContainer(container.get());
  controller.mScriptManager.reloadSCmdGroupStack(0, 1);
  // A leftover from an earlier step that the update has to replace.
  controller.mMoveCmd.mCode = 77;
  EXPECT_TRUE(controller.update(0.1f));
  EXPECT_EQ(controller.getDirectionCmdType(), eSCMove_Run);
  EXPECT_EQ(controller.getActionCmdType(), eSCAction_Pick);
  EXPECT_EQ(controller.mMoveCmd.mParams.getCurPos(), 0) << "ready to be read";
  // Wraps the parameters so that intOf can read them. The value is the code that Recorder wrote
  // while translating.
  EXPECT_EQ(intOf(ScriptCtrData{controller.mActionCmd.mParams}), eSCAction_Pick);
  // Nothing is left to play, so the update returns false and both commands go back to 0 instead of
  // repeating the last step.
  EXPECT_FALSE(controller.update(0.1f));
  EXPECT_EQ(controller.getDirectionCmdType(), 0);
  EXPECT_EQ(controller.getActionCmdType(), 0);

  // The base controller has no script: its update clears the commands, rewinds their parameters
  // and still returns true.
  XController plain;
  plain.mActionCmd.mCode = 3;
  plain.mActionCmd.mParams << 5;
  EXPECT_TRUE(plain.update(0.1f));
  EXPECT_EQ(plain.getActionCmdType(), 0);
  EXPECT_EQ(plain.mActionCmd.mParams.getCurPos(), 0);
}

TEST_F(ActionScriptTest, ScriptsReadTheControllersCommands) {
  XController::InitializeHook();
  ScriptController controller;
  controller.mMoveCmd.mCode = 5;
  controller.mActionCmd.mCode = 9;
  lua_State* L = ScriptManager::instance().getBaseState();
  // Lua gets a plain pointer to a local object, so the global is set to null at the end, before
  // the controller goes out of scope.
  lua_tinker::set<ScriptController*>(L, "ctrl", &controller);
  EXPECT_EQ(runLua("assert(ctrl:getDirectionCmdType() == 5 and ctrl:getActionCmdType() == 9)"), "")
      << "the base class's methods reach a script controller";
  lua_tinker::set<ScriptController*>(L, "ctrl", nullptr);
}

}  // namespace
