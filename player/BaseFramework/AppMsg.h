#pragma once

// The application-level message type; a daemon exists for it, nothing posts it yet.
struct AppMsg {
  int id = 0;
  int param = 0;
};
