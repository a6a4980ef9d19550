/*
 * Turns the cells of a sprite's current key frame into fixed-point quads, one per cell whose
 * texture is available. Screen position and atlas position are worked out separately from the same
 * packed cell value, then written side by side as four corners. It calls neither begin nor end on
 * the batcher, so the caller has to do both around it.
 */
#pragma once
#include <cstdint>

#include "Base/Math/fixed/FixedPoint.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/SpriteAtlas.h"
#include "RenderSystem/SpriteInfo.h"

// The quads the sprite writes for its current image, as Render2D's callers
// write them: straight into the slot's cursors. A mirrored sprite swaps its
// columns and texture edges; the depth offset, when on, shifts it by its z.
inline void writeCells(Render2D& batcher, const anim2d::AnimatedModel2D& sprite) {
  const anim2d::AnimatedSpriteData* data = sprite.getSpriteData();
  const anim2d::KeyFrame& key = sprite.mFrame;
  const anim2d::SpriteInfo* info = data->GetSpriteInfo(anim2d::eImageLayer0, static_cast<int16_t>(key.mImage));
  if (!info) return;
  const bool flip = sprite.mFlip != 0;
  const bool bordered = data->GetAtlasHeader(anim2d::eImageLayer0, 2) == anim2d::kAtlasVersion2;
  const int pitch = bordered ? anim2d::kCellPitchV2 : anim2d::kCellPitchV01;
  const int offset = bordered ? anim2d::kCellOffsetV2 : 0;
  const int cell = static_cast<int>(anim2d::kSpriteCellSize);
  // Mirroring negates only the key's x offset; the depth shift below is added the same way for
  // both facings.
  float x = sprite.mPosition.x + (flip ? -key.mOffsetX : key.mOffsetX);
  float y = sprite.mPosition.y + key.mOffsetY;
  if (sprite.mZOffsetOn) {
    x += sprite.mPosition.z * sprite.mZOffsetRatio.x;
    y += sprite.mPosition.z * sprite.mZOffsetRatio.y;
  }
  // The cast drops the fraction towards zero (10.9 gives 10, -0.5 gives 0) before cells are laid
  // out, so neighbouring cells share exact edges.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  for (uint32_t c : info->mCells) {
    GLTexture* texture = data->GetLayerTexture(anim2d::eImageLayer0, static_cast<int>(anim2d::SpriteCell::page(c)));
    if (!texture || !texture->GetID()) continue;
    batcher.swapTexture(texture->GetID(), 1, 0.0f);
    batcher.reserveQuads(1);
    const int s = offset + static_cast<int>(anim2d::SpriteCell::pageColumn(c)) * pitch;
    const int t = offset + static_cast<int>(anim2d::SpriteCell::pageRow(c)) * pitch;
    const int32_t s0 = tMath::FloatToGLFixed(s * texture->InvWidth());
    const int32_t s1 = tMath::FloatToGLFixed((s + cell) * texture->InvWidth());
    const int32_t t0 = tMath::FloatToGLFixed(t * texture->InvHeight());
    const int32_t t1 = tMath::FloatToGLFixed((t + cell) * texture->InvHeight());
    const int column = static_cast<int>(anim2d::SpriteCell::column(c));
    // Mirrored columns run from the right edge. With 32-pixel cells and a width of 64, column 0
    // starts at ix - 32 plain but at ix mirrored, and column 1 the reverse.
    const int px = flip ? ix + info->mWidth / 2 - cell - column * cell : ix + column * cell - info->mWidth / 2;
    const int py = iy + static_cast<int>(anim2d::SpriteCell::row(c)) * cell - info->mHeight / 2;
    const int32_t x0 = px * 65536, y0 = py * 65536;
    const int32_t x1 = x0 + cell * 65536, y1 = y0 + cell * 65536;
    const int32_t left = flip ? s1 : s0, right = flip ? s0 : s1;
    // Fetched after the texture switch and the reservation, because the writes below check no
    // bounds.
    Render2D::BatchBuffer& slot = batcher.getCurrentBuffer();
    int32_t* p = slot.mPositionCursor;
    int32_t* q = slot.mTexCoordCursor;
    p[0] = x0, p[1] = y0, p[2] = x0, p[3] = y1, p[4] = x1, p[5] = y1, p[6] = x1, p[7] = y0;
    q[0] = left, q[1] = t0, q[2] = left, q[3] = t1, q[4] = right, q[5] = t1, q[6] = right, q[7] = t0;
    // Four corners of two values each; both cursors move together to keep positions and texture
    // coordinates paired.
    slot.mPositionCursor += 8;
    slot.mTexCoordCursor += 8;
  }
}
