/*
 * Loads and gives back the three menu textures as one set, through the shared texture manager.
 * LoadMenuTexFrom drops the set it holds before loading another, and both a failed load and the
 * destructor go through ReleaseTextures.
 */
#include "MediaCenter/MicroModApplication.h"

#include <cstdio>

#include "RenderSystem/GLTextureManager.h"

MicroModApplication::~MicroModApplication() { ReleaseTextures(); }

void MicroModApplication::ReleaseTextures() {
  // Without the manager its textures are gone with it.
  if (GLTextureManager* manager = GLTextureManager::sInstancePtr()) {
    for (GLTexture* texture : {mTexFontDesc, mTexThumbnail, mTexAnimation})
      if (texture) manager->ReleaseTexture(texture);
  }
  // Null pointers make a second release, such as the destructor's after a failed load, do nothing.
  mTexFontDesc = mTexThumbnail = mTexAnimation = nullptr;
}

bool MicroModApplication::LoadMenuTexFrom(const std::string& folder) {
  ReleaseTextures();
  GLTextureManager* manager = GLTextureManager::sInstancePtr();
  if (manager == nullptr) {
    printf("[MicroModApplication][LoadMenuTexFrom] no texture manager for %s\n", folder.c_str());
    return false;
  }
  // No separator is added, so the folder must end in "/": "mod/" gives "mod/TexFontDesc".
  mTexFontDesc = manager->LoadTextureNoExpand((folder + "TexFontDesc").c_str(), nullptr);
  mTexThumbnail = manager->LoadTextureNoExpand((folder + "TexThumbnail").c_str(), nullptr);
  mTexAnimation = manager->LoadTextureNoExpand((folder + "TexAnimation").c_str(), nullptr);
  if (mTexFontDesc && mTexThumbnail && mTexAnimation) return true;
  printf("[MicroModApplication][LoadMenuTexFrom] %s lacks a menu texture:%s%s%s\n", folder.c_str(),
         mTexFontDesc ? "" : " TexFontDesc", mTexThumbnail ? "" : " TexThumbnail",
         mTexAnimation ? "" : " TexAnimation");
  // Gives back the one or two textures that did load.
  ReleaseTextures();
  return false;
}
