#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"

// A widget title folder with a small configuration, reported as the current
// title, on the virtual clock; the working directory is restored afterwards.
class WidgetTestEnv {
 public:
  WidgetTestEnv() {
    char* cwd = getcwd(nullptr, 0);
    mLauncherPath = cwd;
    std::free(cwd);
    mTitle = mDir / "title";
    mkdir(mTitle.c_str(), 0755);
    mkdir((mTitle + "/res").c_str(), 0755);
    WriteAll(mTitle + "/res/CamCfg.xml",
             "<Config><node name=\"Archive\" nodeType=\"childNode\">"
             "<group nodeType=\"nodeProperty\">"
             "<p name=\"ArchiveDataFileName\" type=\"string\" value=\"modules.dat\"/>"
             "</group></node></Config>");
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(mTitle + "/");
    ZuliHost::DeviceClock::Get().UseVirtual(true);
  }
  ~WidgetTestEnv() {
    ZuliHost::DeviceClock::Get().UseVirtual(false);
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath("");
    if (chdir(mLauncherPath.c_str()) != 0) std::abort();
  }

  static std::string Cwd() {
    char* cwd = getcwd(nullptr, 0);
    std::string path = cwd;
    std::free(cwd);
    return path;
  }
  // The title folder as getcwd reports it (without the "/").
  std::string TitlePath() const {
    char* real = realpath(mTitle.c_str(), nullptr);
    std::string path = real;
    std::free(real);
    return path;
  }
  const std::string& LauncherPath() const { return mLauncherPath; }
  // The recorder's own pages, pictures, sounds and configuration (the
  // committed sample) in place of the small configuration.
  void UseRecorderResources() const {
    namespace fs = std::filesystem;
    fs::copy(fs::path(LARKSPUR_SAMPLE) / "res", fs::path(mTitle) / "res",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  static void AdvanceMs(uint64_t ms) { ZuliHost::DeviceClock::Get().Advance(ms * 1000); }

 private:
  TempFolder mDir;
  std::string mTitle;
  std::string mLauncherPath;
};
