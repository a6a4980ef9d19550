/*
 * Checks the buttons of the overlay and of the menu it opens against the screen and the book.
 * MenuScene finds the menu through the overlay's settings, and Place flattens a scene into a list
 * with screen positions, which CheckMenuScreen then goes through. In both scenes it looks for
 * buttons past the screen's edge; in the menu it also looks for buttons to pages the book lacks
 * and for contents that do not fit the grid. Last, and apart from either scene, it follows the
 * contents buttons to the spreads they open.
 */
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HUD/ContentsGrid.h"
#include "HUD/StoryloomHUD.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "TitleCheck.h"
#include "TitleXml.h"

namespace {

// The warning about the edge spells the screen out as 480 x 272, so that text has to change
// together with these values.
const float kScreenWidth = static_cast<float>(Morvanta::Zuli::ZuliOpenGLConfig::kWidth);
const float kScreenHeight = static_cast<float>(Morvanta::Zuli::ZuliOpenGLConfig::kHeight);

struct Placed {
  // Points into the scene's document, so a list of these must not outlive the document it was made
  // from.
  const TiXmlElement* element;
  std::string id;
  float x, y, width, height;
  // Both Width and Height were read as whole numbers. When false, one or both sizes are 0 and the
  // edge check skips the element.
  bool sized;
  bool shown;  // it and every group above it
};

float Number(const char* text, int field) {
  // "x,y,z": the field-th number.
  const char* at = text;
  // Steps over one comma per field. For "12,40,0" and field 1 it stops at "40,0", and atof reads
  // 40 up to the next comma. Too few commas leave a null pointer, which gives 0.
  for (int i = 0; i < field && at; ++i) {
    at = std::strchr(at, ',');
    if (at) ++at;
  }
  return at ? static_cast<float>(std::atof(at)) : 0.0f;
}

// Every element of a scene with its place on the screen: its position and
// its parents' added up, as the framework draws it.
void Place(const TiXmlElement* e, float x, float y, bool shown, std::vector<Placed>& out) {
  for (; e; e = e->NextSiblingElement()) {
    const TiXmlElement* p = e->FirstChildElement("Properties");
    // An element without Properties has no place of its own, so its children take the parent's
    // place and visibility unchanged. The Properties elements, which are also among the children
    // walked, pass through here and add nothing.
    if (!p) {
      Place(e->FirstChildElement(), x, y, shown, out);
      continue;
    }
    Placed placed{e, TitleXml::TextOf(p->FirstChildElement("Id")), x, y, 0, 0, false, shown};
    // Positions are relative to the parent: a button at "20,10,0" in a group at "100,50,0" ends up
    // at 120, 60. Without a Position the element sits at its parent's corner.
    if (const TiXmlElement* at = p->FirstChildElement("Position")) {
      placed.x += Number(TitleXml::TextOf(at), 0);
      placed.y += Number(TitleXml::TextOf(at), 1);
    }
    int width = 0, height = 0;
    placed.sized = TitleXml::WholeNumber(TitleXml::TextOf(p->FirstChildElement("Width")), width) &&
                   TitleXml::WholeNumber(TitleXml::TextOf(p->FirstChildElement("Height")), height);
    placed.width = static_cast<float>(width);
    placed.height = static_cast<float>(height);
    // Only the exact text "false" hides an element. A hidden group also hides everything in it,
    // whatever the children's own Show says, since `shown` is handed down.
    if (const TiXmlElement* show = p->FirstChildElement("Show"))
      placed.shown = shown && std::string(TitleXml::TextOf(show)) != "false";
    // Parents go into the list before their children, and siblings in document order, so a search
    // for the first match follows the file.
    out.push_back(placed);
    Place(e->FirstChildElement(), placed.x, placed.y, placed.shown, out);
  }
}

// The fraction is cut, not rounded: 12.9 is written as 12.
std::string Whole(float value) { return std::to_string(static_cast<int>(value)); }

}  // namespace

// Gives the path of the scene named by the overlay's first PressPath with text, taken from the
// overlay's own folder. The result is empty when Root.HUD is not set, the overlay does not load or
// no such PressPath is there.
std::string TitleCheck::MenuScene(const std::string& ui) const {
  const Setting* hud = Find("Root.HUD");
  TiXmlDocument overlay;
  std::string why, menu;
  int at = 0;
  if (!hud || !TitleXml::Load(overlay, ui + TitleXml::Slashed(hud->value), why, at)) return menu;
  TitleXml::Walk(overlay.RootElement(), [&](const TiXmlElement* e) {
    if (menu.empty() && std::string(e->Value()) == "PressPath" && *TitleXml::TextOf(e))
      menu = TitleXml::Folder(ui + TitleXml::Slashed(hud->value)) + TitleXml::Slashed(TitleXml::TextOf(e));
  });
  return menu;
}

void TitleCheck::CheckMenuScreen(const std::string& ui, int pages) {
  const Setting* hud = Find("Root.HUD");
  const std::string menu = MenuScene(ui);
  // A scene that is not known stands here as an empty string, which the loop skips.
  const std::string scenes[] = {hud ? ui + TitleXml::Slashed(hud->value) : std::string(), menu};
  const Setting* count = Find("Book." + mBook + ".SpreadPageCount");
  for (const std::string& scene : scenes) {
    TiXmlDocument document;
    std::string why;
    int at = 0;
    if (scene.empty() || !TitleXml::Load(document, scene, why, at)) continue;
    std::vector<Placed> placed;
    Place(document.RootElement(), 0, 0, true, placed);
    for (const Placed& p : placed) {
      // The kind is matched by part of its name, so any element whose name contains "Button"
      // counts.
      const std::string kind = p.element->Value();
      if (kind.find("Button") == std::string::npos || !p.sized || !p.shown) continue;
      // The contents' buttons and page arrows are placed by the grid, below.
      if (p.id.compare(0, 13, "PreviewButton") == 0 || p.id == "ContentsBack" || p.id == "ContentsForward") continue;
      // The furthest overrun over the four edges; 0 or less means the button is wholly on the
      // screen. On a screen 480 wide, a button at x 450 that is 40 wide gives 490 - 480 = 10.
      const float past =
          std::max(std::max(-p.x, -p.y), std::max(p.x + p.width - kScreenWidth, p.y + p.height - kScreenHeight));
      if (past > 0)
        Warning(scene, p.element->Row(),
                "the button \"" + p.id + "\" at (" + Whole(p.x) + ", " + Whole(p.y) + "), " + Whole(p.width) + " x " +
                    Whole(p.height) + ", reaches " + Whole(past) + " px past the screen's edge (480 x 272): " +
                    (past >= std::min(p.width, p.height) ? "it cannot be pressed" : "a press there meets nothing"));
      // A page button whose page the book lacks leads nowhere.
      const struct {
        const char* id;
        const char* key;
        const char* page;
      } pagesOf[] = {{"Glossary page", "GlossarySpread", "glossary"}, {"Reword page", "RewardSpread", "badge board"}};
      for (const auto& page : pagesOf)
        if (scene == menu && p.id == page.id && !Find("Book." + mBook + "." + page.key)) {
          const TiXmlElement* props = p.element->FirstChildElement("Properties");
          const std::string label = props ? TitleXml::TextOf(props->FirstChildElement("Text")) : "";
          Warning(scene, p.element->Row(),
                  "the button \"" + p.id + "\"" + (label.empty() ? "" : " (\"" + label + "\")") + " opens the " +
                      page.page + ", which the book has none of (no Book." + mBook + "." + page.key +
                      "): the player does not show it; leave it out");
        }
    }
    // The rest concerns the contents grid, which is looked for in the menu alone and needs at
    // least one page.
    if (scene != menu || pages <= 0) continue;
    // The contents: as many page buttons as the grid has room for, each
    // opening a spread the book lists.
    // The page arrows count in the group alone, where the player looks for them.
    int arrows = 0;
    for (const Placed& p : placed) {
      if (p.id != "ContentsBack" && p.id != "ContentsForward") continue;
      // Climbs through all the parents, as the arrow may sit in a group of its own within
      // PreviewGroup. ContentsBack sets bit 1 and ContentsForward bit 2, so 3 means both were
      // found there.
      for (const TiXmlNode* up = p.element->Parent(); up && up->ToElement(); up = up->Parent()) {
        const TiXmlElement* props = up->ToElement()->FirstChildElement("Properties");
        if (props && std::string(TitleXml::TextOf(props->FirstChildElement("Id"))) == "PreviewGroup")
          arrows |= p.id == "ContentsBack" ? 1 : 2;
      }
    }
    for (const Placed& p : placed) {
      if (p.id != "PreviewGroup") continue;
      // The grid is laid out in pages only when both arrows exist. With 20 pages and 12 cells, the
      // warning names buttons 13 to 20. The second layout asks whether paging would hold every
      // button, so that arrows are suggested only where they would help.
      const std::size_t laidOut = ContentsGrid::Layout(pages, p.width, p.y, kScreenHeight, arrows == 3).cells.size();
      // Pages of buttons would show them all where the menu lacks an arrow.
      const bool pagesWould =
          arrows != 3 &&
          static_cast<int>(ContentsGrid::Layout(pages, p.width, p.y, kScreenHeight, true).cells.size()) == pages;
      if (static_cast<int>(laidOut) < pages)
        Warning(count ? "Data/config.xml" : scene, count ? count->line : p.element->Row(),
                "the menu's contents have room for " + std::to_string(laidOut) + " of its " + std::to_string(pages) +
                    " page buttons (PreviewGroup at y " + Whole(p.y) + ", " + Whole(p.width) + " wide, in " + scene +
                    "): buttons " + std::to_string(laidOut + 1) + " to " + std::to_string(pages) + " are not shown" +
                    (pagesWould ? "; the buttons \"ContentsBack\" and \"ContentsForward\" in PreviewGroup would "
                                  "show them in pages"
                                : ""));
      // Only the first PreviewGroup in the scene is judged.
      break;
    }
  }
  const Setting* toc = Find("Book." + mBook + ".TocMap");
  std::vector<StoryloomHUD::TocPair> map;
  StoryloomHUD::MakeTocMap(toc ? toc->value.c_str() : "", map);
  for (int n = 1; n <= pages; ++n) {
    // Buttons are numbered from 1 but mapped from 0, so button 1 asks for 0.
    const int spread = StoryloomHUD::MapThrough(map, n - 1);
    if (mSpreadIds.count(spread)) continue;
    Warning("Data/config.xml", count ? count->line : (toc ? toc->line : 0),
            "the menu's contents button " + std::to_string(n) + " opens spread " + std::to_string(spread) +
                (toc ? " (through TocMap)" : "") +
                ", which the book does not list: SpreadPageCount and "
                "OtherPageCount add up to " +
                std::to_string(pages) + ", more pages than the contents can open");
    // The first button that leads nowhere stands for all the later ones, which are not tried.
    break;
  }
}
