#include <gtest/gtest.h>

#include <memory>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "XuiClassTestSupport.h"

namespace {
std::unique_ptr<Morvanta::Zuli::ZuliOpenGLConfig> sGL;

// One GL context for the whole run: the alpha stack and the GL state shadow
// are process-wide.
class GLEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { sGL.reset(new Morvanta::Zuli::ZuliOpenGLConfig(4, 12)); }
  void TearDown() override {
    RH_UninitRenderSystem();
    sGL.reset();
  }
};
}  // namespace

Morvanta::Zuli::ZuliOpenGLConfig& xuiTestGL() { return *sGL; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new GLEnvironment);
  return RUN_ALL_TESTS();
}
