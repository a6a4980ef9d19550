// The tiling database reader over arbitrary bytes, then lookups of names in
// and around its base path (whose banks are not on disk, so none loads).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/Trace.h"
#include "RenderSystem/TilingMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (setTraceCategory(0), true);
  (void)quiet;
  TilingTexture::TilingMapFile database;
  database.SetDirectory("/nonexistent-tix-fuzz/");
  if (!database.OpenFromMemory(data, size, "fuzz")) return 0;
  const std::string base = database.BasePath();
  for (const std::string& name : {base, base + "/", base + "/a", base + "/x/../a", std::string("a/b/../c")})
    database.Find(name);
  database.CloseFile();
  return 0;
}
