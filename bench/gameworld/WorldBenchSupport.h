#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/Singleton.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "TypeInfo/TypeInfoInit.h"

// The test title tests/GE2D/World in a folder of its own, the working folder
// from then on, with a GL context for the run. The context lives to the end
// of the process: the platform's own statics go before any of ours would.
inline Morvanta::Zuli::ZuliOpenGLConfig& prepareWorldBench() {
  static Morvanta::Zuli::ZuliOpenGLConfig* gl = nullptr;
  if (gl) return *gl;
  std::string folder = (std::filesystem::temp_directory_path() / "ge2d-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  std::filesystem::copy(GE2D_WORLD_FIXTURE, folder, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(folder);
  gl = new Morvanta::Zuli::ZuliOpenGLConfig(4, 12);
  RH_InitRenderSystem();
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  return *gl;
}
