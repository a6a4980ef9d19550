#pragma once
#include <cstdint>
#include <set>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/XuiTexture.h"

struct XUIMessageRender;
struct XUIMessageHittest;
struct XUIElementPropVal;

namespace Xui {

// The picture element: its "ImagePath" under the scene's base path, drawn in
// one of the six size modes, hit where it is opaque when effects are on, its
// textures kept by file name and pre-loaded for its parent's timeline.
class XuiImage : public XuiObjectImplBase<XuiImage> {
 public:
  static constexpr std::uint32_t kDiscardNone = 0;
  static constexpr std::uint32_t kDiscardScene = 1;  // "ImagePath" names a scene file
  static constexpr std::uint32_t kDiscardTexture = 2;

  std::uint32_t BrushFlags = 0;
  std::uint32_t SizeMode = 0;
  char const* ImagePath;
  XuiTexture* m_pTexture = nullptr;  // owned by the cache
  XuiTextureCache m_cache;
  std::uint32_t m_dwDiscardMode = kDiscardNone;

  // Images whose size waits for queued texture loads.
  static std::set<_XUIOBJ*> m_NeedResize;

  XuiImage();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiImage* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  void SetImage(char const* base, char const* file, std::int32_t cacheOnly);
  void ReCalcSize();
  void CacheAllImage();

  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnHittest(XUIMessageHittest* hit);
  void OnInitResources();
  void OnDiscardResources(std::uint32_t flags);
  void OnDestroy();
};

std::int32_t XuiImage_SetImagePath(std::uint32_t id, void* instance, XUIElementPropVal const* value);

// Maps a point of an element of size (width, height) to texels of a
// texture of (texWidth, texHeight) drawn in the size mode; (0, 0) for other
// modes.
void XuiTransTexCoord(float point[2], std::uint32_t mode, float texWidth, float texHeight, float width, float height);

// The size rule shared with the presenter: mode 1 takes the texture size,
// a zero side takes the other side or, both zero, the texture size.
void XuiApplyImageSize(_XUIOBJ* h, XuiTexture* texture, std::uint32_t sizeMode);

// Hit of a point against the texture's alpha mask (the texel under it);
// leaves hit alone for a point outside the texture.
void XuiHitTextureMask(XuiTexture* texture, float const local[2], std::uint32_t mode, float width, float height,
                       bool maskRequested, std::int32_t& hit);

}  // namespace Xui

std::int32_t XuiImageElementGetImagePath(_XUIOBJ* h, char const** path);
std::int32_t XuiImageElementSetImagePath(_XUIOBJ* h, char const* path);
std::int32_t XuiImageElementGetContentInfo(_XUIOBJ* h, std::uint32_t info[3]);
std::int32_t XuiImageElementGetLastError();
