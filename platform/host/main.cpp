#include <unistd.h>

#include <climits>
#include <cstdio>

#include "HostOptions.h"
#include "HostRunner.h"

int main(int argc, char** argv) {
  ZuliHost::HostOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "zuli-host: %s\n%s", error.c_str(), ZuliHost::HostOptions::Usage());
    return ZuliHost::HostRunner::kStatusBadInput;
  }
  if (options.help) {
    std::fputs(ZuliHost::HostOptions::Usage(), stdout);
    return ZuliHost::HostRunner::kStatusOk;
  }
  char start[PATH_MAX];
  if (!getcwd(start, sizeof start)) {
    std::perror("zuli-host: the current folder");
    return ZuliHost::HostRunner::kStatusFailed;
  }
  options.ResolvePaths(start);
  ZuliHost::HostRunner runner(options);
  return runner.Run();
}
