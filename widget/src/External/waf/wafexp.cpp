/*
 * Opens an archive by reading its whole directory into memory, then serves members through handles
 * that inflate one block at a time. waf_open finds the entry, waf_read pulls blocks through
 * LoadNextBlockInto, and the seek functions reposition the handle using a table of block offsets
 * that fills up as blocks are passed. The handles of one archive share its stream and its work
 * buffer, so calls on them must not overlap, and each handle must be closed before its archive.
 */
#include "External/waf/wafexp.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "Base/WbAssert.h"

namespace {

const unsigned char kWafTag[4] = {0x77, 0x61, 0x66, 0x00};
const uint32_t kWafVersion = 0x00010000;
// A block holds at least its 4-byte length and one byte of zlib data.
const long kMinBlockBytes = 5;

bool ReadU32(FILE* fp, uint32_t& value) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, fp) != 4) return false;
  value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
          static_cast<uint32_t>(b[3]) << 24;
  return true;
}

// Stored values from 0x80000000 up come out negative, so the callers' range checks refuse them.
bool ReadI32(FILE* fp, int32_t& value) {
  uint32_t raw;
  if (!ReadU32(fp, raw)) return false;
  value = static_cast<int32_t>(raw);
  return true;
}

// Rounds up: 65536 bytes make one block, 65537 make two. An empty member still counts as one, so
// its block table has a first slot.
int BlockCount(int size) {
  return size <= 0 ? 1 : static_cast<int>((static_cast<long>(size) + kWafBlockSize - 1) / kWafBlockSize);
}

// What block k of a member must inflate to: full blocks but the last.
int ExpectedBlockLength(const waf_file* file, int k) {
  // For a member of 70000 bytes, block 0 gives 65536 and block 1 gives 4464.
  const long rest = static_cast<long>(file->entry->size) - static_cast<long>(k) * kWafBlockSize;
  return rest >= kWafBlockSize ? kWafBlockSize : static_cast<int>(rest);
}

enum LoadResult { kLoaded, kEnd, kDamaged };

// Loads block `next_index` from `next_offset` into `target`: the member's
// buffer, or a caller's buffer that takes the whole block.
LoadResult LoadNextBlockInto(waf_file* file, unsigned char* target) {
  // The stream is shared with the archive's other handles, so its position is set anew for each
  // block.
  if (std::fseek(file->fp, file->next_offset, SEEK_SET) != 0) return kDamaged;
  int32_t length;
  if (!ReadI32(file->fp, length)) return kDamaged;
  if (length == 0) return kEnd;
  if (length < 0 || length > kWafMaxCompressedBlock) return kDamaged;
  const int k = file->next_index;
  // A block beyond what the directory's size allows is refused before it is inflated.
  if (k >= BlockCount(file->entry->size)) return kDamaged;
  if (std::fread(file->work, 1, static_cast<size_t>(length), file->fp) != static_cast<size_t>(length)) return kDamaged;
  uLongf inflated = static_cast<uLongf>(ExpectedBlockLength(file, k));
  // The seek arithmetic counts on full blocks: a short one would shift every
  // later position (a longer one does not fit the room given).
  if (uncompress(target, &inflated, file->work, static_cast<uLong>(length)) != Z_OK ||
      static_cast<long>(inflated) != ExpectedBlockLength(file, k))
    return kDamaged;
  if (target == file->buffer) {
    file->buffer_len = static_cast<int>(inflated);
    file->buffer_pos = 0;
    file->block_offset = file->next_offset;
    file->block_index = k;
  } else {
    // The data went to the caller, so the member's buffer is marked empty; a later seek into this
    // block then loads it again instead of trusting old contents.
    file->buffer_len = file->buffer_pos = 0;
    file->block_offset = -1;
    file->block_index = -1;
  }
  // The next block follows this one's 4-byte length and its compressed bytes. Its offset also goes
  // into the table, so a later seek need not walk the chain to it.
  file->next_offset = file->next_offset + 4 + length;
  file->next_index = k + 1;
  if (k + 1 < BlockCount(file->entry->size)) file->block_table[k + 1] = file->next_offset;
  return kLoaded;
}

LoadResult LoadNextBlock(waf_file* file) { return LoadNextBlockInto(file, file->buffer); }

// Also takes a partly built archive: entries not yet filled in are null, and deleting null does
// nothing. The stream is closed here too, so callers must not close it again.
void FreeArchive(waf_archive* archive) {
  if (archive->entries) {
    for (int i = 0; i < archive->count; ++i) delete archive->entries[i];
    delete[] archive->entries;
  }
  delete[] archive->work;
  if (archive->fp) std::fclose(archive->fp);
  delete archive;
}

}  // namespace

// Multiplies by 131 and adds each byte, wrapping at 32 bits, then clears the top bit: "ab" gives
// 97 * 131 + 98 = 12805. Different names may share a hash, so waf_open also compares the text.
uint32_t waf_strhash(const char* s) {
  WB_ASSERT(s != nullptr);
  uint32_t h = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(s); *c; ++c) h = h * 131 + *c;
  return h & 0x7fffffff;
}

// The archive may start at `offset` inside a larger file. Returns null, with everything released,
// when the file cannot be opened, memory runs out or the directory fails a check.
waf_archive* waf_archive_open(const char* filename, int offset) {
  WB_ASSERT(filename != nullptr);
  WB_ASSERT(offset >= 0);
  FILE* fp = std::fopen(filename, "rb");
  if (!fp) return nullptr;
  waf_archive* archive = new (std::nothrow) waf_archive{fp, 0, nullptr, nullptr};
  if (!archive) {
    std::fclose(fp);
    return nullptr;
  }
  // Every size and offset of the directory is checked against the file.
  long fileSize = -1;
  if (std::fseek(fp, 0, SEEK_END) == 0) fileSize = std::ftell(fp);
  unsigned char tag[4];
  uint32_t version;
  int32_t count;
  if (fileSize < offset || std::fseek(fp, offset, SEEK_SET) != 0 || std::fread(tag, 1, 4, fp) != 4 ||
      std::memcmp(tag, kWafTag, 4) != 0 || !ReadU32(fp, version) || version != kWafVersion || !ReadI32(fp, count) ||
      count < 1 || count > (fileSize - offset - 12) / 13) {  // an entry takes at least 13 bytes
    FreeArchive(archive);
    return nullptr;
  }
  // The trailing parentheses set the pointers to null, which FreeArchive needs if reading stops
  // halfway through the directory.
  archive->entries = new (std::nothrow) waf_entry*[count]();
  archive->work = new (std::nothrow) unsigned char[kWafMaxCompressedBlock];
  if (!archive->entries || !archive->work) {
    FreeArchive(archive);
    return nullptr;
  }
  archive->count = count;
  for (int i = 0; i < count; ++i) {
    waf_entry* entry = new (std::nothrow) waf_entry();
    // Stored before any check, so that FreeArchive also releases an entry that turns out bad.
    archive->entries[i] = entry;
    int32_t nameLength, size;
    uint32_t memberOffset;
    // The name's length is checked before its bytes are read, which keeps them and the terminating
    // zero inside entry->name.
    bool ok = entry && ReadI32(fp, nameLength) && nameLength >= 1 && nameLength <= kWafMaxNameLength &&
              std::fread(entry->name, 1, static_cast<size_t>(nameLength), fp) == static_cast<size_t>(nameLength) &&
              ReadI32(fp, size) && ReadU32(fp, memberOffset) && size >= 0;
    if (ok) {
      entry->name[nameLength] = 0;
      entry->hash = waf_strhash(entry->name);
      entry->size = size;
      entry->offset = static_cast<long>(memberOffset) + offset;
      // A member's blocks must fit between its offset and the end of the file.
      const long room = fileSize - entry->offset;
      // A size of 70000 needs two blocks, hence at least 10 bytes of room. An empty member needs
      // none, as its blocks are never read.
      ok = size == 0 || (room >= 0 && BlockCount(size) <= room / kMinBlockBytes);
    }
    if (!ok) {
      FreeArchive(archive);
      return nullptr;
    }
  }
  return archive;
}

void waf_archive_close(waf_archive* archive) {
  if (archive) FreeArchive(archive);
}

// Reads nothing from the file; the first block is loaded on demand. With duplicate names the first
// entry wins. The result is null when the name is absent or memory runs out.
waf_file* waf_open(waf_archive* archive, const char* name) {
  WB_ASSERT(archive != nullptr);
  WB_ASSERT(name != nullptr);
  const uint32_t hash = waf_strhash(name);
  waf_entry* found = nullptr;
  for (int i = 0; i < archive->count && !found; ++i)
    if (archive->entries[i]->hash == hash && std::strcmp(archive->entries[i]->name, name) == 0)
      found = archive->entries[i];
  if (!found) return nullptr;
  waf_file* file = new (std::nothrow) waf_file();
  if (!file) return nullptr;
  file->buffer = new (std::nothrow) unsigned char[kWafBlockSize];
  // Zeroed because 0 stands for an offset not yet known.
  file->block_table = new (std::nothrow) long[BlockCount(found->size)]();
  if (!file->buffer || !file->block_table) {
    waf_close(file);
    return nullptr;
  }
  file->fp = archive->fp;
  file->work = archive->work;
  file->entry = found;
  file->pos = 0;
  file->block_offset = -1;
  file->block_index = -1;
  file->next_offset = found->offset;
  file->next_index = 0;
  file->block_table[0] = found->offset;
  return file;
}

// Frees only what the handle owns; the stream, work buffer and entry belong to the archive.
// Handles that waf_open could not finish pass through here as well.
void waf_close(waf_file* file) {
  if (!file) return;
  delete[] file->buffer;
  delete[] file->block_table;
  delete file;
}

// Returns the number of bytes copied, fewer than asked only at the member's end, or -1 on damage
// even if some bytes were already copied. Buffered bytes go first. From the start of a 70000-byte
// member, a request for 70000 inflates both blocks straight into the caller's memory, while a
// request for 100 loads block 0 into the buffer and copies 100 from it.
int waf_read(waf_file* file, void* buffer, int size) {
  if (!file) return -1;
  WB_ASSERT(buffer != nullptr);
  WB_ASSERT(size >= 0);
  unsigned char* out = static_cast<unsigned char*>(buffer);
  int copied = 0;
  for (;;) {
    if (file->buffer_pos >= file->buffer_len) {
      if (file->pos >= file->entry->size) return copied;
      // A whole block wanted: inflated straight into place, without the copy.
      const int whole = ExpectedBlockLength(file, file->next_index);
      if (size - copied >= whole && whole > 0) {
        if (LoadNextBlockInto(file, out + copied) != kLoaded) return -1;
        file->pos += whole;
        copied += whole;
        if (copied == size) return copied;
        continue;
      }
      const LoadResult result = LoadNextBlock(file);
      if (result == kDamaged) return -1;
      // The end marker before the directory's size: the member is cut short.
      if (result == kEnd) return -1;
    }
    int n = size - copied;
    if (n > file->buffer_len - file->buffer_pos) n = file->buffer_len - file->buffer_pos;
    std::memcpy(out + copied, file->buffer + file->buffer_pos, static_cast<size_t>(n));
    file->buffer_pos += n;
    file->pos += n;
    copied += n;
    if (copied == size) return copied;
  }
}

// Positions past the end are clamped to it. Otherwise the target's block is loaded at once, unless
// it is already in the buffer: position 70000 of a 200000-byte member means block 1, byte 4464.
int waf_seekabs(waf_file* file, int position) {
  if (!file) return -1;
  WB_ASSERT(position >= 0);
  const int size = file->entry->size;
  if (position > size) position = size;
  if (position == size) {
    // At the end nothing is loaded: the next read answers 0.
    file->buffer_pos = file->buffer_len = 0;
    file->block_offset = -1;
    file->block_index = -1;
    file->pos = position;
    return 0;
  }
  const int k = position / kWafBlockSize;
  if (file->block_index != k) {
    // Walk from the last block whose offset is known.
    int known = k;
    while (known > 0 && file->block_table[known] == 0) --known;
    // Only the 4-byte lengths are read on the way, nothing is inflated, and each offset found is
    // kept for later seeks.
    for (int b = known; b < k; ++b) {
      int32_t length;
      if (std::fseek(file->fp, file->block_table[b], SEEK_SET) != 0 || !ReadI32(file->fp, length) || length <= 0 ||
          length > kWafMaxCompressedBlock)
        return -1;
      file->block_table[b + 1] = file->block_table[b] + 4 + length;
    }
    const long savedOffset = file->next_offset;
    const int savedIndex = file->next_index;
    // With the next-block state pointing at k, the usual loader and its checks apply, and
    // sequential reading carries on with block k + 1.
    file->next_offset = file->block_table[k];
    file->next_index = k;
    if (LoadNextBlock(file) != kLoaded) {
      file->next_offset = savedOffset;
      file->next_index = savedIndex;
      return -1;
    }
  }
  file->buffer_pos = position % kWafBlockSize;
  file->pos = position;
  return 0;
}

// `whence` counts from the start (0), the current position (1) or the end (2); other values return
// -1.
int waf_seek(waf_file* file, int offset, int whence) {
  if (!file) return -1;
  long target;
  switch (whence) {
    case 0:
      target = offset;
      break;
    case 1:
      target = static_cast<long>(file->pos) + offset;
      break;
    case 2:
      target = static_cast<long>(file->entry->size) + offset;
      break;
    default:
      return -1;
  }
  WB_ASSERT(target >= 0);
  // Clamped before the cast, so waf_seekabs gets at most the member's size.
  if (target > file->entry->size) target = file->entry->size;
  return waf_seekabs(file, static_cast<int>(target));
}

int waf_tell(waf_file* file) { return file ? file->pos : -1; }

// The inflated size from the directory, not the space taken in the archive.
int waf_size(waf_file* file) { return file ? file->entry->size : -1; }
