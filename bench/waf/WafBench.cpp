// A 1 MiB member read whole through the archive reader against reading and
// inflating its blocks by hand with zlib's uncompress; prints the ratio
// (goal <= 1.1).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "External/waf/WafWriter.h"
#include "External/waf/wafexp.h"
#include "RatioReporter.h"

namespace {

const size_t kMemberSize = 1 << 20;
std::string gPath;
WafWriter::Bytes gMember;
// File position of the member's first block length. Prepare takes it from the archive's entry so
// that the hand-written reader can seek there directly.
long gMemberOffset = 0;

// Text-like bytes that compress about as well as the widget's XML and pictures.
WafWriter::Bytes MemberBytes() {
  WafWriter::Bytes data(kMemberSize);
  // The fixed seed gives the same bytes on every run, so ratios from different runs compare the
  // same work.
  uint32_t state = 12345;
  for (size_t i = 0; i < data.size(); ++i) {
    state = state * 1103515245u + 12345u;
    // The literal has 27 characters and its closing zero, hence the period of 28. About one byte
    // in sixteen, where the top four bits of state are zero, has its lowest bit flipped.
    data[i] = static_cast<unsigned char>("<page name=\"menu\" x=\"12\"/>\n"[i % 28] ^ ((state >> 28) == 0 ? 1 : 0));
  }
  return data;
}

bool Prepare() {
  // The process id keeps runs at the same time from sharing a file.
  gPath = "/tmp/bench_waf_" + std::to_string(getpid()) + ".waf";
  gMember = MemberBytes();
  std::string error;
  if (!WafWriter::Write(gPath, {{"res/member.bin", gMember}}, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  waf_archive* archive = waf_archive_open(gPath.c_str(), 0);
  if (!archive) return false;
  // The archive holds a single member, so it is entry 0. The offset is copied out before the
  // archive is closed.
  gMemberOffset = archive->entries[0]->offset;
  waf_file* file = waf_open(archive, "res/member.bin");
  std::vector<unsigned char> out(kMemberSize);
  // The order matters: a null file is never read, and the bytes are compared only after a
  // full-length read.
  const bool same = file &&
                    waf_read(file, out.data(), static_cast<int>(kMemberSize)) == static_cast<int>(kMemberSize) &&
                    std::memcmp(out.data(), gMember.data(), kMemberSize) == 0;
  waf_close(file);
  waf_archive_close(archive);
  return same;
}

void BM_WafRead(benchmark::State& state) {
  // Opened outside the loop, so the timing covers opening, reading and closing the member but not
  // opening the archive.
  waf_archive* archive = waf_archive_open(gPath.c_str(), 0);
  std::vector<unsigned char> out(kMemberSize);
  for (auto _ : state) {
    waf_file* file = waf_open(archive, "res/member.bin");
    benchmark::DoNotOptimize(waf_read(file, out.data(), static_cast<int>(kMemberSize)));
    waf_close(file);
  }
  waf_archive_close(archive);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMemberSize));
}
BENCHMARK(BM_WafRead);

// The same blocks read from the same stream and inflated straight into place.
void BM_UncompressByHand(benchmark::State& state) {
  FILE* fp = std::fopen(gPath.c_str(), "rb");
  std::vector<unsigned char> out(kMemberSize), work(kWafMaxCompressedBlock);
  for (auto _ : state) {
    std::fseek(fp, gMemberOffset, SEEK_SET);
    size_t done = 0;
    for (;;) {
      unsigned char length[4];
      if (std::fread(length, 1, 4, fp) != 4) break;
      // Each block starts with its compressed length, lowest byte first: 10 27 00 00 in hex is
      // 10000. A length of zero ends the member.
      const uLong n = length[0] | length[1] << 8 | length[2] << 16 | static_cast<uLong>(length[3]) << 24;
      if (n == 0 || std::fread(work.data(), 1, n, fp) != n) break;
      // uncompress takes this as the room available and overwrites it with the size produced, so
      // it is set afresh for each block.
      uLongf inflated = kWafBlockSize;
      uncompress(out.data() + done, &inflated, work.data(), n);
      done += inflated;
    }
    benchmark::DoNotOptimize(done);
  }
  std::fclose(fp);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMemberSize));
}
BENCHMARK(BM_UncompressByHand);

}  // namespace

int main(int argc, char** argv) {
  // Must run before the benchmarks, which rely on the file and the offset it leaves behind.
  if (!Prepare()) {
    std::fprintf(stderr, "the archive reader does not give back the member\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("1 MiB member: waf_read / uncompress by hand = %.3f (goal <= 1.1)\n",
              reporter.ratio("BM_WafRead", "BM_UncompressByHand"));
  benchmark::Shutdown();
  std::remove(gPath.c_str());
  return 0;
}
