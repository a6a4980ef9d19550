#pragma once
#include <string>

#include "MediaCenter/MicroMod.h"

class GLTexture;

// An add-on application: its library file and the three menu textures.
class MicroModApplication : public MicroMod {
 public:
  MicroModApplication() : MicroMod(eMMT_Application) {}
  ~MicroModApplication() override;

  // Loads folder + "TexFontDesc", "TexThumbnail" and "TexAnimation" through
  // the texture manager. The menu needs all three: when one is missing none
  // is kept, and the answer is false.
  bool LoadMenuTexFrom(const std::string& folder);

  std::string mAppSoPath;
  GLTexture* mTexFontDesc = nullptr;
  GLTexture* mTexThumbnail = nullptr;
  GLTexture* mTexAnimation = nullptr;

 private:
  void ReleaseTextures();
};
