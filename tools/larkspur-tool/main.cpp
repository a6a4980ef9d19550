// larkspur-tool: the widget's own code over its resource files, for authors and checks.
#include "ToolCommand.h"

int main(int argc, char** argv) { return ToolCommand::Main("larkspur-tool", argc, argv); }
