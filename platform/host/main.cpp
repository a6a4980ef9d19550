#include <cstdio>

#include "HostOptions.h"
#include "HostRunner.h"

int main(int argc, char** argv) {
  ZuliHost::HostOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "zuli-host: %s\n%s", error.c_str(), ZuliHost::HostOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(ZuliHost::HostOptions::Usage(), stdout);
    return 0;
  }
  ZuliHost::HostRunner runner(options);
  return runner.Run();
}
