// "catch dump": a catch game's configuration file as the catch games read it,
// with the mistakes that would make a game behave oddly pointed out.
#include <cstdio>
#include <string>
#include <vector>

#include "CatchDump.h"
#include "ToolCommand.h"

namespace {

const char kUsage[] = "FILE.xml   the \"CatchObject.\" records of a catch game's configuration";

int runDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: storyloom-tool catch dump %s\n", kUsage);
    return 2;
  }
  std::vector<std::string> warnings;
  if (CatchDump::Write(args[0], stdout, &warnings) != 0) {
    std::fprintf(stderr, "storyloom-tool: %s does not load as a configuration file\n", args[0].c_str());
    return 1;
  }
  return 0;
}

const ToolCommand kDump("catch", "dump", kUsage, runDump, 1, ToolCommand::Input::Config);

}  // namespace
