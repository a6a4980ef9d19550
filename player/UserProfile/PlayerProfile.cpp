#include "UserProfile/PlayerProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Base/File.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"

namespace {

const char kTraceSource[] = "UserProfile/PlayerProfile";
const unsigned kNotAvailableLine = 42;
const unsigned kBadHeaderLine = 49;
const unsigned kBadSchemaLine = 56;
const unsigned kRecordFailedLine = 66;
const unsigned kLoadedLine = 71;
const unsigned kSaveFailedLine = 89;

// Every outcome of the container is traced whatever category the caller set.
void traceOutcome(unsigned line, const char* message) {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(kTraceSource, line, false, false, false, "%s", message);
}

}  // namespace

PlayerProfile::PlayerProfile(const std::string& path) : mSchema(kDefaultSchema), mMagic(kDefaultMagic), mPath(path) {}

PlayerProfile::~PlayerProfile() {
  for (RecordMap::value_type& entry : mRecords) delete entry.second;
}

void PlayerProfile::compose() {
  mComposer.Reset();
  mComposer.Write(mMagic);
  mComposer.Write(mSchema);
  for (RecordMap::value_type& entry : mRecords) {
    if (entry.second) entry.second->serialize(mComposer);
  }
}

bool PlayerProfile::composedIs(const std::vector<unsigned char>& bytes) const {
  return bytes.size() == mComposer.GetPosition() &&
         std::equal(bytes.begin(), bytes.end(), mComposer.GetBuffer().begin());
}

std::vector<unsigned char> PlayerProfile::composed() const {
  const std::vector<unsigned char>& buffer = mComposer.GetBuffer();
  return std::vector<unsigned char>(buffer.begin(), buffer.begin() + mComposer.GetPosition());
}

bool PlayerProfile::save() {
  compose();
  return write(composed());
}

bool PlayerProfile::saveChanged() {
  // Composed in place and compared there: a frame whose records did not
  // change allocates nothing.
  compose();
  if (composedIs(mWritten)) return true;
  // Bytes that could not be written are tried again once they change, not
  // every frame.
  if (composedIs(mRefused)) return false;
  return write(composed());
}

bool PlayerProfile::write(std::vector<unsigned char> bytes) {
  File file;
  bool saved = file.open(mPath.c_str(), "wb");
  int cause = saved ? 0 : errno;
  if (saved) {
    const unsigned size = static_cast<unsigned>(bytes.size());
    saved = file.write(bytes.data(), 1, size) == size && !file.error();
    if (!saved) cause = errno;
  }
  // The atomic close replaces the old file only when everything was written;
  // a failed replacement leaves the old file and is a failed save as well.
  if (file.close() == EOF) {
    if (saved) cause = errno;
    saved = false;
  }
  if (!saved) {
    traceOutcome(kSaveFailedLine, "An error has occurred when saving player profile data. Incorrect size saved.\n");
    ZuliHost::FailedWrites::Report(mPath, cause != 0 ? cause : EIO);
    mRefused = std::move(bytes);
    return false;
  }
  mWritten = std::move(bytes);
  mRefused.clear();
  return true;
}

bool PlayerProfile::load() {
  mLoadProblem.clear();
  mLoadKept = false;
  // A link leaving the file's folder names another save (another title's,
  // say): it is not this one, and is never written through.
  std::error_code ec;
  const std::filesystem::path path(mPath);
  if (std::filesystem::is_symlink(path, ec)) {
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    const std::filesystem::path folder =
        std::filesystem::canonical(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), ec);
    if (!target.empty() && !folder.empty() && target.parent_path() != folder) {
      traceOutcome(kNotAvailableLine, "Saved data not available.\n");
      mLoadProblem = "a link out of its folder";
      return false;
    }
  }
  // One too large to read is told and set aside like any not written here.
  const std::uintmax_t length = std::filesystem::file_size(path, ec);
  if (!ec && std::filesystem::is_regular_file(path, ec) && length > kMaxFileSize) {
    traceOutcome(kNotAvailableLine, "Saved data not available.\n");
    mLoadProblem = std::to_string(length) + " bytes, more than the " + std::to_string(kMaxFileSize >> 20) +
                   " MiB a save file may hold";
    return false;
  }
  // Only a missing file is a first start: one that is there and cannot be
  // read stays as it is, and is told.
  std::string read, why;
  switch (ZuliHost::DevicePath::ReadAll(mPath, read, why, kMaxFileSize)) {
    case ZuliHost::DevicePath::eRead_Done:
      break;
    case ZuliHost::DevicePath::eRead_Absent:
      traceOutcome(kNotAvailableLine, "Saved data not available.\n");
      return false;
    case ZuliHost::DevicePath::eRead_Refused:
      traceOutcome(kNotAvailableLine, "Saved data not available.\n");
      mLoadProblem = why;
      mLoadKept = true;
      return false;
  }
  std::vector<unsigned char> bytes(read.begin(), read.end());
  return loadBytes(std::move(bytes));
}

bool PlayerProfile::loadBytes(std::vector<unsigned char> bytes) {
  mLoadProblem.clear();
  BinaryAccess::DataReader<BinaryAccess::LoadDiskFile, 4> reader(std::move(bytes));
  std::uint32_t word = 0;
  if (!reader.Read(word) || word != mMagic) {
    traceOutcome(kBadHeaderLine, "Invalid file header. Abort loading.\n");
    mLoadProblem = "not a save file (bad header)";
    return false;
  }
  if (!reader.Read(word) || word != mSchema) {
    traceOutcome(kBadSchemaLine, "Different profile schema. Abort loading.\n");
    mLoadProblem = "another schema";
    return false;
  }
  char message[96];
  for (RecordMap::value_type& entry : mRecords) {
    if (entry.second && !entry.second->deserialize(reader)) {
      std::snprintf(message, sizeof message, "Deserialize player profile data [%d] failed.\n",
                    static_cast<int>(entry.first));
      traceOutcome(kRecordFailedLine, message);
      std::snprintf(message, sizeof message, "section %d unreadable", static_cast<int>(entry.first));
      mLoadProblem = message;
      return false;
    }
  }
  if (reader.RanShort()) {
    std::snprintf(message, sizeof message, "cut short at byte %zu", reader.GetBuffer().size());
    mLoadProblem = message;
  } else if (!reader.OutOfRange().empty()) {
    mLoadProblem = "its " + reader.OutOfRange() + " is out of range";
  } else if (reader.Remaining() > 0) {
    // Bytes past the last record are no save's: the file is not the one written.
    std::snprintf(message, sizeof message, "%zu bytes after its end", reader.Remaining());
    mLoadProblem = message;
  }
  traceOutcome(kLoadedLine, "Save data loaded.\n");
  return true;
}
