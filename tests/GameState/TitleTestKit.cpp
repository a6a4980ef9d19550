/*
 * Builds a small title on disk for the tests and starts the engine on it. Files go to relative
 * paths, so they land in the working directory, and their names must agree across the functions:
 * the book folder is the one StartEngine passes as the start book. A test that needs the book
 * calls WriteBook before StartEngine, and hands BookRows in as extra configuration rows.
 */
#include "TitleTestKit.h"

#include "HUD/StoryloomHUD_Mini.h"

#include "RenderSystem/BMPData.h"
#include "RenderSystem/UDImage.h"

// ASSERT_EQ returns from this function alone, so a failed save marks the test as failed but the
// caller carries on.
void WriteLogo(std::string const& path, unsigned char r, unsigned char g, unsigned char b) {
  BMPData record;
  record.width = 4;
  record.height = 4;
  record.pixelFormat = 1;
  record.bitsPerPixel = 32;
  record.pixels = new unsigned char[UDImage::TexelDataSize(4, 4, 1, 32, 0)];
  unsigned char const texel[4] = {r, g, b, 255};
  // Sixteen texels of four bytes each: the last one starts at byte 60 of 64.
  for (unsigned i = 0; i < 16; ++i) UDImage::PackTexel(1, 32, texel, record.pixels + i * 4);
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  ASSERT_EQ(0, UDImage::SaveUDIFile(path.c_str(), record, false));
}

std::string OverlaySceneXml(std::vector<std::string> const& controls) {
  std::string text =
      "<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><StoryloomHUD_Mini><Properties><Id>HUD</Id>"
      "<Width>480</Width><Height>272</Height></Properties>";
  int x = 0;
  for (std::string const& id : controls) {
    text += "<XuiButton><Properties><Id>" + id + "</Id><Width>40</Width><Height>40</Height><Position>" +
            std::to_string(x) + ",0,0</Position></Properties></XuiButton>";
    // A step of 50 leaves a gap of 10 between buttons 40 wide, so a press position belongs to one
    // button. Six controls end at 5 * 50 + 40 = 290, inside the width of 480.
    x += 50;
  }
  return text + "</StoryloomHUD_Mini></XuiCanvas>";
}

void WriteBook() {
  std::string config = "<Book><LoadingScene>L.xui</LoadingScene><LoadingSceneSkin>LS.xui</LoadingSceneSkin>";
  for (char const* s : {"S0", "S1", "S2"}) {
    // The digit of the folder name is the spread's id: "S2" gives Id 2, FilePath "S2/" and Name
    // "S2.xml".
    config += std::string("<Spread Id=\"") + s[1] + "\" FilePath=\"" + s + "/\" Name=\"" + s + ".xml\"/>";
    std::string const folder = std::string("Data/B/") + s + "/";
    WriteText(folder + s + ".xml", std::string("<Spread><XuiFile>") + s +
                                       ".xui</XuiFile><XuiSkinFile>Skin.xui</XuiSkinFile><AudioFolderPath>Audio"
                                       "</AudioFolderPath><Page Id=\"1\"/><Page Id=\"2\"/></Spread>");
    WriteText(folder + s + ".xui",
              std::string("<XuiCanvas version=\"000c\"><Properties><Id>R</Id></Properties><XuiScene><Properties><Id>") +
                  s +
                  "</Id><Width>480</Width><Height>272</Height></Properties><XuiElement><Properties><Id>E</Id>"
                  "</Properties></XuiElement><Timelines><NamedFrames><NamedFrame><Name>Turn</Name><Time>0</Time>"
                  "<Command>play</Command></NamedFrame></NamedFrames><Timeline><Id>E</Id><TimelineProp>Opacity"
                  "</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>30</Time><Prop>0"
                  "</Prop></KeyFrame></Timeline></Timelines></XuiScene></XuiCanvas>");
    WriteText(folder + "Skin.xui", "<XuiCanvas version=\"000c\"><Properties><Id>K</Id></Properties></XuiCanvas>");
  }
  WriteText("Data/B/BookConfig.xml", config + "</Book>");
}

// The reward spread is 2, the id WriteBook gives to folder S2.
std::vector<TitleConfig::Row> BookRows() { return {{"Book.B.RewardSpread", "int", "2"}}; }

// Returns -1 when the context cannot be set up, otherwise the status of the Storyloom start, which
// callers check for being at least 0.
int TitleTest::StartEngine(std::vector<TitleConfig::Row> more) {
  // A test may have placed a skin and HUD of its own.
  if (!std::filesystem::exists("Data/Xui/Skin/Default.xui"))
    WriteText("Data/Xui/Skin/Default.xui",
              "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties><XuiVisual><Properties><Id>"
              "XuiButton</Id></Properties></XuiVisual></XuiCanvas>");
  if (!std::filesystem::exists("Data/Xui/Hud.xui"))
    WriteText("Data/Xui/Hud.xui", OverlaySceneXml({"left_arrowhead", "right_arrowhead", "Up_Arrowhead",
                                                   "button_Repeate", "button_Activate", "button_Read_the_stor"}));
  std::vector<TitleConfig::Row> rows = {{"Root.StartBook", "string", "B"},
                                        {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                        {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                        {"Root.HUD", "string", "Hud.xui"}};
  rows.insert(rows.end(), more.begin(), more.end());
  // The fixture owns the configuration, so it lives on after this call while the engine runs.
  mConfig.reset(new TitleConfig(rows));
  // The mini overlay as its library registers it (a stand-in may have taken
  // its place in an earlier test).
  IStage::ISSetClassGlue(StoryloomHUD_Mini::BuiltInClass("StoryloomHUD_Mini", "XuiScene"));
  if (ISCore_Init_Context(nullptr) != 0) return -1;
  // The book name is set between the two starts, once the context exists and before Storyloom
  // comes up.
  ISCore_SetBookName("B");
  return ISCore_Init_Storyloom(nullptr);
}
