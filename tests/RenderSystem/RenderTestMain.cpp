#include <gtest/gtest.h>

#include <memory>

#include "RenderSystem/RH.h"
#include "RenderTestSupport.h"

namespace {
std::unique_ptr<Morvanta::Zuli::ZuliOpenGLConfig> sGL;

// One GL context for every rendering test: Mesa keeps allocations per context,
// and the GL state port's shadow is process-wide like the device's.
class GLEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { sGL.reset(new Morvanta::Zuli::ZuliOpenGLConfig(4, 12)); }
  void TearDown() override {
    // The render singletons free their GL objects while the context lives.
    RH_UninitRenderSystem();
    sGL.reset();
  }
};
}  // namespace

Morvanta::Zuli::ZuliOpenGLConfig& testGL() { return *sGL; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new GLEnvironment);
  return RUN_ALL_TESTS();
}
