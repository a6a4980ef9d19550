#pragma once
#include <string>

// Files that a title names are outside input. A reference that cannot be
// followed (refused, unreadable, undecodable) is reported here, as one line
// "<referring file>: <reason>" on standard error and one trace. A line is
// printed once per run: a loader that is asked again every frame stays quiet.
class TitleFile {
 public:
  // The application's own failure report (its trace and its standard-error
  // line) lies above the platform; it fills this seam. Without one the line
  // goes to standard error as it stands.
  typedef void (*tReportSink)(const char* line);
  static void SetReportSink(tReportSink sink);

  // True when the line was reported now, false when it had been already.
  static bool Report(const std::string& referrer, const std::string& reason);
};
