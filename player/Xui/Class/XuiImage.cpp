/*
 * Draws and hit-tests a picture element whose textures sit in a per-element cache keyed by file
 * name, and holds the sizing and point-to-texel helpers. Messages enter through DispatchMessage;
 * resource initialisation sets m_dwDiscardMode, and until that is kDiscardTexture rendering draws
 * nothing. m_pTexture only borrows from m_cache, so code that clears the cache has to null the
 * pointer as well. The handle functions at the end reach the same object from outside.
 */
#include "Xui/Class/XuiImage.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Base/Math/float/FloatHack.h"
#include "Base/Math/float/tMath.h"
#include "Base/StillScene.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/tStringID.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Tix.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiImageCaching.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"

namespace Xui {

// Holds plain handles, not owners. SetImage adds to it under queued loading, and OnDestroy must
// erase the entry so that no handle of a destroyed element stays behind.
std::set<_XUIOBJ*> XuiImage::m_NeedResize;

namespace {

typedef tStringID<char, 1, 512> XuiName;

constexpr float kSizeEpsilon = 1e-6f;

// Two null pointers count as equal and a single null as different, so strcmp never sees a null.
bool SameText(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// The handle is first narrowed to its XuiImage level, since the instance behind another level
// would be of another class and the cast below would be wrong. Gives null for a handle that is not
// an image.
XuiImage* ImageOf(_XUIOBJ* h) {
  _XUIOBJ* level = XuiDynamicCast(h, XuiImage::s_hClass);
  void* instance = nullptr;
  if (!level || XuiObjectFromHandle(level, &instance) < 0) return nullptr;
  return static_cast<XuiImage*>(instance);
}

bool Drawable(XuiElement const* e) {
  return e && e->Show && e->m_bShowState && !(std::fabs(e->Opacity) < kSizeEpsilon);
}

}  // namespace

// Modes 0 and 1 map points to texels one to one; mode 2 does too, but centred: with a 100 wide
// texture in a 200 wide element, x = 50 gives texel 0. Mode 4 stretches both axes separately.
// Modes 4, 8 and 16 divide by element or texture sides, so those must not be zero.
void XuiTransTexCoord(float point[2], std::uint32_t mode, float tw, float th, float w, float h) {
  float const x = point[0], y = point[1];
  switch (mode) {
    case 0:
    case 1:
      return;
    case 2:
      point[0] = x - (w - tw) / 2;
      point[1] = y - (h - th) / 2;
      return;
    case 4:
      point[0] = x / w * tw;
      point[1] = y / h * th;
      return;
    case 8:
      // Fits the texture whole at the top left, with one scale for both axes. A 100x50 texture in
      // a 200x200 element takes this branch (0.5 < 1), and (100, 100) gives (50, 50), just past
      // the last row.
      if (th / tw < h / w) {
        point[0] = x * tw / w;
        point[1] = y * tw / w;
      } else {
        point[0] = x * th / h;
        point[1] = y * th / h;
      }
      return;
    case 16:
      // The same fit, but centred; d is the drawn length of the side that falls short. For 100x50
      // in 200x200, d is 100 and the picture starts at y = 50, so y = 100 gives texel row 25.
      if (th / tw < h / w) {
        float const d = w * th / tw;
        point[0] = x / w * tw;
        point[1] = (y - (h - d) / 2) / d * th;
      } else {
        float const d = h * tw / th;
        point[0] = (x - (w - d) / 2) / d * tw;
        point[1] = y / h * th;
      }
      return;
    default:
      point[0] = point[1] = 0;
      return;
  }
}

void XuiApplyImageSize(_XUIOBJ* h, XuiTexture* texture, std::uint32_t sizeMode) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!texture || !e) return;
  StillScene::Mark();
  float const tw = static_cast<float>(texture->GetWidth());
  float const th = static_cast<float>(texture->GetHeight());
  // Mode 1 runs first and overwrites any set size; the zero checks below then matter only for a
  // texture that itself reports a zero side.
  if (sizeMode == 1) e->Width = tw, e->Height = th;
  bool const noWidth = std::fabs(e->Width) < kSizeEpsilon;
  bool const noHeight = std::fabs(e->Height) < kSizeEpsilon;
  if (noWidth && noHeight) {
    e->Width = tw, e->Height = th;
  } else if (noWidth) {
    // Copies the other side without regard to the texture's proportions: height 40 with a 100x50
    // texture gives a width of 40, not 80.
    e->Width = e->Height;
  } else if (noHeight) {
    e->Height = e->Width;
  }
}

void XuiHitTextureMask(XuiTexture* texture, float const local[2], std::uint32_t mode, float width, float height,
                       bool maskRequested, std::int32_t& hit) {
  float const tw = static_cast<float>(texture->GetWidth());
  float const th = static_cast<float>(texture->GetHeight());
  float texel[2] = {local[0], local[1]};
  XuiTransTexCoord(texel, mode, tw, th, width, height);
  int const x = FloatHack::FloatToInt(texel[0]);
  int const y = FloatHack::FloatToInt(texel[1]);
  // Texel indexes run from 0 to size - 1. A point in the empty bars that modes 2, 8 and 16 can
  // leave around the picture ends here, with hit as the caller set it.
  if (x < 0 || y < 0 || x > static_cast<int>(tw) - 1 || y > static_cast<int>(th) - 1) return;
  // A tiled texture answers from its own opacity data, whatever maskRequested says.
  if (_TiTexture* tiled = texture->Tiled()) {
    hit = Tix_IsOpaque(tiled, static_cast<unsigned>(x), static_cast<unsigned>(y), 1);
    return;
  }
  GLTexture const* gl = texture->Texture();
  // The mask is built with the pixels, which a queued texture may not have yet.
  if (gl) gl->Prefetch();
  // With no mask to read, or none asked for, a point inside the texture's bounds counts as a hit.
  if (!gl || !gl->AlphaMask() || !maskRequested) {
    hit = 1;
    return;
  }
  hit = gl->GetAlphaMaskValue(static_cast<unsigned>(x), static_cast<unsigned>(y)) ? 1 : 0;
}

// The class gives ImagePath no initialiser, so it needs a valid pointer here before SameText or
// strstr read it.
XuiImage::XuiImage() : ImagePath(XuiName::s_EmptyString) {}

XUIElementPropDef const* XuiImage::_GetPropDef(unsigned long* count) {
  typedef XuiImage I;
  static XUIElementPropDef rows[3] = {
      XuiPropRow<I>("BrushFlags", kXUIPropValTypeUint, XuiPropOffset(&I::BrushFlags), XuiDefault_UnsignedZero(), 0,
                    "dialog unsigned brushflag"),
      XuiPropRow<I>("SizeMode", kXUIPropValTypeUint, XuiPropOffset(&I::SizeMode), XuiDefault_UnsignedZero(), 0,
                    "combobox unsigned sizemode"),
      XuiPropRow<I>("ImagePath", kXUIPropValTypeString, XuiPropOffset(&I::ImagePath), XuiDefault_EmptyString(),
                    kXUIPropDefFlagFilePath, "pathedit string image"),
  };
  // Runs once, on the first call. The setter has to be attached before the sort, because index 2
  // is sure to be "ImagePath" only while the rows keep their written order.
  static bool const prepared = [] {
    rows[2].mSetter = &XuiImage_SetImagePath;
    XuiSortPropDefTable(rows, 3);
    return true;
  }();
  (void)prepared;
  if (count) *count = 3;
  return rows;
}

// The discard mode and texture pointer are reset before the defaults go in, and a failed status
// empties the cache again.
std::int32_t XuiImage::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiImage, &XuiImage::OnRender>(this).QuadsOnly().Tracked();
  XuiSetRenderDelegate(m_hObj, &delegate);
  m_dwDiscardMode = kDiscardNone;
  m_pTexture = nullptr;
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  std::int32_t const status = XuiApplyPropDefaults(this, rows, count);
  if (status < 0) m_cache.Clear();
  return status;
}

std::int32_t XuiImage_SetImagePath(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  // A value of another type would be read as a text pointer.
  if (value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  XuiImage* self = static_cast<XuiImage*>(instance);
  // A null string is taken as empty text, which clears the path.
  char const* text = value->mString ? value->mString : "";
  // Setting the same path again, as a timeline may do on successive frames, costs no reload.
  if (SameText(self->ImagePath, text)) return XUI_S_OK;
  self->ImagePath = XuiName::AddString(text);
  // Without a base path only the name is kept; OnInitResources loads it later from ImagePath.
  if (char const* base = XuiBubbleBasePath(self->m_hObj)) self->SetImage(base, self->ImagePath, 0);
  return XUI_S_OK;
}

// Works in two ways: with cacheOnly set it fills the cache and leaves the shown texture and the
// size alone; otherwise it makes the file the current picture, from the cache if it is there.
void XuiImage::SetImage(char const* base, char const* file, std::int32_t cacheOnly) {
  if (!file) return;
  std::string const key = file;
  if (cacheOnly) {
    // The current path is skipped because OnInitResources loads it itself straight after the
    // preload.
    if (SameText(file, ImagePath) || m_cache.Find(key)) return;
    if (XuiTexture* texture = XuiLoadElementTexture(m_hObj, base, file, "XuiImage::SetImage")) {
      // A texture the cache does not take has no other owner, so it is released here.
      if (!m_cache.Add(key, texture)) XuiReleaseTexture(texture);
    }
    return;
  }
  if (XuiTexture* cached = m_cache.Find(key)) {
    m_pTexture = cached;
  } else {
    XuiTexture* texture = XuiLoadElementTexture(m_hObj, base, file, "XuiImage::SetImage");
    m_pTexture = texture;
    // After a failed load the element shows nothing and keeps its size; the earlier picture is not
    // put back.
    if (!texture) return;
    m_cache.Add(key, texture);
  }
  ReCalcSize();
  // A queued texture may not have its final dimensions yet, so the handle is noted besides the
  // sizing just done.
  if (gxGetTextureManager().GetLoadingMode() == GLTextureManager::kLoadQueued) m_NeedResize.insert(m_hObj);
}

void XuiImage::ReCalcSize() { XuiApplyImageSize(m_hObj, m_pTexture, SizeMode); }

// Drops the cache and the current texture before preloading, so a caller must call SetImage
// afterwards to have a picture again. With the caching switch off it changes nothing.
void XuiImage::CacheAllImage() {
  if (!XuiIsCachingImageEnable()) return;
  m_cache.Clear();
  m_pTexture = nullptr;
  char const* base = XuiBubbleBasePath(m_hObj);
  XuiPreloadTimelineImages(m_hObj, [&](char const* file) { SetImage(base, file, 1); });
}

void XuiImage::OnInitResources() {
  char const* base = XuiBubbleBasePath(m_hObj);
  // Matches the extension anywhere in the path, not just at its end. Such an element gets no
  // texture, and OnRender skips it.
  if (std::strstr(ImagePath, ".xui") || std::strstr(ImagePath, ".xur")) {
    m_dwDiscardMode = kDiscardScene;
    return;
  }
  m_dwDiscardMode = kDiscardTexture;
  // Must come before SetImage: it empties the cache and nulls m_pTexture, so in the other order
  // the picture just loaded would be lost.
  CacheAllImage();
  SetImage(base, ImagePath, 0);
}

void XuiImage::OnDiscardResources(std::uint32_t flags) {
  XUIMessage message;
  XUIMessageDiscardResources query;
  XuiMessageDiscardResources(&message, &query, XM_GET_DISCARD_FLAGS, flags);
  // Asks the outermost object, so that the other class levels of the element can add their flags
  // too; this class answers in DispatchMessage. The textures go only if the collected flags
  // include kXuiDiscardTextures.
  XuiSendMessage(XuiGetOuter(m_hObj), &message);
  if (m_dwDiscardMode == kDiscardTexture && (query.dwFlags & kXuiDiscardTextures)) {
    m_cache.Clear();
    m_pTexture = nullptr;
  }
}

void XuiImage::OnDestroy() {
  m_NeedResize.erase(m_hObj);
  m_cache.Clear();
  m_pTexture = nullptr;
}

std::int32_t XuiImage::OnRender(XUIMessageRender* render, int& handled) {
  // Marked as handled even when nothing is drawn.
  handled = 1;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!Drawable(e) || m_dwDiscardMode != kDiscardTexture || !m_pTexture) return XUI_S_OK;
  // Brings m_matFullXForm up to date before it is loaded as the world matrix below.
  e->UpdateXForm();
  if (!XuiIsElementVisible(render, m_hObj, e)) return XUI_S_OK;
  RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
  GLPort::tglPushMulAlpha(e->Opacity);
  _XUIDC* dc = render ? render->hDC : nullptr;
  XuiSetBlendMode(dc, e->BlendMode);
  XuiDrawTexture(e->Width, e->Height, m_pTexture, SizeMode, BrushFlags);
  // Blend mode and alpha are put back so that what is drawn next does not inherit them.
  XuiSetBlendMode(dc, 0);
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

std::int32_t XuiImage::OnHittest(XUIMessageHittest* hit) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!hit || !e) return XUI_S_OK;
  float const point[2] = {hit->x, hit->y};
  float local[2];
  XuiElement_GetLocalHotPoint(e, point, local);
  if (local[0] < 0 || local[0] > e->Width || local[1] < 0 || local[1] > e->Height) return XUI_S_OK;
  if (!m_pTexture) return XUI_S_OK;
  // Without an alpha mask the whole element box is a hit, including parts the size mode leaves
  // empty.
  if (!m_pTexture->m_bAlphaMask) {
    hit->bHit = 1;
    return XUI_S_OK;
  }
  if (!m_pTexture->GetGPUData()) return XUI_S_OK;
  // Keeps zero sides out of the divisions in XuiTransTexCoord.
  if (m_pTexture->GetWidth() == 0 || m_pTexture->GetHeight() == 0 || e->Width == 0 || e->Height == 0) {
    hit->bHit = 0;
    return XUI_S_OK;
  }
  XuiHitTextureMask(m_pTexture, local, SizeMode, e->Width, e->Height, true, hit->bHit);
  return XUI_S_OK;
}

std::int32_t XuiImage::DispatchMessage(XuiImage* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(data), message->bHandled);
    case XM_HITTEST:
      message->bHandled = 1;
      return self->OnHittest(static_cast<XUIMessageHittest*>(data));
    case XM_DESTROY:
      self->OnDestroy();
      return XUI_S_OK;
    case XM_INIT:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_DISCARD_RESOURCES:
      message->bHandled = 1;
      self->OnDiscardResources(data ? static_cast<XUIMessageDiscardResources*>(data)->dwFlags : 0);
      return XUI_S_OK;
    case XM_INIT_RESOURCES:
      message->bHandled = 1;
      self->OnInitResources();
      return XUI_S_OK;
    case XM_GET_DISCARD_FLAGS: {
      message->bHandled = 1;
      XUIMessageDiscardResources* flags = static_cast<XUIMessageDiscardResources*>(data);
      if (!flags) return XUI_S_OK;
      // The texture mode adds one bit to what other levels have set, while the scene mode
      // overwrites the flags with all bits set.
      if (self->m_dwDiscardMode == kDiscardTexture) flags->dwFlags |= kXuiDiscardTextures;
      if (self->m_dwDiscardMode == kDiscardScene) flags->dwFlags = 0xFFFFFFFFu;
      return XUI_S_OK;
    }
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui

std::int32_t XuiImageElementGetImagePath(_XUIOBJ* h, char const** path) {
  Xui::XuiImage* image = Xui::ImageOf(h);
  if (!image) return XUI_E_CHILD_NOT_FOUND;
  // Hands out the element's own string pointer, not a copy. A null path argument merely tests
  // whether the handle is an image.
  if (path) *path = image->ImagePath;
  return XUI_S_OK;
}

// Unlike the property setter XuiImage_SetImagePath, this stores the name without loading; the
// picture changes when OnInitResources next runs.
std::int32_t XuiImageElementSetImagePath(_XUIOBJ* h, char const* path) {
  Xui::XuiImage* image = Xui::ImageOf(h);
  if (!image) return XUI_E_CHILD_NOT_FOUND;
  StillScene::Mark();
  image->ImagePath = tStringID<char, 1, 512>::AddString(path);
  return XUI_S_OK;
}

std::int32_t XuiImageElementGetContentInfo(_XUIOBJ* h, std::uint32_t info[3]) {
  if (!Xui::ImageOf(h)) return XUI_E_CHILD_NOT_FOUND;
  // The same three values for any image; nothing is read from the texture.
  if (info) info[0] = 12, info[1] = 0, info[2] = 0;
  return XUI_S_OK;
}

std::int32_t XuiImageElementGetLastError() { return XUI_S_OK; }
