// Loading a spread into the monitor: the book description, the spread
// description or its compiled twin, the read-mode delays and the derived
// page tables.
#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Base/File.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISBookVocabulary.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "IStage/Data/ISSpreadData.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "TitleFile.h"
#include "TitlePath.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "XmlFile.h"
#include "Xui/Class/XuiControl.h"

namespace IStage {

namespace {

constexpr unsigned kMonitorTraceCategory = 4;
// The configuration's current key path holds this many characters.
constexpr std::size_t kMaxKeyPath = 255;
// A group of the book's spread-id text holds at most this many numbers.
constexpr std::size_t kBranchGroupSize = 10;

// The guard lives in the do block, so the category holds for this one trace, and the macro stays a
// single statement after an if without braces.
#define MONITOR_TRACE_ALL(...)                                   \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

#define MONITOR_TRACE(...)                                       \
  do {                                                           \
    TraceCategoryGuard guard(kMonitorTraceCategory);             \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

template <class T>
void freeAll(std::vector<T*>& records) {
  // Each record goes through pointer_clear, not plain delete, since some kinds own further
  // records. The list ends up empty, so a second call does nothing.
  SpreadData::pointer_clear release;
  for (T*& record : records) release(record);
  records.clear();
}

template <class T>
void copyAll(std::vector<T*>& into, const std::vector<T*>& from) {
  freeAll(into);
  into.reserve(from.size());
  // Null entries are kept as null: controls point at their kind record by index, and a dropped
  // entry would shift every later one.
  for (const T* record : from) into.push_back(record ? SpreadData::_copy(new T, record) : nullptr);
}

// The records of `from` replace those of `into`, which are freed.
template <class T>
void takeAll(std::vector<T*>& into, std::vector<T*>& from) {
  // The swap leaves `from` empty, so each record has one owner and whoever clears `from`
  // afterwards frees nothing that `into` holds.
  freeAll(into);
  into.swap(from);
}

// Records that own only strings and numbers copy as values.
template <class T>
void copyPlain(std::vector<T*>& into, const std::vector<T*>& from) {
  freeAll(into);
  into.reserve(from.size());
  for (const T* record : from) into.push_back(record ? new T(*record) : nullptr);
}

std::string slashed(std::string text) {
  tTransPath(text);
  return text;
}

// The C atoi rule without its undefined overflow: leading blanks, a sign,
// digits; 0 without digits; clamped to the int range.
int toInt(const char* text) {
  if (!text) return 0;
  errno = 0;
  // strtol stops at the first character that is no digit: "12ab" gives 12 and "abc" gives 0. Where
  // long is wider than int the tests below clamp; where it is not, strtol has already stopped at
  // the same limits.
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int toInt(const std::string& text) { return toInt(text.c_str()); }

std::string attrText(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? value : "";
}

bool hasAttr(const TiXmlElement* element, const char* name) { return element && element->Attribute(name); }

// An integer attribute, `absent` when missing.
int attrInt(const TiXmlElement* element, const char* name, int absent) {
  // `absent` stands in for a missing attribute only; one that is present but holds no number gives
  // 0.
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? toInt(value) : absent;
}

std::string childText(const TiXmlElement* root, const char* name) {
  const TiXmlElement* child = root ? root->FirstChildElement(name) : nullptr;
  const char* text = child ? child->GetText() : nullptr;
  return text ? text : "";
}

// Numbers separated by single commas; the text after the last comma is
// converted too unless `dropEmptyRest`.
NumberList commaNumbers(const std::string& text, bool dropEmptyRest) {
  // The flag decides what a closing comma means: "3,5," gives 3, 5 and 0 without dropEmptyRest, 3
  // and 5 with it. Empty text gives a single 0 or an empty list in the same way.
  NumberList numbers;
  std::size_t from = 0;
  for (std::size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
    numbers.push_back(toInt(text.substr(from, comma - from)));
  if (!(dropEmptyRest && from >= text.size())) numbers.push_back(toInt(text.substr(from)));
  return numbers;
}

// The front entry of a list whose separator is a comma and the character
// after it; the rest loses the entry and its separator. The last entry is
// the whole rest.
std::string takeEntry(std::string& rest, char separator = ',') {
  // From "a, b" the entry is "a" and the rest "b". The character after the separator is dropped
  // whatever it is, so lists have to be written with exactly one there: "a,b" loses its "b".
  const std::size_t at = rest.find(separator);
  std::string entry = rest.substr(0, at);
  rest = at == std::string::npos || at + 2 > rest.size() ? std::string() : rest.substr(at + 2);
  return entry;
}

// The front group of "<a><b>..." lists: one opening character, the text up
// to the next '>'.
std::string takeGroup(std::string& rest) {
  if (rest.empty()) return std::string();
  // "<1,2><3>" gives "1,2" and leaves "<3>". The search starts at 1 to pass over the opening
  // character; "<>" gives an empty group, and without a closing '>' the whole rest is the group.
  const std::size_t close = rest.find('>', 1);
  std::string group = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  rest = close == std::string::npos ? std::string() : rest.substr(close + 1);
  return group;
}

// Entries separated by a comma and one more character.
std::vector<std::string> commaEntries(std::string rest, char separator = ',') {
  // Empty text gives no entries, and a separator at the very end adds no empty one.
  std::vector<std::string> entries;
  while (!rest.empty()) entries.push_back(takeEntry(rest, separator));
  return entries;
}

// No description comes near this size; a larger file is refused unread.
constexpr std::uintmax_t kMaxDescriptionSize = 16u << 20;

bool loadXml(TiXmlDocument& document, const std::string& path) {
  std::string resolved;
  if (!TitlePath::Resolve(path, resolved)) {
    if (!path.empty()) MONITOR_TRACE_ALL("[ISSpreadMonitor] Path %s leaves the title folder!", path.c_str());
    return false;
  }
  // A folder opens as a file of unbounded length: only regular files are read.
  std::error_code ec;
  // A file of exactly 16u << 20, or 16777216, bytes still passes. When its size cannot be read,
  // `ec` refuses it.
  if (!std::filesystem::is_regular_file(resolved, ec) ||
      std::filesystem::file_size(resolved, ec) > kMaxDescriptionSize || ec)
    return false;
  return XmlFile::LoadTitleFile(document, resolved);
}

// Why loadXml refused `path`, for the reader's one line.
std::string unreadableReason(const TiXmlDocument& document, const std::string& path) {
  // The tests follow the order of loadXml, so the first that fails is the cause to name. The size
  // has no test of its own: it is what remains when everything else holds.
  std::string resolved;
  if (!TitlePath::Resolve(path, resolved)) return "it lies outside the title";
  // Refused and reported once already: asking again prints nothing.
  if (!TitleFile::Admit(resolved)) return "it leads outside the title";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(resolved, ec)) return "no such file";
  if (document.Error()) return std::string("not XML (") + document.ErrorDesc() + ")";
  if (!document.FirstChildElement()) return "no root element";
  return "too large";
}

// The page element after `page`: every element sibling counts as a page.
const TiXmlElement* firstPage(const TiXmlElement* root) { return root ? root->FirstChildElement(PAGE_STR) : nullptr; }

ArchiveReadingPath& readingPath() { return *GetTitleArchiver()->data_of<ArchiveReadingPath>(); }

// A spread's file references, from its description or its compiled twin,
// are followed only inside the title: a refused one is dropped and then
// reads as a missing file. The files go first, checked in their folders as
// written; a refused folder drops whatever it still holds.
void confineReferences(const std::string& referrer, SpreadResourceData& r, std::vector<AudioControlInfo*>& sounds) {
  TitleFile::Referrer from(referrer);
  auto keepIn = [](const std::string& folder, std::string& file) {
    if (!file.empty() && !TitleFile::Admit(folder, file)) file.clear();
  };
  keepIn(r.m_sPath0, r.m_sXuiFile);
  keepIn(r.m_sPath0, r.m_sXuiSkinFile);
  for (AudioControlInfo* sound : sounds) keepIn(r.m_sAudioFolderPath, sound->m_sFilePath);
  // Looked for later, when the page plays: a missing one names this file.
  for (const std::string* file : {&r.m_sXuiFile, &r.m_sXuiSkinFile})
    if (!file->empty()) TitleFile::Named(r.m_sPath0 + *file);
  for (AudioControlInfo* sound : sounds)
    if (!sound->m_sFilePath.empty()) TitleFile::Named(r.m_sAudioFolderPath + sound->m_sFilePath);
  // Folders are cleared after the names because the steps above join each name with its folder.
  for (std::string* path : {&r.m_sPath0, &r.m_sAudioFolderPath, &r.m_sSisiAudioPoolPath, &r.m_sPath5, &r.m_sPath6})
    keepIn("", *path);
}

}  // namespace

// ---------------------------------------------------------------- loading

int ISSpreadMonitor::Load(std::string const& book, int spread, int page) {
  // A spread already loaded is left as it is, whatever `page` asks for, and gives 0. Anything else
  // gives 1, even when the description could not be read: the monitor then has one page and no
  // controls.
  if (spread == m_nSpreadId) return 0;
  Unload();
  m_nSpreadId = spread;
  m_nLevel = ISCore_GetPlayerManualLevel();
  loadBookConfig(book);
  const std::string description = getSpreadXmlPath(spread);
  // loadBookConfig has already reported a book description that cannot be read and keeps
  // m_nNeedLoadBookConfig set, so this report is for a book that opened but does not list the
  // spread.
  if (description.empty() && !m_nNeedLoadBookConfig)
    reportFailure("spread %d does not open: %s names no such spread", spread,
                  slashed(m_sBookPath + BOOK_CONFIG_FILE).c_str());
  // The flag covers the page changes made inside loadSpreadXml as well as the one that follows it
  // here.
  m_bLoadingSpread = true;
  loadSpreadXml(description);

  if (page == m_nPageId) {
    SetPageId(page);
  } else if (page < 1) {
    SetPageId(1);
  } else if (page > m_nTotalPageNum) {
    // The id is put one past the end so that getPrePageId looks back from there, as the branch
    // below puts it one before so that getNextPageId looks forward. In a spread of 8 pages a
    // request for page 2147483647 sets 9 and looks back, and a request for 3 starts from 2.
    m_nPageId = m_nTotalPageNum + 1;
    SetPageId(getPrePageId());
  } else {
    m_nPageId = page - 1;
    SetPageId(getNextPageId());
  }
  m_bLoadingSpread = false;
  ISCore_SetPageNumOnSpread(m_nSpreadId, m_nTotalPageNum);
  ISCore_SetPageVisited(m_nSpreadId, m_nPageId - 1);
  return 1;
}

// What belongs to the spread goes; the book's spread list, its count and the mini-game records
// stay for the next Load. Setting m_nSpreadId to -1 lets Load take the same spread again.
int ISSpreadMonitor::Unload() {
  ++m_nUnloadCount;
  m_nSpreadId = -1;
  m_nAutoTurnTime = 0;
  m_nPageEndReached = 0;
  m_nAutoTurnPending = 0;
  m_nBranchPopupShown = 0;
  m_nVDTextList.clear();
  m_nSelectionTextList.clear();
  // The need-id lists borrow records of m_nAnimationInfoList and m_nTextInfoList, so they are
  // emptied before those are freed.
  m_nNeedIdAnimList.clear();
  m_nNeedIdTextList.clear();
  // A mini-game returns to a page of the spread it was entered from, so that spread's page records
  // have to outlive the change.
  if (!m_nIsMiniGameSpread) unloadPageInfo();
  delete m_pVDCompletion;
  m_pVDCompletion = nullptr;
  SpreadData::pointer_clear release;
  release(m_pPendingVDInfo);
  delete m_pSISICompletion;
  m_pSISICompletion = nullptr;
  freeAll(m_nControlList);
  freeAll(m_nAnimationInfoList);
  freeAll(m_nAudioInfoList);
  freeAll(m_nTextInfoList);
  freeAll(m_nVDInfoList);
  for (WaitControlInfo* wait : m_nWaitControlList) delete wait;
  m_nWaitControlList.clear();
  freeAll(m_nContainerInfoList);
  freeAll(m_nPageClueList);
  release(m_pRecordVOControl);
  m_pActivity->UnLoad();
  return 0;
}

void ISSpreadMonitor::loadBookConfig(const std::string& book) {
  // The book is read once. The flag falls at the end, after a full read, so a failure is tried
  // again on the next Load, while a later call with another book name changes nothing.
  if (!m_nNeedLoadBookConfig) return;
  m_sBookPath = slashed(std::string(COMMON_BOOK_PATH) + "/" + book + "/");
  const std::string path = slashed(m_sBookPath + BOOK_CONFIG_FILE);
  TiXmlDocument document;
  const bool loaded = loadXml(document, path);
  const TiXmlElement* root = loaded ? document.FirstChildElement() : nullptr;
  if (!root) {
    MONITOR_TRACE_ALL("[ISSpreadMonitor] Load book config failed: %s", path.c_str());
    reportFailure("%s cannot be read: %s", path.c_str(), unreadableReason(document, path).c_str());
    return;
  }
  m_nSpreadResource.m_sPath5 = slashed(childText(root, "LoadingScene"));
  m_nSpreadResource.m_sPath6 = slashed(childText(root, "LoadingSceneSkin"));
  m_nSpreadCount = 0;
  m_bookSpreads.clear();
  for (const TiXmlElement* e = root->FirstChildElement(SPREAD_STR); e; e = e->NextSiblingElement(SPREAD_STR)) {
    // The count includes entries without an id, so it can be larger than m_bookSpreads.
    ++m_nSpreadCount;
    // An entry without "Id" matches nothing and says nothing of the numbering.
    if (hasAttr(e, ID_STR))
      m_bookSpreads.push_back({attrInt(e, ID_STR, -1), attrText(e, FILE_PATH_STR), attrText(e, NAME_STR)});
  }
  int index = 0;
  for (const TiXmlElement* e = root->FirstChildElement(MINI_GAME_STR); e; e = e->NextSiblingElement(MINI_GAME_STR)) {
    MinigameInfo* info = new MinigameInfo;
    info->m_nIndex = index++;
    info->m_nSpreadId = attrInt(e, SPREAD_ID_STR, -1);
    info->m_nPageId = attrInt(e, PAGE_ID_STR, -1);
    info->m_sName = attrText(e, NAME_STR);
    info->m_sFilePath = attrText(e, FILE_PATH_STR);
    info->m_nLine = e->Row();
    m_nMiniGameInfoList.push_back(info);
  }
  m_nNeedLoadBookConfig = 0;
}

// The search also sets state: m_sPath0 becomes the folder of the spread found, and
// m_nSpreadIdFromZero is raised by an entry 0 that stands at or before the match. With duplicate
// ids the first entry wins.
std::string ISSpreadMonitor::getSpreadXmlPath(int spread) {
  m_nSpreadIdFromZero = 0;
  if (!hasBookConfig()) {
    MONITOR_TRACE_ALL("[ISSpreadMonitor] Load book config failed: %s", slashed(m_sBookPath + BOOK_CONFIG_FILE).c_str());
    return std::string();
  }
  for (const BookSpread& entry : m_bookSpreads) {
    if (entry.id == 0) m_nSpreadIdFromZero = 1;
    if (entry.id != spread) continue;
    m_nSpreadResource.m_sPath0 = slashed(m_sBookPath + entry.filePath);
    return slashed(m_nSpreadResource.m_sPath0 + entry.name);
  }
  return std::string();
}

void ISSpreadMonitor::loadSpreadXml(const std::string& path) {
  // The book description names the spread's files.
  TitleFile::Referrer from(slashed(m_sBookPath + BOOK_CONFIG_FILE));
  const std::string compiled = SpreadData::convFName(path);
  std::string resolved;
  // loadSpreadBin comes last because it replaces the records; the tests before it only look. A
  // twin that is refused leads on to the description below.
  if (!path.empty() && TitlePath::Resolve(compiled, resolved) && File::isFileExist(resolved.c_str()) &&
      loadSpreadBin(resolved)) {
    confineReferences(resolved, m_nSpreadResource, m_nAudioInfoList);
    m_nTitleFaults.clear();
    if (!m_nIsMiniGameSpread) checkGameEntries();
    if (frameMissing()) {
      // The twin keeps no lines: its description gives them.
      TiXmlDocument document;
      m_sReadingPath = path;
      if (loadXml(document, path) && document.FirstChildElement()) checkSceneFrames(document.FirstChildElement());
    }
    if (!m_nIsMiniGameSpread) checkPagePictures(pageAnimationsOfRecords());
    if (!m_nIsMiniGameSpread) {
      // Starting from 0, getNextPageId gives the first page that can be shown. Load moves on from
      // there to the page it was asked for.
      m_nPageId = 0;
      SetPageId(getNextPageId());
    }
    return;
  }

  if (!readSpreadXml(path)) {
    // The spread before it named these: a scene of that name is not looked
    // for in this spread's folder.
    m_nSpreadResource.m_sXuiFile.clear();
    m_nSpreadResource.m_sXuiSkinFile.clear();
    return;
  }
  confineReferences(path, m_nSpreadResource, m_nAudioInfoList);
  // Only this route derives the delays; a compiled twin is used with the delays it holds.
  postLoad();
  if (!m_nIsMiniGameSpread) {
    m_nPageId = 0;
    SetPageId(getNextPageId());
  }
}

bool ISSpreadMonitor::readSpreadXml(const std::string& path) {
  // One page is the least a spread has, and what remains when the description cannot be read. From
  // there the largest page Id counts, not the number of elements: Ids 1, 2 and 5 give 5.
  m_nTotalPageNum = 1;
  m_nTitleFaults.clear();
  m_sReadingPath = path;
  TiXmlDocument document;
  const TiXmlElement* root = nullptr;
  if (!loadXml(document, path) || !(root = document.FirstChildElement())) {
    MONITOR_TRACE_ALL("[ISSpreadMonitor] Load spread xml failed: %s", path.c_str());
    if (!path.empty())
      reportFailure("spread description %s does not open: %s", path.c_str(), unreadableReason(document, path).c_str());
    return false;
  }
  loadSceneInitData(root);
  for (const TiXmlElement* page = firstPage(root); page; page = page->NextSiblingElement()) {
    const int pageId = attrInt(page, ID_STR, 0);
    if (pageId > m_nTotalPageNum) m_nTotalPageNum = pageId;
    if (!m_nIsMiniGameSpread) {
      loadPageInfo(page);
      checkLevelWords(page);
    }
    for (const TiXmlElement* group = page->FirstChildElement(); group; group = group->NextSiblingElement()) {
      const int level = attrInt(group, LEVEL_STR, 0);
      const std::string type = attrText(group, TYPE_STR);
      if (type == ACTIVITY_KEY) {
        m_pActivity->LoadActivity(group, pageId);
        checkSaveIds(group);
        for (const TiXmlElement* question = group->FirstChildElement(); question;
             question = question->NextSiblingElement()) {
          m_pActivity->LoadQuestion(question);
          int k = 0;
          // Containers are told apart by position, not by name: child k holds controls of kind k,
          // so their order in the description matters. An empty name in the table skips one child
          // here, while in the ordinary groups below it ends the walk.
          for (const TiXmlElement* container = question->FirstChildElement(); container && k < kControlNodeTypeCount;
               container = container->NextSiblingElement(), ++k) {
            if (!*CONTROL_NODE_TYPE_STR[k]) continue;
            for (const TiXmlElement* c = container->FirstChildElement(CONTROL_NODE_TYPE_STR[k]); c;
                 c = c->NextSiblingElement()) {
              CommonControlInfo* control = createCommonInfoForControl(c, pageId, level);
              createTypeInfoForControl(c, control);
              // A 0 means that the question did not take the control, so it is still owned here
              // and is freed.
              if (!m_pActivity->AndControlNodeToCurQuestion(control)) SpreadData::pointer_clear()(control);
            }
          }
        }
        continue;
      }
      if (type == VD_PAGE_KEY) {
        // One record gathers the animation, word, sentence and id that the group's controls bring
        // in. It joins m_nVDInfoList after the whole group is read; one left over is freed first.
        SpreadData::pointer_clear()(m_pPendingVDInfo);
        m_pPendingVDInfo = new VDInfo;
      }
      const TiXmlElement* container = group->FirstChildElement();
      for (int k = 0; container && *CONTROL_NODE_TYPE_STR[k]; ++k, container = container->NextSiblingElement()) {
        for (const TiXmlElement* c = container->FirstChildElement(CONTROL_NODE_TYPE_STR[k]); c;
             c = c->NextSiblingElement()) {
          CommonControlInfo* control = createCommonInfoForControl(c, pageId, level);
          createTypeInfoForControl(c, control);
          m_nControlList.push_back(control);
        }
      }
      if (m_pPendingVDInfo) {
        m_nVDInfoList.push_back(m_pPendingVDInfo);
        m_pPendingVDInfo = nullptr;
      }
    }
  }
  if (!m_nIsMiniGameSpread) {
    checkGameEntries();
    checkPagePictures(pageAnimations(root));
  }
  checkSceneFrames(root);
  return true;
}

int ISSpreadMonitor::loadSpreadBin(const std::string& path) {
  SpreadData data;
  // The file is checked in full before a member is touched, so after a 0 the monitor is as it was
  // and the description can fill it.
  if (!data.load(path) || !data.isComplete() || !data.fitsItsLists()) {
    TitleFile::Report(path,
                      "not a compiled spread the player reads (a wrong header, cut short or inconsistent); "
                      "its description is read instead");
    return 0;
  }
  m_nTotalPageNum = data.m_nTotalPageNum;
  m_nSpreadResource = data.m_nSpreadResource;
  // The records move over from the file's data, which is thrown away: the
  // same as copying them and freeing the originals.
  if (!m_nIsMiniGameSpread) takeAll(m_nPageInfoList, data.m_nPageInfoList);
  takeAll(m_nControlList, data.m_nControlList);
  takeAll(m_nAnimationInfoList, data.m_nAnimationInfoList);
  takeAll(m_nAudioInfoList, data.m_nAudioInfoList);
  takeAll(m_nTextInfoList, data.m_nTextInfoList);
  takeAll(m_nVDInfoList, data.m_nVDInfoList);
  takeAll(m_nContainerInfoList, data.m_nContainerInfoList);
  takeAll(m_nPageClueList, data.m_nPageClueList);
  // UnLoad frees the activities held so far; without it the swap would hand them to `data`.
  m_pActivity->UnLoad();
  m_pActivity->m_nActivityInfoList.swap(data.m_nActivityInfoList);
  // loadPageInfo seeds the reading path while it parses; records from a twin skip it, so it is
  // done here.
  reInitBranchInfo();
  return 1;
}

void ISSpreadMonitor::exportSpreadData(SpreadData& data) const {
  data.clear();
  data.m_nTotalPageNum = m_nTotalPageNum;
  data.m_nSpreadResource = m_nSpreadResource;
  // Lists whose records own other records go through copyAll and the rest through copyPlain, so
  // `data` shares nothing with the monitor and may outlive its spread. A record type that gains an
  // owning pointer has to move to copyAll.
  copyAll(data.m_nPageInfoList, m_nPageInfoList);
  copyAll(data.m_nControlList, m_nControlList);
  copyPlain(data.m_nAnimationInfoList, m_nAnimationInfoList);
  copyPlain(data.m_nAudioInfoList, m_nAudioInfoList);
  copyPlain(data.m_nTextInfoList, m_nTextInfoList);
  copyAll(data.m_nVDInfoList, m_nVDInfoList);
  copyPlain(data.m_nContainerInfoList, m_nContainerInfoList);
  copyAll(data.m_nPageClueList, m_nPageClueList);
  copyAll(data.m_nActivityInfoList, m_pActivity->m_nActivityInfoList);
}

void ISSpreadMonitor::loadSceneInitData(const TiXmlElement* root) {
  SpreadResourceData& r = m_nSpreadResource;
  r.m_sXuiFile = slashed(childText(root, XUI_FILE_STR));
  r.m_sXuiSkinFile = slashed(childText(root, XUI_SKIN_FILE_STR));
  r.m_sAudioFolderPath = slashed(m_sBookPath + childText(root, AUDIO_FOLER_STR));
  // Sound paths are built by appending the file name directly, so the folder has to end in a
  // slash.
  if (r.m_sAudioFolderPath.empty() || r.m_sAudioFolderPath.back() != '/') r.m_sAudioFolderPath += '/';

  std::string book;
  std::string pool;
  StoryloomConfig::GetParam<std::string>(book, "Root.StartBook");
  // "Book." takes 5 of the 255 characters, so a name of up to 250 is looked up. A longer one
  // leaves `pool` empty, and the spread's own audio folder then serves as the pool.
  if (std::strlen("Book.") + book.size() > kMaxKeyPath) {
    MONITOR_TRACE_ALL("[ISSpreadMonitor] Book key path of %s is too long!", book.c_str());
  } else {
    StoryloomConfig::GetBookParam<std::string>(pool, "SisiAudioPoolPath", book.c_str());
  }
  r.m_sSisiAudioPoolPath = slashed(pool.empty() ? r.m_sAudioFolderPath : pool);
}

void ISSpreadMonitor::loadPageInfo(const TiXmlElement* element) {
  PageInfo* page = new PageInfo;
  // Every path through here appends one record, since pageRecord finds a page by its position.
  // Without a type the record keeps its defaults.
  if (!hasAttr(element, TYPE_STR)) {
    m_nPageInfoList.push_back(page);
    return;
  }
  page->m_nType = attrInt(element, TYPE_STR, 0);
  if (page->m_nType == kPageBranch) {
    page->m_sPromptText = attrText(element, BRANCH_PROMPT_STR);
    if (hasAttr(element, BRANCH_PROMPT_AUDIO_STR)) {
      page->m_pPromptAudio = new AudioControlInfo;
      page->m_pPromptAudio->m_sFilePath = attrText(element, BRANCH_PROMPT_AUDIO_STR);
      page->m_pPromptAudio->m_nVolume = 95;
    }
    std::string texts = attrText(element, BRANCH_SELECTION_STR);
    std::string spreads = attrText(element, BRANCH_SELECTION_SPREAD_ID_STR);
    const bool hasPages = hasAttr(element, BRANCH_SELECTION_PAGE_ID_STR);
    std::string pages = attrText(element, BRANCH_SELECTION_PAGE_ID_STR);
    std::string pictures = attrText(element, BRANCH_SELECTION_PICTURE_STR);
    std::string sounds = attrText(element, BRANCH_SELECTION_AUDIO_STR);
    // The texts set the number of choices, one more than their commas; the other lists are read in
    // step. Texts "Cave, Wood", spreads "4,5" and pages "2, 3" give Cave to spread 4, page 2, and
    // Wood to spread 5, page 3. Spread ids are split at a bare comma, the others at a comma and
    // one more character.
    for (bool last = false; !last;) {
      last = texts.find(',') == std::string::npos;
      BranchSelection* choice = new BranchSelection;
      choice->m_sChoiceText = last ? texts : takeEntry(texts);
      if (!spreads.empty()) {
        const std::size_t comma = spreads.find(',');
        choice->m_nChoiceSpreadId = toInt(spreads.substr(0, comma));
        spreads = comma == std::string::npos ? std::string() : spreads.substr(comma + 1);
      }
      std::string pageText;
      if (hasPages && !pages.empty()) {
        if (last) {
          pageText = pages;
        } else {
          const std::size_t comma = pages.find(',');
          if (comma == std::string::npos) {
            pages.erase(0, 1);
          } else {
            pageText = pages.substr(0, comma);
            pages.erase(0, std::min(pages.size(), comma + 2));
          }
        }
      }
      choice->m_nChoicePageId = pageText.empty() ? 1 : toInt(pageText);
      choice->m_sChoicePicture = last ? pictures : takeEntry(pictures);
      std::string parts = last ? sounds : takeEntry(sounds);
      const int position = static_cast<int>(page->m_nSelectionList.size());
      std::vector<std::string> files = commaEntries(parts, '|');
      for (std::size_t i = 0; i < files.size(); ++i) {
        AudioControlInfo* sound = new AudioControlInfo;
        const bool lastPart = i + 1 == files.size();
        // Only the last part gets -1; the ones before it carry the choice's position. Three parts
        // at position 1 get ids 1, 1, -1 and volumes 100, 95, 95, and a single part gets -1 and
        // 95.
        sound->m_nId = lastPart ? -1 : position;
        sound->m_sFilePath = files[i];
        sound->m_nVolume = i == 0 && !lastPart ? 100 : 95;
        choice->m_nAudioList.push_back(sound);
      }
      choice->m_nAudioIndex = 0;
      page->m_nSelectionList.push_back(choice);
    }
    // With one choice there is nothing to ask: a target set here keeps needsChoice from reporting
    // the page.
    if (page->m_nSelectionList.size() == 1) {
      page->m_nNextSpreadId = page->m_nSelectionList[0]->m_nChoiceSpreadId;
      page->m_nNextPageId = page->m_nSelectionList[0]->m_nChoicePageId;
    }
    checkBranchLists(element, page);
  } else if (page->m_nType >= kPageEndVisited && page->m_nType <= kPageFallbackEnd) {
    page->m_sSpreadIds = attrText(element, BRANCH_SPREAD_ID_LIST_STR);
    // On spread 0 the text is not a plain number list but groups for the reading path, laid down
    // once, while mBranchCount is 0. It is copied because initBranchInfo uses up its argument.
    if (m_nSpreadId != 0) {
      page->m_nSpreadIdList = commaNumbers(page->m_sSpreadIds, true);
    } else if (readingPath().mBranchCount == 0) {
      std::string ids = page->m_sSpreadIds;
      initBranchInfo(ids);
    }
  }
  m_nPageInfoList.push_back(page);
}

CommonControlInfo* ISSpreadMonitor::createCommonInfoForControl(const TiXmlElement* element, int pageId, int level) {
  CommonControlInfo* control = new CommonControlInfo;
  control->m_nId = attrInt(element, ID_STR, 0);
  control->m_nPageId = pageId;
  control->m_nLevel = level;
  control->m_nControlType = attrInt(element, CONTROL_TYPE_STR, -1);
  control->m_nSubType = attrInt(element, TYPE_STR, 0);
  control->m_nTriggerType = attrInt(element, TRIGGER_TYPE_STR, 0);
  control->m_nDelayTime = attrInt(element, DELAY_TIME_STR, 0);
  const bool exempt = (control->m_nControlType == eControlType_Text && control->m_nSubType == kTextSisi) ||
                      (control->m_nControlType == eControlType_Audio && control->m_nSubType == kAudioSisi);
  if (!exempt && attrText(element, READ_MODE_RELATE_STR) == TRUE_STR) {
    control->m_nReadModeRelate = 1;
    control->m_nRecordRelate = 1;
  }
  for (const TiXmlElement* t = element->FirstChildElement(TRIGGER_NODE_STR); t; t = t->NextSiblingElement()) {
    TriggerInfo* trigger = new TriggerInfo;
    trigger->m_nId = attrInt(t, ID_STR, 0);
    trigger->m_nControlType = attrInt(t, CONTROL_TYPE_STR, -1);
    control->m_nPreTriggerList.push_back(trigger);
  }
  control->m_nState = 0;
  // Ready from the start means trigger type 0 and nothing in the pre-trigger list; all others wait
  // for a trigger.
  control->m_nTriggerReady = control->m_nTriggerType == 0 && control->m_nPreTriggerList.empty() ? 1 : 0;
  return control;
}

// The kind's record is appended to its own list and found again through m_nInfoIndex, as
// KindRecord does, so entries of these lists must not be moved or removed while controls refer to
// them.
void ISSpreadMonitor::createTypeInfoForControl(const TiXmlElement* element, CommonControlInfo* control) {
  switch (control->m_nControlType) {
    case eControlType_Animation: {
      AnimationControlInfo* animation = new AnimationControlInfo;
      animation->m_nId = control->m_nId;
      animation->m_sSourceName = attrText(element, SOURCE_NAME_STR);
      animation->m_sStartFrameLabel = attrText(element, START_FRAME_LABLE_STR);
      animation->m_nInstanceId = -1;
      m_nAnimationInfoList.push_back(animation);
      control->m_nInfoIndex = static_cast<int>(m_nAnimationInfoList.size()) - 1;
      if (control->m_nSubType == kAnimVisualDictionary && m_pPendingVDInfo) {
        delete m_pPendingVDInfo->m_pAnimation;
        // A copy, because the list and the VDInfo each free their own.
        m_pPendingVDInfo->m_pAnimation = SpreadData::clone(animation);
      } else if (control->m_nSubType == kAnimShaken) {
        // deviceShaken asks for exactly this pair, so the animation answers a shake without naming
        // it in the description.
        control->m_nPreTriggerList.push_back(new TriggerInfo{eHUD_DeviceShaken, eControlType_HUDButton});
      } else if (control->m_nSubType == kAnimClue) {
        PageClueSetting* clues = new PageClueSetting;
        clues->m_nPageId = control->m_nPageId;
        clues->m_sSourceName = animation->m_sSourceName;
        std::string visuals = attrText(element, CLUE_VISUAL_STR);
        std::string ids = attrText(element, CLUE_ID_STR);
        std::string sounds = attrText(element, CLUE_TOUCH_AUDIO_FILE_STR);
        // Groups at the same place in the three lists make one clue. With a count of 2, visuals
        // "<a><b>" and ids "<1,2><3>" give clue a for ids 1 and 2 and clue b for id 3.
        const int count = attrInt(element, CLUE_NUM_STR, 0);
        // Never more clues than authored groups: the count is outside input.
        for (int k = 0; k < count && !(visuals.empty() && ids.empty() && sounds.empty()); ++k) {
          ClueSetting* clue = new ClueSetting;
          clue->m_sVisual = takeGroup(visuals);
          clue->m_nClueIdList = commaNumbers(takeGroup(ids), false);
          const std::vector<std::string> files = commaEntries(takeGroup(sounds));
          for (std::size_t i = 0; i < files.size(); ++i)
            clue->m_nAudioIdList.push_back(createAudioControlsForClue(files[i], control, static_cast<int>(i)));
          clues->m_nClueList.push_back(clue);
        }
        m_nPageClueList.push_back(clues);
      }
      break;
    }
    case eControlType_Audio: {
      AudioControlInfo* audio = new AudioControlInfo;
      audio->m_nId = control->m_nId;
      audio->m_sFilePath = attrText(element, FILE_PATH_STR);
      int volume = 100;
      // A missing volume and one that is no number both play at 100.
      audio->m_nVolume = element->QueryIntAttribute(VOLUME_STR, &volume) == TIXML_SUCCESS ? volume : 100;
      audio->m_nPlayingId = -1;
      m_nAudioInfoList.push_back(audio);
      control->m_nInfoIndex = static_cast<int>(m_nAudioInfoList.size()) - 1;
      break;
    }
    case eControlType_Text: {
      TextInfo* text = new TextInfo;
      text->m_nId = control->m_nId;
      text->m_sContent = attrText(element, CONTENT_STR);
      if (control->m_nSubType == kTextStory) {
        text->m_sTimeParam = attrText(element, TIME_PARAM_STR);
        text->m_sSourceName = attrText(element, SOURCE_NAME_STR);
      }
      text->m_nSubIdList =
          hasAttr(element, SUBID_STR) ? commaNumbers(attrText(element, SUBID_STR), false) : NumberList{-1};
      text->m_nLinkedId = -1;
      if (control->m_nSubType == kTextSisi && control->m_nTriggerType == 0) {
        // The walk goes backwards, so the text is linked to the nearest one of trigger type 1
        // before it. The order of texts in the description matters, and without such a text the
        // link stays -1.
        for (auto it = m_nControlList.rbegin(); it != m_nControlList.rend(); ++it) {
          if ((*it)->m_nControlType == eControlType_Text && (*it)->m_nTriggerType == 1) {
            text->m_nLinkedId = (*it)->m_nId;
            break;
          }
        }
      } else if (control->m_nSubType == kTextVisualDictionary) {
        // Trigger type 1 marks the word. Of the others, one without sub-ids and with a blank in
        // it, such as "the big dog", is the sentence; "dog" is neither and is linked to 1.
        if (control->m_nTriggerType == 1) {
          if (m_pPendingVDInfo) {
            SpreadData::clear(m_pPendingVDInfo->m_pWordText);
            m_pPendingVDInfo->m_pWordText = SpreadData::clone(text);
          }
        } else if (text->m_nSubIdList.front() == -1 && text->m_sContent.find(' ') != std::string::npos) {
          if (m_pPendingVDInfo) {
            SpreadData::clear(m_pPendingVDInfo->m_pSentenceText);
            m_pPendingVDInfo->m_pSentenceText = SpreadData::clone(text);
          }
        } else {
          text->m_nLinkedId = 1;
        }
      }
      m_nTextInfoList.push_back(text);
      control->m_nInfoIndex = static_cast<int>(m_nTextInfoList.size()) - 1;
      break;
    }
    case eControlType_RewardPage:
    case eControlType_VDPage:
      if (m_pPendingVDInfo) {
        m_pPendingVDInfo->m_nId = control->m_nId;
        // The pending record is appended when its group ends, so the present size is the index it
        // will get: 2 when two records are stored.
        control->m_nInfoIndex = static_cast<int>(m_nVDInfoList.size());
      }
      break;
    case eControlType_Container: {
      ContainerInfo* container = new ContainerInfo;
      container->m_nId = control->m_nId;
      container->m_sPositionKey = attrText(element, POS_RESOURCE_STR);
      container->m_nCorrectIdList =
          hasAttr(element, CA_ID_SET_STR) ? commaNumbers(attrText(element, CA_ID_SET_STR), false) : NumberList{-1};
      container->m_nIsEmpty = 1;
      container->m_nAnswerId = -1;
      m_nContainerInfoList.push_back(container);
      control->m_nInfoIndex = static_cast<int>(m_nContainerInfoList.size()) - 1;
      break;
    }
    default:
      break;
  }
}

int ISSpreadMonitor::createAudioControlsForClue(std::string file, const CommonControlInfo* clue, int position) {
  // Both ids are read before anything is appended. The new id is their sum, taken in long long so
  // that it cannot overflow and then clamped: 12 and 7 give 19. If a sound already has 19 and the
  // largest id is 30, it becomes 31.
  const int lastControlId = m_nControlList.empty() ? 0 : m_nControlList.back()->m_nId;
  const int lastAudioId = m_nAudioInfoList.empty() ? 0 : m_nAudioInfoList.back()->m_nId;
  CommonControlInfo* control = new CommonControlInfo;
  const long long sum = static_cast<long long>(lastControlId) + lastAudioId;
  control->m_nId = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
  // A synthetic id that an authored sound already has would answer for
  // both: it moves above the spread's largest id.
  bool taken = false;
  int largest = control->m_nId;
  for (const CommonControlInfo* c : m_nControlList) {
    if (c->m_nControlType == eControlType_Audio && c->m_nId == control->m_nId) taken = true;
    if (c->m_nId > largest) largest = c->m_nId;
  }
  for (const AudioControlInfo* a : m_nAudioInfoList) {
    if (a->m_nId == control->m_nId) taken = true;
    if (a->m_nId > largest) largest = a->m_nId;
  }
  if (taken && largest < INT_MAX) control->m_nId = largest + 1;
  control->m_nPageId = clue->m_nPageId;
  control->m_nLevel = clue->m_nLevel;
  control->m_nControlType = eControlType_Audio;
  control->m_nSubType = kAudioClueSpeech;
  control->m_nTriggerType = 0;
  control->m_nState = 0;
  control->m_nReadModeRelate = clue->m_nReadModeRelate;
  control->m_nRecordRelate = clue->m_nRecordRelate;
  control->m_nTriggerReady = 0;
  if (position == 0) {
    control->m_nDelayTime = 0;
  } else {
    control->m_nDelayTime = 210;
    // lastAudioId is the sound added by the call before, so the files of a clue form a chain, each
    // triggered by the one before it with a delay of 210. The first has no pre-trigger and is not
    // marked ready; it is reached through the index this method returns.
    control->m_nPreTriggerList.push_back(new TriggerInfo{lastAudioId, eControlType_Audio});
  }
  AudioControlInfo* audio = new AudioControlInfo;
  audio->m_nId = control->m_nId;
  audio->m_sFilePath = std::move(file);
  audio->m_nVolume = position == 0 ? 100 : 95;
  audio->m_nPlayingId = -1;
  m_nAudioInfoList.push_back(audio);
  control->m_nInfoIndex = static_cast<int>(m_nAudioInfoList.size()) - 1;
  m_nControlList.push_back(control);
  return static_cast<int>(m_nControlList.size()) - 1;
}

// Fills only the page records and leaves controls and sounds alone, yet getSpreadXmlPath still
// changes m_sPath0 and m_nSpreadIdFromZero. When neither the twin nor the description can be read,
// the list stays empty.
void ISSpreadMonitor::loadAllPageInfoFromXML(int spread, int) {
  unloadPageInfo();
  const std::string path = getSpreadXmlPath(spread);
  std::string resolved;
  SpreadData data;
  if (!path.empty() && TitlePath::Resolve(SpreadData::convFName(path), resolved) &&
      File::isFileExist(resolved.c_str()) && data.loadPageInfo(resolved) && data.isComplete()) {
    copyAll(m_nPageInfoList, data.m_nPageInfoList);
    reInitBranchInfo();
    return;
  }
  TiXmlDocument document;
  if (!loadXml(document, path)) return;
  for (const TiXmlElement* page = firstPage(document.FirstChildElement()); page; page = page->NextSiblingElement())
    loadPageInfo(page);
}

void ISSpreadMonitor::unloadPageInfo() { freeAll(m_nPageInfoList); }

// Story texts and touch animations that wait for a control outside the read-mode chain take over
// the delay of the narration on the same page and level, so both wait equally long. A narration
// delayed by 500 gives a story text there 500 as well; with several narrations the last in list
// order wins.
void ISSpreadMonitor::postLoad() {
  auto source = [this](const TriggerInfo* t) -> const CommonControlInfo* {
    for (const CommonControlInfo* c : m_nControlList)
      if (c->m_nControlType == t->m_nControlType && c->m_nId == t->m_nId) return c;
    MONITOR_TRACE("[ISSpreadMonitor] trigger not found: id %d, type %s", t->m_nId, ControlTypeName(t->m_nControlType));
    return nullptr;
  };
  // A control follows narration when one of its pre-triggers comes from a
  // control outside the read-mode chain.
  auto followsUnrelated = [&](const CommonControlInfo* c) {
    for (const TriggerInfo* trigger : c->m_nPreTriggerList) {
      const CommonControlInfo* from = source(trigger);
      if (from && from->m_nReadModeRelate == 0) return true;
    }
    return false;
  };
  std::vector<const CommonControlInfo*> sounds;
  std::vector<CommonControlInfo*> followers;
  for (CommonControlInfo* c : m_nControlList) {
    if (c->m_nReadModeRelate != 1) continue;
    if (c->m_nControlType == eControlType_Audio &&
        (c->m_nSubType == kAudioNarration || c->m_nSubType == kAudioNarrationLike)) {
      if (c->m_nPreTriggerList.empty() || followsUnrelated(c)) sounds.push_back(c);
    } else if ((c->m_nControlType == eControlType_Text && c->m_nSubType == kTextStory) ||
               (c->m_nControlType == eControlType_Animation && c->m_nSubType == kAnimTouch)) {
      if (followsUnrelated(c)) followers.push_back(c);
    }
  }
  for (const CommonControlInfo* sound : sounds)
    for (CommonControlInfo* c : followers)
      if (c->m_nPageId == sound->m_nPageId && c->m_nLevel == sound->m_nLevel) c->m_nDelayTime = sound->m_nDelayTime;
}

void ISSpreadMonitor::intiNeedIdAnimNode() {
  m_nNeedIdAnimList.clear();
  auto record = [this](const CommonControlInfo* c) -> AnimationControlInfo* {
    const int index = c->m_nInfoIndex;
    return index >= 0 && index < static_cast<int>(m_nAnimationInfoList.size()) ? m_nAnimationInfoList[index] : nullptr;
  };
  std::vector<CommonControlInfo*> pressed;
  for (CommonControlInfo* c : m_nControlList) {
    if (c->m_nControlType != eControlType_Animation || c->m_nPageId != m_nPageId ||
        (c->m_nLevel != 0 && c->m_nLevel != m_nLevel) || !record(c))
      continue;
    if (c->m_nTriggerType == 0 && c->m_nPreTriggerList.empty()) {
      c->m_nTriggerReady = 1;
      m_nNeedIdAnimList.push_back(record(c));
    } else if (c->m_nTriggerType == 1) {
      pressed.push_back(c);
    }
  }
  for (CommonControlInfo* t : pressed) {
    // Of two pressed animations on the same source, one triggered by the other is left out, so the
    // source is listed through the head of the chain.
    bool leftOut = false;
    for (const TriggerInfo* trigger : t->m_nPreTriggerList) {
      const CommonControlInfo* from = findInfoNode(trigger->m_nId, eControlType_Animation);
      if (!from) continue;
      for (const CommonControlInfo* p : pressed)
        if (p == from && record(p)->m_sSourceName == record(t)->m_sSourceName) leftOut = true;
    }
    if (!leftOut) m_nNeedIdAnimList.push_back(record(t));
  }
}

// The lists borrow records from m_nTextInfoList, and a control of level 0 counts at every level. A
// visual dictionary text of trigger type 1 with sub-ids and no pre-trigger lands in both lists.
void ISSpreadMonitor::initNeedIdTextNode() {
  m_nNeedIdTextList.clear();
  m_nVDTextList.clear();
  for (const CommonControlInfo* c : m_nControlList) {
    if (c->m_nControlType != eControlType_Text || c->m_nPageId != m_nPageId ||
        (c->m_nLevel != 0 && c->m_nLevel != m_nLevel))
      continue;
    if (c->m_nInfoIndex < 0 || c->m_nInfoIndex >= static_cast<int>(m_nTextInfoList.size())) continue;
    TextInfo* text = m_nTextInfoList[c->m_nInfoIndex];
    if (c->m_nSubType == kTextStory) {
      m_nNeedIdTextList.push_back(text);
    } else if (c->m_nTriggerType == 1) {
      if (c->m_nSubType == kTextVisualDictionary && c->m_nPreTriggerList.empty()) m_nVDTextList.push_back(text);
      if (!text->m_nSubIdList.empty() && text->m_nSubIdList.front() != -1) m_nNeedIdTextList.push_back(text);
    }
  }
}

void ISSpreadMonitor::initClueVisual() {
  const int clue = ISCore_GetClueIndex();
  for (const PageClueSetting* page : m_nPageClueList) {
    if (page->m_nPageId != m_nPageId) continue;
    for (const ClueSetting* setting : page->m_nClueList) {
      for (const int id : setting->m_nClueIdList) {
        // Clue ids in the description count from 1 and the clue index from 0: index 4 matches id
        // 5. The sum is made in long long so that the largest index cannot overflow.
        if (static_cast<long long>(id) != static_cast<long long>(clue) + 1) continue;
        if (_XUIOBJ* element = ISCore_FindObject(page->m_sSourceName.c_str(), m_pTargetObject, nullptr))
          Xui::XuiControlSetVisual(element, setting->m_sVisual.c_str());
      }
    }
  }
}

// ---------------------------------------------------------------- branches

void ISSpreadMonitor::reInitBranchInfo() {
  if (m_nSpreadId != 0) return;
  for (const PageInfo* page : m_nPageInfoList) {
    if (!page || page->m_nType < kPageEndVisited || page->m_nType > kPageFallbackEnd) continue;
    if (readingPath().mBranchCount == 0) {
      std::string ids = page->m_sSpreadIds;
      initBranchInfo(ids);
    }
    // The first end page settles it, whether or not the path was already laid down; later ones are
    // not read.
    return;
  }
}

void ISSpreadMonitor::initBranchInfo(std::string& ids) {
  if (m_nSpreadId != 0) return;
  ArchiveReadingPath& path = readingPath();
  std::vector<int> previous;
  // Only groups closed by a comma are read, so the last one needs it too. "1, 2 3, 4 5 6 7," gives
  // {1}, {2, 3} and {4, 5, 6, 7}: 1 leads to 2 and 3, then, as four follow two, 2 leads to 4 and 5
  // and 3 to 6 and 7.
  while (ids.find(',') != std::string::npos) {
    const std::size_t comma = ids.find(',');
    std::vector<int> current;
    const std::string group = ids.substr(0, comma);
    // Numbers are split at blanks, and those past the tenth are dropped. An empty group gives a
    // single 0, so current[0] below exists in each pass.
    for (std::size_t from = 0; from <= group.size() && current.size() < kBranchGroupSize;) {
      const std::size_t blank = group.find(' ', from);
      current.push_back(toInt(group.substr(from, blank == std::string::npos ? std::string::npos : blank - from)));
      if (blank == std::string::npos) break;
      from = blank + 1;
    }
    ids = comma + 2 <= ids.size() ? ids.substr(comma + 2) : std::string();
    if (!previous.empty()) {
      if (current.size() == 4 && previous.size() == 2) {
        path.pushBranchSelectionInfo(previous[0], current[0], 2, &current[0]);
        path.pushBranchSelectionInfo(previous[1], current[2], 2, &current[2]);
        path.SetSpreadOnPath(current[2]);
        path.SetSpreadOnPath(previous[1]);
      } else {
        // Otherwise each spread of the group before leads to the whole of this one.
        for (const int spread : previous)
          path.pushBranchSelectionInfo(spread, current[0], static_cast<int>(current.size()), current.data());
      }
    }
    path.SetSpreadOnPath(current[0]);
    previous = current;
  }
  // Both count as visited from here on without having been opened.
  path.mVisitedSpreads.Set(ISCore_GetGlossarySpreadId());
  path.mVisitedSpreads.Set(ISCore_GetRewardSpreadId());
}

}  // namespace IStage
