#pragma once
#include <cstdint>

#include "Base/Math3D.h"
#include "RenderSystem/AnimatedSpriteData.h"

class AnimatedSpriteDataManager;
class AnimationController;
class AnimationSet;
struct SpriteFrameOutput;

// What both sprite instance classes do alike: attaching and giving back
// shared data, local boxes and the rectangle a frame's cells cover.
namespace SpriteInstanceOps {

// The registered data of `id` with one more reference, or null.
AnimatedSpriteData* AttachByID(AnimatedSpriteDataManager& manager, unsigned id);
// Gives the data's reference back through the manager and clears it.
void Detach(AnimatedSpriteData*& data);

// The loads and the release both instance classes share: data from the
// registry with a fresh controller (an earlier controller is freed, not lost).
int LoadByName(const char* name, AnimatedSpriteData*& data, AnimationController*& controller);
int LoadByID(unsigned id, AnimatedSpriteData*& data, AnimationController*& controller);
void Release(AnimatedSpriteData*& data, AnimationController*& controller);

// Box `boxIndex` of the set (zero size for none) moved by (ox, oy), with its
// offset pair; mirrored about x = 0.
Math3D::Aabb2D LocalBox(const AnimationSet* set, uint16_t boxIndex, int ox, int oy, bool mirrored);
// Adds the position to min and max, not to the offset pair.
void Move(Math3D::Aabb2D& box, const Math3D::vec3& position);

// Action queries and the action switch both instance classes share.
bool HasAction(const AnimationSet* set, int action);
float ActionLength(const AnimationSet* set, int action);
int ActionIndexByName(const AnimationSet* set, const char* name);
// 1 when `action` is `current`; 0 when it does not exist; else only the
// track's action changes (time, mode, speed and enable stay) and 1.
int SwitchToAction(AnimationController& controller, const AnimationSet* set, unsigned action, int current);
// Facing sets the mirrored flag: mirrored when it is not the native one.
uint32_t MirroredFor(int facing, int nativeFacing);

bool ImageHasCells(const AnimatedSpriteData* data, eImageLayerDefine layer, uint16_t image);
// 0 when the frame's image is not in layer 0; else 1 and the rectangle of
// its cells at `position` (min and max 0 for an image without cells).
int RenderRect(const AnimatedSpriteData* data, const SpriteFrameOutput& frame, const Math3D::vec3& position,
               bool mirrored, Math3D::Aabb2D& box);

// Draws image `image` of `layer` cell by cell into the batcher at `pos`:
// opened as begin(colour != null, 1) when `immediate` and no batch is open,
// drawn with end() when `immediate`. `insets` pulls the far texture edges
// in, as the full instance draws. Nothing happens for a missing image.
void DrawImage(const AnimatedSpriteData* data, int image, bool mirrored, const Math3D::vec3& pos,
               eImageLayerDefine layer, const uint8_t* colour, bool insets, bool immediate);

// The vertex bytes of a colour: each component x 255, truncated, low 8 bits.
void ColorBytes(float r, float g, float b, float a, uint8_t out[4]);

}  // namespace SpriteInstanceOps
