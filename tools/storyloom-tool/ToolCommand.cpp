/*
 * Keeps the list of subcommands, finds the one named in argv and checks its input files before
 * running it. Each ToolCommand adds itself to the shared registry in its constructor, and Main,
 * Find and the usage text read that registry. The input checks build on each other, from
 * InputExists through InputIsFile to InputIs, and each prints its own line on standard error, so
 * callers only need to stop on false. Main sets the tool name that begins those lines.
 */
#include "ToolCommand.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ZuliHost/DevicePath.h"

namespace {
std::vector<const ToolCommand*>& Registry() {
  // A static inside the function is built on first use, so command objects in other source files
  // can register during static initialisation in whatever order those files are initialised.
  static std::vector<const ToolCommand*> commands;
  return commands;
}

const char* gTool = "storyloom-tool";

// Every command, or those of one group when `group` is given.
void PrintUsage(const char* tool, FILE* out, const std::string& group = std::string()) {
  std::fprintf(out, "usage: %s GROUP COMMAND ARGS...\n", tool);
  for (const ToolCommand* c : Registry())
    if (group.empty() || group == c->Group()) std::fprintf(out, "  %s %s %s\n", c->Group(), c->Name(), c->Usage());
}

bool GroupExists(const std::string& group) {
  for (const ToolCommand* c : Registry())
    if (group == c->Group()) return true;
  return false;
}

// The first bytes of a file as a reader would see them: printable
// characters as they are, the others as \xNN.
std::string Opening(const unsigned char* bytes, std::size_t size) {
  std::string text;
  // Four bytes are enough to recognise a format: 89 50 4e 47 is shown as \x89PNG. The quote and
  // the backslash are escaped too, since the text is printed between quotes and a backslash marks
  // an escape.
  for (std::size_t i = 0; i < size && i < 4; ++i) {
    char shown[8];
    if (bytes[i] >= 0x20 && bytes[i] < 0x7f && bytes[i] != '"' && bytes[i] != '\\')
      std::snprintf(shown, sizeof shown, "%c", bytes[i]);
    else
      std::snprintf(shown, sizeof shown, "\\x%02x", bytes[i]);
    text += shown;
  }
  return text;
}

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// XML text opens with '<', after a byte order mark and white space.
bool OpensAsXml(const unsigned char* bytes, std::size_t size) {
  // The size test comes first so that a file of one or two bytes is not read past its end.
  std::size_t at = size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf ? 3 : 0;
  while (at < size && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  return at < size && bytes[at] == '<';
}
}  // namespace

ToolCommand::ToolCommand(const char* group, const char* name, const char* usage, Run run, unsigned inputs, Input kind)
    : mGroup(group), mName(name), mUsage(usage), mRun(run), mInputs(inputs), mKind(kind) {
  // Stores the object's address, so a command must outlive every use of the registry, as a static
  // object does.
  Registry().push_back(this);
}

const char* ToolCommand::Tool() { return gTool; }

bool ToolCommand::InputExists(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return true;
  std::fprintf(stderr, "%s: no such file: %s\n", gTool, path.c_str());
  return false;
}

bool ToolCommand::InputIsFile(const std::string& path, bool mayBeEmpty) {
  if (!InputExists(path)) return false;
  struct stat st;
  // The type is settled before the file is opened, because opening a pipe for reading could wait
  // for a writer.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode))
      std::fprintf(stderr, "%s: not a file: %s is a folder\n", gTool, path.c_str());
    else
      std::fprintf(stderr, "%s: not a regular file: %s\n", gTool, path.c_str());
    return false;
  }
  // Opened only to learn whether reading is permitted; stat succeeds on files the user may not
  // read.
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", gTool, path.c_str(), std::strerror(errno));
    return false;
  }
  std::fclose(file);
  if (st.st_size == 0 && !mayBeEmpty) {
    std::fprintf(stderr, "%s: %s is empty\n", gTool, path.c_str());
    return false;
  }
  return true;
}

bool ToolCommand::InputIs(const std::string& path, Input kind) {
  if (!InputIsFile(path)) return false;
  if (kind == Input::File) return true;
  // A .par passes on its name alone, without a look at its content. The comparison is case
  // sensitive.
  if (kind == Input::Config && EndsWith(path, ".par")) return true;
  // Only this much is looked at, so the '<' of an XML file must come within its first 512 bytes.
  unsigned char bytes[512];
  std::size_t got = 0;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
  }
  if (kind == Input::Font) {
    static const char* const kOpenings[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"};
    // memcmp with a fixed length, since the first opening contains zero bytes that would end a
    // string comparison at once.
    for (const char* opening : kOpenings)
      if (got >= 4 && std::memcmp(bytes, opening, 4) == 0) return true;
    std::fprintf(stderr, "%s: %s is not a TrueType or OpenType font (it starts with \"%s\")\n", gTool, path.c_str(),
                 Opening(bytes, got).c_str());
    return false;
  }
  // The leading :: picks the function above; inside the class the plain name means the member that
  // takes a path.
  if (!::OpensAsXml(bytes, got)) {
    std::fprintf(stderr, "%s: %s is not an XML file (it starts with \"%s\")\n", gTool, path.c_str(),
                 Opening(bytes, got).c_str());
    return false;
  }
  // The player finds a configuration by its name, NAME.par before NAME.xml.
  if (kind == Input::Config && !EndsWith(path, ".xml")) {
    std::fprintf(stderr, "%s: %s holds XML, but the player reads a configuration only as NAME.xml or NAME.par\n", gTool,
                 path.c_str());
    return false;
  }
  return true;
}

bool ToolCommand::OpensAsXml(const std::string& path) {
  unsigned char bytes[512];
  std::size_t got = 0;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
  }
  // A file that does not open leaves got at 0, which reads as not XML.
  return ::OpensAsXml(bytes, got);
}

bool ToolCommand::InputIsFolder(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "%s: no such folder: %s\n", gTool, path.c_str());
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "%s: not a folder: %s\n", gTool, path.c_str());
    return false;
  }
  return true;
}

bool ToolCommand::OutputMayBeWritten(const std::string& path) {
  std::string why;
  if (ZuliHost::DevicePath::MayReplace(path, why)) return true;
  std::fprintf(stderr, "%s: cannot write %s: %s\n", gTool, path.c_str(), why.c_str());
  return false;
}

void ToolCommand::EnterTitleOf(std::string& file) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Taken before the working directory changes, since a relative path is resolved against it.
  const fs::path absolute = fs::absolute(file, error);
  if (error) return;
  // Walks outwards, so the innermost title wins. For /t/Data/a.xml it tries /t/Data, then /t; if
  // /t holds Data/config.xml, /t becomes the working directory and file becomes Data/a.xml.
  for (fs::path folder = absolute.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (fs::is_regular_file(folder / "Data/config.xml", error) ||
        fs::is_regular_file(folder / "Data/config.par", error)) {
      // The change holds for the whole process, so other relative paths are resolved from the
      // title afterwards. If it fails, file keeps its old value, which still fits the old
      // directory.
      fs::current_path(folder, error);
      if (!error) file = absolute.lexically_relative(folder).string();
      return;
    }
    // The parent of a root is the root itself, so without this test the loop would not end outside
    // a title.
    if (folder == folder.root_path()) return;
  }
}

bool ToolCommand::InputIsTitle(const std::string& path) {
  if (!InputIsFolder(path)) return false;
  std::error_code error;
  if (std::filesystem::is_regular_file(path + "/Data/config.xml", error) ||
      std::filesystem::is_regular_file(path + "/Data/config.par", error))
    return true;
  std::fprintf(stderr, "%s: %s is not a title folder (no Data/config.xml or Data/config.par)\n", gTool, path.c_str());
  return false;
}

const std::vector<const ToolCommand*>& ToolCommand::All() { return Registry(); }

const ToolCommand* ToolCommand::Find(const std::string& group, const std::string& name) {
  for (const ToolCommand* c : Registry())
    if (group == c->Group() && name == c->Name()) return c;
  // Names are unique only by convention: with two commands of the same group and name, the one
  // registered first is found.
  return nullptr;
}

int ToolCommand::Main(const char* tool, int argc, char** argv) {
  gTool = tool;
  // Help that was asked for goes to standard output with status 0; a bare call is a mistake and
  // gets the same text on standard error with status 2.
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintUsage(tool, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string group = argv[1];
  // Checked before the argument count, so a mistyped group is named as unknown even when it stands
  // alone.
  if (!GroupExists(group)) {
    std::fprintf(stderr, "%s: unknown command '%s' (see --help)\n", tool, group.c_str());
    return 2;
  }
  if (argc < 3) {
    std::fprintf(stderr, "%s: '%s' needs a command\n", tool, group.c_str());
    PrintUsage(tool, stderr, group);
    return 2;
  }
  const ToolCommand* command = Find(group, argv[2]);
  if (!command) {
    std::fprintf(stderr, "%s: unknown command '%s %s' (see --help)\n", tool, group.c_str(), argv[2]);
    return 2;
  }
  const std::vector<std::string> args(argv + 3, argv + argc);
  // Stops at the arguments actually given: a command with one input and no arguments is run with
  // an empty list and has to report that itself. A refused input ends with 1, apart from the 2 of
  // a bad command line.
  for (unsigned i = 0; i < command->mInputs && i < args.size(); ++i)
    if (!InputIs(args[i], command->mKind)) return 1;
  return command->Execute(args);
}
