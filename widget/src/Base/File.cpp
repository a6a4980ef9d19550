/*
 * Wraps one stdio stream and remembers in mAtomic which call opened it, because close must use the
 * matching function. Numbers are built byte by byte, lowest first, so the file layout does not
 * depend on the host's byte order. Without a stream the operations return zero, failure or empty
 * values and do not reach stdio.
 */
#include "Base/File.h"

#include <cstring>

#include "fopenAtomic.h"

File::File(const char* path, const char* mode) { open(path, mode); }

File::~File() { close(); }

int File::isDeviceWrite(const char* mode) {
  if (mode == nullptr) return 0;
  return std::strcmp(mode, "w") == 0 || std::strcmp(mode, "wb") == 0 || std::strcmp(mode, "a") == 0;
}

int File::open(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return 0;
  if (isDeviceWrite(mode)) {
    mAtomic = 1;
    mFile = fopenAtomic(path, mode);
  } else {
    mAtomic = 0;
    mFile = fopen(path, mode);
  }
  if (mFile == nullptr) mAtomic = 0;
  return mFile != nullptr;
}

void File::close() {
  if (mFile != nullptr) {
    if (mAtomic)
      fcloseAtomic(mFile);
    else
      fclose(mFile);
  }
  // Clearing both fields makes a second close do nothing, such as the destructor's after an
  // explicit one.
  mFile = nullptr;
  mAtomic = 0;
}

unsigned File::write(const void* buf, unsigned size, unsigned count) {
  if (mFile == nullptr) return 0;
  // The result counts complete items, not bytes: writeUInt returns 1 on success, not 4.
  return static_cast<unsigned>(fwrite(buf, size, count, mFile));
}

unsigned File::read(void* buf, unsigned size, unsigned count) {
  if (mFile == nullptr) return 0;
  return static_cast<unsigned>(fread(buf, size, count, mFile));
}

unsigned File::writeUInt(unsigned value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return write(bytes, 4, 1);
}

unsigned File::writeInt(int value) { return writeUInt(static_cast<unsigned>(value)); }

unsigned File::writeString(const char* s) {
  // Null is written like an empty text, as a length of 0 alone. The result is that of the last
  // write made.
  const size_t length = s ? std::strlen(s) : 0;
  unsigned written = writeUInt(static_cast<unsigned>(length));
  if (length > 0) written = write(s, static_cast<unsigned>(length), 1);
  return written;
}

bool File::readBytes(unsigned char* out, size_t count) {
  // A short read gives false, but the bytes it did get are consumed.
  return mFile != nullptr && fread(out, 1, count, mFile) == count;
}

unsigned File::readUInt() {
  unsigned char b[4];
  if (!readBytes(b, 4)) return 0;
  // The top byte is widened to unsigned first, since 128 or more shifted by 24 does not fit an
  // int. Bytes 0x34, 0x12, 0, 0 give 0x1234.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned>(b[3]) << 24);
}

int File::readInt() { return static_cast<int>(readUInt()); }

float File::readFloat() {
  unsigned char b[4];
  if (!readBytes(b, 4)) return 0.0f;
  const uint32_t bits = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  float value;
  // Copying the bits avoids reading an integer through a float pointer, which the aliasing rules
  // forbid.
  std::memcpy(&value, &bits, 4);
  return value;
}

unsigned short File::readUShort() {
  unsigned char b[2];
  if (!readBytes(b, 2)) return 0;
  return static_cast<unsigned short>(b[0] | (b[1] << 8));
}

short File::readShort() { return static_cast<short>(readUShort()); }

unsigned char File::readUChar() {
  unsigned char b = 0;
  if (!readBytes(&b, 1)) return 0;
  return b;
}

char File::readChar() { return static_cast<char>(readUChar()); }

std::string File::readString() {
  // Without a stream this is 0, so the loop never passes a null mFile to fread.
  uint32_t length = readUInt();
  std::string text;
  // Read in chunks so that a damaged length never allocates more than the file holds.
  char chunk[4096];
  while (length > 0) {
    // A length of 5000 is read as 4096 bytes and then 904.
    const size_t want = length < sizeof chunk ? length : sizeof chunk;
    const size_t got = fread(chunk, 1, want, mFile);
    text.append(chunk, got);
    if (got < want) break;
    length -= static_cast<uint32_t>(got);
  }
  // The text ends at its first zero byte, yet the stream has moved past the whole stored length,
  // so the next field still lines up.
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

long File::getFileSize() {
  if (mFile == nullptr) return 0;
  const long position = ftell(mFile);
  if (position < 0 || fseek(mFile, 0, SEEK_END) != 0) return 0;
  const long size = ftell(mFile);
  fseek(mFile, position, SEEK_SET);
  return size < 0 ? 0 : size;
}

long File::tell() { return mFile ? ftell(mFile) : -1; }

int File::seek(long offset, int whence) { return mFile ? fseek(mFile, offset, whence) : -1; }

int File::eof() { return mFile ? feof(mFile) : 1; }

char* File::gets(char* buf, int n) { return mFile ? fgets(buf, n, mFile) : nullptr; }

int File::readFile2Buf(FBuffer* buf) {
  if (buf == nullptr || mFile == nullptr) return 0;
  const long position = ftell(mFile);
  const long size = getFileSize();
  if (position < 0 || size <= position || size - position > static_cast<long>(UINT32_MAX)) return 0;
  const uint32_t rest = static_cast<uint32_t>(size - position);
  unsigned char* data = new unsigned char[rest];
  const size_t got = fread(data, 1, rest, mFile);
  if (got == 0) {
    delete[] data;
    return 0;
  }
  // An earlier buffer in buf is overwritten, not freed, so release it before reusing buf.
  buf->data = data;
  // The size is what fread delivered, which can be less than was allocated.
  buf->size = static_cast<uint32_t>(got);
  return 1;
}

void File::releaseFileBuf(FBuffer* buf) {
  if (buf == nullptr) return;
  delete[] buf->data;
  // Clearing the pointer makes a repeated release harmless, as delete[] of null does nothing.
  buf->data = nullptr;
  buf->size = 0;
}
