#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs the built storyloom-tool with `arguments` and keeps what it printed on
// standard output (standard error is dropped) and its exit status.
struct ToolRun {
  int status;
  std::string out;
};

inline ToolRun runTool(const std::string& arguments) {
  const std::string command = std::string(STORYLOOM_TOOL_PATH) + " " + arguments + " 2>/dev/null";
  ToolRun run{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
