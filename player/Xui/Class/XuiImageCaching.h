#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Xui/Core/XUIClass.h"

struct XUIObjectData;

namespace Xui {

class XuiTexture;

// The image-caching switch: on while the book engine builds and initialises
// scenes, so that images pre-load what their parents' timelines show.
void XuiCachingImageEnable(std::int32_t on);
std::int32_t XuiIsCachingImageEnable();

// Calls preload with each "ImagePath" keyframe value of the track that h's
// parent timeline keeps for h, in keyframe order, with the texture manager's
// queued loads marked deferred and each load after the first ordered by the
// time of the keyframe before it; the manager's words are restored after.
// False when h has no parent timeline or no such track.
// Loads base + file for the element h with the alpha-mask switch set to its
// EnableEffects; a failure of a named file is traced as "<who> failed file =
// ..." under trace category 2. Null on failure.
XuiTexture* XuiLoadElementTexture(_XUIOBJ* h, char const* base, char const* file, char const* who);

bool XuiPreloadTimelineImages(_XUIOBJ* h, std::function<void(char const*)> const& preload);

// Queues for decoding ahead (GLTextureManager::DecodeAhead) the pictures
// that the elements of scene data name as their "ImagePath", each as the
// element loads it from the scene's folder `base`.
void XuiDecodeSceneImagesAhead(char const* base, XUIObjectData* data);

// The file that names what the element loads: the skin of the visual it
// belongs to, else the scene file it was made from; "" when neither is known.
std::string XuiElementSourceFile(_XUIOBJ* h);

}  // namespace Xui
