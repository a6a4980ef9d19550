#include "UserArchive/ArchiveResource.h"

#include <cstring>
#include <vector>

#include "Base/File.h"
#include "UserArchive/ArchiveTrace.h"

namespace {

const char kArchivePath[] = "Data/SystemData.dat";
const char kIdTag[] = "@Id";
const char kEndTag[] = "@End";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The next white-space-delimited word of [at, end), moving `at` past it;
// empty when there is none.
std::string nextWord(const char*& at, const char* end) {
  while (at < end && isBlank(*at)) ++at;
  const char* start = at;
  while (at < end && !isBlank(*at)) ++at;
  return std::string(start, at);
}

}  // namespace

// The engine's track-resource save hook does nothing: the store is never
// written back on its own.
ArchiveResource::~ArchiveResource() {}

const char* ArchiveResource::GetArchiveFullPath() { return kArchivePath; }

void ArchiveResource::Load() { Load(GetArchiveFullPath()); }

void ArchiveResource::Load(const std::string& path) {
  File file;
  if (!file.open(path.c_str(), "rb")) return;
  const unsigned size = file.getFileSize();
  if (size > kMaxFileSize) {
    ARCHIVE_TRACE("[ArchiveResource] %s has %u bytes, more than %u: not read", path.c_str(), size, kMaxFileSize);
    return;
  }
  std::vector<char> text(size);
  const unsigned got = size ? file.read(text.data(), 1, size) : 0;
  // A read error ends the reading; what was read is kept.
  Parse(text.data(), got);
}

void ArchiveResource::Parse(const char* text, std::size_t size) {
  if (!text) return;
  const char* const end = text + size;
  std::string key;
  for (const char* line = text; line < end;) {
    const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    if (!lineEnd) lineEnd = end;
    const char* at = line;
    const std::string word = nextWord(at, lineEnd);
    line = lineEnd + (lineEnd < end ? 1 : 0);
    if (word.empty()) continue;
    if (word == kIdTag) {
      key = nextWord(at, lineEnd);
    } else if (word == kEndTag) {
      key.clear();
    } else if (key.empty()) {
      return;
    } else {
      mStore[key].insert(word);
    }
  }
}

std::string ArchiveResource::ToText() const {
  std::string text;
  for (const auto& block : mStore) {
    text += kIdTag;
    text += '\t';
    text += block.first;
    text += '\n';
    for (const std::string& value : block.second) {
      text += "\t\t";
      text += value;
      text += '\n';
    }
    text += kEndTag;
    text += '\n';
  }
  return text;
}

bool ArchiveResource::Save() const { return Save(GetArchiveFullPath()); }

bool ArchiveResource::Save(const std::string& path) const {
  // Written through the atomic replacement: a store cut by a power loss
  // would end its reading early.
  const std::string text = ToText();
  File file;
  bool saved = file.open(path.c_str(), "w");
  if (saved) saved = file.write(text.data(), 1, static_cast<unsigned>(text.size())) == text.size() && !file.error();
  if (file.close() == EOF) saved = false;
  return saved;
}

void ArchiveResource::Get(std::string key, std::set<std::string>& out) { out = mStore[key]; }

bool ArchiveResource::Set(std::string key, std::string value) { return mStore[key].insert(value).second; }
