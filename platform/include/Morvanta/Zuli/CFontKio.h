#pragma once
#include <glibmm/ustring.h>

#include <cstdint>

#include "Morvanta/Zuli/CDisplayKio.h"

namespace Morvanta {
namespace Zuli {

typedef uint32_t tFontHndl;
const tFontHndl kInvalidFontHndl = 0;

// Where DrawString draws: pixel memory of the given format.
struct tFontSurface {
  int width = 0;
  int height = 0;
  int pitch = 0;
  uint8_t* buffer = nullptr;
  tPixelFormat format = kPixelFormatError;
};

// TrueType text drawn into pixel memory. Text is UTF-8; (x, y) is the top-left
// of the line; pixels outside the surface are not touched.
class CFontKio {
 public:
  CFontKio();
  ~CFontKio();
  CFontKio(const CFontKio&) = delete;
  CFontKio& operator=(const CFontKio&) = delete;

  tFontHndl LoadFont(const Glib::ustring& path, int pixelSize);
  tErrorCode UnloadFont(tFontHndl font);
  tErrorCode SelectFont(tFontHndl font);
  // 0xAARRGGBB
  void SetFontColor(uint32_t color);
  tErrorCode DrawString(const Glib::ustring& text, int x, int y, const tFontSurface& surface);
  int GetStringWidth(const Glib::ustring& text);
  int GetFontHeight();

 private:
  struct Impl;
  Impl* mImpl;
};

}  // namespace Zuli
}  // namespace Morvanta
