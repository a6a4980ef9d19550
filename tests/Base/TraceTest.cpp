/*
 * Follows a trace call from its filters to its destinations. Category, mask and level decide
 * whether a message goes out at all; then it is formatted with its source prefix and sent to
 * standard output, the debug service or the error callback. The settings are process-wide, so the
 * fixture saves and restores most of them around each test. Failure reports take a separate way to
 * standard error.
 */
#include "Base/Trace.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/TraceCategoryGuard.h"
#include "TitleFile.h"

namespace {

// Restores level and category and removes the error callback after each test. The category mask
// and the failure-report switch are not covered, so a test that changes one of those has to set it
// back itself.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mLevel = getTraceLevel();
    mCategory = getTraceCategory();
  }
  void TearDown() override {
    setTraceLevel(mLevel);
    setTraceCategory(mCategory);
    registerErrorFunc(nullptr);
  }

  // Takes a plain function pointer, so only lambdas without captures fit. The call's own result is
  // left in sResult, because the return value is already used for the printed text.
  static std::string captureStdout(bool (*call)()) {
    ::testing::internal::CaptureStdout();
    sResult = call();
    return ::testing::internal::GetCapturedStdout();
  }

  static bool sResult;
  unsigned mLevel = 0;
  unsigned mCategory = 0;
};

bool TraceTest::sResult = false;

std::string gCallbackText;
bool acceptingCallback(const char* text) {
  gCallbackText = text;
  return true;
}
bool decliningCallback(const char* text) {
  gCallbackText = text;
  return false;
}

// Reads the settings as the process starts with them, so it holds only while earlier tests restore
// what they change.
TEST_F(TraceTest, StartsWithEveryBitSetButTheDiagnosticsInTheMask) {
  EXPECT_EQ(0xFFFFFFFFu, getTraceLevel());
  EXPECT_EQ(0xFFFFFFFFu, getTraceCategory());
  EXPECT_EQ(0x7FFFFFFFu, getTraceCategoryMask());
}

TEST_F(TraceTest, ADiagnosticIsPrintedOnlyWhenTheMaskLetsItThrough) {
  setTraceLevel(kTraceLevelStdout);
  const auto diagnostic = [] {
    // The category is narrowed only around the trace and widened again before returning, so the
    // lambda can run twice under different masks.
    setTraceCategory(kTraceCategoryDiagnostics);
    const bool result = trace("MiniGames/DerUvad", 7, false, false, false, "curr: %d", 1);
    setTraceCategory(kTraceCategoryAll);
    return result;
  };
  EXPECT_EQ("", captureStdout(diagnostic));
  setTraceCategoryMask(kTraceCategoryAll);
  // The message has no line end of its own; a trace with a source prefix gets one added.
  EXPECT_EQ("MiniGames/DerUvad(7): curr: 1\n", captureStdout(diagnostic));
  // The fixture doesn't restore the mask, so diagnostics are taken out again here.
  setTraceCategoryMask(kTraceCategoryAll & ~kTraceCategoryDiagnostics);
}

TEST_F(TraceTest, PrefixesTheSourceAndLine) {
  setTraceLevel(kTraceLevelStdout);
  // The text already ends its line and no second line end is added. The percent sign inside the
  // argument comes through untouched.
  const std::string out = captureStdout(
      [] { return trace("Base/MemoryPool", 84, false, false, false, "%d blocks, %s\n", 3, "100% used"); });
  EXPECT_TRUE(sResult);
  EXPECT_EQ("Base/MemoryPool(84): 3 blocks, 100% used\n", out);
}

TEST_F(TraceTest, WithoutAFilePrintsTheBareMessage) {
  setTraceLevel(kTraceLevelStdout);
  // With a null file the line number 7 is ignored, and no line end is added either.
  const std::string out = captureStdout([] { return trace(nullptr, 7, false, false, false, "%s", "plain"); });
  EXPECT_EQ("plain", out);
}

TEST_F(TraceTest, LongLinesAreCutToTheBuffer) {
  setTraceLevel(kTraceLevelStdout);
  const std::string out = captureStdout([] {
    const std::string longText(3000, 'x');
    return trace("Some/Source", 1, false, false, false, "%s", longText.c_str());
  });
  // 1023 characters and the terminating zero fill 1024. The prefix takes 16 and the line end 1,
  // which leaves 1006 of the 3000 x's.
  EXPECT_EQ(1023u, out.size());
  EXPECT_EQ(0u, out.find("Some/Source(1): xxx"));
  EXPECT_EQ('\n', out.back()) << "a cut line still ends";
}

TEST_F(TraceTest, CategoryZeroOrLevelZeroSilencesEverything) {
  registerErrorFunc(acceptingCallback);
  gCallbackText.clear();
  setTraceCategory(0);
  std::string out = captureStdout([] { return trace("A", 1, true, true, false, "error"); });
  // A silenced trace still returns true, even for an error that asks for the callback; only an
  // accepting callback turns the result to false.
  EXPECT_TRUE(sResult);
  EXPECT_EQ("", out);

  setTraceCategory(kTraceCategoryAll);
  setTraceLevel(0);
  out = captureStdout([] { return trace("A", 1, true, true, false, "error"); });
  EXPECT_TRUE(sResult);
  EXPECT_EQ("", out);
  EXPECT_EQ("", gCallbackText);
}

TEST_F(TraceTest, AnyNonZeroCategoryLetsTracesThrough) {
  setTraceLevel(kTraceLevelStdout);
  // One set bit is enough; it needn't be a particular one.
  setTraceCategory(2);
  EXPECT_EQ("A(1): on\n", captureStdout([] { return trace("A", 1, false, false, false, "on"); }));
}

TEST_F(TraceTest, LevelWithoutTheStdoutBitPrintsNothing) {
  setTraceLevel(kTraceLevelErrorCheck);
  EXPECT_EQ("", captureStdout([] { return trace("A", 1, false, false, false, "hidden"); }));
}

TEST_F(TraceTest, DebugServiceGetsTheLineInsteadOfStdout) {
  setTraceLevel(kTraceLevelStdout);
  ::testing::internal::CaptureStderr();
  // The last flag before the format sends the line to the debug service, which shows up here on
  // standard error.
  const std::string out = captureStdout([] { return trace("Dbg/Src", 12, false, false, true, "to %s", "service"); });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("", out);
  EXPECT_EQ("Dbg/Src(12): to service\n", err);
}

TEST_F(TraceTest, ErrorTraceReachesTheErrorCheck) {
  // Without the error-check bit an error trace is an ordinary line.
  setTraceLevel(kTraceLevelStdout);
  EXPECT_EQ("E(1): bad\n", captureStdout([] { return trace("E", 1, true, false, false, "bad"); }));

  // With it, and no callback wanted, the program stops for a debugger and goes on.
  setTraceLevel(kTraceLevelStdout | kTraceLevelErrorCheck);
  EXPECT_EQ("E(1): bad\ndebug breakPoint hited!\n",
            captureStdout([] { return trace("E", 1, true, false, false, "bad"); }));
  EXPECT_TRUE(sResult);
}

TEST_F(TraceTest, ErrorCallbackDecidesTheResult) {
  setTraceLevel(kTraceLevelErrorCheck);
  registerErrorFunc(acceptingCallback);
  EXPECT_EQ("", captureStdout([] { return trace("E", 5, true, true, false, "boom %d", 1); }));
  // False tells the caller that the callback has dealt with the error, so no break follows. The
  // callback receives the finished line, prefix and line end included.
  EXPECT_FALSE(sResult);
  EXPECT_EQ("E(5): boom 1\n", gCallbackText);

  // Declined, it stops for a debugger; the break's line is a trace, shown
  // only where traces are.
  registerErrorFunc(decliningCallback);
  EXPECT_EQ("", captureStdout([] { return trace("E", 5, true, true, false, "boom"); }));
  EXPECT_TRUE(sResult);
  setTraceLevel(kTraceLevelStdout | kTraceLevelErrorCheck);
  EXPECT_EQ("E(5): boom\ndebug breakPoint hited!\n",
            captureStdout([] { return trace("E", 5, true, true, false, "boom"); }));
  setTraceLevel(kTraceLevelErrorCheck);

  // A trace that is not an error never reaches the callback.
  gCallbackText.clear();
  // The callback flag is set here but the error flag isn't, and both are needed.
  EXPECT_TRUE(trace("E", 5, false, true, false, "fine"));
  EXPECT_EQ("", gCallbackText);
}

TEST_F(TraceTest, CategoryGuardRestoresTheCategory) {
  setTraceCategory(4);
  {
    // Guards nest: the category goes 4, 0, all, then back to 0 and 4 as each scope ends.
    TraceCategoryGuard guard(0);
    EXPECT_EQ(0u, getTraceCategory());
    {
      TraceCategoryGuard inner(kTraceCategoryAll);
      EXPECT_EQ(kTraceCategoryAll, getTraceCategory());
    }
    EXPECT_EQ(0u, getTraceCategory());
  }
  EXPECT_EQ(4u, getTraceCategory());
  // The setter returns the new value, not the 4 it replaced.
  EXPECT_EQ(9u, setTraceCategory(9));
}

TEST_F(TraceTest, TitleFileReportIsTracedAndReportedAsAFailure) {
  setTraceLevel(kTraceLevelStdout);
  setTraceCategory(0);  // reported whatever the caller's category
  ::testing::internal::CaptureStderr();
  const std::string out = captureStdout([] { return TitleFile::Report("Data/config.xml", "names /etc/passwd"); });
  // Standard error gets the program's name in front; the trace on standard output carries the same
  // text after its own prefix.
  EXPECT_EQ("Storyloom: Data/config.xml: names /etc/passwd\n", ::testing::internal::GetCapturedStderr());
  EXPECT_NE(std::string::npos, out.find("Data/config.xml: names /etc/passwd\n")) << out;
}

TEST_F(TraceTest, FailureReportsTurnedOffPrintNothing) {
  ::testing::internal::CaptureStderr();
  setFailureReports(false);
  reportFailure("the configuration %s cannot be read", "Data/config");
  // The switch is global and not restored by the fixture, so it must be turned on again here.
  setFailureReports(true);
  reportFailure("shown again");
  EXPECT_EQ("Storyloom: shown again\n", ::testing::internal::GetCapturedStderr());
}

}  // namespace
