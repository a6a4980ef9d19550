#include "StopSignals.h"

#include <signal.h>
#include <unistd.h>

namespace ZuliHost {

namespace {

volatile sig_atomic_t gReceived = 0;

// How long a clean stop may take before the process ends without one: a
// loader blocked in the kernel never comes back to the frame loop.
const unsigned kGraceSeconds = 5;

void OnGraceOver(int) {
  static const char kLine[] = "zuli-host: no clean stop within 5 s of the stop signal; ending now\n";
  (void)!write(STDERR_FILENO, kLine, sizeof kLine - 1);
  _exit(128 + gReceived);
}

void OnStop(int signal) {
  if (gReceived != 0) return;
  gReceived = signal;
  alarm(kGraceSeconds);
}

}  // namespace

void StopSignals::Install() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  // Restart interrupted calls; the default comes back for a second signal.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction grace {};
  grace.sa_handler = OnGraceOver;
  sigemptyset(&grace.sa_mask);
  sigaction(SIGALRM, &grace, nullptr);
}

int StopSignals::Received() { return gReceived; }

}  // namespace ZuliHost
