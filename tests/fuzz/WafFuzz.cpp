// The resource archive reader over arbitrary bytes: the directory is opened,
// then every member is read in pieces and sought at random (the moves drawn
// from the input's own hash), and the first member loaded as XML.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "External/waf/WafXmlDocument.h"
#include "External/waf/wafexp.h"

namespace {

// Writes each input to one scratch file, since the archive is opened by path, then drives up to
// eight members through 24 random reads and seeks each. The process id in the name keeps fuzzers
// running side by side from overwriting each other's file. The path is set once at start-up, and
// each run rewrites the file before opening it.
std::string gPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gPath = "/tmp/fuzz_waf_" + std::to_string(getpid()) + ".waf";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FILE* out = std::fopen(gPath.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  waf_archive* archive = waf_archive_open(gPath.c_str(), 0);
  if (!archive) return 0;
  uint32_t state = 2166136261u;
  // Every byte feeds the seed, so the same input repeats the same moves and a crash can be
  // replayed.
  for (std::size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 16777619u;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    // The low bits of this generator repeat quickly (the lowest two every four steps), so they are
    // shifted out before the % 4 below.
    return state >> 8;
  };
  std::vector<unsigned char> buffer(70000);
  const int members = archive->count < 8 ? archive->count : 8;
  for (int m = 0; m < members; ++m) {
    waf_file* file = waf_open(archive, archive->entries[m]->name);
    if (!file) continue;
    const int length = waf_size(file);
    for (int step = 0; step < 24; ++step) {
      switch (next() % 4) {
        case 0:
          waf_read(file, buffer.data(), static_cast<int>(next() % buffer.size()));
          break;
        case 1:
          // The target may lie past the end: a length of 100 gives 0 to 70099.
          waf_seek(file, length > 0 ? static_cast<int>(next() % (static_cast<uint32_t>(length) + 70000u)) : 0, 0);
          break;
        case 2:
          // Steps back by at most the current position; the + 1 keeps the modulus from being zero
          // at position 0.
          waf_seek(file, -static_cast<int>(next() % (static_cast<uint32_t>(waf_tell(file)) + 1u)), 1);
          break;
        default:
          waf_seek(file, -static_cast<int>(next() % (static_cast<uint32_t>(length) + 1u)), 2);
          break;
      }
    }
    waf_close(file);
  }
  if (waf_file* first = waf_open(archive, archive->entries[0]->name)) {
    WafXmlDocument document;
    document.LoadFile(first);
    waf_close(first);
  }
  waf_archive_close(archive);
  return 0;
}
