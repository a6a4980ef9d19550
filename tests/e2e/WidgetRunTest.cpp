// zuli-host runs widgets on the widget framework with a launch-parameter document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostRun.h"

using namespace HostRun;

namespace {

// Trailing newlines are stripped before the search, otherwise rfind would stop at the final one
// and give an empty line: "a\nb\n\n" gives "b". Text without a newline comes back whole, and empty
// output gives an empty string.
std::string LastLine(const std::string& output) {
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t newline = text.rfind('\n');
  return newline == std::string::npos ? text : text.substr(newline + 1);
}

TEST(WidgetRun, FrameworkWidgetReportsThroughItsParametersAndEndsOnItsButton) {
  TempFolder dir;
  const std::string title = dir / "Widget";
  mkdir(title.c_str(), 0755);
  WriteAll(dir / "params.json", R"({"audiofilename": "page.wav", "limittime": 10})");
  // Each line is a frame number and an event. The resume at 5 comes before the button goes down at
  // 8, so both the suspended and the resumed line are printed while the widget still runs.
  WriteAll(dir / "events.txt", "3 suspend\n5 resume\n8 buttons 0x20\n9 buttons 0\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames 30 --params " + Quote(dir / "params.json") + " --events " +
                                   Quote(dir / "events.txt") + " " + Quote(FRAMEWORK_WIDGET) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  // The host runs in the test's folder: the launcher's working directory.
  EXPECT_NE(run.output.find("suspended in " + RealPath(dir.Path()) + "\n"), std::string::npos) << run.output;
  // The suspended line names the test's folder and this one the title's, so a resume that left the
  // working directory alone would fail here.
  EXPECT_NE(run.output.find("resumed in " + RealPath(title) + "\n"), std::string::npos) << run.output;
  // The manager finishes in frame 8; the pop takes effect after that frame.
  EXPECT_EQ(Count(run.output, "CAppManager::Instance()->PopApp()"), 1u) << run.output;
  EXPECT_NE(run.output.find("fixture widget exit code 0"), std::string::npos) << run.output;
  // The parameters have to be the last thing printed. With 0 as its start, rfind matches only at
  // the beginning of the line.
  const std::string last = LastLine(run.output);
  EXPECT_EQ(last.rfind("params: {", 0), 0u) << run.output;
  // The input held "audiofilename" with page.wav, so this pair comes from the run, not from the
  // file. The opening quote in the pattern keeps it from matching inside "audiofilename". The
  // limit of 10 must come through unchanged.
  EXPECT_NE(last.find(R"("filename":"Music/fixture.wav")"), std::string::npos) << last;
  EXPECT_NE(last.find(R"("limittime":10)"), std::string::npos) << last;
}

TEST(WidgetRun, LarkspurRunsSixtyFramesAndExits) {
  TempFolder dir;
  const std::string title = dir / "Larkspur";
  mkdir(title.c_str(), 0755);
  RunResult run = RunHost(dir, "--virtual-clock --frames 60 " + Quote(LARKSPUR_LIB) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("exit code 0"), std::string::npos) << run.output;
  // A sanitizer report fails the test even when the exit status is 0.
  EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}

TEST(WidgetRun, ParamsFileMustExistAndBeJson) {
  TempFolder dir;
  const std::string title = dir / "Widget";
  mkdir(title.c_str(), 0755);
  // The JSON stops after a key, so this file opens but does not parse, while missing.json is never
  // written. Both must end the same way.
  WriteAll(dir / "broken.json", "{\"filename\": ");
  for (const std::string& file : {dir / "missing.json", dir / "broken.json"}) {
    RunResult run =
        RunHost(dir, "--frames 2 --params " + Quote(file) + " " + Quote(FRAMEWORK_WIDGET) + " " + Quote(title));
    EXPECT_EQ(run.status, 2) << file << "\n" << run.output;
    EXPECT_NE(run.output.find("--params"), std::string::npos) << run.output;
    // No parameter line may be printed for a refused file. This also matches inside "--params: ",
    // so the error message cannot put a colon and a space right after the option.
    EXPECT_EQ(run.output.find("params: "), std::string::npos) << run.output;
  }
}

}  // namespace
