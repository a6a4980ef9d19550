// "title check": a whole title folder through the readers the player loads
// it with, one line per problem, status 1 on any error.
#include <cstdio>
#include <string>
#include <vector>

#include "TitleCheck.h"
#include "ToolCommand.h"

namespace {

int RunCheck(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool title check TITLE_FOLDER\n", stderr);
    return 2;
  }
  TitleCheck check(args[0]);
  return check.Run();
}

const ToolCommand kCheck("title", "check", "TITLE_FOLDER   check every file and value of a title as the player reads them",
                         RunCheck, 1);

}  // namespace
