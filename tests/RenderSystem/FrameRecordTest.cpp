#include "RenderSystem/FrameRecord.h"

#include <gtest/gtest.h>

#include <functional>

#include "Base/Singleton.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderTestSupport.h"

namespace {

struct Drawing {
  float x = 10;
  float clear = 0;  // the clear colour's grey
  bool blend = true;
  bool redTexture = true;
  GLfixed green = 65536;  // GL's current colour, green channel
};

class FrameRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    beginTestFrame();
    red = makeSolidTexture(255, 0, 0);
    blue = makeSolidTexture(0, 0, 255);
  }
  void TearDown() override {
    const unsigned names[2] = {red, blue};
    GLPort::tglDeleteTextures(2, names);
    glEnable(GL_BLEND);
    glColor4x(65536, 65536, 65536, 65536);
  }

  // One frame: a clear, then a 20 x 20 quad through the batcher.
  uint64_t Record(FrameRecord::Mode mode, const Drawing& d, bool clearFirst = true) {
    FrameRecord::Begin(mode);
    glClearColor(d.clear, d.clear, d.clear, 1.0f);
    if (clearFirst) RH_ClearScreen();
    if (d.blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    glColor4x(65536, d.green, 65536, 65536);
    batcher.begin(3);
    batcher.swapTexture(d.redTexture ? red : blue, 0, 0.0f);
    const float xs[4] = {d.x, d.x + 20, d.x + 20, d.x}, ys[4] = {10, 10, 30, 30};
    const float ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      batcher.vertex2(xs[i], ys[i]);
      batcher.tex2(ss[i], ts[i]);
    }
    batcher.end();
    if (!clearFirst) RH_ClearScreen();
    return FrameRecord::End();
  }

  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  unsigned red = 0;
  unsigned blue = 0;
};

TEST_F(FrameRecordTest, AProbeSignsAsTheDrawnFrameAndLeavesThePictureAlone) {
  const uint64_t drawn = Record(FrameRecord::kDraw, Drawing());
  EXPECT_NE(drawn, 0u);
  EXPECT_EQ(Record(FrameRecord::kDraw, Drawing()), drawn);

  Drawing other;
  other.x = 100;
  other.clear = 1.0f;
  const uint64_t probed = Record(FrameRecord::kProbe, other);
  EXPECT_NE(probed, drawn);
  EXPECT_EQ(Record(FrameRecord::kProbe, Drawing()), drawn);
  // Neither probe cleared nor drew: the first frame's picture stays.
  Frame frame;
  EXPECT_RGB(frame, 20, 20, 255, 0, 0);
  EXPECT_RGB(frame, 110, 20, 0, 0, 0);
  EXPECT_RGB(frame, 300, 200, 0, 0, 0);

  EXPECT_EQ(Record(FrameRecord::kDraw, other), probed);
  Frame redrawn;
  EXPECT_RGB(redrawn, 110, 20, 255, 0, 0);
  EXPECT_RGB(redrawn, 20, 20, 255, 255, 255);
}

TEST_F(FrameRecordTest, EveryChangeToWhatIsDrawnChangesTheSignature) {
  const uint64_t base = Record(FrameRecord::kDraw, Drawing());
  const struct {
    const char* what;
    std::function<void(Drawing&)> change;
  } cases[] = {
      {"the quad one pixel over", [](Drawing& d) { d.x += 1; }},
      {"the clear colour", [](Drawing& d) { d.clear = 0.5f; }},
      {"blending off", [](Drawing& d) { d.blend = false; }},
      {"another texture", [](Drawing& d) { d.redTexture = false; }},
      {"GL's current colour", [](Drawing& d) { d.green = 0; }},
  };
  for (const auto& c : cases) {
    Drawing d;
    c.change(d);
    const uint64_t changed = Record(FrameRecord::kProbe, d);
    EXPECT_NE(changed, base) << c.what;
    EXPECT_NE(changed, 0u) << c.what;
  }
  EXPECT_EQ(Record(FrameRecord::kProbe, Drawing()), base);
}

TEST_F(FrameRecordTest, AFrameThatCannotStandForItsPictureHasNoSignature) {
  // Drawn over what the last frame left, the same draws make another picture.
  EXPECT_EQ(Record(FrameRecord::kDraw, Drawing(), false), 0u);

  FrameRecord::Begin(FrameRecord::kProbe);
  RH_ClearScreen();
  EXPECT_FALSE(FrameRecord::DrawUnseen());
  EXPECT_EQ(FrameRecord::End(), 0u);

  // Unrecorded, every clear and draw reaches GL and nothing is signed.
  FrameRecord::Begin(FrameRecord::kOff);
  EXPECT_TRUE(FrameRecord::Drawing());
  EXPECT_TRUE(FrameRecord::Draw(GL_TRIANGLES, 6, nullptr, 0));
  EXPECT_EQ(FrameRecord::End(), 0u);
}

}  // namespace
