#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "HostOptions.h"
#include "HostRunner.h"
#include "Morvanta/Zuli/CDebugKio.h"

int main(int argc, char** argv) {
  ZuliHost::HostOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::fprintf(stderr, "zuli-host: %s (see --help)\n", error.c_str());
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
  // What the applications print on standard output is their trace: on
  // standard error with --trace, else nowhere. The host keeps the real
  // standard output for its own results.
  std::fflush(stdout);
  const int results = dup(STDOUT_FILENO);
  std::FILE* out = results >= 0 ? fdopen(results, "w") : nullptr;
  const int traceTo = options.trace ? dup(STDERR_FILENO) : open("/dev/null", O_WRONLY);
  if (out && traceTo >= 0 && dup2(traceTo, STDOUT_FILENO) >= 0) {
    runner.SetOutput(out);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
  }
  if (traceTo >= 0) close(traceTo);
  Morvanta::Zuli::CDebugKio::SetOutputOn(options.trace);
  const int status = runner.Run();
  if (out) std::fclose(out);
  return status;
}
