// Thumbnails and full pictures of records, video length and first frames.
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Base/File.h"
#include "Base/WbAssert.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MediaCenter/MediaFiles.h"
#include "fopenAtomic.h"

namespace {

// Bytes of data in the AVI main header, not counting the chunk's own code and size words: 14 words
// of 4 bytes.
const size_t kAviMainHeaderSize = 56;

// Packs four characters with the first in the lowest byte, the order in which Word reads them from
// a file, so both results compare directly. "avih" gives 0x68697661.
uint32_t FourCC(const char* text) {
  return static_cast<uint8_t>(text[0]) | (static_cast<uint8_t>(text[1]) << 8) | (static_cast<uint8_t>(text[2]) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24);
}

uint32_t Word(const uint8_t* bytes) {
  // The top byte is widened to unsigned first, since a value of 128 or more shifted by 24 would
  // not fit a signed int.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Moves the file on by four bytes. On a short read `value` keeps what it held, so the result has
// to be tested before it is used.
bool ReadWord(FILE* file, uint32_t& value) {
  uint8_t bytes[4];
  if (std::fread(bytes, 1, 4, file) != 4) return false;
  value = Word(bytes);
  return true;
}

// ExtractMedia decodes pictures of these two sizes with a last argument of 2 instead of 1.
bool IsLargePhoto(const ResInfo& res) {
  return (res.mImgWidth == 640 && res.mImgHeight == 480) || (res.mImgWidth == 960 && res.mImgHeight == 544);
}

}  // namespace

// Fills the thumbnail buffer once and keeps it in the record until ReturnThumb. The record is
// returned even when no thumbnail could be made, so callers must look at mThumbBuf.
ResInfo* MediaCenter::ExtractThumb(ResInfo* res) {
  ResInfo* InResInfo = res;
  WB_ASSERT(InResInfo);
  WB_ASSERT(InResInfo->mResType > eRT_Invalid && InResInfo->mResType < eRT_Num);
  if (res->mThumbBuf != nullptr) return res;
  switch (res->mResType) {
    case eRT_Photo:
    case eRT_Art:
    case eRT_UnSharePhoto:
    case eRT_Video: {
      // The same name that StoreThumbToDisk writes to; for a video it is a ".jpg" as well.
      std::string path = GetThumbImageName(FilePathOf(*res));
      ExtractJpgToRGB8(path, res->mThumbBuf, res->mThumbWidth, res->mThumbHeight, 1);
      break;
    }
    case eRT_ScrapBook: {
      // Written by StoreStoryBookToDisk along with the first page.
      std::string path = res->mName + "Page1_thumb.jpg";
      ExtractJpgToRGB8(path, res->mThumbBuf, res->mThumbWidth, res->mThumbHeight, 1);
      break;
    }
    // These pictures have no thumbnail file, so one is scaled from the full picture. That picture
    // stays in mMediaBuf afterwards and is freed by ReturnMedia.
    case eRT_SpecificFolderPhoto: {
      if (res->mMediaBuf == nullptr)
        ExtractJpgToRGB8(res->mName, res->mMediaBuf, res->mMediaWidth, res->mMediaHeight, 1);
      // A picture that could not be decoded gets no thumbnail.
      if (res->mMediaBuf == nullptr || res->mMediaWidth <= 0 || res->mMediaHeight <= 0) break;
      // Only these two sizes set the view mode, 0 for landscape and 1 for portrait; with others it
      // keeps its earlier value.
      if (res->mMediaWidth == 320 && res->mMediaHeight == 240) res->mViewMode = 0;
      if (res->mMediaWidth == 240 && res->mMediaHeight == 320) res->mViewMode = 1;
      res->mThumbBuf = ScaleBuffer(kThumbSize, kThumbSize, 1, res->mMediaWidth, res->mMediaHeight, res->mMediaBuf);
      res->mThumbWidth = res->mThumbHeight = kThumbSize;
      break;
    }
    default:
      break;  // specific-folder art and recordings have no thumbnail
  }
  return res;
}

void MediaCenter::ReturnThumb(ResInfo* res) {
  WB_ASSERT(res);
  delete[] res->mThumbBuf;
  // ExtractThumb takes a non-null pointer as a loaded thumbnail, so it must be cleared for the
  // next call to decode again and for a second return to be harmless.
  res->mThumbBuf = nullptr;
  res->mThumbWidth = res->mThumbHeight = 0;
}

void MediaCenter::ReturnThumb(EResType type, int id) {
  if (id == INVALID_RES_ID) return;
  if (ResInfo* res = GetResInfo(type, id, false)) ReturnThumb(res);
}

// Loads the full picture into the record, decoding only if it is not there yet, and the buffer
// stays until ReturnMedia. Videos and recordings give null. A non-null result means the record was
// found, so mMediaBuf still has to be checked.
ResInfo* MediaCenter::ExtractMedia(EResType type, int id) {
  if (id == INVALID_RES_ID) return nullptr;
  ResInfo* res = GetResInfo(type, id, true);
  if (res == nullptr) return nullptr;
  switch (type) {
    case eRT_Photo:
    case eRT_UnSharePhoto:
      if (res->mMediaBuf == nullptr) {
        std::string path = FilePathOf(*res);
        ExtractJpgToRGB8(path, res->mMediaBuf, res->mMediaWidth, res->mMediaHeight, IsLargePhoto(*res) ? 2 : 1);
      }
      std::printf("[MediaCenter][ExtractMedia] Extract Photo Res %s success.\n", res->mName.c_str());
      break;
    case eRT_SpecificFolderPhoto:
      if (res->mMediaBuf == nullptr)
        ExtractJpgToRGB8(res->mName, res->mMediaBuf, res->mMediaWidth, res->mMediaHeight, 1);
      std::printf("[MediaCenter][ExtractMedia] Extract Specific Photo Res %s success.\n", res->mName.c_str());
      break;
    case eRT_Art:
    case eRT_SpecificFolderArt:
      if (res->mMediaBuf == nullptr) {
        std::string path = FilePathOf(*res);
        ExtractJpgToRGB8(path, res->mMediaBuf, res->mMediaWidth, res->mMediaHeight, 1);
      }
      std::printf("[MediaCenter][ExtractMedia] Extract Atr Res %s success.\n", res->mName.c_str());
      break;
    case eRT_ScrapBook: {
      // The first page stands for the whole book.
      std::string path = res->mName + "Page1.jpg";
      if (res->mMediaBuf == nullptr) ExtractJpgToRGB8(path, res->mMediaBuf, res->mMediaWidth, res->mMediaHeight, 1);
      std::printf("[MediaCenter][ExtractMedia] Extract Story Res %s success.\n", path.c_str());
      break;
    }
    default:
      return nullptr;
  }
  return res;
}

// Counterpart of ExtractMedia for the same types. There is no use count: one call frees the buffer
// for everyone who holds the record.
void MediaCenter::ReturnMedia(EResType type, int id) {
  if (id == INVALID_RES_ID) return;
  ResInfo* res = GetResInfo(type, id, false);
  if (res == nullptr) return;
  switch (type) {
    case eRT_Photo:
    case eRT_Art:
    case eRT_ScrapBook:
    case eRT_UnSharePhoto:
    case eRT_SpecificFolderPhoto:
    case eRT_SpecificFolderArt:
      delete[] res->mMediaBuf;
      // The null pointer makes the next ExtractMedia decode the file again. Width and height keep
      // their values, so they do not show whether a picture is loaded.
      res->mMediaBuf = nullptr;
      break;
    default:
      break;
  }
}

// Searches forward from the current position, reading three more bytes whenever one equals the
// lowest byte of the code, which is its first character in the file. False means that the file
// ended first.
bool MediaCenter::DescendToSpecificFourCC(FILE* file, unsigned int fourcc) const {
  if (file == nullptr) return false;
  const int first = static_cast<int>(fourcc & 0xFF);
  for (;;) {
    const int c = std::fgetc(file);
    if (c == EOF) return false;
    if (c != first) continue;
    uint8_t rest[3];
    if (std::fread(rest, 1, 3, file) != 3) return false;
    const uint32_t word =
        static_cast<uint32_t>(c) | (rest[0] << 8) | (rest[1] << 16) | (static_cast<uint32_t>(rest[2]) << 24);
    if (word == fourcc) {
      // Steps back over the code, so the caller reads it again as the first word of the chunk.
      std::fseek(file, -4, SEEK_CUR);
      return true;
    }
  }
}

// Computes the length in seconds from the AVI main header without reading any frames. It returns 0
// for an unknown id, a file that does not open or a header that does not fit.
float MediaCenter::GetVideoLengthByResId(int id) {
  if (id == INVALID_RES_ID) return 0;
  ResInfo* res = GetResInfo(eRT_Video, id, false);
  if (res == nullptr) return 0;
  File file;
  if (!file.open((mArchive->mVideoPath + res->mName).c_str(), "rb")) return 0;
  if (!DescendToSpecificFourCC(file.handle(), FourCC("avih"))) return 0;
  uint32_t chunk, size;
  uint8_t header[kAviMainHeaderSize];
  // The first word is "avih" itself, which the search left unread. The size must match exactly
  // before the fixed buffer is filled.
  if (!ReadWord(file.handle(), chunk) || !ReadWord(file.handle(), size) || size != kAviMainHeaderSize ||
      std::fread(header, 1, sizeof header, file.handle()) != sizeof header)
    return 0;
  // The header starts with the microseconds per frame and has the frame count at byte 16. With
  // 40000 and 250 this gives 0.04 * 250 = 10 seconds.
  const float microsecondsPerFrame = static_cast<float>(Word(header));
  const float totalFrames = static_cast<float>(Word(header + 16));
  return microsecondsPerFrame / 1000000.0f * totalFrames;
}

// Copies the data of the first video frame found to `output` just as it is stored, without
// decoding it. Each failure is thrown to the one handler at the end, which releases both files.
bool MediaCenter::ExtractAVIFrame(const std::string& source, const std::string& output) {
  std::printf("[MediaCenter][ExtractAVIFrame]\nSource: %s\nOutput: %s\n", source.c_str(), output.c_str());
  FILE* in = std::fopen(source.c_str(), "rb");
  FILE* out = nullptr;
  try {
    if (in == nullptr) throw std::runtime_error("Can't open AVI file.");
    uint32_t word;
    if (!ReadWord(in, word) || word != FourCC("RIFF")) throw std::runtime_error("Not a RIFF file.");
    // The first read takes the RIFF size, which is not used and is overwritten at once by the form
    // type.
    if (!ReadWord(in, word) || !ReadWord(in, word) || word != FourCC("AVI "))
      throw std::runtime_error("Not an AVI file.");
    // Walks the top-level blocks until the "movi" list, which holds the frames. The break leaves
    // the file just behind the list type, where the first item starts.
    for (;;) {
      uint32_t id, size;
      if (!ReadWord(in, id)) throw std::runtime_error("Can't read block type.");
      if (id == FourCC("JUNK")) {
        if (!ReadWord(in, size)) throw std::runtime_error("Error reading JUNK size.");
        if (std::fseek(in, static_cast<long>(size), SEEK_CUR) != 0) throw std::runtime_error("Can't read block type.");
      } else if (id == FourCC("LIST")) {
        if (!ReadWord(in, size)) throw std::runtime_error("Error reading LIST size.");
        // A LIST size counts the type word that follows it, so the end is worked out before that
        // word is read. With the position at 20 and a size of 192, the next block starts at 212.
        const long end = std::ftell(in) + static_cast<long>(size);
        uint32_t listType;
        if (!ReadWord(in, listType)) throw std::runtime_error("Error reading LIST item type.");
        if (listType == FourCC("movi")) break;
        if (std::fseek(in, end, SEEK_SET) != 0) throw std::runtime_error("Can't read block type.");
      } else {
        throw std::runtime_error("Unknown block type. Expect JUNK or LIST.");
      }
    }
    // The first word ending in "dc" is a compressed video frame of some stream.
    uint8_t bytes[4];
    // Advances four bytes at a time and looks only at the last two, so "00dc" and "01dc" both
    // match.
    do {
      if (std::fread(bytes, 1, 4, in) != 4) throw std::runtime_error("Error reading MOVI item type.");
    } while (bytes[2] != 'd' || bytes[3] != 'c');
    uint32_t size;
    if (!ReadWord(in, size)) throw std::runtime_error("Error reading image content size.");
    // The output is opened only after a frame header has been found, so a source that is no usable
    // AVI file does not touch it.
    out = fopenAtomic(output.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("Error creating image file.");
    char block[512];
    // Copies at most 512 bytes at a time, so a frame of 1300 bytes goes as 512, 512 and 276. A
    // source that ends early is an error, and the partial picture is aborted.
    for (uint32_t left = size; left > 0;) {
      const size_t want = left < sizeof block ? left : sizeof block;
      if (std::fread(block, 1, want, in) != want) throw std::runtime_error("Error reading image content.");
      if (std::fwrite(block, 1, want, out) != want) throw std::runtime_error("Error creating image file.");
      left -= static_cast<uint32_t>(want);
    }
    FILE* done = out;
    // Cleared before the close, because the handler aborts any stream still in `out` and this one
    // must not be released twice.
    out = nullptr;
    if (fcloseAtomic(done) != 0) throw std::runtime_error("Error creating image file.");
    MediaFiles::Step("close", output);
    std::fclose(in);
    return true;
  } catch (const std::runtime_error& failure) {
    if (out != nullptr) fabortAtomic(out);
    if (in != nullptr) std::fclose(in);
    std::printf("[MediaCenter][ExtractAVIFrame] Extract failed: %s\n", failure.what());
    return false;
  }
}
