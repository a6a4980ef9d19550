// A fixture page with a normal, a focused and a disabled button, drawn into a
// canvas layer in process and by "larkspur-tool page render".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Canvas/CanvasLayer.h"
#include "FrameCapture.h"
#include "PageFixture.h"
#include "ToolRun.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIGrid.h"

namespace {

using Pixel = std::vector<int>;

// A cleared layer holds transparent black, so a match means that nothing was drawn there.
const Pixel kNone{0, 0, 0, 0};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kGrey{128, 128, 128, 255};

// Three 40 x 30 buttons: along the top of the horizontal page, down the left
// of the vertical one. Each has red, green and blue looks (normal, focus,
// disabled) of 4 x 4 pixels; "pulse" moves the first button right by 100.
std::string FixturePage(bool vertical) {
  std::string page = vertical ? "<Page Width='272' Height='480'>" : "<Page Width='480' Height='272'>";
  const char* names[] = {"normal", "focused", "disabled"};
  for (int i = 0; i < 3; ++i) {
    // The buttons start 80 pixels apart along the page's long side, at 20, 100 and 180.
    const int x = vertical ? 20 : 20 + 80 * i, y = vertical ? 20 + 80 * i : 20;
    // SelectedBackground is the look of the focused button and FocusBackground that of the
    // disabled one, whatever the attribute names suggest.
    page += std::string("<ImageButton Name='") + names[i] + "' Id='" + std::to_string(i) + "' x='" + std::to_string(x) +
            "' y='" + std::to_string(y) +
            "' Width='40' Height='30' NormalBackground='red' SelectedBackground='green' FocusBackground='blue'" +
            (i == 0 ? " AnimSetNum='1'><AnimationSet KeyFrameNum='2' Name='pulse'><KeyFrame Time='0'/>"
                      "<KeyFrame Time='1' x='100'/></AnimationSet></ImageButton>"
                    : "/>");
  }
  // One grey pixel in the corner, clear of the buttons. As an Image it also serves as a control
  // that cannot take the focus.
  return page + "<Image Name='backdrop' x='0' y='0' Width='1' Height='1' NormalBackground='grey'/></Page>";
}

struct PagePixels : ::testing::Test {
  PageTitle title;
  // The button pictures are only 4 x 4 and are stretched to 40 x 30, so a right colour at a
  // button's edge checks the scaling too.
  PagePixels() {
    title.Picture("red", 4, 4, 255, 0, 0);
    title.Picture("green", 4, 4, 0, 255, 0);
    title.Picture("blue", 4, 4, 0, 0, 255);
    title.Picture("grey", 1, 1, 128, 128, 128);
    title.Page("fixture.xml", FixturePage(false));
    title.Page("fixture_v.xml", FixturePage(true));
  }

  // The page drawn as the widget draws it, into a 480 x 272 layer.
  std::vector<unsigned char> Draw(const std::string& page, EOrientationStatus orientation) {
    YGUIGrid grid(nullptr);
    grid.LoadFromXml(title.PagePath(page));
    grid.GetControlByName("disabled")->Disable();
    grid.RequestFocus(grid.GetControlByName("focused"));
    grid.Update(0.0f);
    CanvasLayer layer;
    layer.Initialize(0, 0, 480, 272);
    layer.Clear();
    grid.Render(layer, orientation);
    // The pixels, 480 x 272 x 4 = 522240 bytes, are copied out before Destroy() ends the use of
    // the layer's buffer.
    std::vector<unsigned char> pixels(layer.GetBuffer(), layer.GetBuffer() + 480 * 272 * 4);
    layer.Destroy();
    grid.Destroy();
    return pixels;
  }
};

// Serves both the layer copy and a decoded PNG, each in rows of 480 RGBA pixels: point 1, 1 starts
// at byte (480 + 1) x 4 = 1924. The row length is fixed and the index goes unchecked, so the size
// of a PNG has to be known first.
template <class Bytes>
Pixel At(const Bytes& rgba, int x, int y) {
  const std::size_t i = (std::size_t(y) * 480 + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Logical page points of the vertical page as they land on the 480 x 272 screen in orientation 1.
Pixel AtPortrait(const std::vector<unsigned char>& rgba, int x, int y) { return At(rgba, 479 - y, x); }

TEST_F(PagePixels, EachButtonDrawsItsLookOverItsRenderRectangle) {
  const std::vector<unsigned char> h = Draw("fixture.xml", eOrientationLandscape);
  const struct {
    int left;
    Pixel look;
  } buttons[] = {{20, kRed}, {100, kGreen}, {180, kBlue}};
  // A button covers 40 columns and 30 rows from its corner: left + 39 and row 49 are the last
  // inside, left + 40 and row 50 the first outside.
  for (const auto& b : buttons) {
    EXPECT_EQ(At(h, b.left, 20), b.look) << b.left;
    EXPECT_EQ(At(h, b.left + 39, 49), b.look) << b.left;
    EXPECT_EQ(At(h, b.left + 20, 35), b.look) << b.left;
    EXPECT_EQ(At(h, b.left + 40, 35), kNone) << b.left;
    EXPECT_EQ(At(h, b.left + 20, 50), kNone) << b.left;
  }
  EXPECT_EQ(At(h, 0, 0), kGrey) << "a picture drawn after the buttons";

  const std::vector<unsigned char> v = Draw("fixture_v.xml", eOrientationPortrait);
  const struct {
    int top;
    Pixel look;
  } twins[] = {{20, kRed}, {100, kGreen}, {180, kBlue}};
  // The same edges in page coordinates. The far corner of the focused button, 59, 129, is read
  // from the screen at 479 - 129 = 350, 59.
  for (const auto& b : twins) {
    EXPECT_EQ(AtPortrait(v, 20, b.top), b.look) << b.top;
    EXPECT_EQ(AtPortrait(v, 59, b.top + 29), b.look) << b.top;
    EXPECT_EQ(AtPortrait(v, 60, b.top + 10), kNone) << b.top;
    EXPECT_EQ(AtPortrait(v, 30, b.top + 30), kNone) << b.top;
  }
}

struct PageRender : PagePixels {
  std::string out = title.Path() + "/out.png";
  std::vector<uint8_t> png;
  int width = 0, height = 0;
  ToolRun Render(const std::string& page, const std::string& options) {
    const ToolRun run =
        runToolAt(LARKSPUR_TOOL_PATH, "page render " + title.PagePath(page) + " " + out + " " + options);
    // Cleared first, so that a failed run leaves no pixels of an earlier one behind to be
    // compared.
    png.clear();
    if (run.status == 0) {
      EXPECT_TRUE(ZuliHost::FrameCapture::ReadPng(out, png, width, height));
    }
    return run;
  }
};

TEST_F(PageRender, WritesTheFramesTheWidgetDraws) {
  ASSERT_EQ(Render("fixture.xml", "--focus focused --disable disabled").status, 0);
  ASSERT_EQ(width, 480);
  ASSERT_EQ(height, 272);
  const std::vector<unsigned char> h = Draw("fixture.xml", eOrientationLandscape);
  // The points cover each button, the first column right of the last one, the grey corner and an
  // empty area. Draw() gets the same focus and disabled state as the options.
  for (auto [x, y] : {std::pair<int, int>{20, 20}, {119, 30}, {219, 49}, {220, 49}, {0, 0}, {300, 200}})
    EXPECT_EQ(At(png, x, y), At(h, x, y)) << x << "," << y;

  ASSERT_EQ(Render("fixture_v.xml", "--orientation 1 --focus focused --disable disabled").status, 0);
  ASSERT_EQ(width, 480) << "the vertical page is drawn turned onto the landscape screen";
  ASSERT_EQ(height, 272);
  const std::vector<unsigned char> v = Draw("fixture_v.xml", eOrientationPortrait);
  for (auto [x, y] : {std::pair<int, int>{20, 20}, {59, 129}, {40, 200}, {60, 200}, {0, 0}})
    EXPECT_EQ(At(png, 479 - y, x), AtPortrait(v, x, y)) << x << "," << y;
}

TEST_F(PageRender, PlaysAnAnimationToTheGivenTime) {
  // "pulse" moves the first button by 100 in a second, so at 0.5 s it covers columns 70 to 109.
  // From column 100 on it overlaps the second button, and both are red.
  ASSERT_EQ(Render("fixture.xml", "--anim pulse --at 0.5").status, 0);
  EXPECT_EQ(At(png, 20, 20), kNone) << "moved away";
  EXPECT_EQ(At(png, 70, 20), kRed) << "50 pixels on at half time";
  EXPECT_EQ(At(png, 109, 49), kRed);
  EXPECT_EQ(At(png, 110, 49), kRed) << "the second button, normal without --focus";
}

TEST_F(PageRender, RefusesWhatItCannotDraw) {
  title.Page("bad.xml", "<Page><Image></Page>");
  // Status 1 stands for a page that cannot be drawn as asked: it does not parse, does not exist,
  // lacks the animation, or the named control takes no focus.
  EXPECT_EQ(Render("bad.xml", "").status, 1);
  EXPECT_EQ(Render("missing.xml", "").status, 1);
  EXPECT_EQ(Render("fixture.xml", "--anim none --at 1").status, 1);
  EXPECT_EQ(Render("fixture.xml", "--focus backdrop").status, 1);
  // Status 2 stands for a bad command line: an orientation out of range, --anim or --at without
  // the other, a negative time or an option that is not accepted.
  for (const char* options : {"--orientation 4", "--anim pulse", "--at 1", "--at -1 --anim pulse", "--frames 2"})
    EXPECT_EQ(Render("fixture.xml", options).status, 2) << options;
}

}  // namespace
