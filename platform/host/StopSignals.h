#pragma once

namespace ZuliHost {

// SIGINT and SIGTERM ask the run to end the way an "exit" event does, so
// that the application's Exit still writes its logs and save files. A second
// signal of the same kind ends the process at once, and so does the first
// when the run has not ended 5 s after it (a loader that never returns).
class StopSignals {
 public:
  static void Install();
  // The signal that asked to stop, 0 when none has.
  static int Received();
  // The exit status that reports it: 128 + the signal number.
  static int ExitStatus(int signal) { return 128 + signal; }
};

}  // namespace ZuliHost
