// What the spread reader refuses in a title as it reads it: each fault one
// line "FILE:LINE: what", told to the author once and kept for the title
// check, which reports the same lines. The reader goes on with what can be
// played.
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"
#include "Base/StringHelpers.h"
#include "IStage/Core/ISBookVocabulary.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Data/ISControlSubTypes.h"
#include "IStage/Data/ISSpreadData.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "Xui/Class/XuiScene.h"
#include "TitleFile.h"
#include "TitlePath.h"
#include "UserArchive/ArchiveLevel.h"
#include "XmlFile.h"

namespace IStage {

namespace {

constexpr int kFewestChoices = 2;
constexpr int kMostChoices = 4;
constexpr int kReadingLevels = 3;

// The entries of a list as an author counts them: one more than its commas,
// none when it is empty.
int Entries(const TiXmlElement* element, const char* list) {
  const char* value = element->Attribute(list);
  if (!value || !*value) return 0;
  return 1 + static_cast<int>(std::count(value, value + std::char_traits<char>::length(value), ','));
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void ISSpreadMonitor::titleFault(const std::string& file, int line, const std::string& what) {
  // A file as the author finds it, whichever slash the book names it with.
  std::string at = file + ":" + std::to_string(line);
  std::replace(at.begin(), at.end(), '\\', '/');
  TitleFile::Report(at, what);
  m_nTitleFaults.push_back(at + ": " + what);
}

void ISSpreadMonitor::checkBranchLists(const TiXmlElement* element, PageInfo* page) {
  // A choice is a label (ChoiceText) and a way (ChoiceSpreadId), with its
  // page, picture and sound where the page gives them: lists of other
  // lengths leave a label without a way or a way without a label, and a box
  // of more choices than it holds never opens.
  const int labels = Entries(element, BRANCH_SELECTION_STR);
  const int ways = Entries(element, BRANCH_SELECTION_SPREAD_ID_STR);
  const struct {
    const char* list;
    const char* one;
    const char* many;
  } others[] = {{BRANCH_SELECTION_PAGE_ID_STR, "page", "pages"},
                {BRANCH_SELECTION_PICTURE_STR, "picture", "pictures"},
                {BRANCH_SELECTION_AUDIO_STR, "sound", "sounds"}};
  std::string counts =
      Counted(labels, "label", "labels") + " (ChoiceText), " + Counted(ways, "way", "ways") + " (ChoiceSpreadId)";
  bool agree = labels == ways;
  for (const auto& other : others) {
    if (!element->Attribute(other.list)) continue;
    const int n = Entries(element, other.list);
    counts += ", " + Counted(n, other.one, other.many) + " (" + other.list + ")";
    agree = agree && n == labels;
  }
  const int offered = std::min({labels, ways, kMostChoices});
  if (agree && offered > 0 && offered == labels) return;
  std::string what = "the branch has " + counts;
  if (!agree)
    what += ": each choice takes one entry of each list";
  else if (labels > kMostChoices)
    what += ": its box holds " + std::to_string(kFewestChoices) + " to " + std::to_string(kMostChoices) + " choices";
  if (offered >= kFewestChoices)
    what += "; the box offers the first " + std::to_string(offered);
  else if (offered == 1)
    what += "; the page leads on to its first way, without a box";
  else
    what += "; the page turns on as a page without a branch";
  titleFault(m_sReadingPath, element->Row(), what);
  // The choices that have both a label and a way, as many as the box holds.
  while (static_cast<int>(page->m_nSelectionList.size()) > offered) {
    SpreadData::pointer_clear()(page->m_nSelectionList.back());
    page->m_nSelectionList.pop_back();
  }
  if (offered == 1) {
    page->m_nNextSpreadId = page->m_nSelectionList[0]->m_nChoiceSpreadId;
    page->m_nNextPageId = page->m_nSelectionList[0]->m_nChoicePageId;
  } else if (offered < 1) {
    page->m_nType = 0;
  }
}

void ISSpreadMonitor::checkLevelWords(const TiXmlElement* element) {
  // A reader reads at each of the levels: a page with words at some level
  // and none at another (nor at level 0, every level) is blank and silent
  // to a reader there.
  std::set<int> levels;
  for (const TiXmlElement* group = element->FirstChildElement(); group; group = group->NextSiblingElement()) {
    const char* type = group->Attribute(TYPE_STR);
    if (type && (std::string(type) == ACTIVITY_KEY || std::string(type) == VD_PAGE_KEY)) continue;
    int level = 0;
    group->QueryIntAttribute(LEVEL_STR, &level);
    const TiXmlElement* texts = group->FirstChildElement("Texts");
    for (const TiXmlElement* t = texts ? texts->FirstChildElement(CONTROL_NODE_TYPE_STR[2]) : nullptr; t;
         t = t->NextSiblingElement(CONTROL_NODE_TYPE_STR[2])) {
      int sub = kTextStory;
      t->QueryIntAttribute(TYPE_STR, &sub);
      const char* content = t->Attribute(CONTENT_STR);
      if (sub == kTextStory && content && *content) levels.insert(level);
    }
  }
  if (levels.empty() || levels.count(0)) return;
  std::vector<int> without;
  for (int level = 1; level <= kReadingLevels; ++level)
    if (!levels.count(level)) without.push_back(level);
  if (without.empty()) return;
  std::string missing = without.size() == 1 ? "level " : "levels ";
  for (std::size_t i = 0; i < without.size(); ++i)
    missing += (i == 0 ? "" : i + 1 == without.size() ? " and " : ", ") + std::to_string(without[i]);
  int page = 0;
  element->QueryIntAttribute(ID_STR, &page);
  titleFault(m_sReadingPath, element->Row(),
             "page " + std::to_string(page) + " has story words at level " + std::to_string(*levels.begin()) +
                 " but none at " + missing +
                 " (a story Text in a group of that Level or of Level 0): a reader there sees the page blank and "
                 "hears nothing");
}

void ISSpreadMonitor::checkSaveIds(const TiXmlElement* activity) {
  // The save file counts questions 0 to 1023 and keeps the progress of
  // activities 0 to 255: one outside counts for no level.
  int id = 0;
  if (activity->QueryIntAttribute(ID_STR, &id) == TIXML_SUCCESS && (id < 0 || id >= ArchiveLevel::kActivities))
    titleFault(m_sReadingPath, activity->Row(),
               "activity id " + std::to_string(id) + " is outside 0-" + std::to_string(ArchiveLevel::kActivities - 1) +
                   ", the activities the save file keeps: its progress is never kept and the level does not change");
  for (const TiXmlElement* q = activity->FirstChildElement("Question"); q; q = q->NextSiblingElement("Question"))
    if (q->QueryIntAttribute(ID_STR, &id) == TIXML_SUCCESS && (id < 0 || id >= ArchiveLevel::kQuestionIds))
      titleFault(m_sReadingPath, q->Row(),
                 "question id " + std::to_string(id) + " is outside 0-" +
                     std::to_string(ArchiveLevel::kQuestionIds - 1) +
                     ", the questions the save file counts: its answers never count and the level does not change");
}

namespace {

// The "Properties" value `name` of an element.
const char* PropertyOf(const TiXmlElement* element, const char* name) {
  const TiXmlElement* properties = element ? element->FirstChildElement("Properties") : nullptr;
  const TiXmlElement* value = properties ? properties->FirstChildElement(name) : nullptr;
  return value ? value->GetText() : nullptr;
}

// The first element below `root` (itself too) whose id is `id` and, where
// given, whose tag is `tag`.
const TiXmlElement* FindById(const TiXmlElement* root, const std::string& id, const char* tag = nullptr) {
  std::vector<const TiXmlElement*> open{root};
  for (std::size_t next = 0; next < open.size(); ++next) {
    const TiXmlElement* e = open[next];
    const char* own = PropertyOf(e, ID_STR);
    if (own && id == own && (!tag || std::string(e->Value()) == tag)) return e;
    for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
      if (std::string(child->Value()) != "Properties" && std::string(child->Value()) != "Timelines")
        open.push_back(child);
  }
  return nullptr;
}

void FramesOf(const TiXmlElement* node, std::set<std::string>& frames, std::string& named) {
  const TiXmlElement* timelines = node->FirstChildElement("Timelines");
  const TiXmlElement* list = timelines ? timelines->FirstChildElement("NamedFrames") : nullptr;
  for (const TiXmlElement* f = list ? list->FirstChildElement("NamedFrame") : nullptr; f;
       f = f->NextSiblingElement("NamedFrame")) {
    const TiXmlElement* name = f->FirstChildElement("Name");
    const char* text = name ? name->GetText() : nullptr;
    if (text && frames.insert(text).second) named += (named.empty() ? "" : ", ") + std::string(text);
  }
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// A touch of an element plays a named frame of its look, a visual of the
// spread's skin: the frames of the look `look`, or of the look of the
// scene's element `element` where `look` is empty; false when either is not
// there to look in.
bool LookFrames(const TiXmlElement* scene, const TiXmlElement* skin, const std::string& element, std::string& look,
                std::set<std::string>& frames, std::string& named) {
  if (look.empty()) {
    const char* visual = PropertyOf(scene ? FindById(scene, element) : nullptr, "Visual");
    if (!visual || !*visual) return false;
    look = visual;
  }
  const TiXmlElement* visual = skin ? FindById(skin, look, "XuiVisual") : nullptr;
  if (!visual) return false;
  FramesOf(visual, frames, named);
  return true;
}

}  // namespace

const TiXmlElement* ISSpreadMonitor::spreadSceneNode(TiXmlDocument& document) const {
  // The scene object the player builds of the file: the first of a scene
  // class, each element's last child first (the framework's scene class or
  // the page scene's where the classes are not registered).
  const SpreadResourceData& r = m_nSpreadResource;
  // The scene's own reader tells a file the bounds refuse: it is read quietly here.
  std::string scene, refusal;
  if (r.m_sXuiFile.empty() || !TitleFile::Admit(r.m_sPath0, r.m_sXuiFile) ||
      !TitlePath::Resolve(r.m_sPath0 + r.m_sXuiFile, scene) || !XmlFile::LoadTitleFile(document, scene, &refusal))
    return nullptr;
  std::vector<const TiXmlElement*> open{document.RootElement()};
  while (!open.empty()) {
    const TiXmlElement* e = open.back();
    open.pop_back();
    if (!e) continue;
    const std::string tag = e->Value();
    if (Xui::XuiIsSceneClass(e->Value()) || tag == GApiElementOps.scene.szClass) return e;
    for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
      if (std::string(child->Value()) != "Properties" && std::string(child->Value()) != "Timelines")
        open.push_back(child);
  }
  return nullptr;
}

std::vector<ISSpreadMonitor::PageAnimation> ISSpreadMonitor::pageAnimations(const TiXmlElement* spread) const {
  std::vector<PageAnimation> found;
  for (const TiXmlElement* page = spread->FirstChildElement(PAGE_STR); page; page = page->NextSiblingElement()) {
    int pageId = 0;
    page->QueryIntAttribute(ID_STR, &pageId);
    for (const TiXmlElement* group = page->FirstChildElement(); group; group = group->NextSiblingElement()) {
      const char* type = group->Attribute(TYPE_STR);
      if (type && std::string(type) == ACTIVITY_KEY) continue;
      const TiXmlElement* animations = group->FirstChildElement();
      for (const TiXmlElement* a = animations ? animations->FirstChildElement(CONTROL_NODE_TYPE_STR[0]) : nullptr; a;
           a = a->NextSiblingElement(CONTROL_NODE_TYPE_STR[0])) {
        int sub = kAnimStory, id = 0;
        a->QueryIntAttribute(TYPE_STR, &sub);
        a->QueryIntAttribute(ID_STR, &id);
        const char* frame = a->Attribute(START_FRAME_LABLE_STR);
        const char* source = a->Attribute(SOURCE_NAME_STR);
        if (frame && *frame) found.push_back({pageId, id, frame, a->Row(), sub, source ? source : ""});
      }
    }
  }
  return found;
}

std::vector<ISSpreadMonitor::PageAnimation> ISSpreadMonitor::pageAnimationsOfRecords() const {
  std::vector<PageAnimation> found;
  for (const CommonControlInfo* c : m_nControlList) {
    if (!c || c->m_nControlType != eControlType_Animation) continue;
    const AnimationControlInfo* record = animationOf(c);
    if (record && !record->m_sStartFrameLabel.empty())
      found.push_back({c->m_nPageId, c->m_nId, record->m_sStartFrameLabel, 0, c->m_nSubType, record->m_sSourceName});
  }
  return found;
}

std::vector<std::pair<int, std::string>> ISSpreadMonitor::frameFaults(
    const std::vector<PageAnimation>& animations) const {
  // A story animation turns the spread scene's timeline to the frame it
  // names, as a story spread's outro does: a name the scene lacks (a
  // letter's case counts) leaves the scene at the frame before, showing
  // another page's picture, and the animation ends at once. Another
  // animation plays the frame of its element's look ("<Look>Frame" of the
  // look named; "[command" is no frame): a name the look lacks plays
  // nothing. An element or look not in the spread's scene and skin is left
  // to where the player finds it.
  std::vector<std::pair<int, std::string>> faults;
  std::set<std::string> sceneFrames;
  std::string sceneNamed;
  bool sceneRead = false, skinRead = false, glossaryRead = false;
  TiXmlDocument glossaryDocument;
  const TiXmlElement* glossary = nullptr;
  std::string glossaryFile;
  TiXmlDocument sceneDocument, skinDocument;
  const TiXmlElement* scene = nullptr;
  const TiXmlElement* skin = nullptr;
  const std::string file = FileName(m_nSpreadResource.m_sXuiFile);
  // The scene is read once for all the spread's animations, the story's
  // frames and the looks' elements alike.
  const auto readScene = [&] {
    if (sceneRead) return;
    sceneRead = true;
    scene = spreadSceneNode(sceneDocument);
    if (scene) FramesOf(scene, sceneFrames, sceneNamed);
  };
  for (const PageAnimation& a : animations) {
    if (a.type == kAnimNothing || a.type == kAnimAnswer) continue;
    if (a.type == kAnimVisualDictionary) {
      // The glossary page plays its picture, the look the animation names,
      // from the book's glossary skin.
      if (!glossaryRead) {
        glossaryRead = true;
        std::string book, named, path, refusal;
        StoryloomConfig::GetParam<std::string>(book, "Root.StartBook");
        StoryloomConfig::GetBookParam<std::string>(named, "VDSkin", book.c_str());
        tTransPath(named);
        if (!named.empty() && TitlePath::Resolve(named, path) &&
            XmlFile::LoadTitleFile(glossaryDocument, path, &refusal))
          glossary = glossaryDocument.RootElement();
        glossaryFile = FileName(named);
      }
      std::string look = a.source;
      std::set<std::string> frames;
      std::string named;
      if (a.frame[0] == '[' || !LookFrames(nullptr, glossary, "", look, frames, named) || frames.count(a.frame))
        continue;
      faults.push_back({a.line, "the glossary animation " + std::to_string(a.animation) + " plays the frame \"" +
                                    a.frame + "\" of the look " + look + " in " + glossaryFile + ", which has not (" +
                                    (named.empty() ? std::string("it names no frame") : "its frames: " + named) +
                                    "): the glossary page's picture does not play"});
      continue;
    }
    const std::string kind = a.type == kAnimStory   ? "story animation"
                             : a.type == kAnimOutro ? "outro animation"
                                                    : "animation";
    const bool onScene = a.type == kAnimStory || (a.type == kAnimOutro && !m_nIsMiniGameSpread);
    if (onScene) {
      readScene();
      if (!scene || sceneFrames.count(a.frame)) continue;
      faults.push_back(
          {a.line, "the " + kind + " " + std::to_string(a.animation) + " names the frame \"" + a.frame +
                       "\", which the scene " + file + " has not (" +
                       (sceneNamed.empty() ? std::string("it names no frame") : "its frames: " + sceneNamed) +
                       (a.type == kAnimStory ? "): the page keeps the picture before it" : "): it does not play")});
      continue;
    }
    if (a.frame[0] == '[') continue;
    std::string look, frame = a.frame;
    if (frame[0] == '<' && frame.find('>') != std::string::npos) {
      look = frame.substr(1, frame.find('>') - 1);
      frame = frame.substr(frame.find('>') + 1);
    }
    readScene();
    if (!skinRead) {
      skinRead = true;
      const SpreadResourceData& r = m_nSpreadResource;
      std::string path, refusal;
      if (!r.m_sXuiSkinFile.empty() && TitleFile::Admit(r.m_sPath0, r.m_sXuiSkinFile) &&
          TitlePath::Resolve(r.m_sPath0 + r.m_sXuiSkinFile, path) &&
          XmlFile::LoadTitleFile(skinDocument, path, &refusal))
        skin = skinDocument.RootElement();
    }
    std::set<std::string> frames;
    std::string named;
    if (a.source.empty() || !LookFrames(scene, skin, a.source, look, frames, named) || frames.count(frame)) continue;
    faults.push_back({a.line, "the " + kind + " " + std::to_string(a.animation) + " plays the frame \"" + frame +
                                  "\" of " + a.source + ", whose look " + look + " in " +
                                  FileName(m_nSpreadResource.m_sXuiSkinFile) + " has not (" +
                                  (named.empty() ? std::string("it names no frame") : "its frames: " + named) +
                                  "): it does not play"});
  }
  return faults;
}

void ISSpreadMonitor::checkSceneFrames(const TiXmlElement* spread) {
  for (const std::pair<int, std::string>& fault : frameFaults(pageAnimations(spread)))
    titleFault(m_sReadingPath, fault.first, fault.second);
}

bool ISSpreadMonitor::frameMissing() const {
  // The records of a compiled twin, before its description is opened for
  // the lines.
  return !frameFaults(pageAnimationsOfRecords()).empty();
}

namespace {

bool Hides(const std::string& property, const char* value) {
  if (!value) return false;
  const std::string v = value;
  return property == "Opacity" ? std::atof(value) <= 0.0 : v == "false" || v == "0";
}

// What one track of a scene's timeline writes of "Opacity" or "Show" at a
// frame, as the timeline shows a frame: the keyframe of that time, else the
// blend of the two around it (the first two before the track, the last one
// after it); a step, and a "Show", which does not blend, hold the first.
struct Track {
  std::string property;
  std::vector<std::pair<int, std::string>> keys;  // time, value
  std::vector<int> steps;                         // 1 where the key steps
  bool HiddenAt(int frame) const {
    if (keys.empty()) return false;
    std::size_t lo = 0;
    while (lo + 2 < keys.size() && keys[lo + 1].first < frame) ++lo;
    if (keys.size() == 1 || frame == keys[lo].first || frame >= keys.back().first)
      return Hides(property, (frame >= keys.back().first ? keys.back() : keys[lo]).second.c_str());
    if (frame == keys[lo + 1].first) return Hides(property, keys[lo + 1].second.c_str());
    const int span = keys[lo + 1].first - keys[lo].first;
    if (property != "Opacity" || steps[lo] || span == 0) return Hides(property, keys[lo].second.c_str());
    const double from = std::atof(keys[lo].second.c_str()), to = std::atof(keys[lo + 1].second.c_str());
    return from + (to - from) * (frame - keys[lo].first) / span <= 0.0;
  }
};

}  // namespace

std::vector<std::pair<int, std::string>> ISSpreadMonitor::pictureFaults(const std::vector<PageAnimation>& pages) const {
  // A page shows its picture by a timeline that shows it at the page's
  // frame (its "Opacity" or "Show"): a page whose frame shows the very
  // pictures of another page's frame, while a picture of the scene shows at
  // no page's frame, has lost that timeline and shows the other page's
  // picture. A hidden picture alone is not one, nor one in an element an
  // animation plays: code may show it.
  std::vector<std::pair<int, std::string>> faults;
  std::set<std::string> played;
  for (const PageAnimation& a : pages) played.insert(a.source);
  TiXmlDocument document;
  const TiXmlElement* node = pages.size() < 2 ? nullptr : spreadSceneNode(document);
  if (!node) return faults;
  std::map<std::string, int> times;
  std::map<std::string, std::vector<Track>> tracks;  // by the child they animate
  const TiXmlElement* timelines = node->FirstChildElement("Timelines");
  for (const TiXmlElement* t = timelines ? timelines->FirstChildElement() : nullptr; t; t = t->NextSiblingElement()) {
    const std::string tag = t->Value();
    if (tag == "NamedFrames") {
      for (const TiXmlElement* f = t->FirstChildElement("NamedFrame"); f; f = f->NextSiblingElement("NamedFrame")) {
        const TiXmlElement* time = f->FirstChildElement("Time");
        const TiXmlElement* label = f->FirstChildElement("Name");
        if (label && label->GetText() && time && time->GetText() && !times.count(label->GetText()))
          times[label->GetText()] = std::atoi(time->GetText());
      }
      continue;
    }
    const TiXmlElement* id = t->FirstChildElement("Id");
    if (tag != "Timeline" || !id || !id->GetText()) continue;
    // A track's properties, in order, each key holding one value of each.
    std::vector<std::string> properties;
    for (const TiXmlElement* p = t->FirstChildElement("TimelineProp"); p; p = p->NextSiblingElement("TimelineProp"))
      properties.push_back(p->GetText() ? p->GetText() : "");
    for (std::size_t i = 0; i < properties.size(); ++i) {
      if (properties[i] != "Opacity" && properties[i] != "Show") continue;
      Track track{properties[i], {}, {}};
      for (const TiXmlElement* k = t->FirstChildElement("KeyFrame"); k; k = k->NextSiblingElement("KeyFrame")) {
        const TiXmlElement* time = k->FirstChildElement("Time");
        const TiXmlElement* value = k->FirstChildElement("Prop");
        for (std::size_t skip = 0; value && skip < i; ++skip) value = value->NextSiblingElement("Prop");
        if (!time || !time->GetText() || !value) continue;
        const TiXmlElement* interpolation = k->FirstChildElement("Interpolation");
        track.keys.push_back({std::atoi(time->GetText()), value->GetText() ? value->GetText() : ""});
        track.steps.push_back(interpolation && interpolation->GetText() && std::atoi(interpolation->GetText()) == 1);
      }
      tracks[id->GetText()].push_back(track);
    }
  }
  // The scene's pictures, each with the child of the scene it stands in.
  struct Picture {
    std::string id;
    std::vector<const TiXmlElement*> chain;  // the picture and the elements it stands in, below the scene
  };
  std::vector<Picture> pictures;
  std::vector<std::vector<const TiXmlElement*>> open;
  for (const TiXmlElement* c = node->FirstChildElement(); c; c = c->NextSiblingElement()) open.push_back({c});
  while (!open.empty()) {
    const std::vector<const TiXmlElement*> chain = open.back();
    open.pop_back();
    const TiXmlElement* e = chain.back();
    const std::string tag = e->Value();
    if (tag == "Properties" || tag == "Timelines") continue;
    const char* image = PropertyOf(e, "ImagePath");
    const char* id = PropertyOf(e, ID_STR);
    bool byCode = false;
    for (const TiXmlElement* in : chain) {
      const char* own = PropertyOf(in, ID_STR);
      byCode = byCode || (own && played.count(own));
    }
    if (image && *image && id && !byCode) pictures.push_back({id, chain});
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
      std::vector<const TiXmlElement*> deeper = chain;
      deeper.push_back(c);
      open.push_back(deeper);
    }
  }
  if (pictures.empty()) return faults;
  std::sort(pictures.begin(), pictures.end(),
            [](const Picture& a, const Picture& b) { return a.chain.back()->Row() < b.chain.back()->Row(); });
  // The child of the scene carries the timelines, where its own properties
  // hold unless a track writes them; what stands in it keeps its own.
  const auto shown = [&](const Picture& picture, int frame) {
    const TiXmlElement* child = picture.chain.front();
    const char* id = PropertyOf(child, ID_STR);
    const auto found = id ? tracks.find(id) : tracks.end();
    for (const char* property : {"Opacity", "Show"}) {
      const Track* written = nullptr;
      if (found != tracks.end())
        for (const Track& t : found->second)
          if (t.property == property && !t.keys.empty()) written = &t;
      if (written ? written->HiddenAt(frame) : Hides(property, PropertyOf(child, property))) return false;
      for (std::size_t i = 1; i < picture.chain.size(); ++i)
        if (Hides(property, PropertyOf(picture.chain[i], property))) return false;
    }
    return true;
  };
  // Each page's first story frame that the scene has, and what it shows.
  struct Seen {
    const PageAnimation* page;
    std::string pictures;
  };
  std::vector<Seen> seen;
  std::set<int> pagesSeen;
  std::set<std::string> everShown;
  for (const PageAnimation& page : pages) {
    if (page.type != kAnimStory) continue;
    const auto time = times.find(page.frame);
    if (time == times.end() || !pagesSeen.insert(page.page).second) continue;
    std::string list;
    for (const Picture& picture : pictures)
      if (shown(picture, time->second)) {
        list += (list.empty() ? "" : ", ") + picture.id;
        everShown.insert(picture.id);
      }
    seen.push_back({&page, list});
  }
  // The first page that shows what a page before it shows.
  const Seen* same = nullptr;
  const Seen* before = nullptr;
  for (std::size_t b = 1; b < seen.size() && !same; ++b)
    for (std::size_t a = 0; a < b && !same; ++a)
      if (seen[a].page->frame != seen[b].page->frame && seen[a].pictures == seen[b].pictures) {
        same = &seen[b];
        before = &seen[a];
      }
  if (!same) return faults;
  const std::string first = std::to_string(before->page->page), second = std::to_string(same->page->page);
  for (const Picture& picture : pictures)
    if (!everShown.count(picture.id))
      faults.push_back({picture.chain.back()->Row(),
                        "the picture " + picture.id + " shows at no page's frame, and page " + second +
                            " at the frame \"" + same->page->frame + "\" shows what page " + first + " shows at \"" +
                            before->page->frame + "\" (" +
                            (before->pictures.empty() ? std::string("no picture") : before->pictures) +
                            "): the timeline that shows a page's picture (its Opacity or Show) is missing, and page " +
                            second + " shows page " + first + "'s picture"});
  return faults;
}

void ISSpreadMonitor::checkPagePictures(const std::vector<PageAnimation>& pages) {
  const std::string scene = m_nSpreadResource.m_sPath0 + m_nSpreadResource.m_sXuiFile;
  for (const std::pair<int, std::string>& fault : pictureFaults(pages)) titleFault(scene, fault.first, fault.second);
}

int ISSpreadMonitor::lastSpreadOfBook() const {
  int last = -1;
  for (const BookSpread& spread : m_bookSpreads) last = std::max(last, spread.id);
  return last;
}

void ISSpreadMonitor::checkGameEntries() {
  // A game opens when its page is passed forward and comes back to it: on a
  // page that is itself passed forward to go on (a branch page, the book's
  // last page) forward opens the game again and again, and the rest of the
  // book is never reached. The page turns on without the game, which the
  // menu still opens.
  const std::string book = m_sBookPath + BOOK_CONFIG_FILE;
  for (MinigameInfo* game : m_nMiniGameInfoList) {
    if (!game || game->m_nSpreadId != m_nSpreadId) continue;
    const PageInfo* page = pageRecord(game->m_nPageId);
    const bool branch = page && page->m_nType == kPageBranch;
    const bool last = m_nSpreadId == lastSpreadOfBook() && game->m_nPageId == m_nTotalPageNum;
    game->m_nOnPassedPage = branch || last ? 1 : 0;
    if (!game->m_nOnPassedPage) continue;
    titleFault(book, game->m_nLine,
               "the game entry " + game->m_sName + " stands on page " + std::to_string(game->m_nPageId) +
                   " of spread " + std::to_string(m_nSpreadId) + ", " +
                   (branch ? "a branch page" : "the book's last page") +
                   ", which the reader passes forward to go on: forward opens the game again each time it returns "
                   "there; the page turns on without it");
  }
}

}  // namespace IStage
