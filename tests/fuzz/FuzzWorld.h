#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/Singleton.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "TypeInfo/TypeInfoInit.h"

// A copy of the title folder `title` in a new temporary folder of its own,
// "NAME-XXXXXX": the world targets write their levels and saves there, never
// in the sources.
inline std::string copyFuzzTitle(const char* title, const char* name) {
  std::string folder = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!::mkdtemp(folder.data())) std::abort();
  std::filesystem::copy(title, folder, std::filesystem::copy_options::recursive);
  return folder;
}

// What a world needs to run and draw: a GL context (into a pbuffer), the
// render system and the type registry, made once. The context lives to the
// end of the process: the platform's own statics go first.
inline void startFuzzWorld() {
  static Morvanta::Zuli::ZuliOpenGLConfig* gl = nullptr;
  if (gl) return;
  gl = new Morvanta::Zuli::ZuliOpenGLConfig(4, 12);
  RH_InitRenderSystem();
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
}
