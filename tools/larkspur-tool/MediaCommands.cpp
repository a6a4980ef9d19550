// "media dump" and "media recover": the media library's files on a device folder.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MediaCenter/MV/WbArchive.h"
#include "MediaCenter/MediaCenter.h"
#include "ToolCommand.h"
#include "ZuliHost/QuietStandardError.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// Indexed by the EResType value, so the order must follow the enum. A type added there without a
// name here would leave a null pointer at the end of the table.
const char* const kTypeNames[eRT_Num] = {"photo",
                                         "audio",
                                         "video",
                                         "art",
                                         "scrapbook",
                                         "unshared photo",
                                         "specific-folder photo",
                                         "specific-folder art",
                                         "specific-folder audio"};

struct DeviceArgs {
  std::string device = "build/device";
  int player = 1;
};

// Options may come in any order, and a repeated one overwrites the earlier value. An option given
// last without its value matches neither branch and is refused.
bool ParseDeviceArgs(const std::vector<std::string>& args, DeviceArgs& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--device" && i + 1 < args.size()) {
      out.device = args[++i];
    } else if (args[i] == "--player" && i + 1 < args.size()) {
      char* end = nullptr;
      const long id = std::strtol(args[++i].c_str(), &end, 10);
      // The index already stands on the value here, moved on by the line above. Empty text leaves
      // end at the start and "12x" stops it at the x; both are refused. A number too large for
      // long is clamped by strtol and then fails the upper limit.
      if (end == args[i].c_str() || *end != '\0' || id < 0 || id > 1000000) return false;
      out.player = static_cast<int>(id);
    } else {
      return false;
    }
  }
  return true;
}

// The device's archive as the widget computes it, with every upload folder.
bool OpenDevice(const DeviceArgs& args, WbArchive& archive) {
  // Both checks return before the archive is initialised, so after a false result the caller has
  // nothing to destroy.
  if (!ToolCommand::InputIsFolder(args.device)) return false;
  if (!ZuliHost::DeviceStorage::Get().Configure(args.device, args.player)) return false;
  archive.Initialize(1 | 2 | 4 | 8);
  return true;
}

// Returns false only when the file cannot be opened. An empty file gives true and empty bytes,
// leaving the parsers to judge it.
bool Read(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

// The pointer looks into the string's own buffer, so it holds only while that string lives
// unchanged.
const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

// Parses the file's bytes directly instead of loading the index into the library, so the dump
// shows what lies on the device without replaying a journal.
void DumpIndex(MediaCenter& media, EResType type) {
  const std::string path = media.IndexPath(type);
  std::string bytes;
  if (!Read(path, bytes)) {
    std::printf("index %s: none\n", path.c_str());
    return;
  }
  ResInfoList records;
  // A false result does not end the dump: the records that were parsed are still listed, with the
  // remark on the heading line.
  const bool whole = MediaCenter::ParseIndex(type, Data(bytes), bytes.size(), records);
  std::printf("index %s: %zu bytes, %zu records%s\n", path.c_str(), bytes.size(), records.size(),
              whole ? "" : " (foreign or damaged)");
  for (const ResInfo& res : records) {
    std::string name = res.mName;
    // Names of photos, recordings, videos and art follow from type and id.
    if (res.mResType >= eRT_Photo && res.mResType <= eRT_Art && res.mResId >= 0)
      name = media.GenerateResName(res.mResType, res.mResId);
    std::printf("  id %d type %d view %d size %dx%d length %g version %d name \"%s\"\n", res.mResId, res.mResType,
                res.mViewMode, res.mImgWidth, res.mImgHeight, res.mLength, res.mVersion, name.c_str());
  }
}

void DumpResId(const std::string& path) {
  std::string bytes;
  // One counter for each resource type, printed below in enum order, which is also the order of
  // kTypeNames.
  uint32_t counters[eRT_Num] = {};
  if (!Read(path, bytes)) {
    std::printf("id file %s: none\n", path.c_str());
    return;
  }
  if (!MediaCenter::ParseResId(Data(bytes), bytes.size(), counters)) {
    std::printf("id file %s: %zu bytes, not an id file\n", path.c_str(), bytes.size());
    return;
  }
  std::printf("id file %s:", path.c_str());
  for (int type = 0; type < eRT_Num; ++type) std::printf(" %u", counters[type]);
  std::printf("\n");
}

// A missing journal prints nothing, unlike a missing index or id file, which is reported as
// "none".
void DumpJournal(MediaCenter& media, EResType type) {
  const std::string path = media.JournalPath(type);
  std::string bytes;
  if (!Read(path, bytes)) return;
  MediaCenter::Journal journal;
  if (!MediaCenter::ParseJournal(Data(bytes), bytes.size(), journal)) {
    std::printf("journal %s: %zu bytes, not replayed\n", path.c_str(), bytes.size());
    return;
  }
  const char* operation = journal.operation == ePOT_Create   ? "create"
                          : journal.operation == ePOT_Delete ? "delete"
                                                             : "?";
  std::printf("journal %s: %s type %d id %d\n", path.c_str(), operation, journal.type, journal.id);
}

void DumpUploadList(const std::string& path) {
  std::string bytes;
  // An empty path counts as having no list, and a list that cannot be opened is passed over
  // silently too.
  if (path.empty() || !Read(path, bytes)) return;
  std::printf("upload list %s:\n", path.c_str());
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) std::printf("  %s\n", line.c_str());
}

// Runs `work` over the library of the device named by the arguments.
template <typename Work>
int WithLibrary(const std::vector<std::string>& args, Work work) {
  DeviceArgs device;
  // Bad arguments give 2 and a device that cannot be opened gives 1. Once the work runs the result
  // is 0, whatever it finds: missing or damaged files are printed, not returned as failures.
  if (!ParseDeviceArgs(args, device)) return 2;
  WbArchive archive;
  if (!OpenDevice(device, archive)) return 1;
  // The library is handed the archive's address, so the archive is declared first and therefore
  // outlives it.
  MediaCenter media(nullptr);
  media.Initialize(&archive);
  work(archive, media);
  archive.Destroy();
  return 0;
}

int Dump(const std::vector<std::string>& args) {
  return WithLibrary(args, [](WbArchive& archive, MediaCenter& media) {
    for (int type = 0; type < eRT_Num; ++type) {
      if (type == eRT_SpecificFolderPhoto) continue;  // listed from a folder, never indexed
      std::printf("[%s]\n", kTypeNames[type]);
      DumpIndex(media, static_cast<EResType>(type));
      DumpJournal(media, static_cast<EResType>(type));
    }
    // The index folder and the player's data folder each have an id file of the same name; both
    // are printed so that their counters can be compared.
    DumpResId(archive.mFileIndexPath + "resid.bin");
    DumpResId(archive.mPlayerDataPath + "resid.bin");
    for (EResType type : {eRT_Photo, eRT_Audio, eRT_Video, eRT_Art}) DumpUploadList(media.UploadListPath(type));
  });
}

// Unlike Dump, this goes through the library's own InitResInfo for each type, then counts the
// records it ended up with.
int Recover(const std::vector<std::string>& args) {
  return WithLibrary(args, [](WbArchive&, MediaCenter& media) {
    for (int type = 0; type < eRT_Num; ++type) {
      if (type == eRT_SpecificFolderPhoto) continue;
      // A new device has no index yet, which is no news; what is wrong with
      // one that is there still shows.
      struct stat st;
      // The optional lets the silencing begin only under a condition and end at a chosen point,
      // not at the end of the loop body.
      std::optional<ZuliHost::QuietStandardError> quiet;
      if (stat(media.IndexPath(static_cast<EResType>(type)).c_str(), &st) != 0)
        quiet.emplace(ZuliHost::QuietStandardError::kOutput);
      media.InitResInfo(static_cast<EResType>(type), "");
      // Must come before the result line, or the count for a type without an index would be
      // silenced as well.
      quiet.reset();
      std::printf("%s: %zu records\n", kTypeNames[type], media.GetResInfoList(static_cast<EResType>(type)).size());
    }
  });
}

// Neither command needs an argument: without options they work on build/device as player 1, the
// defaults in DeviceArgs.
ToolCommand dumpCommand("media", "dump", "[--device DIR] [--player ID]   indexes, id files, journals, upload lists",
                        Dump);
ToolCommand recoverCommand("media", "recover", "[--device DIR] [--player ID]   load and replay as at start-up",
                           Recover);

}  // namespace
