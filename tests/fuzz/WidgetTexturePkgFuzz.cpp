// The widget's texture package reader ("UITexture.pkg").
#include <cstddef>
#include <cstdint>
#include <vector>

#include "RenderSystem/GLTextureManager.h"

// Parses the input once into a fresh table and block, whose contents are then dropped unread.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GLTextureManager::PkgTable table;
  std::vector<unsigned char> block;
  GLTextureManager::ParsePkg(data, size, table, block);
  return 0;
}
