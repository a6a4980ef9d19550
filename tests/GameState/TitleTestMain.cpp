#include <gtest/gtest.h>

#include <memory>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"

namespace {
std::unique_ptr<Morvanta::Zuli::ZuliOpenGLConfig> sGL;

// One GL context for the run: logos and the engine draw through it.
class GLEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    sGL.reset(new Morvanta::Zuli::ZuliOpenGLConfig(4, 12));
    RH_InitRenderSystem();
  }
  void TearDown() override {
    RH_UninitRenderSystem();
    sGL.reset();
  }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new GLEnvironment);
  return RUN_ALL_TESTS();
}
