#pragma once
#include <cstdint>
#include <string>

#include "Xui/XuiResCache.h"

struct _TiTexture;
class GLTexture;

namespace Xui {

// A texture as the scene framework holds it: a texture-manager texture or a
// tiled large image, with the alpha-mask request it was loaded with. Deleting
// it drops its reference on the underlying texture.
class XuiTexture {
 public:
  typedef void (*UseTextureCallBack)(std::string const& name);
  // Called with the texture's name whenever its GL id is asked for.
  static UseTextureCallBack m_pUseTextureCallBack;

  // `texture` is a GLTexture* when tiled is 0, a _TiTexture* when it is 1.
  XuiTexture(void* texture, std::int32_t tiled, std::int32_t alphaMask);
  ~XuiTexture();
  XuiTexture(XuiTexture const&) = delete;
  XuiTexture& operator=(XuiTexture const&) = delete;

  unsigned GetWidth() const;
  unsigned GetHeight() const;
  // GL id of a texture-manager texture, loading queued pixels first.
  unsigned GetId() const;
  // The GL id of a texture-manager texture, else the handle itself.
  std::uintptr_t GetGPUData() const;
  // Binds a texture-manager texture to GL_TEXTURE_2D: 1, or 0 without one.
  std::int32_t UpLoadToGPU() const;

  GLTexture* Texture() const { return m_bTiled ? nullptr : static_cast<GLTexture*>(m_pTexture); }
  _TiTexture* Tiled() const { return m_bTiled ? static_cast<_TiTexture*>(m_pTexture) : nullptr; }

  void* m_pTexture;
  std::int32_t m_bTiled;
  std::int32_t m_bAlphaMask;

 private:
  void Size(unsigned* width, unsigned* height) const;
};

template <>
struct XuiResDtor<XuiTexture> {
  static void Dtor(XuiTexture* tex);
};

// Textures by file name, as image elements and controls keep them.
typedef XuiResCache<XuiTexture> XuiTextureCache;

// Loads base + file (backslashes turned into slashes), first as a tiled
// image, else through the texture manager. A mask is asked for when
// wantMask or the global switch is set. 0x80004005 for an empty or too long
// name or when neither service has it; tex is then null (untouched for an
// empty name).
std::int32_t XuiLoadTexture(char const* base, char const* file, XuiTexture** tex, std::int32_t wantMask);
// 1 when the tiled-image service or the file system has base + file, else 0;
// 0x80004005 for an empty or too long name.
std::int32_t XuiIsTextureExist(char const* base, char const* file);
// The file XuiLoadTexture(base, file) loads as a picture of its own: "" for
// an empty or too long name and for a tiled image.
std::string XuiTextureFile(char const* base, char const* file);
// Drops the reference and deletes the object; null is accepted. Always 0.
std::int32_t XuiReleaseTexture(XuiTexture* tex);
// The switch that makes every load ask for an alpha mask; 0 at start.
extern std::int32_t g_TextureAlphaMaskIsEnabled;
void XuiTextureAlphaMaskEnable(std::int32_t on);
std::int32_t XuiTextureAlphaMaskIsEnabled();
// Every backslash becomes a slash, in place.
void XuiTexturePathReplace(char* path);
void XuiTexturePathReplace(std::string& path);

}  // namespace Xui
