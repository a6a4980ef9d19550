// "zeb check": every command text of a whack-a-mole file prepared as the
// game prepares it and run once against a recording stand-in, so that an
// author sees what each text does and what it complains about.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "ToolCommand.h"
#include "ZebCheck.h"

namespace {

const char kUsage[] = "FILE.xml [TITLE_FOLDER]   run each command text of a whack-a-mole file once";

// Prints each line of the traces under the label; true when there was one.
bool PrintTraces(const std::string& traces) {
  bool any = false;
  std::size_t from = 0;
  while (from < traces.size()) {
    std::size_t end = traces.find('\n', from);
    if (end == std::string::npos) end = traces.size();
    if (end > from) {
      std::printf("  trace: %s\n", traces.substr(from, end - from).c_str());
      any = true;
    }
    from = end + 1;
  }
  return any;
}

int RunCheck(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: storyloom-tool zeb check %s\n", kUsage);
    return 2;
  }
  // "import " names files inside the title: they are read from its folder.
  char full[PATH_MAX];
  if (!realpath(args[0].c_str(), full)) {
    std::fprintf(stderr, "storyloom-tool: no such file: %s\n", args[0].c_str());
    return 1;
  }
  if (args.size() == 2 && chdir(args[1].c_str()) != 0) {
    std::fprintf(stderr, "storyloom-tool: no such folder: %s\n", args[1].c_str());
    return 1;
  }
  setTraceLevel(kTraceLevelStdout);
  setTraceCategory(kTraceCategoryAll);
  ConfigFile file;
  if (!file.load(full)) {
    std::fprintf(stderr, "storyloom-tool: cannot read the whack-a-mole file %s\n", args[0].c_str());
    return 1;
  }
  std::vector<ZebCheck::Text> texts;
  bool traced = false;
  const std::string prepared = ZebCheck::TracesOf([&] { texts = ZebCheck::Collect(file); });
  if (!prepared.empty()) {
    std::printf("preparing %s\n", args[0].c_str());
    traced = PrintTraces(prepared) || traced;
  }
  for (const ZebCheck::Text& text : texts) {
    std::printf("%s\n  text: %s\n", text.key.c_str(), text.text.c_str());
    std::vector<std::string> calls;
    const std::string traces = ZebCheck::TracesOf([&] { calls = ZebCheck::Run(text); });
    for (const std::string& call : calls) std::printf("  %s\n", call.c_str());
    traced = PrintTraces(traces) || traced;
  }
  std::printf("%zu texts, %s\n", texts.size(), traced ? "with traces" : "no traces");
  return traced ? 1 : 0;
}

const ToolCommand kCheck("zeb", "check", kUsage, &RunCheck, 1, ToolCommand::Input::Config);

}  // namespace
