#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Base/Singleton.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "TypeInfo/TypeInfoInit.h"

// The GL context of the run, with the render system and the type registry.
// It lives to the end of the process: the platform's own statics go before
// any of ours would.
inline Morvanta::Zuli::ZuliOpenGLConfig& benchContext() {
  static Morvanta::Zuli::ZuliOpenGLConfig* gl = nullptr;
  if (gl) return *gl;
  gl = new Morvanta::Zuli::ZuliOpenGLConfig(4, 12);
  RH_InitRenderSystem();
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  return *gl;
}

// A folder of the run's own for files a benchmark writes.
inline const std::string& benchScratch() {
  static std::string folder;
  if (folder.empty()) {
    folder = (std::filesystem::temp_directory_path() / "storyloom-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
  }
  return folder;
}

// A copy of the title folder `source` in a folder of its own (made once per
// source), the working folder from then on: a game may write beside its files.
inline const std::string& openBenchTitle(const char* source) {
  static std::map<std::string, std::string> copies;
  std::string& folder = copies[source];
  if (folder.empty()) {
    folder = (std::filesystem::temp_directory_path() / "storyloom-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    std::filesystem::copy(source, folder, std::filesystem::copy_options::recursive);
  }
  std::filesystem::current_path(folder);
  benchContext();
  return folder;
}
