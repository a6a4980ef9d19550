#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "src/RenderSystem/PictureFiles.h"
#include "TempFolder.h"

// A title folder with "res/UI/Page/" and "res/UI/UITexture/", entered for the
// test's life (page files and pictures resolve against the working folder).
class PageTitle {
 public:
  PageTitle() {
    char* cwd = getcwd(nullptr, 0);
    mLauncher = cwd;
    std::free(cwd);
    for (const char* folder : {"/res", "/res/UI", "/res/UI/Page", "/res/UI/UITexture"})
      mkdir((mDir.Path() + folder).c_str(), 0755);
    if (chdir(mDir.Path().c_str()) != 0) std::abort();
  }
  ~PageTitle() {
    if (chdir(mLauncher.c_str()) != 0) std::abort();
  }
  const std::string& Path() const { return mDir.Path(); }
  std::string PagePath(const std::string& name) const { return mDir.Path() + "/res/UI/Page/" + name; }
  void Page(const std::string& name, const std::string& xml) const { WriteAll(PagePath(name), xml); }
  // A w x h raw 32-bit TGA of one colour under "res/UI/UITexture/".
  void Picture(const std::string& name, unsigned w, unsigned h, int r, int g, int b, int a = 255) const {
    Picture(mDir.Path() + "/res/UI/UITexture/" + name + ".tga", w, h, r, g, b, a, true);
  }
  static void Picture(const std::string& path, unsigned w, unsigned h, int r, int g, int b, int a, bool) {
    std::string data;
    for (unsigned i = 0; i < w * h; ++i) data += PictureFiles::Bytes({b, g, r, a});
    WriteAll(path, PictureFiles::Tga(2, w, h, 32, 0x20, data));
  }

 private:
  TempFolder mDir;
  std::string mLauncher;
};
