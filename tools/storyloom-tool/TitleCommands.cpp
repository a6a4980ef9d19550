// "title check": a whole title folder through the readers the player loads
// it with, one line per problem, status 1 on any error. "game check": each
// mini-game entry of the title's book as its launch would meet it.
#include <cstdio>
#include <string>
#include <vector>

#include "GameCheck.h"
#include "TitleCheck.h"
#include "ToolCommand.h"

namespace {

int RunCheck(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool title check TITLE_FOLDER\n", stderr);
    return 2;
  }
  if (!ToolCommand::InputIsTitle(args[0])) return 1;
  TitleCheck check(args[0]);
  return check.Run();
}

int RunGameCheck(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool game check TITLE_FOLDER\n", stderr);
    return 2;
  }
  if (!ToolCommand::InputIsTitle(args[0])) return 1;
  TitleCheck title(args[0]);
  GameCheck check(title);
  return check.Run();
}

const ToolCommand kCheck("title", "check",
                         "TITLE_FOLDER   check every file and value of a title as the player reads them", RunCheck);

const ToolCommand kGameCheck("game", "check",
                             "TITLE_FOLDER   each mini-game entry of the book as its launch would meet it: ok or "
                             "the first reason it would be refused",
                             RunGameCheck);

}  // namespace
