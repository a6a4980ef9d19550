#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "SpriteFileWriter.h"
#include "TempFolder.h"
#include "WidgetTestGL.h"

// A title folder with "res/AnimatedSprites/", run from that folder, with the
// texture manager; sprite folders are written by the tests.
class SpriteFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char* cwd = getcwd(nullptr, 0);
    mOldCwd = cwd;
    std::free(cwd);
    if (chdir(mDir.Path().c_str()) != 0) std::abort();
    mkdir("res", 0755);
    mkdir("res/AnimatedSprites", 0755);
    BeginWidgetTestFrame();
    GLTextureManager::sCreate();
  }
  void TearDown() override {
    AnimatedSpriteDataManager::sDestroy();
    GLTextureManager::sDestroy();
    if (chdir(mOldCwd.c_str()) != 0) std::abort();
  }
  // A sprite folder with its animation set and, when given, its atlas.
  void writeSprite(const std::string& name, const std::string& tal = "",
                   const std::string& anim = SpriteFileWriter::Anim({{"idle", 1, 1.0f, {SpriteFileWriter::Key()}}})) {
    mkdir(("res/AnimatedSprites/" + name).c_str(), 0755);
    WriteAll("res/AnimatedSprites/" + name + "/" + name + ".anim", anim);
    if (!tal.empty()) WriteAll("res/AnimatedSprites/" + name + "/" + name + "_body.tal", tal);
  }
  // A page texture known under the name its loader tries first.
  GLTexture* page(const std::string& name, int k) {
    const unsigned char rgb[12] = {};
    return gxGetTextureManager()->LoadTexture(
        (void*)rgb, 2, 2, 24, "res/AnimatedSprites/" + name + "/" + name + "_body_page" + std::to_string(k) + ".udi",
        nullptr);
  }

  TempFolder mDir;
  std::string mOldCwd;
};
