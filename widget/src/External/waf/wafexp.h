#pragma once
#include <cstdint>
#include <cstdio>

// Reader of "waf" resource archives: named members stored as chains of
// independently compressed 64 KiB blocks, so that a member can be sought
// without inflating it from its start. All numbers are 32-bit little-endian.

const int kWafBlockSize = 65536;
// Largest compressed block: a block of incompressible data grows a little.
const int kWafMaxCompressedBlock = 0x11000;
const int kWafMaxNameLength = 260;

struct waf_entry {
  char name[kWafMaxNameLength + 1];
  uint32_t hash;
  int size;
  long offset;  // absolute in the file: the archive's own offset is added
};

struct waf_archive {
  FILE* fp;
  int count;
  waf_entry** entries;
  unsigned char* work;  // one compressed block; shared by the members, used on one thread
};

struct waf_file {
  FILE* fp;           // the archive's stream, not owned
  int pos;            // position in the inflated member
  long block_offset;  // file offset of the block in the buffer, -1 for none
  long next_offset;   // file offset of the next block to read
  waf_entry* entry;
  unsigned char* buffer;
  int buffer_pos;
  int buffer_len;
  long* block_table;  // file offset of block k once known, 0 while unknown
  // Not in the stored format: which block the buffer and next_offset stand
  // for, so that every block's inflated length can be checked.
  int block_index;
  int next_index;
  unsigned char* work;
};

waf_archive* waf_archive_open(const char* filename, int offset);
void waf_archive_close(waf_archive* archive);
waf_file* waf_open(waf_archive* archive, const char* name);
void waf_close(waf_file* file);
int waf_read(waf_file* file, void* buffer, int size);
int waf_seek(waf_file* file, int offset, int whence);
int waf_seekabs(waf_file* file, int position);
int waf_tell(waf_file* file);
int waf_size(waf_file* file);
uint32_t waf_strhash(const char* s);
