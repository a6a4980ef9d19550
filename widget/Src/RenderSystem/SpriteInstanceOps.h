#pragma once
#include <cstdint>

#include "Base/Math3D.h"
#include "RenderSystem/AnimatedSpriteData.h"

class AnimatedSpriteDataManager;
class AnimationSet;
struct SpriteFrameOutput;

// What both sprite instance classes do alike: attaching and giving back
// shared data, local boxes and the rectangle a frame's cells cover.
namespace SpriteInstanceOps {

// The registered data of `id` with one more reference, or null.
AnimatedSpriteData* AttachByID(AnimatedSpriteDataManager& manager, unsigned id);
// Gives the data's reference back through the manager and clears it.
void Detach(AnimatedSpriteData*& data);

// Box `boxIndex` of the set (zero size for none) moved by (ox, oy), with its
// offset pair; mirrored about x = 0.
Math3D::Aabb2D LocalBox(const AnimationSet* set, uint16_t boxIndex, int ox, int oy, bool mirrored);
// Adds the position to min and max, not to the offset pair.
void Move(Math3D::Aabb2D& box, const Math3D::vec3& position);

bool ImageHasCells(const AnimatedSpriteData* data, eImageLayerDefine layer, uint16_t image);
// 0 when the frame's image is not in layer 0; else 1 and the rectangle of
// its cells at `position` (min and max 0 for an image without cells).
int RenderRect(const AnimatedSpriteData* data, const SpriteFrameOutput& frame, const Math3D::vec3& position,
               bool mirrored, Math3D::Aabb2D& box);

}  // namespace SpriteInstanceOps
