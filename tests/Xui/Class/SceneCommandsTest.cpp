// Runs the built storyloom-tool's scene commands on small scene files and on
// the scene demo title's scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameCapture.h"
#include "ScopedTempFolder.h"
#include "ToolRun.h"

namespace {

// The Prop values of a KeyFrame follow the order of the TimelineProp entries, so the key at 30
// sets Opacity to 1 and Position to 100,0,0. A hidden element, a jump between named frames and an
// eased key are there to give the dump and the conversions something to lose.
char const kScene[] = R"(<XuiCanvas version="000c">
  <Properties><Id>Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiElement><Properties><Id>Box</Id><Opacity>0.5</Opacity><Position>10,20,0</Position></Properties></XuiElement>
  <XuiElement><Properties><Id>Label</Id><Show>false</Show></Properties></XuiElement>
  <Timelines>
    <NamedFrames>
      <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
      <NamedFrame><Name>Jump</Name><Time>10</Time><Command>GotoAndPlay</Command><CommandParams>End</CommandParams></NamedFrame>
      <NamedFrame><Name>End</Name><Time>30</Time><Command>stop</Command></NamedFrame>
    </NamedFrames>
    <Timeline><Id>Box</Id><TimelineProp>Opacity</TimelineProp><TimelineProp>Position</TimelineProp>
      <KeyFrame><Time>0</Time><Prop>0</Prop><Prop>0,0,0</Prop></KeyFrame>
      <KeyFrame><Time>30</Time><Interpolation>2</Interpolation><EaseIn>20</EaseIn><EaseOut>-30</EaseOut>
        <EaseScale>50</EaseScale><Prop>1</Prop><Prop>100,0,0</Prop></KeyFrame>
    </Timeline>
  </Timelines>
</XuiCanvas>)";

// Gives an empty string for a file that cannot be opened as well as for an empty one. The check
// that no picture was written relies on this. Binary mode keeps line ends from being translated.
std::string Bytes(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Width and height of a PNG from its header chunk; 0 when it is none.
std::pair<unsigned, unsigned> PngSize(std::string const& bytes) {
  // 24 bytes are the 8 of the signature, 4 each for the chunk's length and type, and 4 each for
  // width and height. The letters "PNG" start at byte 1, after the signature's non-text first
  // byte.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // PNG numbers have their high byte first: 00 00 01 E0 is 1 * 256 + 224 = 480. The cast to
  // unsigned char comes first because a char of 0x80 or more could otherwise widen to a negative
  // number and set the upper bits.
  auto word = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
  };
  return {word(16), word(20)};
}

TEST(SceneCommands, ConvertBothWaysKeepsWhatDumpShows) {
  ScopedTempFolder folder;
  std::string const xml = folder.write("in.xui", kScene);
  ToolRun const original = runTool("scene dump " + xml);
  ASSERT_EQ(original.status, 0) << original.err;
  // The dump has to show these details to begin with; if it dropped them, equal dumps further down
  // would prove little. The command written as GotoAndPlay is expected in lower case.
  for (char const* line :
       {"XuiCanvas \"Root\"", "  XuiElement \"Box\"", "frame \"Jump\" at 10: gotoandplay \"End\"",
        "timeline \"Box\": Opacity Position", "key at 30 eased (in 20 out -30 scale 50):", "Show = false"}) {
    EXPECT_NE(original.out.find(line), std::string::npos) << line << "\n" << original.out;
  }
  // Goes from text to binary and back to text, so both readers and both writers take part. The
  // expected dump is that of the hand-written scene.
  ASSERT_EQ(runTool("scene convert " + xml + " " + (folder / "out.xub")).status, 0);
  ASSERT_EQ(runTool("scene convert " + (folder / "out.xub") + " " + (folder / "back.xui")).status, 0);
  EXPECT_EQ(runTool("scene dump " + (folder / "out.xub")).out, original.out);
  EXPECT_EQ(runTool("scene dump " + (folder / "back.xui")).out, original.out);
  // A second binary made from the converted text must match the first byte for byte, which also
  // catches a loss that the dump does not print.
  ASSERT_EQ(runTool("scene convert " + (folder / "back.xui") + " " + (folder / "again.xub")).status, 0);
  EXPECT_EQ(Bytes(folder / "again.xub"), Bytes(folder / "out.xub"));
}

TEST(SceneCommands, BadInputAndCommandLines) {
  ScopedTempFolder folder;
  std::string const xml = folder.write("in.xui", kScene);
  // The extension is that of a binary scene but the content is not, so the failure comes from
  // reading the file and not from the command line.
  std::string const junk = folder.write("junk.xub", "0BUX not a scene");
  std::string const png = folder / "out.png";
  // Status 2 goes with a wrong command line and the usage text, status 1 with a file that cannot
  // be found, read or written. The text is looked for in the error output.
  struct Case {
    std::string mArguments;
    int mStatus;
    char const* mSays;
  } const cases[] = {
      {"scene dump " + (folder / "none.xui"), 1, "no such file"},
      {"scene dump " + junk, 1, "cannot read"},
      {"scene convert " + xml + " " + (folder / "out.txt"), 2, "usage"},
      {"scene convert " + junk + " " + (folder / "out.xui"), 1, "cannot read"},
      {"scene convert " + xml + " " + (folder / "no/such/dir.xub"), 1, "cannot write"},
      {"scene render " + xml + " " + png, 2, "usage"},
      {"scene render " + xml + " --at soon " + png, 2, "usage"},
      {"scene render " + xml + " --at -5 " + png, 2, "usage"},
      {"scene render " + xml + " --skin " + (folder / "none.xui") + " --at 0 " + png, 1, "no such file"},
      {"scene render " + xml + " --skin " + junk + " --at 0 " + png, 1, "cannot read"},
  };
  for (Case const& c : cases) {
    ToolRun const run = runTool(c.mArguments);
    EXPECT_EQ(run.status, c.mStatus) << c.mArguments;
    EXPECT_NE(run.err.find(c.mSays), std::string::npos) << c.mArguments << ": " << run.err;
  }
  // The render cases above all name this file, so it would exist if one of them had drawn before
  // it failed.
  EXPECT_EQ(Bytes(png), "") << "nothing written";
}

TEST(SceneCommands, AFadeFromStartToAStopFrameStaysInOnceItEnds) {
  ScopedTempFolder folder;
  // 8 x 8 pixels of four bytes, 256 in all. The loop sets the first and last byte of each pixel,
  // red and alpha, which makes the picture opaque red.
  std::vector<std::uint8_t> pixels(8 * 8 * 4, 0);
  for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
  std::string error;
  ASSERT_TRUE(ZuliHost::FrameCapture::WritePng(folder / "red.png", pixels, 8, 8, error)) << error;
  // The picture fades in from "Start" at 0 to the stop at 30, its last keyframe.
  std::string const xml = folder.write("fade.xui", R"(<XuiCanvas version="000c">
  <Properties><Id>Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiImage><Properties><Id>Picture</Id><Width>8</Width><Height>8</Height><ImagePath>)" +
                                                       (folder / "red.png") + R"(</ImagePath>
    <Opacity>0</Opacity></Properties></XuiImage>
  <Timelines>
    <NamedFrames>
      <NamedFrame><Name>Start</Name><Time>0</Time><Command>play</Command></NamedFrame>
      <NamedFrame><Name>Stop</Name><Time>30</Time><Command>stop</Command></NamedFrame>
    </NamedFrames>
    <Timeline><Id>Picture</Id><TimelineProp>Opacity</TimelineProp>
      <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>1</Prop></KeyFrame>
    </Timeline>
  </Timelines>
</XuiCanvas>)");
  // The times count on 60 timeline frames a second: 250 ms is frame 15, with an opacity of about
  // 0.5, and 500 ms is the stop at frame 30. 520 and 1000 ms lie behind the stop and show that the
  // picture neither vanishes nor starts its fade again.
  for (int ms : {250, 500, 520, 1000}) {
    std::string const png = folder / ("at" + std::to_string(ms) + ".png");
    ToolRun const render = runTool("scene render " + xml + " --at " + std::to_string(ms) + " " + png);
    ASSERT_EQ(render.status, 0) << render.err;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ZuliHost::FrameCapture::ReadPng(png, rgba, w, h));
    // The red byte of the pixel in row 4, column 4 of a 480 pixel wide frame: (4 * 480 + 4) * 4 =
    // 7696.
    std::size_t const at = (4u * 480u + 4u) * 4u;  // inside the 8 x 8 picture at the top left
    if (ms == 250) {
      // Half of 255 is about 128; the wide limits leave room for a frame more or less and for
      // rounding, but rule out both ends of the fade.
      EXPECT_GT(rgba[at], 60) << "half way in";
      EXPECT_LT(rgba[at], 200) << "half way in";
    } else {
      EXPECT_GE(rgba[at], 250) << "at " << ms << " ms the picture is in";
    }
  }
}

TEST(SceneCommands, TheDemoSceneIsItsTwinAndRenders) {
  std::string const xml = std::string(DEMO_TITLE) + "/Data/Xui/TitleCard.xui";
  std::string const xub = std::string(DEMO_TITLE) + "/Data/Xui/TitleCard.xub";
  ScopedTempFolder folder;
  ASSERT_EQ(runTool("scene convert " + xml + " " + (folder / "fresh.xub")).status, 0);
  // After a change to TitleCard.xui this fails until the binary next to it is made again, as the
  // two are compared by their bytes.
  EXPECT_EQ(Bytes(folder / "fresh.xub"), Bytes(xub))
      << "the committed twin is up to date (tools/samples/make-scenes.sh)";
  ToolRun const dump = runTool("scene dump " + xub);
  EXPECT_NE(dump.out.find("timeline \"Lantern\": Opacity"), std::string::npos) << dump.out;
  // Rendered from the text form, while the dump above reads the committed binary, so both forms of
  // the scene are used.
  ToolRun const render = runTool("scene render " + xml + " --at 500 " + (folder / "card.png"));
  ASSERT_EQ(render.status, 0) << render.err;
  EXPECT_EQ(PngSize(Bytes(folder / "card.png")), std::make_pair(480u, 272u));
}

// The tool holds the classes the player registers, the HUDs' among them: a
// title's overlay, menu and activity menu read with their own classes, where
// a class nobody registered would be left out with its line.
TEST(SceneCommands, TheHudScenesOfATitleReadWithTheirOwnClasses) {
  std::string const xui = std::string(PAGEBOOK_TITLE) + "/Data/Xui/";
  struct Case {
    char const* file;
    char const* root;
  } const cases[] = {
      {"Hud.xui", "StoryloomHUD_Mini"}, {"Menu.xui", "StoryloomHUD"}, {"ActivityHUDTop.xui", "ActivityHUD"}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    ToolRun const dump = runTool("scene dump " + xui + c.file);
    EXPECT_EQ(dump.status, 0) << dump.err;
    // Looked for on its own because an element of an unregistered class is left out with a line,
    // which the exit status need not show.
    EXPECT_EQ(dump.err.find("no element class"), std::string::npos) << dump.err;
    // The line break and two spaces pin the class to the first level below the canvas. The space
    // at the end keeps "StoryloomHUD" from matching "StoryloomHUD_Mini".
    EXPECT_NE(dump.out.find(std::string("\n  ") + c.root + " "), std::string::npos) << dump.out;
  }
}

}  // namespace
