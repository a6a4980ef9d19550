/*
 * Checks the collectors of drawable and updatable items against real GL output and logged calls.
 * Small fakes record what reaches them: a square logs its name in each pass and draws, a mover
 * sums its time steps. The fixture keeps one GL context for the whole suite and clears the screen
 * before each test, so pixels can be read back. Each test fills a collector through add, runs
 * render or update, then compares the log, the pixels or the kept items.
 */
#include "GE2D/BaseObject/XRenderAbleController.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/InputMessage.h"
#include "Base/Trace.h"
#include "GE2D/BaseObject/HUDBase.h"
#include "GE2D/BaseObject/XUpdateAbleController.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"

namespace {

using Box = tMath::tAABB<float, 2>;

// A square that draws itself in its colour at (20, 20) and logs its passes.
struct Square final : IRenderAble {
  // The log is borrowed, so the vector must outlive the square. Several squares share one log,
  // which is how their relative order shows.
  Square(std::string n, float d, std::vector<std::string>* l) : name(std::move(n)), depth(d), log(l) {}
  std::string name;
  float depth;
  std::vector<std::string>* log;
  int visible = 1;
  Box box = Box(0, 0, 10, 10);
  float rgba[4] = {1, 1, 1, 1};

  void render() override {
    log->push_back(name);
    // The corners are 16.16 fixed point, so 20 << 16 is 20.0. The drawn square covers 20 to 40 on
    // both axes whatever `box` says; `box` serves only the visibility test.
    const GLfixed v[8] = {20 << 16, 20 << 16, 40 << 16, 20 << 16, 40 << 16, 40 << 16, 20 << 16, 40 << 16};
    GLPort::tglPushColor4(rgba[0], rgba[1], rgba[2], rgba[3]);
    glDisable(GL_TEXTURE_2D);
    // With buffer 0 bound, glVertexPointer takes a plain memory address. With another buffer
    // bound, `v` would be read as an offset into it.
    GLPort::tglBindVertexBuffer(0);
    GLPort::tglEnableClientState_VertexArray();
    glVertexPointer(2, GL_FIXED, 0, v);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    GLPort::tglDisableClientState_VertexArray();
    GLPort::tglPopColor4();
  }
  void renderZPass() override { log->push_back("z:" + name); }
  XRenderParams getRenderParams() override { return XRenderParams{visible, depth, box}; }
};

struct Mover : IUpdateAble {
  float total = 0;
  int active = 1;
  Box box = Box(0, 0, 10, 10);
  void update(float dt) override { total += dt; }
  XUpdaterParams getUpdaterParams() override { return XUpdaterParams{active, box}; }
};
// Overrides nothing, so the collector sees the base interface's own updater parameters.
struct PlainMover : IUpdateAble {};

class CollectorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sGL.reset(new Morvanta::Zuli::ZuliOpenGLConfig(4, 12)); }
  static void TearDownTestSuite() {
    // The render system is shut down while the context still exists, and only then is the context
    // released.
    RH_UninitRenderSystem();
    sGL.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(sGL->IsValid());
    sGL->MakeCurrent();
    glViewport(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    RH_ClearScreen();
    RH_Set2DMode(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  }
  // The pixel at (x, y) from the top-left corner.
  static std::vector<int> pixel(int x, int y) {
    glFinish();
    std::vector<std::uint8_t> rgba;
    sGL->ReadFrame(rgba);
    // Four bytes a pixel, rows from the top: (30, 30) starts at byte (30 * kWidth + 30) * 4. Alpha
    // is left out of the result.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * Morvanta::Zuli::ZuliOpenGLConfig::kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static std::unique_ptr<Morvanta::Zuli::ZuliOpenGLConfig> sGL;
};
std::unique_ptr<Morvanta::Zuli::ZuliOpenGLConfig> CollectorTest::sGL;

TEST_F(CollectorTest, DrawsFarthestFirstBlendedAfterADepthPass) {
  std::vector<std::string> log;
  Square five("5", 5, &log), one("1", 1, &log), three("3", 3, &log);
  // The far one opaque red, the near one half-transparent green over it.
  five.rgba[0] = 1, five.rgba[1] = 0, five.rgba[2] = 0;
  one.rgba[0] = 0, one.rgba[1] = 1, one.rgba[2] = 0, one.rgba[3] = 0.5f;
  // Alpha 0 keeps this square out of the blended pixel; it matters only for the order in the log.
  three.rgba[3] = 0;
  XRenderAbleController collector;
  collector.mVisibleRect = Box(-100, -100, 100, 100);
  // Added as 5, 1, 3, which is neither ascending nor descending, so the expected 5, 3, 1 can come
  // only from sorting by depth.
  collector.add(&five);
  collector.add(&one);
  collector.add(&three);
  collector.render();
  EXPECT_EQ(log, (std::vector<std::string>{"z:5", "z:3", "z:1", "5", "3", "1"}));
  const std::vector<int> mixed = pixel(30, 30);
  // Half of 255 is 127.5 for both channels: red keeps half under the green, and green adds half of
  // its own. The tolerance of 2 allows for rounding.
  EXPECT_NEAR(mixed[0], 128, 2) << "the near green half covers the far red";
  EXPECT_NEAR(mixed[1], 128, 2);
  EXPECT_EQ(collector.mItems.size(), 3u) << "drawing keeps the collection";
  EXPECT_EQ(GLPort::tglGetAlpha(), 1.0f) << "the colour pushed is popped";
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(CollectorTest, DrawingAsksTheItemsAgain) {
  std::vector<std::string> log;
  Square hidden("hidden", 0, &log), gone("gone", 0, &log), shown("shown", 0, &log);
  XRenderAbleController collector;
  collector.mVisibleRect = Box(0, 0, 100, 100);
  hidden.visible = 0;
  EXPECT_FALSE(collector.isNeedRender(&hidden));
  collector.add(&hidden);
  collector.add(&gone);
  collector.add(&shown);
  gone.box = Box(200, 0, 210, 10);  // moved out of view after collection
  collector.render();
  EXPECT_EQ(log, (std::vector<std::string>{"z:shown", "shown"}));
}

TEST_F(CollectorTest, AdmissionIsTheRectangleTestWithTouchingInside) {
  std::vector<std::string> log;
  Square item("item", 0, &log);
  XRenderAbleController fresh;  // its rectangle is the point (0, 0)
  // Both rectangles are the single point (0, 0), so a box passes when its minimum is at most 0 and
  // its maximum at least 0 on both axes. The box (-5, -5, 0, 5) passes because its maximum x
  // equals 0; (1, 1, 5, 5) fails because 1 is above 0.
  struct Case {
    const char* what;
    Box box;
    bool inside;
  } const cases[] = {
      {"contains the origin", Box(-5, -5, 5, 5), true},
      {"wholly at positive coordinates", Box(1, 1, 5, 5), false},
      {"its maximum x on the rectangle's minimum x", Box(-5, -5, 0, 5), true},
      {"its minimum y on the rectangle's maximum y", Box(-5, 0, 5, 5), true},
      {"left of it", Box(-9, -5, -1, 5), false},
      {"above it", Box(-5, -9, 5, -1), false},
  };
  Mover mover;
  XUpdateAbleController updates;
  updates.mVisibleRect = Box(0, 0, 0, 0);
  for (const Case& c : cases) {
    item.box = c.box;
    mover.box = c.box;
    EXPECT_EQ(fresh.isNeedRender(&item), c.inside) << c.what;
    EXPECT_EQ(updates.isNeedUpdate(&mover), c.inside) << c.what;
  }
  mover.box = Box(-5, -5, 5, 5);
  mover.active = 0;
  EXPECT_FALSE(updates.isNeedUpdate(&mover));
}

TEST_F(CollectorTest, UpdatesInOrderAndAPlainUpdatableIsAlwaysAdmitted) {
  XUpdateAbleController fresh;
  PlainMover plain;
  EXPECT_TRUE(fresh.isNeedUpdate(&plain));
  XUpdateAbleController narrow;
  // A point so far out that no ordinary box touches it, so admission here can't come from a lucky
  // overlap.
  narrow.mVisibleRect = Box(1e30f, 1e30f, 1e30f, 1e30f);
  EXPECT_TRUE(narrow.isNeedUpdate(&plain));

  Mover a, b;
  fresh.add(&a);
  fresh.add(&b);
  // Adding the same item twice is not filtered: `a` gets each step twice, 2 * (0.5 + 0.25) = 1.5,
  // while `b` gets 0.75.
  fresh.add(&a);
  fresh.update(0.5f);
  fresh.update(0.25f);
  EXPECT_FLOAT_EQ(a.total, 1.5f);
  EXPECT_FLOAT_EQ(b.total, 0.75f);
}

std::vector<std::string> gTraced;
bool KeepTrace(const char* text) {
  gTraced.push_back(text);
  return true;
}

TEST_F(CollectorTest, AFullCollectionDropsTheSurplusAndSaysSoOnce) {
  gTraced.clear();
  registerErrorFunc(KeepTrace);
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Square>> squares;
  XRenderAbleController collector;
  collector.mVisibleRect = Box(-100, -100, 100, 100);
  testing::internal::CaptureStderr();
  // Items 0 to 199 fill the 200 places and number 200 is the first dropped. The extra add after
  // the loop drops a second one, which must not bring a second line.
  for (int i = 0; i < 201; ++i) {
    squares.emplace_back(new Square(std::to_string(i), float(i), &log));
    collector.add(squares.back().get());
  }
  EXPECT_EQ(collector.mItems.size(), 200u);
  EXPECT_EQ(collector.mItems[199], squares[199].get());
  collector.add(squares.back().get());
  Mover mover;
  XUpdateAbleController updates;
  for (int i = 0; i < 202; ++i) updates.add(&mover);
  EXPECT_EQ(updates.mItems.size(), 200u);
  // Unhooked before the ASSERT below, which would leave the test at once and keep the hook set for
  // later tests.
  registerErrorFunc(nullptr);
  ASSERT_EQ(gTraced.size(), 2u) << "one line for each collection, however many it dropped";
  EXPECT_NE(gTraced[0].find("more than 200 things to draw"), std::string::npos) << gTraced[0];
  EXPECT_NE(gTraced[1].find("more than 200 things to update"), std::string::npos) << gTraced[1];
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Storyloom: the world has more than 200 things in view; those past 200 are not drawn\n")
      << "the one line seen without the trace";
}

TEST_F(CollectorTest, AHudWithoutOverridesScoresNothing) {
  struct Hud : HUDBase {};
  Hud hud;
  EXPECT_EQ(hud.getScore(), 0);
  EXPECT_EQ(hud.InputMsgHandler(InputMessage()), 0);
  // Only the address matters: the test needs a non-null pointer to compare with what getWorld
  // returns.
  auto* world = reinterpret_cast<XBaseGameWorld*>(&hud);
  hud.init(world);
  EXPECT_EQ(hud.getWorld(), world);
}

}  // namespace
