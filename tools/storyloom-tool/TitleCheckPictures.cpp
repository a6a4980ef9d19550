/*
 * Checks scene files and the pictures, fonts and further scenes they name. CheckScene reads a
 * scene both as plain XML and through the scene framework, walks its elements, hands pictures and
 * fonts to CheckPicture and CheckFont, and then calls itself for the scenes its buttons open. Sets
 * of paths already seen keep shared files from being walked or decoded again, and the faults
 * stored for a scene are repeated for others that name it. Picture sizes noted by CheckPicture are
 * compared with their elements in a second walk.
 */
#include "TitleCheck.h"

#include <tinyxml.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Morvanta/Zuli/CFontKio.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/ImageDecoders.h"
#include "TitlePath.h"
#include "TitleXml.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiSceneText.h"
#include "XmlNesting.h"

namespace {

// The values the spread reader gives a meaning to.
const int kInterpolations[] = {0, 1, 2};

}  // namespace

// ---- scenes and pictures ----

bool TitleCheck::CheckScene(const std::string& named, const std::string& from, int line, std::set<std::string>* ids) {
  const std::string path = Resolved(TitleXml::Slashed(named), from, line);
  if (path.empty()) return false;
  if (!Exists(path)) {
    Error(from, line, Missing("the scene or skin", path));
    return false;
  }
  TiXmlDocument document;
  std::string why;
  int at = 0;
  if (!TitleXml::Load(document, path, why, at)) {
    Error(path, at, "does not read: " + why);
    return false;
  }
  XUIObjectData* tree = nullptr;
  const std::int32_t status = XuiLoadObjectDataFromText(path.c_str(), &tree);
  // The tree is let go before the status is judged, so one that was partly built is released on
  // the error path too. Its contents go first, then its memory.
  if (tree) {
    XUIObjectData_Destruct(tree);
    XuiFree(tree);
  }
  if (status < 0) {
    Error(path, 0, "the scene framework does not read it");
    return false;
  }
  // Gathered before the test for a scene already walked, so a caller that wants the ids gets them
  // on a repeat visit as well.
  if (ids) {
    TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
      if (std::string(e->Value()) == "Id" && e->Parent() && std::string(e->Parent()->Value()) == "Properties")
        ids->insert(TitleXml::TextOf(e));
    });
  }
  // A scene is walked once; what the walk found goes again to everything
  // else that names it.
  if (!mChecked.insert(path).second) {
    // The copied faults keep the place they were first found at. The result is true even then: it
    // says that the scene could be read, not that it has no faults.
    const auto faults = mSceneFaults.find(path);
    if (faults != mSceneFaults.end()) mErrors.insert(mErrors.end(), faults->second.begin(), faults->second.end());
    return true;
  }
  // Marks where this scene's errors begin. If there were 3 before the walk and 5 after it, the
  // last two are stored as its faults, including those added by CheckPicture and CheckFont.
  const std::size_t before = mErrors.size();
  const std::string folder = TitleXml::Folder(path);
  // Followed only after this scene's faults are stored, so that errors in an opened scene are not
  // counted as its own. Two scenes that open each other do not loop, because each path enters
  // mChecked before its buttons are followed.
  std::vector<std::pair<std::string, int>> pressed;  // the scenes its buttons open
  TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
    const std::string name = e->Value();
    const std::string text = TitleXml::TextOf(e);
    if (name == "ImagePath" && !text.empty()) {
      // Picture and scene paths are taken from the folder of the scene that names them, not from
      // the folder of the caller.
      CheckPicture(folder + TitleXml::Slashed(text), path, e->Row());
    } else if (name == "PressPath" && !text.empty()) {
      pressed.push_back({folder + TitleXml::Slashed(text), e->Row()});
    } else if (name == "Text" && !text.empty() && e->Parent() && std::string(e->Parent()->Value()) == "Properties") {
      CheckDrawable(path, e->Row(), "the label", text.c_str());
    } else if (name == "Font" && !text.empty()) {
      CheckFont(text, path, e->Row());
    } else if (name == "Interpolation") {
      int value = 0;
      if (!TitleXml::WholeNumber(text.c_str(), value) || !TitleXml::OneOf(value, kInterpolations))
        Error(path, e->Row(), "interpolation \"" + text + "\" is none of 0 (none), 1 (linear), 2 (eased)");
    } else if (name == "XuiVisual") {
      if (const TiXmlElement* p = e->FirstChildElement("Properties"))
        if (const TiXmlElement* id = p->FirstChildElement("Id")) mVisuals.insert(TitleXml::TextOf(id));
    } else if (name == "Visual" && !text.empty() && e->Parent() && std::string(e->Parent()->Value()) == "Properties") {
      // Only noted here with its place, since the visual it names may be defined in a scene that
      // is walked later.
      mVisualUses.push_back({path, e->Row(), text});
    }
  });
  if (mErrors.size() > before) mSceneFaults[path].assign(mErrors.begin() + before, mErrors.end());
  // A button that opens a scene (the overlay's menu arrow) names it.
  for (const auto& scene : pressed) CheckScene(scene.first, path, scene.second, nullptr);
  // A page's pictures are drawn at their own size from the element's corner:
  // one of another size leaves the page showing at its edges or is cut.
  if (ids) {
    // A second walk, because the sizes it needs are filled in by CheckPicture during the first. It
    // runs only for callers that ask for ids.
    TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
      if (std::string(e->Value()) != "XuiImage") return;
      const TiXmlElement* p = e->FirstChildElement("Properties");
      const TiXmlElement* image = p ? p->FirstChildElement("ImagePath") : nullptr;
      int width = 0, height = 0;
      // An element without a picture, or without a whole width and height, gives nothing to
      // compare.
      if (!image || !TitleXml::WholeNumber(TitleXml::TextOf(p->FirstChildElement("Width")), width) ||
          !TitleXml::WholeNumber(TitleXml::TextOf(p->FirstChildElement("Height")), height))
        return;
      std::string picture;
      if (!TitlePath::Resolve(folder + TitleXml::Slashed(TitleXml::TextOf(image)), picture)) return;
      const auto size = mPictureSizes.find(picture);
      // A picture that failed its check has no size here and is not complained of twice. One of
      // 480 x 270 in an element of 480 x 272 gets the warning.
      if (size == mPictureSizes.end() || (size->second.first == width && size->second.second == height)) return;
      Warning(path, image->Row(),
              "the picture " + picture + " is " + std::to_string(size->second.first) + " x " +
                  std::to_string(size->second.second) + ", but its element " +
                  TitleXml::TextOf(p->FirstChildElement("Id")) + " is " + std::to_string(width) + " x " +
                  std::to_string(height) + ": it is drawn at its own size");
    });
  }
  return true;
}

void TitleCheck::CheckFont(const std::string& name, const std::string& from, int line) {
  const std::string path = "Data/Fonts/" + name + ".ttf";
  // Tested before the path enters mFonts, so a missing font is reported at every place that names
  // it, unlike one that does not load.
  if (!Exists(path)) {
    Error(from, line, "the font \"" + name + "\" is not in Data/Fonts (" + name + ".ttf)");
    return;
  }
  // A font file that does not load leaves every text drawn in it blank: it
  // is told once, where it is first named.
  if (!mFonts.insert(path).second) return;
  // The font is loaded only to learn whether it can be, and is unloaded at once.
  Morvanta::Zuli::CFontKio fonts;
  const Morvanta::Zuli::tFontHndl font = fonts.LoadFont(path, 16);
  if (font == Morvanta::Zuli::kInvalidFontHndl)
    Error(from, line, "the font " + Quoted(path) + " does not load as a font (TrueType or OpenType)");
  else
    fonts.UnloadFont(font);
}

void TitleCheck::CheckPicture(const std::string& named, const std::string& from, int line) {
  const std::string path = Resolved(TitleXml::Slashed(named), from, line);
  // Only pictures that passed every test below are in mChecked. A good picture is therefore
  // decoded once, while a bad one is reported again for each element that names it.
  if (path.empty() || mChecked.count(path)) return;
  if (!Exists(path)) {
    Error(from, line, Missing("the picture", path));
    return;
  }
  BMPData image;
  if (LoadImageFromFile(path.c_str(), &image) != kImageOk) {
    Error(from, line, "the picture " + path + " does not decode: " + ImageFileRefusal(path.c_str()));
    return;
  }
  // The player's own rule: a picture the device cannot hold is never shown.
  const std::string tooLarge = GLTexture::SizeRefusal(image.width, image.height, image.pixelFormat);
  if (!tooLarge.empty()) {
    Error(from, line, "the picture " + path + " is never shown: " + tooLarge);
    return;
  }
  mChecked.insert(path);
  // Kept for the second walk in CheckScene. It is filled together with mChecked, so a picture
  // skipped as already checked has its size on record.
  mPictureSizes[path] = {static_cast<int>(image.width), static_cast<int>(image.height)};
}
