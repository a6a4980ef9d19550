#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// A stdio stream with typed little-endian reads and writes. The write modes
// "w", "wb" and "a" go through the platform's atomic replacement, so a reader
// or a crash never sees a half-written file; every other mode is plain fopen.
class File {
 public:
  // A whole-file read: `data` is owned by the caller until releaseFileBuf.
  struct FBuffer {
    unsigned char* data = nullptr;
    uint32_t size = 0;
  };

  File() = default;
  File(const char* path, const char* mode);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Non-zero when a stream was obtained. Open each File once.
  int open(const char* path, const char* mode);
  void close();
  static int isDeviceWrite(const char* mode);
  int isOpened() const { return mFile != nullptr; }

  unsigned write(const void* buf, unsigned size, unsigned count);
  unsigned read(void* buf, unsigned size, unsigned count);
  unsigned writeInt(int value);
  unsigned writeUInt(unsigned value);
  // A 32-bit length, then the characters without the terminator.
  unsigned writeString(const char* s);

  // Each read gives 0 when the bytes are not there.
  int readInt();
  unsigned readUInt();
  float readFloat();
  unsigned short readUShort();
  short readShort();
  unsigned char readUChar();
  char readChar();
  // Reads a 32-bit length and that many bytes, never beyond the end of the
  // file: a length larger than the rest gives only what is there.
  std::string readString();

  // Size of the open file; the position is kept. 0 without a stream.
  long getFileSize();
  long tell();
  int seek(long offset, int whence);
  int eof();
  char* gets(char* buf, int n);

  // From the current position to the end; 0 (nothing allocated) without a
  // stream or for an empty rest, else 1.
  int readFile2Buf(FBuffer* buf);
  static void releaseFileBuf(FBuffer* buf);

  FILE* handle() const { return mFile; }

 private:
  bool readBytes(unsigned char* out, size_t count);

  FILE* mFile = nullptr;
  int mAtomic = 0;
};
