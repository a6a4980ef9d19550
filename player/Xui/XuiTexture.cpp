/*
 * Loads textures by path and wraps each in an XuiTexture that owns one reference on a tiled image
 * or a texture-manager texture. XuiLoadTexture asks the Tix service first and falls back to the
 * texture manager; m_bTiled then decides which service answers size queries and takes the
 * reference back. The existence and file-name queries build their path with the same helper as the
 * loader, so they look for the same name.
 */
#include "Xui/XuiTexture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Base/File.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/Tix.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

namespace {

// Load paths are built in a buffer of this size, terminator included.
const std::size_t kPathCapacity = 260;
const unsigned kGLTexture2D = 0x0DE1;

// base + file with slashes only; false for an empty file name or a path that
// does not fit.
bool BuildPath(char const* base, char const* file, char (&path)[kPathCapacity]) {
  if (!file || !*file) return false;
  std::size_t const baseLength = base ? std::strlen(base) : 0;
  std::size_t const fileLength = std::strlen(file);
  // The terminator needs a place too: 259 characters fit, 260 do not.
  if (baseLength + fileLength >= kPathCapacity) return false;
  if (baseLength) std::memcpy(path, base, baseLength);
  // The extra byte is the terminator, which the slash replacement below needs to find its end.
  std::memcpy(path + baseLength, file, fileLength + 1);
  XuiTexturePathReplace(path);
  return true;
}

// The flag must be the one the handle was stored with, since it alone picks the cast and the
// service that gets the reference back.
void ReleaseUnderlying(void* texture, std::int32_t tiled) {
  if (!texture) return;
  if (tiled) {
    Tix_Release(static_cast<_TiTexture*>(texture));
  } else {
    gxGetTextureManager().ReleaseTexture(static_cast<GLTexture*>(texture));
  }
}

}  // namespace

std::int32_t g_TextureAlphaMaskIsEnabled = 0;

XuiTexture::UseTextureCallBack XuiTexture::m_pUseTextureCallBack = nullptr;

XuiTexture::XuiTexture(void* texture, std::int32_t tiled, std::int32_t alphaMask)
    : m_pTexture(texture), m_bTiled(tiled), m_bAlphaMask(alphaMask) {}

XuiTexture::~XuiTexture() { ReleaseUnderlying(m_pTexture, m_bTiled); }

void XuiTexture::Size(unsigned* width, unsigned* height) const {
  *width = *height = 0;
  if (!m_pTexture) return;
  if (m_bTiled) {
    Tix_GetSize(Tiled(), width, height);
    return;
  }
  GLTexture* texture = Texture();
  // The size is read only after a texture that is not resident has been prefetched.
  if (!texture->IsResident()) texture->Prefetch();
  *width = texture->Width();
  *height = texture->Height();
}

unsigned XuiTexture::GetWidth() const {
  // Left unset because Size writes zero to both before it can return early.
  unsigned width, height;
  Size(&width, &height);
  return width;
}

unsigned XuiTexture::GetHeight() const {
  unsigned width, height;
  Size(&width, &height);
  return height;
}

unsigned XuiTexture::GetId() const {
  GLTexture* texture = Texture();
  // Texture() is null for a tiled image as well, so that also yields 0 and never reaches the
  // callback.
  if (!texture) return 0;
  if (m_pUseTextureCallBack) m_pUseTextureCallBack(texture->m_sName);
  return texture->GetID();
}

std::uintptr_t XuiTexture::GetGPUData() const {
  // Unlike GetId, this does not report the texture as used through the callback.
  if (GLTexture* texture = Texture()) return texture->GetID();
  return reinterpret_cast<std::uintptr_t>(m_pTexture);
}

std::int32_t XuiTexture::UpLoadToGPU() const {
  GLTexture* texture = Texture();
  if (!texture) return 0;
  GLPort::tglBindTexture(texture->GetID(), kGLTexture2D);
  return 1;
}

void XuiResDtor<XuiTexture>::Dtor(XuiTexture* tex) { XuiReleaseTexture(tex); }

std::int32_t XuiLoadTexture(char const* base, char const* file, XuiTexture** tex, std::int32_t wantMask) {
  if (!tex || !file || !*file) return XUI_E_FAIL;
  char path[kPathCapacity];
  if (!BuildPath(base, file, path)) {
    *tex = nullptr;
    return XUI_E_FAIL;
  }
  // Either request gives exactly 1, the value later kept in m_bAlphaMask.
  std::int32_t const mask = (g_TextureAlphaMaskIsEnabled || wantMask) ? 1 : 0;
  _TiTexture* tiled = nullptr;
  int const status = Tix_Load(path, &tiled, mask);
  // A status that is not negative but comes without a handle still falls through to the texture
  // manager.
  if (status >= 0 && tiled) {
    *tex = new (std::nothrow) XuiTexture(tiled, 1, mask);
    if (!*tex) {
      // No wrapper exists to own the reference, so it is given back here; *tex is already null.
      Tix_Release(tiled);
      return XUI_E_OUTOFMEMORY;
    }
    // The service's own status is passed on, so success is any value that is not negative, not
    // just XUI_S_OK.
    return status;
  }
  GLTexture* texture = gxGetTextureManager().LoadTexture(path, nullptr, nullptr, mask != 0);
  if (!texture) {
    *tex = nullptr;
    return XUI_E_FAIL;
  }
  *tex = new (std::nothrow) XuiTexture(texture, 0, mask);
  if (!*tex) {
    gxGetTextureManager().ReleaseTexture(texture);
    return XUI_E_OUTOFMEMORY;
  }
  return XUI_S_OK;
}

std::int32_t XuiIsTextureExist(char const* base, char const* file) {
  char path[kPathCapacity];
  if (!BuildPath(base, file, path)) return XUI_E_FAIL;
  if (Tix_IsFileExist(path)) return 1;
  return File::isFileExist(path) ? 1 : 0;
}

std::string XuiTextureFile(char const* base, char const* file) {
  char path[kPathCapacity];
  // XuiLoadTexture tries the tiled service first, so a path known there has no picture file of its
  // own to name.
  if (!BuildPath(base, file, path) || Tix_IsFileExist(path)) return std::string();
  return path;
}

std::int32_t XuiReleaseTexture(XuiTexture* tex) {
  // The destructor gives the underlying reference back, so other pointers to this object, such as
  // a cache entry, must not be used afterwards.
  delete tex;
  return XUI_S_OK;
}

void XuiTextureAlphaMaskEnable(std::int32_t on) { g_TextureAlphaMaskIsEnabled = on; }

std::int32_t XuiTextureAlphaMaskIsEnabled() { return g_TextureAlphaMaskIsEnabled; }

void XuiTexturePathReplace(char* path) {
  if (!path) return;
  for (; *path; ++path)
    if (*path == '\\') *path = '/';
}

void XuiTexturePathReplace(std::string& path) { std::replace(path.begin(), path.end(), '\\', '/'); }

}  // namespace Xui
