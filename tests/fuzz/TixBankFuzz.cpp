// The ".tal" bank reader over arbitrary bytes. A parsed bank is walked whole
// (every image, cell and page run, and its page paths), so that a count the
// bytes do not back shows up under AddressSanitizer.
#include <cstddef>
#include <cstdint>

#include "Base/Trace.h"
#include "RenderSystem/TiTilingTextureBank.h"

namespace {
volatile unsigned gSink;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (setTraceCategory(0), true);
  (void)quiet;
  auto bank = TilingTexture::TiTilingTextureBank::Parse(data, size, "fuzz");
  if (!bank) return 0;
  bank->SetPath("Data/Tiles/Bank.tal");
  unsigned sum = bank->pageCount;
  for (const auto& image : bank->images) {
    for (const auto& run : image->pageRuns) {
      for (unsigned i = 0; i < run.cellCount; ++i) sum += image->cells.at(run.firstCell + i);
      sum += image->cellsPerPage[run.page];
      char path[TilingTexture::TiTilingTextureBank::kPagePathSize];
      sum += bank->PagePath(run.page, path, sizeof path) ? path[0] : 0;
      if (run.page >= bank->pageCount) __builtin_trap();
    }
    if (image->cells.size() != image->cellCount) __builtin_trap();
  }
  gSink = sum;
  return 0;
}
