#pragma once
#include <string>
#include <vector>

// One subcommand of storyloom-tool: "storyloom-tool GROUP NAME ARGS...".
// Each command file registers its commands with a static ToolCommand object.
class ToolCommand {
 public:
  typedef int (*Run)(const std::vector<std::string>& args);

  // What an input file must hold, told by its content.
  enum class Input {
    File,    // any bytes
    Xml,     // XML text
    Config,  // a configuration: NAME.xml holding XML, or NAME.par (the player reads it by that name)
    Font,    // a TrueType or OpenType font
  };

  // The first `inputs` arguments name files of the kind `kind`; Main names
  // what is wrong with one in one line (InputIs) before the command runs.
  ToolCommand(const char* group, const char* name, const char* usage, Run run, unsigned inputs = 0,
              Input kind = Input::File);

  const char* Group() const { return mGroup; }
  const char* Name() const { return mName; }
  const char* Usage() const { return mUsage; }
  int Execute(const std::vector<std::string>& args) const { return mRun(args); }

  static const std::vector<const ToolCommand*>& All();
  static const ToolCommand* Find(const std::string& group, const std::string& name);
  // A tool's main: finds "GROUP NAME" in argv and runs it; 2 for a bad command line.
  static int Main(const char* tool, int argc, char** argv);
  // True when `path` exists; otherwise says "TOOL: no such file: PATH".
  static bool InputExists(const std::string& path);
  // True when `path` is a regular file that can be read and is not empty;
  // otherwise says why in one line: no such file, a folder, not a regular
  // file (a device, a pipe), cannot be read, empty.
  // An empty file passes where `mayBeEmpty` says it is one's to give.
  static bool InputIsFile(const std::string& path, bool mayBeEmpty = false);
  // InputIsFile, and the content is of `kind`; otherwise says what it is not.
  static bool InputIs(const std::string& path, Input kind);
  // True when the file's first bytes open XML text (no line said).
  static bool OpensAsXml(const std::string& path);
  // True when `path` is a folder; otherwise says why in one line.
  static bool InputIsFolder(const std::string& path);
  // True when `path` is a title folder (it holds Data/config.xml or
  // Data/config.par); otherwise says why in one line.
  static bool InputIsTitle(const std::string& path);
  // The tool's name, which begins each of its lines.
  static const char* Tool();
  // True when the command may write `path`: nothing stands there, or a
  // regular file the tool can read. Otherwise says "TOOL: cannot write PATH:
  // it is not a regular file" (a folder, a link, a device) before anything
  // is written. The writes themselves go through fopenAtomic, which holds
  // to the same rule and removes only its own temporary on a failure.
  static bool OutputMayBeWritten(const std::string& path);
  // Makes the title folder that `file` lies in (the nearest folder above it
  // that holds Data/config.xml or Data/config.par) the working directory and
  // `file` its path from there, so that the player's readers find the title's
  // other files as they do on the device, whatever folder the tool runs in.
  // Outside a title nothing changes.
  static void EnterTitleOf(std::string& file);

 private:
  const char* mGroup;
  const char* mName;
  const char* mUsage;
  Run mRun;
  unsigned mInputs;
  Input mKind;
};
