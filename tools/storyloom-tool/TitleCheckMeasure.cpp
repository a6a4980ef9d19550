/*
 * Finds texts that the player would cut off and warns about each with its box and the pixels lost.
 * MeasureLater queues a text with the place it is shown; MeasureTexts adds the badge texts from
 * the config, then works through the queue. An entry that names a scene takes its box from
 * StoryBoxOf and is laid out by StoryCut, while one without a scene takes its box from the default
 * skin through BoxOf and is measured by XuiTextCut. Fonts need a live GL context, so measuring
 * waits until the whole queue is gathered, and the fonts and render system are torn down before
 * that context ends.
 */
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/XFontManager.h"
#include "TitleCheck.h"
#include "IStage/Elements/ISMediaText.h"
#include "IStage/StoryText/ISStoryText.h"
#include "TitleXml.h"
#include "Xui/Class/XuiTextPresenter.h"

namespace {

// A text element as a skin gives it: its box and its font.
struct TextBox {
  int width = 0, height = 0;
  // The point size. It stays 0 where the skin gives none, and MeasureTexts skips such a box.
  float size = 0;
  std::string font;
  unsigned style = 0;
  // Set by WithFontOf alone, so it stays false when the element, a positive width and height or
  // the text with the font is lacking.
  bool found = false;
};

// A null element gives null back, so lookups can be chained without a test at each step.
const TiXmlElement* PropertiesOf(const TiXmlElement* e) { return e ? e->FirstChildElement("Properties") : nullptr; }

// An element without Properties gives an empty string, which atoi, atof and strtoul turn into 0,
// so callers see an absent number as 0.
std::string Prop(const TiXmlElement* e, const char* name) {
  const TiXmlElement* p = PropertiesOf(e);
  return p ? TitleXml::TextOf(p->FirstChildElement(name)) : "";
}

// The walk is not stopped at a match; the test of `found` keeps the first one when two visuals
// share an id.
const TiXmlElement* Visual(const TiXmlDocument& skin, const std::string& id) {
  const TiXmlElement* found = nullptr;
  TitleXml::Walk(skin.RootElement(), [&](const TiXmlElement* e) {
    if (!found && std::string(e->Value()) == "XuiVisual" && Prop(e, "Id") == id) found = e;
  });
  return found;
}

// The search starts at the first child, so `under` itself is never the answer. An empty `id`
// accepts any id and a null `kind` any element name, but an element without Properties is passed
// over. The first match wins.
const TiXmlElement* Child(const TiXmlElement* under, const std::string& id, const char* kind = nullptr) {
  const TiXmlElement* found = nullptr;
  TitleXml::Walk(under ? under->FirstChildElement() : nullptr, [&](const TiXmlElement* e) {
    if (!found && PropertiesOf(e) && (id.empty() || Prop(e, "Id") == id) && (!kind || std::string(e->Value()) == kind))
      found = e;
  });
  return found;
}

// `box` with the font of `text`, found when the box has a size.
TextBox WithFontOf(const TiXmlElement* text, TextBox box) {
  // The box goes back with `found` still false, which makes MeasureTexts skip the entry instead of
  // measuring against a box of no size.
  if (!text || box.width <= 0 || box.height <= 0) return box;
  // A missing PointSize reads as 0 and `found` still turns true below, so callers have to test the
  // size as well.
  box.size = static_cast<float>(std::atof(Prop(text, "PointSize").c_str()));
  box.font = Prop(text, "Font");
  box.style = static_cast<unsigned>(std::strtoul(Prop(text, "TextStyle").c_str(), nullptr, 10));
  box.found = true;
  return box;
}

// The box of `element` in the visual: a text presenter's own, or a button's
// box with the font of the presenter its look holds.
TextBox BoxOf(const TiXmlDocument& skin, const std::string& visual, const std::string& element) {
  TextBox box;
  const TiXmlElement* e = Child(Visual(skin, visual), element);
  if (!e) return box;
  box.width = std::atoi(Prop(e, "Width").c_str());
  box.height = std::atoi(Prop(e, "Height").c_str());
  // The width and height are those of `e` in both cases; only the font's source differs. A
  // presenter carries its own font, while for another element the first XuiTextPresenter inside
  // the visual it names, looked up in the same skin, supplies it.
  const TiXmlElement* text = std::string(e->Value()) == "XuiTextPresenter"
                                 ? e
                                 : Child(Visual(skin, Prop(e, "Visual")), "", "XuiTextPresenter");
  return WithFontOf(text, box);
}

// The story text element `id` of a page's scene: its box, its letter
// spacing and the font of the text its look holds (the page's skin's look,
// else the title's).
TextBox StoryBoxOf(const TiXmlDocument& scene, const TiXmlDocument& skin, const TiXmlDocument& titleSkin,
                   const std::string& id, int& xSpace) {
  // `xSpace` is written only once the element is found, so the caller has to give it a starting
  // value.
  TextBox box;
  const TiXmlElement* e = Child(scene.RootElement(), id);
  if (!e) return box;
  box.width = std::atoi(Prop(e, "Width").c_str());
  box.height = std::atoi(Prop(e, "Height").c_str());
  xSpace = std::atoi(Prop(e, "XSpace").c_str());
  const TiXmlElement* look = Visual(skin, Prop(e, "Visual"));
  if (!look) look = Visual(titleSkin, Prop(e, "Visual"));
  const TiXmlElement* text = Child(look, "", "XuiTextPresenter");
  // A look without a presenter may hold its text as XuiText, which carries the font in the same
  // properties.
  if (!text) text = Child(look, "", "XuiText");
  return WithFontOf(text, box);
}

// How much of a story text the player's layout puts outside its box: the
// widest overrun at a side and the height of the lines below its first text
// page, in pixels.
std::pair<int, int> StoryCut(XFont* font, const std::string& text, const TextBox& box, int xSpace) {
  using namespace IStage::StoryText;
  std::vector<ActiveInfo> infos;
  Split(MarkClosingQuotes(text), {}, nullptr, infos);
  LayoutParams params;
  params.width = box.width;
  params.height = box.height;
  params.textStyle = box.style;
  std::vector<std::string> words;
  // pieces[i] belongs to infos[i]. The loop over the pieces below depends on this when it turns a
  // piece's address into an index to look up its separator flag.
  std::vector<LayoutPiece> pieces(infos.size());
  for (std::size_t i = 0; i < infos.size(); ++i) {
    words.push_back(infos[i].m_sText);
    pieces[i].lineBreak = infos[i].m_nLineBreak;
  }
  const LayoutResult laid = IStage::ISMediaText::LayOutWords(font, xSpace, words, params, pieces);
  // Starting from 0 means text inside the box gives no overrun. In a box 200 wide, a piece at x
  // 190 that is 25 wide gives 190 + 25 - 200 = 15, and one at x -3 gives 3; the larger is kept.
  // Separators are left out, so one past the edge does not count.
  int side = 0;
  for (const LayoutPiece& piece : pieces)
    if (!infos[&piece - pieces.data()].m_nIsSeparator)
      side = std::max({side, -piece.x, piece.x + piece.width - box.width});
  const int shown = LinesPerPage(params.height, params.lineHeight);
  // With 5 lines of 20 px in a box 70 high that shows 3, the result is 5 * 20 - 70 = 30. Where
  // lines are left over but the difference is 0 or less, it is raised to 1, because the caller
  // takes 0 to mean that nothing is cut.
  const int bottom = laid.lineCount > shown ? std::max(1, laid.lineCount * params.lineHeight - box.height) : 0;
  return {side, bottom};
}

}  // namespace

void TitleCheck::MeasureLater(const std::string& file, int line, const std::string& what, const std::string& visual,
                              const std::string& element, const std::string& text) {
  // The last two fields, scene and skin, stay empty, which sends the entry down the default skin's
  // path in MeasureTexts. An empty text has nothing to cut and is not queued.
  if (!text.empty()) mMeasured.push_back({file, line, what, visual, element, text, "", ""});
}

void TitleCheck::MeasureTexts() {
  // The badges' card says each badge's title above its words.
  for (const auto& entry : mConfig) {
    const std::string prefix = "Book." + mBook + ".Achievements.";
    const std::string& key = entry.first;
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
    // The prefix has dots of its own, so rfind always finds one. A key such as
    // Book.demo.Achievements.3.title gives "title".
    const std::string leaf = key.substr(key.rfind('.') + 1);
    if (leaf == "title")
      MeasureLater("Data/config.xml", entry.second.line, "the badge's title", "RewardPage", "Title",
                   entry.second.value);
    else if (leaf == "discription")
      MeasureLater("Data/config.xml", entry.second.line, "the badge's words", "RewardPage", "MessageText",
                   entry.second.value);
  }
  const Setting* base = Find("Root.UIBasePath");
  const Setting* skinName = Find("Root.XuiDefaultSkin");
  TiXmlDocument skin;
  std::string why;
  int at = 0;
  // A skin that is not named or does not load is no reason to stop: entries with a scene can still
  // be measured by their page's own skin. Only the entries without a scene depend on haveSkin.
  const bool haveSkin = skinName && TitleXml::Load(skin,
                                                   (base ? TitleXml::Slashed(base->value) : std::string("Data/Xui/")) +
                                                       TitleXml::Slashed(skinName->value),
                                                   why, at);
  // Tested after the badges have been added and before the context is made, so a title with no
  // texts to measure opens none.
  if (mMeasured.empty()) return;
  // The fonts are the player's, laid out by its own text presenter, which
  // needs a GL context for their glyphs.
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  // Without a context no text is measured and no warning is given.
  if (!gl.IsValid()) return;
  std::map<std::string, std::unique_ptr<TiXmlDocument>> read;  // the pages' scenes and skins
  // Loads each path once. One that fails is kept as an empty document, so it is not tried again
  // and its entries find no box. The documents are held by pointer in a map, so the reference to a
  // scene stays good while the skin's is added in the same call.
  const auto document = [&](const std::string& path) -> const TiXmlDocument& {
    std::unique_ptr<TiXmlDocument>& d = read[path];
    if (!d) {
      d.reset(new TiXmlDocument);
      if (!TitleXml::Load(*d, path, why, at)) d->Clear();
    }
    return *d;
  };
  for (const Measured& m : mMeasured) {
    if (!m.scene.empty()) {
      int xSpace = 0;
      const TextBox box = StoryBoxOf(document(m.scene), document(m.skin), skin, m.element, xSpace);
      if (!box.found || box.size <= 0) continue;
      // The cast drops a fraction of the size: 15.5 points are measured at 15.
      XFont* font = Xui::XuiLoadTextFont(box.font.c_str(), static_cast<std::uint32_t>(box.size), 0, box.style);
      if (!font) continue;
      const std::pair<int, int> cut = StoryCut(font, m.text, box, xSpace);
      // The cut is already held as plain numbers, so the font can go before the warning is
      // written.
      XFontManager::instance().unloadFont(font);
      if (cut.first > 0 || cut.second > 0)
        Warning(m.file, m.line,
                m.what + " \"" + m.text + "\" does not fit its box " + m.element + " (" + std::to_string(box.width) +
                    " x " + std::to_string(box.height) + " at " + std::to_string(static_cast<int>(box.size)) +
                    " points): it is cut by " + (cut.first > 0 ? std::to_string(cut.first) + " px at the sides" : "") +
                    (cut.first > 0 && cut.second > 0 ? " and " : "") +
                    (cut.second > 0 ? std::to_string(cut.second) + " px at the bottom" : "") + "; shorten it");
      // An entry with a scene is finished here and must not go on to the default skin's lookup,
      // which goes by its visual.
      continue;
    }
    if (!haveSkin) continue;
    const TextBox box = BoxOf(skin, m.visual, m.element);
    if (!box.found || box.size <= 0) continue;
    XFont* font = Xui::XuiLoadTextFont(box.font.c_str(), static_cast<std::uint32_t>(box.size), 0, box.style);
    if (!font) continue;
    const int cut =
        Xui::XuiTextCut(font, m.text.c_str(), static_cast<float>(box.width), static_cast<float>(box.height), box.style);
    XFontManager::instance().unloadFont(font);
    if (cut > 0)
      Warning(m.file, m.line,
              m.what + " \"" + m.text + "\" does not fit its box " + m.element + " of " + m.visual + " (" +
                  std::to_string(box.width) + " x " + std::to_string(box.height) + " at " +
                  std::to_string(static_cast<int>(box.size)) + " points): " + std::to_string(cut) +
                  " px of it is cut; shorten it");
  }
  // The fonts go before their textures, and everything before the context.
  delete XFontManager::instance_;
  XFontManager::instance_ = nullptr;
  // `gl` is a local, so its destructor runs after this call, when the function returns.
  RH_UninitRenderSystem();
}
