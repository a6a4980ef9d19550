// storyloom-tool: the player's own code over title files, for authors and checks.
#include "ToolCommand.h"

int main(int argc, char** argv) { return ToolCommand::Main("storyloom-tool", argc, argv); }
