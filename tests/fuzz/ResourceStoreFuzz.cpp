// The resource-track store's reader over any text; what it kept must write
// and read back to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UserArchive/ArchiveResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ArchiveResource store;
  store.Parse(reinterpret_cast<const char*>(data), size);
  const std::string text = store.ToText();
  ArchiveResource again;
  again.Parse(text.data(), text.size());
  if (again.GetStore() != store.GetStore()) std::abort();
  return 0;
}
