/*
 * Checks that a RenderStateStack object takes note of GL state when it is constructed and puts it
 * back when its scope ends. Each test sets a known state, changes it inside an inner block that
 * holds the object, then queries GL after the block. The class also has static state, which must
 * be set up by initialize before use and released by destory.
 */
#include "RenderSystem/RenderStateStack.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "WidgetTestGL.h"

namespace {

class RenderStateStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginWidgetTestFrame();
    RenderStateStack::initialize();
  }
  void TearDown() override {
    RenderStateStack::destory();
    glDisable(GL_BLEND);
    // All tests share one context and BeginWidgetTestFrame does not set the blend function, so the
    // pair is reset here to keep it from reaching the next test.
    glBlendFunc(GL_ONE, GL_ZERO);
  }
};

GLint Get(GLenum what) {
  GLint value = 0;
  glGetIntegerv(what, &value);
  return value;
}

TEST_F(RenderStateStackTest, BlendingOffStaysOffWithoutABlendFunction) {
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  {
    RenderStateStack saved;
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ONE);
  }
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // The pair set in between is left: no glBlendFunc was made.
  EXPECT_EQ(Get(GL_BLEND_SRC), GL_DST_COLOR);
  EXPECT_EQ(Get(GL_BLEND_DST), GL_ONE);
}

TEST_F(RenderStateStackTest, BlendPairComesBackAfterChangeOrDisable) {
  // The second pass also turns blending off inside the block, so both the switch and the pair have
  // to be restored.
  for (bool disableInBetween : {false, true}) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    {
      RenderStateStack saved;
      glBlendFunc(GL_ONE, GL_ONE);
      if (disableInBetween) glDisable(GL_BLEND);
    }
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Get(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Get(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  }
}

TEST_F(RenderStateStackTest, TextureEnvironmentAndTexturingComeBack) {
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_TEXTURE_2D);
  {
    RenderStateStack saved;
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
  }
  GLfixed mode = 0;
  glGetTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_MODULATE);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(RenderStateStackTest, ColourComesFromTheContainerOnlyWhenItHoldsOne) {
  glColor4x(65536, 0, 0, 65536);
  { RenderStateStack saved; }
  GLfixed colour[4] = {};
  glGetFixedv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 65536);
  EXPECT_EQ(colour[1], 0);

  // GL reports 16.16 fixed point, where 1.0 is 65536: 0.5 becomes 32768 and 0.25 becomes 16384,
  // give or take one for rounding.
  RenderStateStack::GetColorContainer()->push_back({0.0f, 0.5f, 1.0f, 0.25f});
  { RenderStateStack saved; }
  glGetFixedv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 0);
  EXPECT_NEAR(colour[1], 32768, 1);
  EXPECT_NEAR(colour[2], 65536, 1);
  EXPECT_NEAR(colour[3], 16384, 1);
}

TEST_F(RenderStateStackTest, DestroyTwiceIsHarmless) {
  RenderStateStack::destory();
  RenderStateStack::destory();
  RenderStateStack::initialize();
  EXPECT_NE(RenderStateStack::GetColorContainer(), nullptr);
}

// The checks print their condition to standard output and stop the program.
TEST(RenderStateStackDeathTest, MisuseStops) {
  EXPECT_DEATH(RenderStateStack::GetColorContainer(), "");
  // A death check runs its statement in a child process, so the failing second initialize leaves
  // this process initialized once, matched by the single destory below.
  RenderStateStack::initialize();
  EXPECT_DEATH(RenderStateStack::initialize(), "");
  RenderStateStack::destory();
}

}  // namespace
