// "spread dump": every record of a compiled spread file or of a spread
// description, one field per line; "spread convert": a description compiled
// into its ".spd" twin, as the player would read it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/ByteCursor.h"
#include "Base/File.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "BookFolder.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Data/ISSpreadData.h"
#include "IStage/Data/SpreadRecordFields.h"
#include "ToolCommand.h"

namespace {

using namespace IStage;

// Prints "name: value" lines, nested records indented by two spaces; flag
// words in hexadecimal.
class Printer {
 public:
  void field(const char* name, std::int64_t value) { std::printf("%s%s: %lld\n", pad(), name, (long long)value); }
  void field(const char* name, const std::string& text) {
    std::printf("%s%s: \"%s\"\n", pad(), name, escaped(text).c_str());
  }
  void field(const char* name, const NumberList& numbers) {
    std::printf("%s%s: [", pad(), name);
    for (std::size_t i = 0; i < numbers.size(); ++i) std::printf("%s%d", i ? ", " : "", numbers[i]);
    std::printf("]\n");
  }
  void hex(const char* name, std::uint32_t value) { std::printf("%s%s: 0x%08X\n", pad(), name, value); }
  void open(const char* name) {
    std::printf("%s%s:\n", pad(), name);
    ++mDepth;
  }
  void close() { --mDepth; }

  template <class T>
  void record(const char* name, const T* value) {
    if (!value) {
      std::printf("%s%s: null\n", pad(), name);
      return;
    }
    open(name);
    print(*value);
    close();
  }
  template <class T>
  void list(const char* name, const std::vector<T*>& records) {
    std::printf("%s%s: %zu\n", pad(), name, records.size());
    ++mDepth;
    for (std::size_t i = 0; i < records.size(); ++i) record(("[" + std::to_string(i) + "]").c_str(), records[i]);
    --mDepth;
  }

  // Every field of a record, in the order of its field list.
  template <class T>
  void print(const T& r) {
    FieldPrinter printer{*this};
    VisitSpreadFields(printer, r);
  }

 private:
  const char* pad() {
    mPad.assign(2 * mDepth, ' ');
    return mPad.c_str();
  }
  // Quotes and unprintable bytes escaped, so that one field stays one line.
  static std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (std::isprint(c)) {
        out += static_cast<char>(c);
      } else {
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", c);
        out += code;
      }
    }
    return out;
  }

  struct FieldPrinter {
    Printer& out;
    void operator()(const char* name, std::int32_t word) { out.field(name, word); }
    void operator()(const char* name, std::uint32_t flags) { out.hex(name, flags); }
    void operator()(const char* name, const std::string& text) { out.field(name, text); }
    void operator()(const char* name, const NumberList& numbers) { out.field(name, numbers); }
    template <class T>
    void operator()(const char* name, const T* value) {
      out.record(name, value);
    }
    template <class T>
    void operator()(const char* name, const std::vector<T*>& records) {
      out.list(name, records);
    }
  };

  int mDepth = 0;
  std::string mPad;
};

// Why the loader refused a file, from its first two words.
std::string refusal(const std::string& path) {
  File file;
  unsigned char head[8] = {};
  const unsigned got = file.open(path.c_str(), "rb") ? file.read(head, 1, sizeof head) : 0;
  ByteCursor words(head, got);
  const std::uint32_t magic = words.u32();
  const std::uint32_t schema = words.u32();
  if (got < 4 || magic != SpreadData::kMagic) {
    std::string start;
    for (unsigned i = 0; i < 4 && i < got; ++i) start += std::isprint(head[i]) ? static_cast<char>(head[i]) : '.';
    return "is not a spread file (it starts with \"" + start + "\", not \"TDPS\")";
  }
  if (got < 8) return "ends before its schema";
  return "has schema " + std::to_string(schema) + "; this player reads schema " + std::to_string(SpreadData::kSchema);
}

// The description's records after the player's XML walk and read-mode pass,
// with the header a compiled twin of it would carry.
bool readDescription(const std::string& path, SpreadData& data, std::string& error) {
  BookFolder folder;
  const std::string bookFolder = (std::filesystem::path(path).parent_path().parent_path()).string();
  if (!BookFolder::Find(path, bookFolder.empty() ? "." : bookFolder, folder, error)) return false;
  if (!folder.Enter()) {
    error = "cannot work in " + folder.title;
    return false;
  }
  // The spread whose "FilePath" and "Name" lead to the description, from
  // the book description read once.
  const std::string configPath = "Data/" + folder.book + "/BookConfig.xml";
  ISSpreadMonitor monitor;
  monitor.loadBookConfig(folder.book);
  if (!monitor.hasBookConfig()) {
    error = "has a BookConfig.xml that does not read";
    return false;
  }
  int spread = -1;
  for (const ISSpreadMonitor::BookSpread& entry : monitor.m_bookSpreads) {
    if (monitor.getSpreadXmlPath(entry.id) == folder.relative) {
      spread = entry.id;
      break;
    }
  }
  if (spread < 0) {
    error = "is not the description of any spread of " + configPath;
    return false;
  }
  monitor.m_nSpreadId = spread;
  if (!monitor.readSpreadXml(folder.relative)) {
    error = "is not a readable spread description";
    return false;
  }
  monitor.postLoad();
  monitor.exportSpreadData(data);
  unsigned modified = 0;
  File::getFileStat(folder.relative.c_str(), nullptr, &modified, nullptr);
  data.m_sSourceFile = folder.relative;
  data.m_nSourceTime = modified;
  return true;
}

// A description is XML text; a compiled spread file is binary.
bool isDescription(const std::string& path) { return ToolCommand::OpensAsXml(path); }

void printSpread(const SpreadData& data) {
  Printer out;
  out.hex("magic", data.m_nMagic);
  out.field("schema", data.m_nSchema);
  out.field("source file", data.m_sSourceFile);
  out.field("source time", data.m_nSourceTime);
  out.field("page count", data.m_nTotalPageNum);
  out.record("resources", &data.m_nSpreadResource);
  out.list("pages", data.m_nPageInfoList);
  out.list("controls", data.m_nControlList);
  out.list("animations", data.m_nAnimationInfoList);
  out.list("clue settings", data.m_nPageClueList);
  out.list("audio", data.m_nAudioInfoList);
  out.list("texts", data.m_nTextInfoList);
  out.list("containers", data.m_nContainerInfoList);
  out.list("visual dictionary", data.m_nVDInfoList);
  out.list("activities", data.m_nActivityInfoList);
}

int runDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: storyloom-tool spread dump FILE.spd|FILE.xml\n", stderr);
    return 2;
  }
  // The loader's traces would break into the dump; the error below says why.
  setTraceLevel(0);
  SpreadData data;
  if (isDescription(args[0])) {
    std::string error;
    if (!readDescription(args[0], data, error)) {
      std::fprintf(stderr, "storyloom-tool: %s %s\n", args[0].c_str(), error.c_str());
      return 1;
    }
  } else if (!data.load(args[0])) {
    std::fprintf(stderr, "storyloom-tool: %s %s\n", args[0].c_str(), refusal(args[0]).c_str());
    return 1;
  } else if (!data.isComplete()) {
    // Refused as the player refuses it, which then reads the description.
    File file;
    const unsigned end = file.open(args[0].c_str(), "rb") ? file.getFileSize() : 0;
    std::fprintf(stderr, "storyloom-tool: %s is cut short: it ends at byte %u, inside its records\n", args[0].c_str(),
                 end);
    return 1;
  } else if (!data.fitsItsLists()) {
    std::fprintf(stderr, "storyloom-tool: %s has a record pointing outside its lists; the player does not read it\n",
                 args[0].c_str());
    return 1;
  }
  printSpread(data);
  return 0;
}

int runConvert(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: storyloom-tool spread convert IN.xml OUT.spd\n", stderr);
    return 2;
  }
  if (!ToolCommand::OutputMayBeWritten(args[1])) return 1;
  setTraceLevel(0);
  // The output is named before the tool moves into the title folder.
  const std::string target = std::filesystem::absolute(args[1]).string();
  SpreadData data;
  std::string error;
  if (!readDescription(args[0], data, error)) {
    std::fprintf(stderr, "storyloom-tool: %s %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  if (!data.save(target, data.m_sSourceFile)) {
    std::fprintf(stderr, "storyloom-tool: cannot write %s\n", args[1].c_str());
    return 1;
  }
  std::printf("%s: %d pages, %zu controls\n", args[1].c_str(), data.m_nTotalPageNum, data.m_nControlList.size());
  return 0;
}

const ToolCommand kDump("spread", "dump",
                        "FILE.spd|FILE.xml   print a compiled spread file's or a description's header and records",
                        runDump, 1);
const ToolCommand kConvert("spread", "convert",
                           "IN.xml OUT.spd   compile a spread description (inside TITLE/Data/BOOK/) into its twin",
                           runConvert, 1, ToolCommand::Input::Xml);

}  // namespace
