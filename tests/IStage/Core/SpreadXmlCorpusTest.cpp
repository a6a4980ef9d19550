// The XML readers' fuzz target over a fixed corpus, the short form that runs
// with the tests: the valid descriptions, each cut short at many places, and
// shapes past the readers' limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Trace.h"
#include "SpreadXmlSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Feed(std::string const& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<std::uint8_t const*>(input.data()), input.size());
}

TEST(SpreadXmlCorpus, DamagedAndOversizedDescriptionsLoadWithoutFault) {
  setTraceLevel(0);
  std::vector<std::string> const seeds = SpreadXmlSeeds();
  for (std::string const& seed : seeds) {
    Feed(seed);
    for (std::size_t cut = 0; cut < seed.size(); cut += 5) Feed(seed.substr(0, cut));
  }
  Feed(std::string(1 << 16, '<'));
}

}  // namespace
