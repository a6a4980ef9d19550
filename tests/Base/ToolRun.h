#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Runs a built tool with `arguments` and keeps what it printed on standard
// output and on standard error, and its exit status.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline ToolRun runToolAt(const std::string& tool, const std::string& arguments) {
  char errPath[] = "/tmp/tool-stderr-XXXXXX";
  const int errFd = ::mkstemp(errPath);
  if (errFd >= 0) ::close(errFd);
  const std::string command = tool + " " + arguments + " 2>" + errPath;
  ToolRun run{-1, "", ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe) {
    char buffer[512];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream errFile(errPath);
  std::stringstream errText;
  errText << errFile.rdbuf();
  run.err = errText.str();
  std::remove(errPath);
  return run;
}

#ifdef STORYLOOM_TOOL_PATH
// The player's storyloom-tool.
inline ToolRun runTool(const std::string& arguments) { return runToolAt(STORYLOOM_TOOL_PATH, arguments); }
#endif
