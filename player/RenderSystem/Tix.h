#pragma once
#include <cstdint>

#include "Base/Math/fixed/Fixed.h"
#include "RenderSystem/TiTilingTextureBank.h"
#include "RenderSystem/TixGcCacheManager.h"

// Tiled images: large pictures stored as the 16 x 16 cells that exist,
// packed with the cells of other images onto shared page textures. A handle
// is one loaded image of a bank.
struct _TiTexture {
  _TixBank* bank = nullptr;
  uint32_t index = 0;
  uint32_t instanceId = 0;
};

namespace TilingTexture {
namespace TiTexture {
// The instance id of the next handle.
extern uint32_t uInstanceIdGenerator;
}  // namespace TiTexture
}  // namespace TilingTexture

// Size modes of Tix_Draw.
const unsigned kTixModeCrop = 0;
const unsigned kTixModeCropToo = 1;
const unsigned kTixModeCentre = 2;
const unsigned kTixModeStretch = 4;
const unsigned kTixModeFit = 8;
const unsigned kTixModeFitCentred = 16;

// The key of the draw in progress.
extern TixDrawParams GTixDrawParams;

// 0, or 0x80004005 when a database is already open. The database is dir +
// file; a file that cannot be read leaves it closed and still returns 0.
int Tix_LoadDataBase(const char* dir, const char* file);
int Tix_UnloadDataBase();
// 1 when the name is in the database, its bank loads and its index is in range.
int Tix_IsFileExist(const char* name);
// 0 with a new handle in out, or 0x80004005.
int Tix_Load(const char* name, _TiTexture** out, int alphaMask);
// Releases the handle's pages and bank reference and deletes it; always 0.
int Tix_Release(_TiTexture* tex);
// Draws the image into the box width x height (20.12) at the model-view
// origin through the quad batcher: 0, or 0x80004005 for a broken handle.
int Tix_Draw(_TiTexture* tex, Fixed width, Fixed height, unsigned mode);
int Tix_GetSize(_TiTexture* tex, unsigned* width, unsigned* height);
// 1 when pixel (x, y) counts as opaque for a hit test.
int Tix_IsOpaque(_TiTexture* tex, unsigned x, unsigned y, int useMask);
// Frees every cached batch.
void Tix_SystemReset();
// The cached batch of GTixDrawParams, or a new empty one (isNew 1); null
// with isNew 0 while the cache is switched off.
TixBatchData* Tix_GetCurrentBatchData(int* isNew);
