/*
 * Runs the gtest suite against one shared OpenGL context. The main function registers a global
 * environment, which creates the context before the first test and takes it down after the last.
 * Tests reach that context through xuiTestGL, which is valid only between those two points, and
 * use WriteTextureFile to make picture files to load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/UDImage.h"
#include "XuiClassTestSupport.h"

namespace {
std::unique_ptr<Morvanta::Zuli::ZuliOpenGLConfig> sGL;

// One GL context for the whole run: the alpha stack and the GL state shadow
// are process-wide.
class GLEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { sGL.reset(new Morvanta::Zuli::ZuliOpenGLConfig(4, 12)); }
  void TearDown() override {
    // Comes before the reset, so the render system shuts down while its context still exists.
    RH_UninitRenderSystem();
    sGL.reset();
  }
};
}  // namespace

Morvanta::Zuli::ZuliOpenGLConfig& xuiTestGL() { return *sGL; }

bool WriteTextureFile(std::string const& path, unsigned width, unsigned height,
                      std::function<std::array<unsigned char, 4>(unsigned x, unsigned y)> const& texel) {
  BMPData record;
  record.width = width;
  record.height = height;
  record.pixelFormat = 1;
  record.bitsPerPixel = 32;
  record.pixels = new unsigned char[UDImage::TexelDataSize(width, height, 1, 32, 0)];
  // Rows follow each other without padding: in a picture 64 wide, texel (2, 1) starts at byte (1 *
  // 64 + 2) * 4 = 264.
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x)
      UDImage::PackTexel(1, 32, texel(x, y).data(), record.pixels + (static_cast<std::size_t>(y) * width + x) * 4);
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return UDImage::SaveUDIFile(path.c_str(), record, false) == 0;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new GLEnvironment);
  return RUN_ALL_TESTS();
}
