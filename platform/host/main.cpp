#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <exception>

#include "HostOptions.h"
#include "HostRunner.h"
#include "Morvanta/Zuli/CDebugKio.h"

int main(int argc, char** argv) {
  // Each thread that allocates would get an arena of its own, reserving 64
  // MiB of address space (128 MiB for a moment as it grows): with the
  // display driver's thread a core, 2.5 GB mapped where 0.5 GB are used, all
  // counted against a ulimit -v, and a thread's allocation refused while
  // room is left. With one arena what is mapped is what is used.
  mallopt(M_ARENA_MAX, 1);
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
  int status = ZuliHost::HostRunner::kStatusFailed;
  // What the start throws (a thread or an allocation refused under a
  // ulimit) ends the run with a line, not an abort.
  try {
    status = runner.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuli-host: cannot run: %s\n", e.what());
  }
  if (out) std::fclose(out);
  return status;
}
