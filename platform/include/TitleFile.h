#pragma once
#include <string>
#include <vector>

// Files that a title names are outside input. Every file the player reads
// while a title runs passes Admit, the one door: a name that leads outside
// the title folder, as written or through a symbolic link, is refused there,
// reported, and read as a missing file. A reference that cannot be followed
// for another reason (unreadable, undecodable) is reported through Report.
class TitleFile {
 public:
  // Names the title file whose references are followed while it lives, so
  // that a refusal names the file that holds the reference.
  class Referrer {
   public:
    explicit Referrer(const std::string& file);
    ~Referrer();
    Referrer(const Referrer&) = delete;
    Referrer& operator=(const Referrer&) = delete;
  };

  // The folder of the running title; "" while none runs (tools and tests),
  // when nothing is confined.
  static void SetTitleFolder(const std::string& folder);

  // True when `path` may be opened for reading. A relative path is taken
  // from the title folder and must stay inside it; an absolute one, which
  // only the platform and the player compose, must lie in the title folder
  // or in the device folder. The real path (links followed) must lie there
  // too, and what it names must be a regular file or a folder (a named pipe
  // would hold its loader for good). A refusal is reported once; a dangling
  // link is read as missing.
  static bool Admit(const std::string& path);
  // The same for a reference as a title file writes it, taken in `folder`
  // (a title path ending with '/', "" for the title folder): an absolute
  // reference is refused whatever it names.
  static bool Admit(const std::string& folder, const std::string& reference);

  // The application's own failure report (its trace and its standard-error
  // line) lies above the platform; it fills this seam. Without one the line
  // goes to standard error as it stands.
  typedef void (*tReportSink)(const char* line);
  static void SetReportSink(tReportSink sink);

  // Prints "<referring file>: <reason>" once per run: a loader that is asked
  // again every frame stays quiet. True when the line was reported now.
  static bool Report(const std::string& referrer, const std::string& reason);

  // Remembers the title file that names `path` (the innermost Referrer),
  // for a file that is looked for later, when that referrer has gone.
  static void Named(const std::string& path);
  // The file Named remembered for `path`, or "".
  static std::string NamedIn(const std::string& path);
  // Tells that the title file `path` is not there, with the file that named
  // it (`from`, else the one Named remembered, else the innermost Referrer):
  // "<path>: no such file (named in <from>)", once per file per run.
  static bool Missing(const std::string& path, const std::string& from = std::string());
};
