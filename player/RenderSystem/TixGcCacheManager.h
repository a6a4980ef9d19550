#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Singleton.h"
#include "RenderSystem/GcCache.h"
#include "RenderSystem/ImgcGcCacheManager.h"

// The key of a cached batch: one handle drawn into one box in one size mode.
struct TixDrawParams {
  uint32_t instanceId = 0;
  Fixed width;
  Fixed height;
  uint32_t mode = 0;
};

// The vertices of one page run, 16.16 positions and texture coordinates.
struct TixBatchInfo {
  static const unsigned kBytesPerVertex = 16;
  // Bytes of vertex capacity of every live info.
  static unsigned memUsed;

  uint32_t vertexCount = 0;
  uint32_t capacity = 0;
  std::vector<int32_t> positions;
  std::vector<int32_t> texCoords;

  explicit TixBatchInfo(uint32_t vertices);
  ~TixBatchInfo();
  TixBatchInfo(const TixBatchInfo&) = delete;
  TixBatchInfo& operator=(const TixBatchInfo&) = delete;
};

// One info per page run of the image, in run order; null until computed.
typedef std::vector<std::unique_ptr<TixBatchInfo>> TixBatchData;

struct GcTixComparisonStrategy {
  static bool equal(const TixDrawParams& a, const TixDrawParams& b) {
    return a.instanceId == b.instanceId && a.width.raw() == b.width.raw() && a.height.raw() == b.height.raw() &&
           a.mode == b.mode;
  }
};

// The same ageing as the image cache: idle for generation x 30 frames, up to 32.
struct GcTixGenerationStrategy : GcImgcGenerationStrategy {};

// A sweep at most once per 201 frames, counted from the first request.
struct GcTixSweepingStrategy {
  static const int kSweepIntervalFrames = 201;
  static bool sweepable();
};

struct GcReleaseTixStrategy {
  static void release(TixBatchData*& batch) {
    delete batch;
    batch = nullptr;
  }
};

typedef GcCache<TixDrawParams, TixBatchData*, unsigned int, GcTixComparisonStrategy, GcTixGenerationStrategy,
                GcTixSweepingStrategy, GcReleaseTixStrategy>
    TixCache;

// The store of the tiled-image batches; lives until the program ends.
class TixGcCacheManager : public Singleton<TixGcCacheManager, Tag_Singleton_Auto> {
 public:
  TixCache cache;
  bool enabled = true;

  static unsigned Hash(const TixDrawParams& key);
};
