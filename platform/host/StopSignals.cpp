#include "StopSignals.h"

#include <signal.h>

namespace ZuliHost {

namespace {

volatile sig_atomic_t gReceived = 0;

void OnStop(int signal) {
  if (gReceived == 0) gReceived = signal;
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
}

int StopSignals::Received() { return gReceived; }

}  // namespace ZuliHost
