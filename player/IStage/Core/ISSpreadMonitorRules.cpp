// What the spread reader refuses in a title as it reads it: each fault one
// line "FILE:LINE: what", told to the author once and kept for the title
// check, which reports the same lines. The reader goes on with what can be
// played.
#include <tinyxml.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISBookVocabulary.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Data/ISControlSubTypes.h"
#include "IStage/Data/ISSpreadData.h"
#include "TitleFile.h"
#include "TitlePath.h"
#include "UserArchive/ArchiveLevel.h"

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
  const std::string at = file + ":" + std::to_string(line);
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

bool ISSpreadMonitor::spreadSceneFrames(std::set<std::string>& frames, std::string& named) const {
  // The scene's own frames: those of its scene object (of the framework's
  // scene class or the page scene's), outermost first. A scene of another
  // class (a reward or glossary scene) is left to it.
  const SpreadResourceData& r = m_nSpreadResource;
  std::string scene;
  if (r.m_sXuiFile.empty() || !TitleFile::Admit(r.m_sPath0, r.m_sXuiFile) ||
      !TitlePath::Resolve(r.m_sPath0 + r.m_sXuiFile, scene))
    return false;
  TiXmlDocument document;
  if (!document.LoadFile(scene.c_str())) return false;
  const TiXmlElement* node = nullptr;
  std::vector<const TiXmlElement*> open{document.RootElement()};
  for (std::size_t next = 0; !node && next < open.size(); ++next) {
    const TiXmlElement* e = open[next];
    if (!e) continue;
    const std::string tag = e->Value();
    if (tag == "XuiScene" || tag == GApiElementOps.scene.szClass) node = e;
    for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
      if (std::string(child->Value()) != "Properties" && std::string(child->Value()) != "Timelines")
        open.push_back(child);
  }
  if (!node) return false;
  const TiXmlElement* timelines = node->FirstChildElement("Timelines");
  const TiXmlElement* list = timelines ? timelines->FirstChildElement("NamedFrames") : nullptr;
  for (const TiXmlElement* f = list ? list->FirstChildElement("NamedFrame") : nullptr; f;
       f = f->NextSiblingElement("NamedFrame")) {
    const TiXmlElement* name = f->FirstChildElement("Name");
    const char* text = name ? name->GetText() : nullptr;
    if (text && frames.insert(text).second) named += (named.empty() ? "" : ", ") + std::string(text);
  }
  return true;
}

void ISSpreadMonitor::checkSceneFrames(const TiXmlElement* spread) {
  // A story animation turns the spread scene's timeline to the frame it
  // names: a name the scene lacks (a letter's case counts) leaves the scene
  // at the frame before, showing another page's picture. The animation ends
  // at once and what waits on it goes on.
  std::vector<const TiXmlElement*> story;
  for (const TiXmlElement* page = spread->FirstChildElement(PAGE_STR); page; page = page->NextSiblingElement())
    for (const TiXmlElement* group = page->FirstChildElement(); group; group = group->NextSiblingElement()) {
      const char* type = group->Attribute(TYPE_STR);
      if (type && std::string(type) == ACTIVITY_KEY) continue;
      const TiXmlElement* animations = group->FirstChildElement();
      for (const TiXmlElement* a = animations ? animations->FirstChildElement(CONTROL_NODE_TYPE_STR[0]) : nullptr; a;
           a = a->NextSiblingElement(CONTROL_NODE_TYPE_STR[0])) {
        int sub = kAnimStory;
        a->QueryIntAttribute(TYPE_STR, &sub);
        const char* frame = a->Attribute(START_FRAME_LABLE_STR);
        if (sub == kAnimStory && frame && *frame) story.push_back(a);
      }
    }
  std::set<std::string> frames;
  std::string named;
  if (story.empty() || !spreadSceneFrames(frames, named)) return;
  const std::string& xui = m_nSpreadResource.m_sXuiFile;
  const std::string file = xui.substr(xui.find_last_of("/\\") + 1);
  for (const TiXmlElement* a : story) {
    const std::string frame = a->Attribute(START_FRAME_LABLE_STR);
    if (frames.count(frame)) continue;
    int id = 0;
    a->QueryIntAttribute(ID_STR, &id);
    titleFault(m_sReadingPath, a->Row(),
               "the story animation " + std::to_string(id) + " names the frame \"" + frame + "\", which the scene " +
                   file + " has not (" + (named.empty() ? std::string("it names no frame") : "its frames: " + named) +
                   "): the page keeps the picture before it");
  }
}

bool ISSpreadMonitor::storyFrameMissing() const {
  // The records of a compiled twin, before its description is opened for
  // the lines.
  std::set<std::string> frames;
  std::string named;
  bool scene = false, looked = false;
  for (const CommonControlInfo* c : m_nControlList) {
    if (!c || c->m_nControlType != eControlType_Animation || c->m_nSubType != kAnimStory) continue;
    const AnimationControlInfo* record = animationOf(c);
    if (!record || record->m_sStartFrameLabel.empty()) continue;
    if (!looked) {
      scene = spreadSceneFrames(frames, named);
      looked = true;
    }
    if (scene && !frames.count(record->m_sStartFrameLabel)) return true;
  }
  return false;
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
