#pragma once
#include <cstdio>
#include <string>

// The player's one wrapper around C streams. Files opened for writing go
// through the platform's atomic open and replace the target whole on close;
// paths opened for reading are checked and normalised first. Multi-byte
// reads are little-endian, as every binary file of the player is.
class File {
 public:
  struct FBuffer {
    unsigned char* data = nullptr;  // allocated by readFile2Buf, freed by releaseFileBuf
    unsigned size = 0;
  };

  // Flags of checkFilePath.
  static constexpr unsigned kRefuseBackslash = 0x2;
  static constexpr unsigned kAllPathChecks = 0xFFFFFFFFu;
  static constexpr unsigned kRootPathSize = 255;
  // The largest file readFile2Buf takes whole (the configuration's bound):
  // a larger one is told in one line and not read.
  static constexpr unsigned kMaxWholeFile = 64u << 20;

  static char sRootPath[kRootPathSize];

  File() = default;
  File(const char* path, const char* mode);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // A mode with 'w' opens through the platform's atomic open with the path as
  // given; any other mode opens the normalised path and refuses a bad one,
  // anything but a regular file, and a file whose size needs more than 32 bits.
  bool open(const char* path, const char* mode);
  // 0 when already closed, fclose's result for a plain stream, 1 once an atomic
  // write has replaced its target. EOF when the target could not be replaced,
  // or was left as it was because the stream reported an error.
  int close();
  bool isOpened() const { return mStream != nullptr; }

  unsigned read(void* buffer, unsigned size, unsigned count);
  unsigned write(const void* buffer, unsigned size, unsigned count);
  bool eof() const;
  bool error() const;
  long tell() const;
  int seek(long offset, int whence);
  // The size the file has on disk (fstat), written bytes included.
  unsigned getFileSize();

  // Each returns 0 when its bytes cannot be read.
  unsigned readUInt();
  int readInt();
  unsigned short readUShort();
  short readShort();
  unsigned char readUChar();
  char readChar();
  float readFloat();

  char* gets(char* buffer, int size);
  std::string getString(char* buffer, int size);
  // The next line not beginning with '/', in a new array of 256 bytes that the
  // caller frees with delete[]; null at the end.
  char* getNextLine();

  // The rest of the file from the current position; false when closed, empty
  // or not read whole.
  bool readFile2Buf(FBuffer* buffer);
  static void releaseFileBuf(FBuffer* buffer);

  // False, and the root unchanged, for a null path or one of more than 254
  // characters.
  static bool setRootPath(const char* path);
  static const char* getRootPath();

  // Normalises the path in place: backslashes refused (kRefuseBackslash) or
  // turned into '/', and "dir/../" collapsed where the rules allow.
  static bool checkFilePath(std::string& path, unsigned flags);
  static bool isFileExist(const char* path);
  static bool getFileStat(const char* path, unsigned* accessTime, unsigned* modifyTime, unsigned* changeTime);

 private:
  std::FILE* mStream = nullptr;
  bool mAtomic = false;
  bool mWrites = false;  // opened with a mode that writes
  std::string mPath;     // the path opened for reading, for a refusal's line

  bool readBytes(unsigned char* bytes, unsigned count);
};
