/*
 * Runs the built host on a copy of the demo title whose start scene is replaced by a small drag
 * scene, then judges the drag by the colours of single pixels. The skin and scene are written into
 * the copy, and its config is pointed at them. A scripted touch then picks the item up, carries it
 * to the container and lets go. Captures from before, during and after the drag are compared with
 * the three picture colours.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

// The three colours lie far more than the tolerance of Near apart, so a sampled pixel can match
// only one of them.
const Rgb kMeadow{60, 160, 80};
const Rgb kFruit{240, 200, 40};  // the item's picture
const Rgb kBasket{200, 90, 40};  // the picture under the container

// Each channel may differ by up to 2: a red of 238 still counts as kFruit's 240, 237 does not.
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// The item's look: the yellow picture, with a still "Normal" and a "Drag" range.
const char kSkin[] = R"(<XuiCanvas version="000c"><Properties><Id>Skin</Id></Properties>
  <XuiVisual><Properties><Id>XuiDragableItem</Id><Width>80</Width><Height>60</Height></Properties>
    <XuiImage><Properties><Id>Picture</Id><Width>80</Width><Height>60</Height><ImagePath>forward.png</ImagePath></Properties></XuiImage>
    <Timelines>
      <NamedFrames>
        <NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndNormal</Name><Time>10</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>Drag</Name><Time>11</Time><Command>play</Command></NamedFrame>
        <NamedFrame><Name>EndDrag</Name><Time>20</Time><Command>play</Command></NamedFrame>
      </NamedFrames>
      <Timeline><Id>Picture</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame></Timeline>
    </Timelines>
  </XuiVisual>
</XuiCanvas>)";

// A meadow with the basket picture under a container at (300, 150) and the
// fruit at (40, 170).
const char kScene[] =
    R"(<XuiCanvas version="000c"><Properties><Id>Root</Id><Width>480</Width><Height>272</Height></Properties>
  <XuiScene><Properties><Id>Meadow</Id><Width>480</Width><Height>272</Height></Properties>
    <XuiImage><Properties><Id>Background</Id><Width>480</Width><Height>272</Height><ImagePath>meadow.png</ImagePath></Properties></XuiImage>
    <XuiImage><Properties><Id>BasketPicture</Id><Position>300,150,0</Position><Width>80</Width><Height>60</Height><ImagePath>back.png</ImagePath></Properties></XuiImage>
    <XuiDragableContainer><Properties><Id>Basket</Id><Position>300,150,0</Position><Width>100</Width><Height>80</Height><Tag>fruit</Tag></Properties></XuiDragableContainer>
    <DemoDockingItem><Properties><Id>Fruit</Id><Position>40,170,0</Position><Width>80</Width><Height>60</Height><Tag>fruit</Tag></Properties></DemoDockingItem>
  </XuiScene>
</XuiCanvas>)";

TEST(DragDropRun, AnItemDraggedOntoItsContainerIsDrawnDockedThere) {
  TempFolder dir;
  // The edits below go into this copy, so the demo title itself stays as it was.
  std::system(("cp -r " + Quote(DEMO_TITLE) + " " + Quote(dir / "Title")).c_str());
  const std::string folder = dir / "Title/Data/Xui/Drag";
  // The skin and scene name their pictures without a folder, so the demo's PNGs are put beside
  // them. The wildcard stays outside the quotes for the shell to expand it.
  std::system(("mkdir -p " + Quote(folder) + " && cp " + Quote(dir / "Title/Data/Xui/Demo") + "/*.png " + Quote(folder))
                  .c_str());
  WriteAll(folder + "/Skin.xui", kSkin);
  WriteAll(folder + "/DemoMeadow.xui", kScene);
  std::string config = ReadAll(dir / "Title/Data/config.xml");
  const std::string off = "name=\"SceneDemo\" type=\"string\" value=\"\"";
  // Without this stop, a config lacking the exact text would hand npos to replace, which throws.
  ASSERT_NE(config.find(off), std::string::npos);
  config.replace(config.find(off), off.size(), "name=\"SceneDemo\" type=\"string\" value=\"Data/Xui/Drag/\"");
  WriteAll(dir / "Title/Data/config.xml", config);
  // Grabbed 40, 30 into the picture, dragged by (260, -20) and let go over
  // the container.
  WriteAll(dir / "events.txt", "30 touch 80 200\n32 touch 150 190\n34 touch 250 185\n36 touch 340 180\n40 release\n");
  // Frame 20 comes before the touch at 30, frame 38 between the last move at 36 and the release at
  // 40, and frame 60 is 20 frames after the release.
  RunResult run = RunHost(dir, "--virtual-clock --frames 60 --events " + Quote(dir / "events.txt") + " --capture " +
                                   Quote(dir / "cap") + " --capture-at 20,38,60 " + Quote(STORYLOOM_LIB) + " " +
                                   Quote(dir / "Title"));
  ASSERT_EQ(run.status, 0) << run.output;
  auto at = [&](int frame, int x, int y) { return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y); };

  // The starting picture: the fruit spans x 40 to 120 and y 170 to 230, the basket x 300 to 380
  // and y 150 to 210, and (200, 100) lies clear of both.
  EXPECT_TRUE(Near(at(20, 80, 200), kFruit)) << at(20, 80, 200);
  EXPECT_TRUE(Near(at(20, 340, 180), kBasket)) << at(20, 340, 180);
  EXPECT_TRUE(Near(at(20, 200, 100), kMeadow)) << at(20, 200, 100);
  // Dragging: the picture under the finger, the item still in its place.
  EXPECT_TRUE(Near(at(38, 340, 180), kFruit)) << at(38, 340, 180);
  EXPECT_TRUE(Near(at(38, 80, 200), kFruit)) << at(38, 80, 200);
  // Dropped: docked on the container, its old place empty.
  EXPECT_TRUE(Near(at(60, 340, 180), kFruit)) << at(60, 340, 180);
  // Meadow here shows that the item moved rather than being drawn twice, as it was at frame 38.
  EXPECT_TRUE(Near(at(60, 80, 200), kMeadow)) << at(60, 80, 200);
}

}  // namespace
