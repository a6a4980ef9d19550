#pragma once
#include "Base/Math/float/tVector.h"
#include "RenderSystem/AnimBox.h"
#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/KeyFrame.h"

// What both sprite instance kinds do alike: take and let go of shared sprite
// data, build a key's boxes, and draw an image's cells.
namespace anim2d {

class AnimationController;

// One reference on the named sprite, or on the sprite held under `id`; null
// when it cannot be had.
AnimatedSpriteData* acquireSprite(char const* name);
AnimatedSpriteData* acquireSpriteByID(int id);
// Lets go of the reference and of the controller; both become null.
void releaseSprite(AnimatedSpriteData*& data, AnimationController*& controller);

// The key's box of `slot` from the set's table, relative to the position;
// mirrored boxes swap and negate their x bounds.
AnimBox spriteLocalBox(const AnimationSet* set, const KeyFrame& key, eKeyFrameBoxIndex slot, bool flip);
void addPosition(AnimBox& box, tMath::tVector<float, 3> const& position);

// Position with the depth offset applied when it is on.
tMath::tVector<float, 3> depthShifted(tMath::tVector<float, 3> const& position, bool zOffsetOn,
                                      tMath::tVector<float, 2> const& ratio);
// The screen rectangle of the occupied cells of the key's layer-0 image.
int spriteRenderRect(const AnimatedSpriteData* data, const KeyFrame& key, bool flip,
                     tMath::tVector<float, 3> const& position, AnimBox& box);
// Draws the image's cells with its centre at `position` as one batch.
int spriteDisplay(const AnimatedSpriteData* data, int image, bool flip, tMath::tVector<float, 3> const& position,
                  eImageLayerDefine layer);

}  // namespace anim2d
