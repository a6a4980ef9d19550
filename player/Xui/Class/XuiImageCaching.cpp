/*
 * Loads textures on behalf of elements and finds pictures worth loading early, either from scene
 * data or from the keyframes of a parent's timeline. XuiDecodeSceneImagesAhead walks the data tree
 * and hands over one list of files, while XuiPreloadTimelineImages passes names to a callback that
 * does the loading. The caching switch is just stored here: the preload does not test it, so
 * callers such as XuiImage::CacheAllImage must.
 */
#include "Xui/Class/XuiImageCaching.h"

#include <cstring>
#include <string>
#include <vector>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "RenderSystem/GLTextureManager.h"
#include "TitleFile.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiVisual.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiTexture.h"

namespace Xui {

namespace {
constexpr unsigned kImageTraceCategory = 2;
std::int32_t GIsCachingImage = 0;

// The pointer test is a shortcut; the text comparison decides.
bool IsImagePath(char const* name) {
  static char const kName[] = "ImagePath";
  return name && (name == kName || std::strcmp(name, kName) == 0);
}

// Depth-first, in file order: the first pictures the scene shows come first.
void CollectImagePaths(XUIAllocatedArray const* properties, char const* base, std::vector<std::string>& files) {
  if (!properties) return;
  for (std::int32_t i = 0; i < properties->mCount; ++i) {
    auto const* property = static_cast<XUIPropertyData const*>(properties->Element(static_cast<std::uint32_t>(i)));
    // The flag tells whether the entry holds a nested array or a value, so it is tested before
    // either is read.
    if (property->mFlags & kXUIPropertyDataNestedArray) {
      CollectImagePaths(property->mNested, base, files);
    } else if (property->mDefinition && IsImagePath(property->mDefinition->mName) && property->mValue &&
               property->mValue->mType == kXUIPropValTypeString && property->mValue->mString) {
      std::string file = XuiTextureFile(base, property->mValue->mString);
      // Repeated pictures are not filtered out: a file named by two elements is listed twice.
      if (!file.empty()) files.push_back(std::move(file));
    }
  }
}

// The loaders bound a scene's depth.
void CollectImagePaths(XUIObjectData const* node, char const* base, std::vector<std::string>& files) {
  if (!node) return;
  // A node's own pictures go in before those of its children, which keeps the list in file order.
  CollectImagePaths(node->mProperties, base, files);
  if (!node->mChildren) return;
  for (std::int32_t i = 0; i < node->mChildren->mCount; ++i)
    CollectImagePaths(static_cast<XUIObjectData const*>(node->mChildren->Element(static_cast<std::uint32_t>(i))), base,
                      files);
}

}  // namespace

void XuiDecodeSceneImagesAhead(char const* base, XUIObjectData* data) {
  std::vector<std::string> files;
  CollectImagePaths(data, base, files);
  if (!files.empty()) gxGetTextureManager().DecodeAhead(files);
}

// Climbs from h and stops at the nearest visual or scene, trying the visual first. A visual
// without a file name ends the search with "" and does not fall through to the scene above it.
std::string XuiElementSourceFile(_XUIOBJ* h) {
  for (_XUIOBJ* at = h; at;) {
    if (XuiVisual const* visual = XuiVisualFromHandle(at)) return visual->m_fileName ? visual->m_fileName : "";
    if (XuiScene const* scene = XuiSceneFromHandle(at)) return scene->m_strFile;
    _XUIOBJ* parent = nullptr;
    if (XuiElementGetParent(at, &parent) < 0) break;
    at = parent;
  }
  return std::string();
}

XuiTexture* XuiLoadElementTexture(_XUIOBJ* h, char const* base, char const* file, char const* who) {
  // A named local, so that it lasts through the load below.
  TitleFile::Referrer from(XuiElementSourceFile(h));
  XuiElement const* e = XuiElementFromHandle(h);
  // Has to be set before the load; a handle without an element turns the mask off.
  XuiTextureAlphaMaskEnable(e ? e->EnableEffects : 0);
  XuiTexture* texture = nullptr;
  // Success without a texture is treated as a failure. An empty file name then fails without a
  // trace, since an element may simply have no picture.
  if (XuiLoadTexture(base, file, &texture, 0) >= 0 && texture) return texture;
  if (file && *file) {
    TraceCategoryGuard guard(kImageTraceCategory);
    trace(nullptr, 0, false, false, false, "[XuiImageCaching] %s failed file = %s%s, XuiElement path = %s\n", who,
          base ? base : "", file, XuiElementGetAbsPath(h));
  }
  return nullptr;
}

void XuiCachingImageEnable(std::int32_t on) { GIsCachingImage = on; }
std::int32_t XuiIsCachingImageEnable() { return GIsCachingImage; }

bool XuiPreloadTimelineImages(_XUIOBJ* h, std::function<void(char const*)> const& preload) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e || !e->m_pParent || !e->m_pParent->m_pTimeline) return false;
  XUITimeline const* timeline = e->m_pParent->m_pTimeline;
  _XUIOBJ* const outer = XuiGetOuter(h);
  XUISubtimeline const* track = nullptr;
  for (std::int32_t i = 0; i < timeline->mSubtimelineCount && !track; ++i) {
    // Compares outermost objects, as the target and h may be handles to different class levels of
    // one element.
    if (XuiGetOuter(timeline->mSubtimelines[i].mTarget) == outer) track = &timeline->mSubtimelines[i];
  }
  if (!track) return false;
  // The binding's index is also the index into each keyframe's mValues, so it is looked up once
  // for the whole track.
  std::int32_t path = -1;
  for (std::int32_t b = 0; b < track->mBindingCount && path < 0; ++b) {
    XUIElementPropDef const* row = track->mBindings[b].mDefinition;
    if (row && IsImagePath(row->mName)) path = b;
  }
  if (path < 0) return false;
  GLTextureManager& textures = gxGetTextureManager();
  // Saved only after the early returns, so leaving early has nothing to restore.
  unsigned const savedOrder = textures.GetLoadOrder();
  int const savedDeferred = textures.GetDeferred();
  textures.SetDeferred(1);
  for (std::int32_t k = 0; k < track->mKeyframeCount; ++k) {
    XUIKeyFrame const& keyframe = track->mKeyframes[k];
    XUIElementPropVal const& value = keyframe.mValues[path];
    if (value.mType == kXUIPropValTypeString && value.mString) preload(value.mString);
    // Set after the preload, so it applies to the next one: with keyframes at 0, 10 and 20 the
    // first loads under the saved order, the second under 0 and the third under 10.
    textures.SetLoadOrder(keyframe.mTime);
  }
  textures.SetLoadOrder(savedOrder);
  textures.SetDeferred(savedDeferred);
  return true;
}

}  // namespace Xui
