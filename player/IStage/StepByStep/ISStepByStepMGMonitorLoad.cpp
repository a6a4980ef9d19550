// Reading a step-by-step mini-game: the book's "MiniGame" entry, the game
// description and the inner spread with its pages, steps and controls.
#include <cstdlib>
#include <string>

#include <tinyxml.h>

#include "Base/StringHelpers.h"

#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Data/ISControlSubTypes.h"
#include "IStage/Data/ISSpreadData.h"
#include "IStage/StepByStep/ISStepByStepMGMonitor.h"
#include "TitlePath.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "UserProfile/PlayerProfile.h"
#include "XmlFile.h"
#include "Xui/Core/XuiTrace.h"

namespace IStage {

namespace {

// The element names of the control containers of a step, by position; the
// sixth holds nothing that is read.
char const* const kKindNames[7] = {"Animation", "Audio", "Text", "RewardPage", "VDPage", nullptr, "Container"};

// tTransPath works on the string in place, so the parameter is taken by value and the caller's
// text stays as it was.
std::string Slashed(std::string text) {
  tTransPath(text);
  return text;
}

// A title file named by data below the book folder, kept inside the title.
bool Resolve(std::string const& path, std::string& out) {
  if (TitlePath::Resolve(path, out)) return true;
  Xui::XuiTrace("[ISStepbyStepMGMonitor] %s leaves the title folder!", path.c_str());
  return false;
}

// Succeeds only if the path resolves, the file loads and there is a root element, so callers may
// use RootElement() without a check.
bool LoadDocument(TiXmlDocument& document, std::string const& path) {
  std::string resolved;
  return Resolve(Slashed(path), resolved) && XmlFile::LoadTitleFile(document, resolved) && document.RootElement();
}

// A missing root, child or text gives an empty string, so a caller that joins it to a folder ends
// up with the folder alone.
std::string ChildText(TiXmlElement const* root, char const* name) {
  TiXmlElement const* child = root ? root->FirstChildElement(name) : nullptr;
  char const* text = child ? child->GetText() : nullptr;
  return text ? text : "";
}

// The inner spread file of a "MiniGame" entry, when its game description
// reads and names one.
bool InnerSpreadFile(std::string const& bookFolder, TiXmlElement const* entry, std::string& out) {
  char const* file = entry->Attribute("FilePath");
  TiXmlDocument description;
  // The names are joined without a separator, so bookFolder must end with a slash.
  if (!file || !LoadDocument(description, bookFolder + file)) return false;
  TiXmlElement const* inner = description.RootElement()->FirstChildElement("GameInnerSpreadFile");
  if (!inner || !inner->GetText()) return false;
  out = Slashed(bookFolder + inner->GetText());
  return true;
}

// Both attributes must be present and numeric. Otherwise an entry without them would pass for
// spread 0, page 0, because s and p start at 0.
bool Matches(TiXmlElement const* entry, int spread, int page) {
  int s = 0, p = 0;
  return entry->QueryIntAttribute("SpreadId", &s) == TIXML_SUCCESS &&
         entry->QueryIntAttribute("PageId", &p) == TIXML_SUCCESS && s == spread && p == page;
}

int IntAttribute(TiXmlElement const* element, char const* name, int fallback) {
  int value = fallback;
  // TinyXML leaves the value alone when the attribute is missing or not a number, so the fallback
  // survives.
  element->QueryIntAttribute(name, &value);
  return value;
}

// The engine reads a step-by-step game's scene through the monitor's reader.
[[maybe_unused]] bool const kSceneReaderSet = (GLoadStepByStepScene = &ISStepbyStepMGMonitor::LoadGlobalConfig, true);

}  // namespace

ISStepbyStepMGMonitor::ISStepbyStepMGMonitor() : m_AudioSequencer(this) {
  // Clears the four slots from earlier play. The forced write matters: counted as normal drops,
  // the third would already ask for a voice-over response.
  for (int slot = 1; slot <= 4; ++slot) recordChoice(slot, -1, 1);
}

// Within a destructor the virtual call resolves to this class's own Unload, so its lists are
// released even if a class were derived from it.
ISStepbyStepMGMonitor::~ISStepbyStepMGMonitor() { Unload(); }

// Finds the scene files without creating a monitor. An entry that matches but fails to load or
// resolve is passed over and the search goes on. The result is built in a local record and copied
// out only when complete, so a failure leaves out unchanged.
int ISStepbyStepMGMonitor::LoadGlobalConfig(std::string const& bookFolder, int spread, int page,
                                            _ISMGSceneInitData& out) {
  TiXmlDocument book;
  if (!LoadDocument(book, bookFolder + "BookConfig.xml")) return 0;
  for (TiXmlElement const* entry = book.RootElement()->FirstChildElement("MiniGame"); entry;
       entry = entry->NextSiblingElement("MiniGame")) {
    std::string innerFile;
    if (!Matches(entry, spread, page) || !InnerSpreadFile(bookFolder, entry, innerFile)) continue;
    TiXmlDocument inner;
    if (!LoadDocument(inner, innerFile)) continue;
    std::string::size_type const slash = innerFile.rfind('/');
    // The folder keeps its last slash: "game/inner/spread.xml" gives "game/inner/". The scene and
    // skin files are looked up from there, the audio folder from the book folder.
    std::string const folder = slash == std::string::npos ? innerFile : innerFile.substr(0, slash + 1);
    TiXmlElement const* root = inner.RootElement();
    _ISMGSceneInitData found;
    found.m_sBasePath = folder;
    std::string audio;
    if (!Resolve(folder + Slashed(ChildText(root, "XuiFile")), found.m_sXuiFile) ||
        !Resolve(folder + Slashed(ChildText(root, "XuiSkinFile")), found.m_sXuiSkinFile) ||
        !Resolve(Slashed(bookFolder + ChildText(root, "AudioFolderPath")), audio))
      continue;
    // activeAudio joins this directly with a file name, so the slash has to be part of it.
    found.m_sAudioFolderPath = audio + "/";
    out = found;
    return 1;
  }
  return 0;
}

// Replaces whatever was loaded before. The first matching entry with a readable game description
// is used, and the result is 0 whether or not one was found.
int ISStepbyStepMGMonitor::Load(std::string const& bookFolder, int spread, int page) {
  Unload();
  // Must be set before loadSpreadXml, which resolves the audio folder against it.
  m_sGameBasePath = bookFolder;
  TiXmlDocument book;
  if (LoadDocument(book, bookFolder + "BookConfig.xml")) {
    for (TiXmlElement const* entry = book.RootElement()->FirstChildElement("MiniGame"); entry;
         entry = entry->NextSiblingElement("MiniGame")) {
      if (!Matches(entry, spread, page)) continue;
      m_nPageId = page;
      m_nSpreadId = spread;
      std::string innerFile;
      if (!InnerSpreadFile(bookFolder, entry, innerFile)) continue;
      loadSpreadXml(innerFile);
      break;
    }
  }
  // Runs after all pages are read, because a response is accepted only if its text control can be
  // found in the full list.
  initQuestionAudios();
  return 0;
}

// Walks page, group, step and box down to the single controls. The kind of a box follows from its
// position within the step and not from its own name, so an empty box still has to be there for
// the later ones to be read correctly. Page id and group level are handed down to each control.
void ISStepbyStepMGMonitor::loadSpreadXml(std::string const& path) {
  TiXmlDocument document;
  if (!LoadDocument(document, path)) return;
  TiXmlElement const* root = document.RootElement();
  loadSceneInitData(root);
  for (TiXmlElement const* page = root->FirstChildElement("Page"); page; page = page->NextSiblingElement("Page")) {
    int const pageId = IntAttribute(page, "Id", 0);
    for (TiXmlElement const* group = page->FirstChildElement(); group; group = group->NextSiblingElement()) {
      int const level = IntAttribute(group, "Level", 0);
      for (TiXmlElement const* step = group->FirstChildElement(); step; step = step->NextSiblingElement()) {
        int position = 0;
        for (TiXmlElement const* box = step->FirstChildElement(); box && position < 7;
             box = box->NextSiblingElement(), ++position) {
          char const* kind = kKindNames[position];
          if (!kind) continue;
          for (TiXmlElement const* element = box->FirstChildElement(kind); element;
               element = element->NextSiblingElement(kind)) {
            CommonControlInfo* control = createCommonInfoForControl(element, pageId, level);
            if (!control) continue;
            if (!createTypeInfoForControl(element, control)) {
              // A rejected control does not enter the list that Unload releases, so it has to be
              // released here.
              SpreadData::pointer_clear()(control);
              continue;
            }
            // Controls keep the order of the file, which decides the first match in findInfoNode
            // and the order in which followers start.
            m_nStepControlList.push_back(control);
          }
        }
      }
    }
  }
  initNeedIdAnimNode();
}

void ISStepbyStepMGMonitor::loadSceneInitData(TiXmlElement const* root) {
  m_SceneInitData.m_sXuiFile = Slashed(ChildText(root, "XuiFile"));
  m_SceneInitData.m_sXuiSkinFile = Slashed(ChildText(root, "XuiSkinFile"));
  std::string audio;
  // Cleared first, so that a folder which fails to resolve leaves an empty path and not the one of
  // an earlier game.
  m_SceneInitData.m_sAudioFolderPath.clear();
  if (Resolve(Slashed(m_sGameBasePath + ChildText(root, "AudioFolderPath")), audio))
    m_SceneInitData.m_sAudioFolderPath = audio + "/";
}

CommonControlInfo* ISStepbyStepMGMonitor::createCommonInfoForControl(TiXmlElement const* element, int pageId,
                                                                     int level) {
  // The required attributes are read before anything is allocated, so the early return has nothing
  // to release.
  int kind = 0, subType = 0, triggerType = 0;
  // A control without its kind, type or trigger type cannot run: skipped.
  if (element->QueryIntAttribute("ControlType", &kind) != TIXML_SUCCESS ||
      element->QueryIntAttribute("Type", &subType) != TIXML_SUCCESS ||
      element->QueryIntAttribute("TriggerType", &triggerType) != TIXML_SUCCESS) {
    Xui::XuiTrace("[ISStepbyStepMGMonitor] control %d lacks its ControlType, Type or TriggerType",
                  IntAttribute(element, "Id", 0));
    return nullptr;
  }
  CommonControlInfo* control = new CommonControlInfo;
  control->m_nId = IntAttribute(element, "Id", 0);
  control->m_nPageId = pageId;
  control->m_nLevel = level;
  control->m_nControlType = kind;
  control->m_nSubType = subType;
  control->m_nTriggerType = triggerType;
  control->m_nDelayTime = IntAttribute(element, "DelayTime", 0);
  // -1 means no record yet. createTypeInfoForControl replaces it for the kinds that have one, and
  // RecordOf answers null for the rest.
  control->m_nInfoIndex = -1;
  for (TiXmlElement const* pre = element->FirstChildElement("PreTrigger"); pre;
       pre = pre->NextSiblingElement("PreTrigger")) {
    TriggerInfo* trigger = new TriggerInfo;
    trigger->m_nId = IntAttribute(pre, "Id", 0);
    trigger->m_nControlType = IntAttribute(pre, "ControlType", 0);
    control->m_nPreTriggerList.push_back(trigger);
  }
  return control;
}

// Builds the record for the control's kind and links the two by index. Required attributes are
// checked before the record is created, so a false result leaves no half-made entry in the lists.
// An attribute that is present but empty passes.
bool ISStepbyStepMGMonitor::createTypeInfoForControl(TiXmlElement const* element, CommonControlInfo* control) {
  auto required = [element, control](char const* name) -> char const* {
    char const* value = element->Attribute(name);
    if (!value) Xui::XuiTrace("[ISStepbyStepMGMonitor] control %d lacks its %s", control->m_nId, name);
    return value;
  };
  switch (control->m_nControlType) {
    case eControlType_Animation: {
      char const* source = required("SourceName");
      char const* label = source ? required("StartFrameLabel") : nullptr;
      if (!label) return false;
      AnimationControlInfo* record = new AnimationControlInfo;
      record->m_nId = control->m_nId;
      record->m_sSourceName = source;
      record->m_sStartFrameLabel = label;
      // The size before the push is the new record's position: the third animation gets index 2.
      // Removing or sorting entries later would break these links.
      control->m_nInfoIndex = static_cast<int>(m_nStepAnimationInfoList.size());
      m_nStepAnimationInfoList.push_back(record);
      return true;
    }
    case eControlType_Audio: {
      char const* file = required("FilePath");
      if (!file) return false;
      AudioControlInfo* record = new AudioControlInfo;
      record->m_nId = control->m_nId;
      record->m_sFilePath = Slashed(file);
      // Without a volume the value is 255, which activeAudio limits to 100. A volume of 40 is
      // passed on as 40.
      record->m_nVolume = IntAttribute(element, "Volume", 255);
      control->m_nInfoIndex = static_cast<int>(m_nStepAudioInfoList.size());
      m_nStepAudioInfoList.push_back(record);
      return true;
    }
    case eControlType_Text: {
      char const* content = required("Content");
      if (!content) return false;
      TextInfo* record = new TextInfo;
      record->m_nId = control->m_nId;
      record->m_sContent = content;
      int subId = 0;
      // The sub id is optional, so the list may stay empty and its readers have to test for that
      // before taking the first entry.
      if (element->QueryIntAttribute("SubId", &subId) == TIXML_SUCCESS) record->m_nSubIdList.push_back(subId);
      control->m_nInfoIndex = static_cast<int>(m_nStepTextInfoList.size());
      m_nStepTextInfoList.push_back(record);
      // A step text moves the counter from its initial -1 to 0, the value that the text "1" is
      // matched against.
      if (control->m_nSubType == kStepText) m_nCurrentStep = 0;
      return true;
    }
    case eControlType_Container: {
      char const* key = required("PositionKey");
      if (!key) return false;
      ContainerInfo* record = new ContainerInfo;
      record->m_nId = control->m_nId;
      record->m_sPositionKey = key;
      if (char const* ids = element->Attribute("CAIDs")) {
        std::string const text = ids;
        std::string::size_type start = 0;
        for (;;) {
          std::string::size_type const comma = text.find(',', start);
          // "3,5" gives 3 and then 5. For the last piece comma is npos, and substr cuts the
          // oversized length at the end of the text. An empty piece, as after the comma in "3,",
          // becomes 0.
          record->m_nCorrectIdList.push_back(std::atoi(text.substr(start, comma - start).c_str()));
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      } else {
        // Without the attribute the list holds a single -1, so it is not empty in either case.
        record->m_nCorrectIdList.push_back(-1);
      }
      control->m_nInfoIndex = static_cast<int>(m_nStepContainerInfoList.size());
      m_nStepContainerInfoList.push_back(record);
      return true;
    }
    default:
      // Other kinds are kept without a record, so that they can still be found by id and serve as
      // triggers.
      return true;
  }
}

// Collects the animations offered to the page elements: press controls that wait for nothing.
// Later presses on the same element are not listed, since getNextControlIdAsTrigger finds them by
// source name. The list borrows its records from m_nStepAnimationInfoList.
void ISStepbyStepMGMonitor::initNeedIdAnimNode() {
  m_nStepNeedIdAnimList.clear();
  for (CommonControlInfo* control : m_nStepControlList) {
    if (control->m_nControlType != eControlType_Animation || control->m_nTriggerType != 1 ||
        !control->m_nPreTriggerList.empty())
      continue;
    control->m_nTriggerReady = 1;
    if (AnimationControlInfo* record = animationOf(control)) m_nStepNeedIdAnimList.push_back(record);
  }
}

// Readies all press-type audio, but lists as responses only those with exactly one pre-trigger, a
// text that exists. playRandomVOResponse relies on this when it reads the first pre-trigger
// unchecked.
void ISStepbyStepMGMonitor::initQuestionAudios() {
  m_nResponseAudioList.clear();
  for (CommonControlInfo* control : m_nStepControlList) {
    if (control->m_nControlType != eControlType_Audio || control->m_nTriggerType != 1) continue;
    control->m_nState = 0;
    control->m_nTriggerReady = 1;
    if (control->m_nPreTriggerList.size() != 1) continue;
    TriggerInfo const* pre = control->m_nPreTriggerList[0];
    if (pre->m_nControlType == eControlType_Text && findInfoNode(pre->m_nId, eControlType_Text))
      m_nResponseAudioList.push_back(control);
  }
}

// Sounds are stopped before the records that hold their playing ids go away. Since the lists end
// up empty, a repeated call, as from Load and then the destructor, releases nothing twice.
int ISStepbyStepMGMonitor::Unload() {
  ISSnd_StopAll();
  SpreadData::pointer_clear release;
  for (CommonControlInfo*& control : m_nStepControlList) release(control);
  for (AnimationControlInfo*& record : m_nStepAnimationInfoList) release(record);
  for (AudioControlInfo*& record : m_nStepAudioInfoList) release(record);
  for (TextInfo*& record : m_nStepTextInfoList) release(record);
  for (ContainerInfo*& record : m_nStepContainerInfoList) release(record);
  m_nStepControlList.clear();
  m_nStepAnimationInfoList.clear();
  m_nStepAudioInfoList.clear();
  m_nStepTextInfoList.clear();
  m_nStepContainerInfoList.clear();
  // These lists and the sequencer only borrow pointers from the lists released above. They are
  // emptied without releasing, and must not be left holding the old pointers.
  m_nStepActiveControlList.clear();
  m_nStepNeedIdAnimList.clear();
  m_nResponseAudioList.clear();
  m_AudioSequencer.reset();
  return 0;
}

}  // namespace IStage
