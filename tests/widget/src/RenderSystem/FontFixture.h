#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/XFontManager.h"
#include "TempFolder.h"

// A font ".bin" file built field by field.
struct FontFileBytes {
  struct Glyph {
    unsigned x = 0, y = 0;
    unsigned char width = 0, height = 0, offsetX = 0, offsetY = 0, advance = 0;
  };
  unsigned char size = 18, spacing = 1, lineHeight = 20;
  Glyph glyphs[256];

  std::string bytes() const {
    std::string out{static_cast<char>(size), static_cast<char>(spacing), static_cast<char>(lineHeight), 0, 0, 0, 0};
    for (const Glyph& g : glyphs) {
      const unsigned char record[9] = {static_cast<unsigned char>(g.x),
                                       static_cast<unsigned char>(g.x >> 8),
                                       static_cast<unsigned char>(g.y),
                                       static_cast<unsigned char>(g.y >> 8),
                                       g.width,
                                       g.height,
                                       g.offsetX,
                                       g.offsetY,
                                       g.advance};
      out.append(reinterpret_cast<const char*>(record), 9);
    }
    return out;
  }
};

// A title folder with the built-in font files of slot 0 and the font
// manager over them, run from that folder; the slot's texture is 32 x 32
// pixels put into the texture manager under the name its loader tries
// first, so that no picture file is needed.
class FontFixture {
 public:
  static const unsigned kTextureSize = 32;

  FontFixture() {
    char* cwd = getcwd(nullptr, 0);
    mOldCwd = cwd;
    std::free(cwd);
    mkdir((mDir / "res").c_str(), 0755);
    mkdir((mDir / "res/Font").c_str(), 0755);
    if (chdir(mDir.Path().c_str()) != 0) std::abort();
    GLTextureManager::sCreate();
    XFontManager::sCreate();
  }
  ~FontFixture() {
    XFontManager::sDestroy();
    GLTextureManager::sDestroy();
    if (chdir(mOldCwd.c_str()) != 0) std::abort();
  }

  // Writes slot 0's metrics, gives it the R,G,B texture `rgb` (or none) and
  // loads the fonts.
  void load(const FontFileBytes& font, const unsigned char* rgb) {
    WriteAll("res/Font/MVCurry_18.bin", font.bytes());
    if (rgb != nullptr)
      gxGetTextureManager()->LoadTexture((void*)rgb, kTextureSize, kTextureSize, 24, "res/Font/MVCurry_18.udi",
                                         nullptr);
    XFontManager::sInstance().initialize();
  }
  XFontManager& fonts() { return XFontManager::sInstance(); }

 private:
  TempFolder mDir;
  std::string mOldCwd;
};
