/*
 * Counts the vertex bytes held by live batches, spaces out the cache sweeps and folds a draw key
 * into a hash.
 */
#include "RenderSystem/TixGcCacheManager.h"

#include "Base/sys.h"

unsigned TixBatchInfo::memUsed = 0;

namespace {
const unsigned kAreaHashMask = 0xFFFE0;
const unsigned kIdHashShift = 20;
const unsigned kWordsPerVertex = 2;

bool sSweepFrameNoted = false;
int sLastSweepFrame = 0;
}  // namespace

TixBatchInfo::TixBatchInfo(uint32_t vertices)
    : capacity(vertices),
      positions(std::size_t(vertices) * kWordsPerVertex),
      texCoords(std::size_t(vertices) * kWordsPerVertex) {
  memUsed += capacity * kBytesPerVertex;
}

TixBatchInfo::~TixBatchInfo() { memUsed -= capacity * kBytesPerVertex; }

// The first call only notes the frame: noted at 500, the first sweep can come at 701.
bool GcTixSweepingStrategy::sweepable() {
  const int now = sys::getFrameCount();
  if (!sSweepFrameNoted) {
    sSweepFrameNoted = true;
    sLastSweepFrame = now;
    return false;
  }
  if (now - sLastSweepFrame < kSweepIntervalFrames) return false;
  sLastSweepFrame = now;
  return true;
}

unsigned TixGcCacheManager::Hash(const TixDrawParams& key) {
  // Unsigned, so that a huge box wraps instead of overflowing.
  const unsigned area = static_cast<unsigned>(key.width.raw() >> Fixed::kFractionBits) *
                        static_cast<unsigned>(key.height.raw() >> Fixed::kFractionBits);
  // Mode fills bits 0 to 4, area 5 to 19, id the rest. Mode 8, id 3 and box 100 x 50 give
  // 0x301388.
  return key.mode | (key.instanceId << kIdHashShift) | (area & kAreaHashMask);
}
