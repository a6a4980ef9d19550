#include "Base/File.h"

#include <sys/stat.h>

#include <cstring>
#include <new>
#include <string>

#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "TitleFile.h"
#include "fopenAtomic.h"

namespace {

const int kLineArraySize = 256;
// fgets keeps at most 254 characters of a line in the 256-byte array.
const int kLineReadSize = kLineArraySize - 1;
const char kCommentMark = '/';
const char kTraceSource[] = "Base/File";
// FBuffer and getFileSize carry sizes in 32 bits.
const unsigned long long kMaxFileSize = 0xFFFFFFFFull;

// Only regular files are read: a folder opens with fopen on Linux, and its
// end offset (up to 2^63 - 1) would be taken as the size of its content.
// Refused with a trace, as the name came from data that is wrong.
bool isReadableFile(const struct stat& st, const std::string& path) {
  TraceCategoryGuard all(kTraceCategoryAll);
  if (!S_ISREG(st.st_mode)) {
    trace(kTraceSource, __LINE__, false, false, false, "[File] %s is not a regular file\n", path.c_str());
    return false;
  }
  if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
    trace(kTraceSource, __LINE__, false, false, false, "[File] %s is too large (%lld bytes)\n", path.c_str(),
          static_cast<long long>(st.st_size));
    return false;
  }
  return true;
}

// A "../" is collapsed only when it starts at index 3 or later and a '/'
// stands before the folder it leaves; the first one that cannot be collapsed
// ends the work.
void collapseParentFolders(std::string& path) {
  for (;;) {
    const std::size_t up = path.find("../");
    if (up == std::string::npos || up < 3) return;
    const std::size_t slash = path.rfind('/', up - 2);
    if (slash == std::string::npos) return;
    path.erase(slash, up + 2 - slash);
  }
}

bool statOf(const char* path, struct stat* st) {
  if (!path) return false;
  std::string checked(path);
  if (!File::checkFilePath(checked, File::kAllPathChecks) || !TitleFile::Admit(checked)) return false;
  return ::stat(checked.c_str(), st) == 0;
}

}  // namespace

char File::sRootPath[File::kRootPathSize] = "";

File::File(const char* path, const char* mode) { open(path, mode); }

File::~File() { close(); }

bool File::open(const char* path, const char* mode) {
  close();
  if (!path || !mode) return false;
  if (std::strchr(mode, 'w')) {
    mAtomic = true;
    mStream = fopenAtomic(path, mode);
  } else {
    mAtomic = false;
    std::string checked(path);
    if (!checkFilePath(checked, kAllPathChecks) || !TitleFile::Admit(checked)) return false;
    // Checked before opening too, so that a named pipe is not opened (and waited on).
    struct stat st;
    if (::stat(checked.c_str(), &st) == 0 && !isReadableFile(st, checked)) return false;
    mStream = std::fopen(checked.c_str(), mode);
    mPath = checked;
    if (mStream && (::fstat(fileno(mStream), &st) != 0 || !isReadableFile(st, checked))) {
      std::fclose(mStream);
      mStream = nullptr;
    }
  }
  mWrites = mStream && (mAtomic || std::strpbrk(mode, "a+"));
  return mStream != nullptr;
}

int File::close() {
  if (!mStream) return 0;
  std::FILE* stream = mStream;
  mStream = nullptr;
  if (!mAtomic) return std::fclose(stream);
  // A stream that failed while writing must not replace the good old file.
  if (std::ferror(stream)) {
    fabortAtomic(stream);
    return EOF;
  }
  return fcloseAtomic(stream) == 0 ? 1 : EOF;
}

unsigned File::read(void* buffer, unsigned size, unsigned count) {
  if (!mStream) return 0;
  return static_cast<unsigned>(std::fread(buffer, size, count, mStream));
}

unsigned File::write(const void* buffer, unsigned size, unsigned count) {
  if (!mStream) return 0;
  return static_cast<unsigned>(std::fwrite(buffer, size, count, mStream));
}

bool File::eof() const { return !mStream || std::feof(mStream); }
bool File::error() const { return mStream && std::ferror(mStream); }
long File::tell() const { return mStream ? std::ftell(mStream) : -1; }
int File::seek(long offset, int whence) { return mStream ? std::fseek(mStream, offset, whence) : -1; }

unsigned File::getFileSize() {
  if (!mStream) return 0;
  // Bytes still in the stream's buffer are part of a written file's size.
  if (mWrites) std::fflush(mStream);
  struct stat st;
  if (::fstat(fileno(mStream), &st) != 0 || st.st_size < 0) return 0;
  const unsigned long long size = static_cast<unsigned long long>(st.st_size);
  return size > kMaxFileSize ? static_cast<unsigned>(kMaxFileSize) : static_cast<unsigned>(size);
}

bool File::readBytes(unsigned char* bytes, unsigned count) { return read(bytes, 1, count) == count; }

unsigned File::readUInt() {
  unsigned char b[4];
  if (!readBytes(b, 4)) return 0;
  return static_cast<unsigned>(b[0]) | static_cast<unsigned>(b[1]) << 8 | static_cast<unsigned>(b[2]) << 16 |
         static_cast<unsigned>(b[3]) << 24;
}

int File::readInt() { return static_cast<int>(readUInt()); }

unsigned short File::readUShort() {
  unsigned char b[2];
  if (!readBytes(b, 2)) return 0;
  return static_cast<unsigned short>(b[0] | b[1] << 8);
}

short File::readShort() { return static_cast<short>(readUShort()); }

unsigned char File::readUChar() {
  unsigned char b;
  return readBytes(&b, 1) ? b : 0;
}

char File::readChar() { return static_cast<char>(readUChar()); }

float File::readFloat() {
  const unsigned bits = readUInt();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

char* File::gets(char* buffer, int size) { return mStream ? std::fgets(buffer, size, mStream) : nullptr; }

std::string File::getString(char* buffer, int size) {
  if (!gets(buffer, size)) return std::string();
  return std::string(buffer);
}

char* File::getNextLine() {
  if (!mStream) return nullptr;
  char* line = new char[kLineArraySize]();
  while (std::fgets(line, kLineReadSize, mStream)) {
    if (line[0] != kCommentMark) return line;
  }
  delete[] line;
  return nullptr;
}

bool File::readFile2Buf(FBuffer* buffer) {
  if (!mStream || !buffer) return false;
  const long position = std::ftell(mStream);
  const unsigned size = getFileSize();
  if (size == 0 || position < 0 || static_cast<unsigned long>(position) >= size) return false;
  const unsigned rest = size - static_cast<unsigned>(position);
  if (rest > kMaxWholeFile) {
    TitleFile::Report(mPath, "is larger than " + std::to_string(kMaxWholeFile >> 20) + " MiB");
    return false;
  }
  unsigned char* data = new (std::nothrow) unsigned char[rest];
  if (!data) return false;
  // A short read would hand the caller bytes that were never read.
  if (read(data, 1, rest) != rest) {
    delete[] data;
    return false;
  }
  buffer->data = data;
  buffer->size = rest;
  return true;
}

void File::releaseFileBuf(FBuffer* buffer) {
  if (!buffer) return;
  delete[] buffer->data;
  buffer->data = nullptr;
  buffer->size = 0;
}

bool File::setRootPath(const char* path) {
  if (!path || std::strlen(path) >= kRootPathSize) return false;
  std::strcpy(sRootPath, path);
  return true;
}

const char* File::getRootPath() { return sRootPath; }

bool File::checkFilePath(std::string& path, unsigned flags) {
  const bool hasBackslash = path.find('\\') != std::string::npos;
  if (hasBackslash && (flags & kRefuseBackslash)) return false;
  if (hasBackslash) tTransPath(path);
  collapseParentFolders(path);
  return true;
}

bool File::isFileExist(const char* path) {
  struct stat st;
  return statOf(path, &st);
}

bool File::getFileStat(const char* path, unsigned* accessTime, unsigned* modifyTime, unsigned* changeTime) {
  struct stat st;
  if (!statOf(path, &st)) return false;
  if (accessTime) *accessTime = static_cast<unsigned>(st.st_atime);
  if (modifyTime) *modifyTime = static_cast<unsigned>(st.st_mtime);
  if (changeTime) *changeTime = static_cast<unsigned>(st.st_ctime);
  return true;
}
