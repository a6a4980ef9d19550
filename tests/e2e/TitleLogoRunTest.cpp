// A copy of the page fixture title with a logo, played by zuli-host on the
// virtual clock: the logo fades in over 1 s, holds 2 s, fades out over 1 s,
// then the book's first page shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

const Rgb kLogo{200, 120, 40};
const Rgb kHudBar{40, 60, 200};

// About half the logo's colour: the fade starts a frame or two after the
// host's first frame, when the game state has been switched to.
bool AboutHalf(const Rgb& c) {
  auto part = [](int v, int full) { return v >= full * 35 / 100 && v <= full * 65 / 100; };
  return part(c.r, kLogo.r) && part(c.g, kLogo.g) && part(c.b, kLogo.b);
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// PageBook with "Root.Logo1" naming the logo picture.
std::string TitleWithLogo(const TempFolder& dir) {
  const std::string title = dir / "PageBook";
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(title)).c_str());
  std::system(("cp " + Quote(std::string(PAGEBOOK_TITLE) + "/../Logo/logo.png") + " " + Quote(title + "/Data/logo.png"))
                  .c_str());
  std::string config = ReadAll(title + "/Data/config.xml");
  const std::string anchor = "<p name=\"StartBook\" type=\"string\" value=\"PageBook\"/>";
  config.replace(config.find(anchor), anchor.size(),
                 anchor + "\n      <p name=\"Logo1\" type=\"string\" value=\"Data/logo.png\"/>");
  WriteAll(title + "/Data/config.xml", config);
  return title;
}

TEST(TitleLogoRun, TheLogoFadesInHoldsAndFadesOutBeforeTheFirstPage) {
  TempFolder dir;
  const std::string title = TitleWithLogo(dir);
  RunResult run = RunHost(dir, "--virtual-clock --frames 260 --capture " + Quote(dir / "cap") +
                                   " --capture-at 30,120,210,255 " + Quote(STORYLOOM_LIB) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;
  auto at = [&](int frame, int x, int y) { return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y); };
  EXPECT_TRUE(AboutHalf(at(30, 240, 136))) << at(30, 240, 136) << ": half way through the fade-in";
  EXPECT_TRUE(Near(at(120, 240, 136), kLogo, 3)) << at(120, 240, 136) << ": the hold";
  EXPECT_TRUE(AboutHalf(at(210, 240, 136))) << at(210, 240, 136) << ": half way through the fade-out";
  EXPECT_TRUE(Near(at(255, 10, 10), kHudBar, 2)) << at(255, 10, 10) << ": the book after four seconds";
  EXPECT_EQ(run.output.find("Init_Storyloom_Resource failed"), std::string::npos) << run.output;
}

}  // namespace
