/*
 * Loads fonts with FreeType, measures text and draws it into a caller's ARGB8888 surface. LoadFont
 * returns a handle, SelectFont makes that font current, and the measuring and drawing calls use
 * the current font and colour. With no font selected, sizes are 0 and drawing is refused.
 */
#include "Morvanta/Zuli/CFontKio.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>

#include "TitleFile.h"

namespace Morvanta {
namespace Zuli {

// faces owns the loaded fonts; selected only points at one of them and must be cleared when that
// one is freed.
struct CFontKio::Impl {
  FT_Library library = nullptr;
  std::map<tFontHndl, FT_Face> faces;
  tFontHndl next = 1;
  FT_Face selected = nullptr;
  uint32_t color = 0xFFFFFFFF;
};

CFontKio::CFontKio() : mImpl(new Impl) {
  // A null library marks the failed start, and LoadFont then refuses every request.
  if (FT_Init_FreeType(&mImpl->library) != 0) mImpl->library = nullptr;
}

CFontKio::~CFontKio() {
  // Faces go before the library, because FT_Done_FreeType frees any that remain and they would be
  // freed twice.
  for (auto& face : mImpl->faces) FT_Done_Face(face.second);
  if (mImpl->library) FT_Done_FreeType(mImpl->library);
  delete mImpl;
}

tFontHndl CFontKio::LoadFont(const Glib::ustring& path, int pixelSize) {
  if (!mImpl->library || pixelSize <= 0 || pixelSize > 512) return kInvalidFontHndl;
  FT_Face face = nullptr;
  // Admit is asked first, so FreeType does not open a path that it turns down.
  if (!TitleFile::Admit(path.raw()) || FT_New_Face(mImpl->library, path.c_str(), 0, &face) != 0)
    return kInvalidFontHndl;
  // The face is not in the map yet, so it must be freed here on failure.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    FT_Done_Face(face);
    return kInvalidFontHndl;
  }
  const tFontHndl handle = mImpl->next++;
  mImpl->faces[handle] = face;
  return handle;
}

tErrorCode CFontKio::UnloadFont(tFontHndl font) {
  auto it = mImpl->faces.find(font);
  if (it == mImpl->faces.end()) return kErrInvalidArgument;
  if (mImpl->selected == it->second) mImpl->selected = nullptr;
  FT_Done_Face(it->second);
  mImpl->faces.erase(it);
  return kNoErr;
}

tErrorCode CFontKio::SelectFont(tFontHndl font) {
  auto it = mImpl->faces.find(font);
  if (it == mImpl->faces.end()) return kErrInvalidArgument;
  mImpl->selected = it->second;
  return kNoErr;
}

void CFontKio::SetFontColor(uint32_t color) { mImpl->color = color; }

int CFontKio::GetFontHeight() {
  FT_Face face = mImpl->selected;
  // FreeType measures in 1/64 pixel, and the descender is normally negative: an ascender of 1216
  // and a descender of -320 give 1536, which is 24 pixels.
  return face ? static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6) : 0;
}

int CFontKio::GetStringWidth(const Glib::ustring& text) {
  FT_Face face = mImpl->selected;
  if (!face) return 0;
  long width = 0;
  // Characters that fail to load add no width, just as DrawString skips them.
  for (gunichar c : text)
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x >> 6;
  return static_cast<int>(width);
}

tErrorCode CFontKio::DrawString(const Glib::ustring& text, int x, int y, const tFontSurface& surface) {
  FT_Face face = mImpl->selected;
  if (!face) return kErrInvalidArgument;
  if (!surface.buffer || surface.width <= 0 || surface.height <= 0 || (surface.format != kPixelFormatARGB8888) ||
      surface.pitch < surface.width * 4)
    return kErrInvalidArgument;
  const uint8_t a = static_cast<uint8_t>(mImpl->color >> 24);
  const uint8_t r = static_cast<uint8_t>(mImpl->color >> 16);
  const uint8_t g = static_cast<uint8_t>(mImpl->color >> 8);
  const uint8_t b = static_cast<uint8_t>(mImpl->color);
  // y is the top of the line, not the baseline: with y 10 and an ascender of 1216 (19 pixels) the
  // baseline is at 29.
  const long baseline = y + (face->size->metrics.ascender >> 6);
  long penX = x;
  for (gunichar c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;  // a glyph the font lacks is skipped
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const long left = penX + face->glyph->bitmap_left;
    const long top = baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const long sy = top + row;
      // Clipping is done per row and per pixel, so text may start or end outside the surface.
      if (sy < 0 || sy >= surface.height) continue;
      // The pitch may be negative (rows bottom-up) or wider than the row.
      const unsigned char* src = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                   : bitmap.buffer + (bitmap.rows - 1 - row) * -bitmap.pitch;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const long sx = left + col;
        if (sx < 0 || sx >= surface.width) continue;
        // A mono bitmap packs eight pixels into a byte, leftmost in the highest bit: column 10 is
        // bit 5 of byte 1. The bit is scaled to 0 or 255 to match grey coverage.
        const int coverage =
            bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
        const int alpha = coverage * a / 255;
        if (alpha == 0) continue;
        uint8_t* d = surface.buffer + sy * surface.pitch + sx * 4;  // blue, green, red, alpha
        // Mixes by alpha: blue 200 at alpha 64 over 100 gives (12800 + 19100) / 255 = 125.
        d[0] = static_cast<uint8_t>((b * alpha + d[0] * (255 - alpha)) / 255);
        d[1] = static_cast<uint8_t>((g * alpha + d[1] * (255 - alpha)) / 255);
        d[2] = static_cast<uint8_t>((r * alpha + d[2] * (255 - alpha)) / 255);
        // Keeps the larger alpha, so text cannot make an opaque surface see-through.
        d[3] = static_cast<uint8_t>(std::max<int>(d[3], alpha));
      }
    }
    penX += face->glyph->advance.x >> 6;
  }
  return kNoErr;
}

}  // namespace Zuli
}  // namespace Morvanta
