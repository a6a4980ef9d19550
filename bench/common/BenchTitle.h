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

// The run's own temporary folders by name, removed when the program ends.
struct BenchFolders {
  std::map<std::string, std::string> byName;
  ~BenchFolders() {
    std::error_code ignored;
    for (const auto& entry : byName) std::filesystem::remove_all(entry.second, ignored);
  }
  // The folder of that name, made on the first call.
  const std::string& get(const std::string& name) {
    std::string& folder = byName[name];
    if (folder.empty()) {
      folder = (std::filesystem::temp_directory_path() / "storyloom-bench-XXXXXX").string();
      if (!::mkdtemp(folder.data())) std::abort();
    }
    return folder;
  }
};
inline BenchFolders& benchFolders() {
  static BenchFolders folders;
  return folders;
}

// A folder of the run's own for files a benchmark writes.
inline const std::string& benchScratch() { return benchFolders().get(""); }

// A copy of the title folder `source` in a folder of its own (made once per
// source), the working folder from then on: a game may write beside its files.
inline const std::string& openBenchTitle(const char* source) {
  const bool made = benchFolders().byName.count(source) != 0;
  const std::string& folder = benchFolders().get(source);
  if (!made) std::filesystem::copy(source, folder, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(folder);
  benchContext();
  return folder;
}
