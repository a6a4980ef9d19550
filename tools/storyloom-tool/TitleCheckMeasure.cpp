#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/XFontManager.h"
#include "TitleCheck.h"
#include "TitleXml.h"
#include "Xui/Class/XuiTextPresenter.h"

namespace {

// A text element as a skin gives it: its box and its font.
struct TextBox {
  int width = 0, height = 0;
  float size = 0;
  std::string font;
  unsigned style = 0;
  bool found = false;
};

const TiXmlElement* PropertiesOf(const TiXmlElement* e) { return e ? e->FirstChildElement("Properties") : nullptr; }

std::string Prop(const TiXmlElement* e, const char* name) {
  const TiXmlElement* p = PropertiesOf(e);
  return p ? TitleXml::TextOf(p->FirstChildElement(name)) : "";
}

const TiXmlElement* Visual(const TiXmlDocument& skin, const std::string& id) {
  const TiXmlElement* found = nullptr;
  TitleXml::Walk(skin.RootElement(), [&](const TiXmlElement* e) {
    if (!found && std::string(e->Value()) == "XuiVisual" && Prop(e, "Id") == id) found = e;
  });
  return found;
}

const TiXmlElement* Child(const TiXmlElement* under, const std::string& id, const char* kind = nullptr) {
  const TiXmlElement* found = nullptr;
  TitleXml::Walk(under ? under->FirstChildElement() : nullptr, [&](const TiXmlElement* e) {
    if (!found && PropertiesOf(e) && (id.empty() || Prop(e, "Id") == id) && (!kind || std::string(e->Value()) == kind))
      found = e;
  });
  return found;
}

// The box of `element` in the visual: a text presenter's own, or a button's
// box with the font of the presenter its look holds.
TextBox BoxOf(const TiXmlDocument& skin, const std::string& visual, const std::string& element) {
  TextBox box;
  const TiXmlElement* e = Child(Visual(skin, visual), element);
  if (!e) return box;
  box.width = std::atoi(Prop(e, "Width").c_str());
  box.height = std::atoi(Prop(e, "Height").c_str());
  const TiXmlElement* text = std::string(e->Value()) == "XuiTextPresenter"
                                 ? e
                                 : Child(Visual(skin, Prop(e, "Visual")), "", "XuiTextPresenter");
  if (!text || box.width <= 0 || box.height <= 0) return box;
  box.size = static_cast<float>(std::atof(Prop(text, "PointSize").c_str()));
  box.font = Prop(text, "Font");
  box.style = static_cast<unsigned>(std::strtoul(Prop(text, "TextStyle").c_str(), nullptr, 10));
  box.found = true;
  return box;
}

}  // namespace

void TitleCheck::MeasureLater(const std::string& file, int line, const std::string& what, const std::string& visual,
                              const std::string& element, const std::string& text) {
  if (!text.empty()) mMeasured.push_back({file, line, what, visual, element, text});
}

void TitleCheck::MeasureTexts() {
  // The badges' card says each badge's title above its words.
  for (const auto& entry : mConfig) {
    const std::string prefix = "Book." + mBook + ".Achievements.";
    const std::string& key = entry.first;
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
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
  if (mMeasured.empty() || !skinName ||
      !TitleXml::Load(
          skin, (base ? TitleXml::Slashed(base->value) : std::string("Data/Xui/")) + TitleXml::Slashed(skinName->value),
          why, at))
    return;
  // The fonts are the player's, laid out by its own text presenter, which
  // needs a GL context for their glyphs.
  Morvanta::Zuli::ZuliOpenGLConfig gl(4, 12);
  if (!gl.IsValid()) return;
  for (const Measured& m : mMeasured) {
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
  RH_UninitRenderSystem();
}
