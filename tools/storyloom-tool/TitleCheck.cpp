#include "TitleCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "Base/Math/float/tMath.h"
#include "Base/Singleton.h"
#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "ConfigSystem/ConfigXmlReader.h"
#include "ConfigKeys.h"
#include "GameCheck.h"
#include "GameSaveWords.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Data/ISSpreadData.h"
#include "IStage/Data/ISStepByStepMGMonitor.h"
#include "IStage/Elements/ISStoryText.h"
#include "IStage/ISSequencer.h"
#include "SoundFileKind.h"
#include "GE2D/Map/TerrainManager.h"
#include "GE2D/Map/XMap.h"
#include "GE2D/Motion2DData.h"
#include "GE2D/Motion2DDataManager.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/MiniGameFactory.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/RH.h"
#include "TitlePath.h"
#include "TitleXml.h"
#include "TypeInfo/TypeInfoInit.h"
#include "WorldGameKeys.h"
#include "ZebCheck.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiSceneText.h"
#include "Xui/XuiElementFunctions.h"
#include "Morvanta/Zuli/CAudioKio.h"
#include "Morvanta/Zuli/CFontKio.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/MidiRenderer.h"
#include "XmlNesting.h"

namespace {

// The values the spread reader gives a meaning to.
const int kTriggerTypes[] = {0, 1, 2};
const int kControlTypes[] = {0, 1, 2, 3, 4, 5, 6};
const int kPageTypes[] = {0, 1, 2, 3, 4};
const int kInterpolations[] = {0, 1, 2};

template <std::size_t N>
bool OneOf(int value, const int (&set)[N]) {
  return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

// A branch list ("A, B") as the spread reader splits it: an entry ends at a
// comma, and the character after the comma goes with it.
std::vector<std::string> AsTheReaderSplits(std::string rest) {
  std::vector<std::string> entries;
  while (!rest.empty()) {
    const std::size_t at = rest.find(',');
    entries.push_back(rest.substr(0, at));
    rest = at == std::string::npos || at + 2 > rest.size() ? std::string() : rest.substr(at + 2);
  }
  return entries;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Folder(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// What an author changes in a description, read from both forms.
bool SameRecords(const IStage::SpreadData& a, const IStage::SpreadData& b) {
  if (a.m_nControlList.size() != b.m_nControlList.size() || a.m_nTextInfoList.size() != b.m_nTextInfoList.size() ||
      a.m_nAudioInfoList.size() != b.m_nAudioInfoList.size() || a.m_nPageInfoList.size() != b.m_nPageInfoList.size())
    return false;
  for (std::size_t i = 0; i < a.m_nControlList.size(); ++i) {
    const IStage::CommonControlInfo* x = a.m_nControlList[i];
    const IStage::CommonControlInfo* y = b.m_nControlList[i];
    if (x->m_nId != y->m_nId || x->m_nControlType != y->m_nControlType || x->m_nSubType != y->m_nSubType ||
        x->m_nTriggerType != y->m_nTriggerType)
      return false;
  }
  for (std::size_t i = 0; i < a.m_nTextInfoList.size(); ++i)
    if (a.m_nTextInfoList[i]->m_sContent != b.m_nTextInfoList[i]->m_sContent ||
        a.m_nTextInfoList[i]->m_sTimeParam != b.m_nTextInfoList[i]->m_sTimeParam ||
        a.m_nTextInfoList[i]->m_sSourceName != b.m_nTextInfoList[i]->m_sSourceName)
      return false;
  for (std::size_t i = 0; i < a.m_nAudioInfoList.size(); ++i)
    if (a.m_nAudioInfoList[i]->m_sFilePath != b.m_nAudioInfoList[i]->m_sFilePath) return false;
  return true;
}

// The framework with its element library, for reading scene files.
class Framework {
 public:
  Framework() {
    tMath::generateFloatTrigonometricFunctionTable();
    Xui::XuiInstallElementLibrary();
    XuiInit(nullptr);
    XuiBuildInheritingTree();
  }
  ~Framework() { XuiUninit(); }
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;
};

// The characters of a text the fonts cannot draw, by their place in the
// text: the fonts hold glyphs for codes 31 to 128 only. "" when all draw.
std::string Undrawable(const std::string& text) {
  std::string found;
  std::size_t place = 0;
  for (std::size_t i = 0; i < text.size(); ++place) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    length = std::min(length, text.size() - i);
    // 0x1F is the closing quote the splitter marks; a tab or line break lays out, it is not drawn.
    const bool drawn = length == 1 && (lead >= 31 || lead == '\n' || lead == '\t' || lead == '\r');
    if (!drawn) {
      found += (found.empty() ? "" : ", ") +
               ("\"" + text.substr(i, length) + "\" at character " + std::to_string(place + 1));
    }
    i += length;
  }
  return found;
}

// Why a sound the player takes for MIDI does not play.
std::string MidiRefusal(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string why = ZuliHost::MidiRenderer::Refusal(bytes.str());
  return why.empty() ? std::string("the synthesiser does not play it") : why;
}

}  // namespace

TitleCheck::~TitleCheck() = default;

TitleCheck::TitleCheck(const std::string& titleFolder) : mTitle(titleFolder) {}

void TitleCheck::Error(const std::string& file, int line, const std::string& what) {
  mErrors.push_back(file + ":" + std::to_string(line) + ": " + what);
}

void TitleCheck::Warning(const std::string& file, int line, const std::string& what) {
  mWarnings.push_back(file + ":" + std::to_string(line) + ": warning: " + what);
}

bool TitleCheck::Exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string TitleCheck::Resolved(const std::string& path, const std::string& from, int line) {
  std::string out;
  if (!TitlePath::Resolve(path, out)) {
    Error(from, line, "\"" + path + "\" is not a path inside the title folder");
    return std::string();
  }
  return out;
}

const TitleCheck::Setting* TitleCheck::Find(const std::string& key) const {
  const auto it = mConfig.find(key);
  return it == mConfig.end() ? nullptr : &it->second;
}

bool TitleCheck::Open() {
  std::error_code ec;
  if (!std::filesystem::is_directory(mTitle, ec)) {
    std::fprintf(stderr, "storyloom-tool: %s is not a folder\n", mTitle.c_str());
    return false;
  }
  std::filesystem::current_path(mTitle, ec);
  if (ec) {
    std::fprintf(stderr, "storyloom-tool: cannot work in %s\n", mTitle.c_str());
    return false;
  }
  setTraceLevel(0);
  // The check says what is wrong in its own lines; the player's own report
  // of the same file would only repeat it.
  setFailureReports(false);
  return true;
}

int TitleCheck::WithConfig(const std::function<int()>& body) {
  if (!Open()) return 1;
  Framework framework;
  std::string opened;
  ZuliHost::AudioMixer::Get().Open("", opened);
  int status = 1;
  if (CheckConfig())
    status = body();
  else
    for (const std::string& line : mErrors) std::printf("%s\n", line.c_str());
  ZuliHost::AudioMixer::Get().Close();
  return status;
}

int TitleCheck::Run() {
  if (!Open()) return 1;
  {
    Framework framework;
    std::string why;
    ZuliHost::AudioMixer::Get().Open("", why);
    if (CheckConfig()) {
      CheckConfigFiles();
      CheckBook();
      CheckMenuPictures();
      CheckAchievements();
      CheckLevelling();
    }
    ZuliHost::AudioMixer::Get().Close();
  }
  // The looks the scenes name, once every skin is known.
  for (const VisualUse& use : mVisualUses)
    if (!mVisuals.count(use.name))
      Error(use.file, use.line, "the look \"" + use.name + "\" is in none of the title's skins");
  for (const std::string& line : mErrors) std::printf("%s\n", line.c_str());
  for (const std::string& line : mWarnings) std::printf("%s\n", line.c_str());
  std::printf("%zu error%s, %zu warning%s\n", mErrors.size(), mErrors.size() == 1 ? "" : "s", mWarnings.size(),
              mWarnings.size() == 1 ? "" : "s");
  return mErrors.empty() ? 0 : 1;
}

// ---- the configuration ----

bool TitleCheck::CheckConfig() {
  const std::string file = "Data/config.xml";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Error(file, 0, "missing: the player reads the title's configuration from it");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  ConfigTreeNode* root = nullptr;
  std::string why;
  const bool read = ConfigXmlReader::read(text.str(), &root, &why);
  for (ConfigTreeNode* node = root; node;) {
    ConfigTreeNode* next = node->nextSibling;
    delete node;
    node = next;
  }
  if (!read) {
    int line = 0;
    const std::size_t at = why.find("at line ");
    if (at != std::string::npos) line = std::atoi(why.c_str() + at + 8);
    Error(file, line, "the configuration does not read: " + why);
    return false;
  }
  gConfigFile.release();
  gConfigFile.load("Data/config");
  // Every property with its dotted key and line.
  ConfigKeys::Read(text.str(), &mConfig, &mNodeLines);

  const Setting* start = Find("Root.StartBook");
  if (!start) {
    Error(file, 0, "Root has no \"StartBook\": the player does not know which book to open");
    return false;
  }
  mBook = start->value;
  bool named = false;
  for (const auto& entry : mConfig)
    if (entry.first.compare(0, 5 + mBook.size() + 1, "Book." + mBook + ".") == 0) named = true;
  if (!named) {
    std::string books;
    std::set<std::string> seen;
    for (const auto& entry : mConfig) {
      if (entry.first.compare(0, 5, "Book.") != 0) continue;
      const std::string rest = entry.first.substr(5);
      const std::size_t dot = rest.find('.');
      if (dot == std::string::npos || !seen.insert(rest.substr(0, dot)).second) continue;
      books += (books.empty() ? "" : ", ") + rest.substr(0, dot);
    }
    Error(file, start->line,
          "\"StartBook\" names the book \"" + mBook + "\", which has no node under Book" +
              (books.empty() ? std::string() : " (books: " + books + ")"));
    return false;
  }
  if (!Exists("Data/" + mBook + "/BookConfig.xml")) {
    Error(file, start->line,
          "\"StartBook\" names the book \"" + mBook + "\", but Data/" + mBook + "/BookConfig.xml is missing");
    return false;
  }
  return true;
}

void TitleCheck::CheckConfigFiles() {
  const std::string file = "Data/config.xml";
  const Setting* base = Find("Root.UIBasePath");
  const std::string ui = base ? TitleXml::Slashed(base->value) : std::string("Data/Xui/");
  // Skins first: the scenes' looks are found in them.
  if (const Setting* skin = Find("Root.XuiDefaultSkin")) CheckScene(ui + skin->value, file, skin->line, nullptr);
  for (const auto& entry : mConfig) {
    const std::string& key = entry.first;
    const Setting& s = entry.second;
    const std::string name = key.substr(key.rfind('.') + 1);
    const bool bookKey = key.compare(0, 6 + mBook.size(), "Book." + mBook + ".") == 0;
    if (key.compare(0, 9, "Root.Logo") == 0) {
      CheckPicture(s.value, file, s.line);
    } else if (key == "Root.XuiSkin2" || (bookKey && (name == "VDSkin" || name.compare(0, 7, "HUDSkin") == 0))) {
      CheckScene(s.value, file, s.line, nullptr);
    } else if (bookKey && name == "CuesFileFullPath") {
      const std::string path = Resolved(s.value, file, s.line);
      TiXmlDocument cues;
      if (path.empty()) continue;
      if (!Exists(path))
        Error(file, s.line, Missing("the cue package", path));
      else if (!(XmlNesting::AdmitFile(path) && cues.LoadFile(path.c_str())))
        Error(path, TitleXml::ErrorLine(cues, path), std::string("the cue package does not read: ") + cues.ErrorDesc());
    }
  }
  for (const char* scene : {"Root.HUD", "Root.ActivityHUDTop", "Root.ActivityHUDBottom"})
    if (const Setting* s = Find(scene)) CheckScene(ui + s->value, file, s->line, nullptr);
}

void TitleCheck::CheckMenuPictures() {
  const std::string file = "Data/config.xml";
  const Setting* base = Find("Root.UIBasePath");
  const std::string ui = base ? TitleXml::Slashed(base->value) : std::string("Data/Xui/");
  // The contents' pictures are numbered by page, the game buttons' by the
  // book's game entries in their order.
  int pages = 0;
  for (const char* key : {"SpreadPageCount", "OtherPageCount"}) {
    int count = 0;
    if (const Setting* s = Find("Book." + mBook + "." + key))
      if (TitleXml::WholeNumber(s->value.c_str(), count) && count > 0) pages += count;
  }
  const struct {
    const char* key;
    int count;
    const char* what;
  } menus[] = {{"Root.HUDPreview", pages, "contents picture"},
               {"Root.HUDMiniGamePreview", static_cast<int>(mMiniGames.size()), "game button's picture"}};
  for (const auto& menu : menus) {
    const Setting* format = Find(menu.key);
    if (!format) continue;
    const std::string pattern = TitleXml::Slashed(format->value);
    const std::size_t book = pattern.find("%s"), number = pattern.find("%d");
    if (book == std::string::npos || number == std::string::npos || number < book) continue;
    for (int n = 1; n <= menu.count; ++n) {
      const std::string path = ui + pattern.substr(0, book) + mBook + pattern.substr(book + 2, number - book - 2) +
                               std::to_string(n) + pattern.substr(number + 2);
      if (Exists(path))
        CheckPicture(path, file, format->line);
      else
        Warning(file, format->line,
                std::string("the menu's ") + menu.what + " " + std::to_string(n) + ", " + path +
                    ", is missing: its button shows no picture");
    }
  }
}

// ---- the book ----

void TitleCheck::CheckBook() {
  const std::string file = "Data/" + mBook + "/BookConfig.xml";
  TiXmlDocument document;
  if (!(XmlNesting::AdmitFile(file) && document.LoadFile(file.c_str())) || !document.RootElement()) {
    Error(file, TitleXml::ErrorLine(document, file),
          std::string("the book description does not read: ") + document.ErrorDesc());
    return;
  }
  const TiXmlElement* root = document.RootElement();
  for (const char* scene : {"LoadingScene", "LoadingSceneSkin"})
    if (const TiXmlElement* e = root->FirstChildElement(scene))
      CheckScene("Data/" + mBook + "/" + TitleXml::Slashed(TitleXml::TextOf(e)), file, e->Row(), nullptr);
  // The numbering: from 0 or from 1, without gaps, each id once.
  std::vector<std::pair<int, int>> spreads;  // id, line
  for (const TiXmlElement* e = root->FirstChildElement("Spread"); e; e = e->NextSiblingElement("Spread")) {
    int id = 0;
    if (!TitleXml::WholeNumber(e->Attribute("Id"), id)) {
      Error(file, e->Row(), "a spread without a whole-number \"Id\"");
      continue;
    }
    if (!mSpreadIds.insert(id).second) {
      Error(file, e->Row(), "spread " + std::to_string(id) + " is listed twice");
      continue;
    }
    spreads.push_back({id, e->Row()});
  }
  const int from = mSpreadIds.count(0) ? 0 : 1;
  const int count = static_cast<int>(mSpreadIds.size());
  for (const auto& s : spreads)
    if (s.first < from || s.first >= from + count)
      Error(file, s.second,
            "spread id " + std::to_string(s.first) + " is outside the book's numbering " + std::to_string(from) + "-" +
                std::to_string(from + count - 1) + ": the page turns never reach it");
  GameCheck check(*this);
  const std::vector<GameSaveWords::Entry> games = check.BookGames(file, root);
  const std::vector<GameSaveWords::Verdict> verdicts = GameSaveWords::Judge(games);
  const TiXmlElement* e = root->FirstChildElement("MiniGame");
  for (std::size_t i = 0; i < games.size(); ++i, e = e->NextSiblingElement("MiniGame")) {
    const std::string& name = games[i].name;
    mMiniGames.insert(name);
    CheckGameSpread(file, e);
    std::string why = check.Entry(file, e->Row(), name, e->Attribute("FilePath") ? e->Attribute("FilePath") : "");
    if (why.empty()) why = verdicts[i].clobbers;
    if (!why.empty()) mErrors.push_back("mini-game " + name + ": " + why);
    mWarnings.insert(mWarnings.end(), verdicts[i].warnings.begin(), verdicts[i].warnings.end());
  }
  for (const char* key : {"GlossarySpread", "RewardSpread"})
    if (const Setting* s = Find("Book." + mBook + "." + key)) {
      int id = 0;
      if (!TitleXml::WholeNumber(s->value.c_str(), id) || !mSpreadIds.count(id))
        Error("Data/config.xml", s->line,
              std::string("\"") + key + "\" names spread " + s->value + ", which the book does not list");
    }
  for (const auto& s : spreads) {
    IStage::ISSpreadMonitor monitor;
    monitor.loadBookConfig(mBook);
    const std::string path = monitor.getSpreadXmlPath(s.first);
    CheckSpread(s.first, path, s.second);
  }
  for (const Choice& c : mChoices)
    if (mSpreadIds.count(c.spread) && !mPages.count(std::to_string(c.spread) + "_" + std::to_string(c.page)))
      Error(c.file, c.line,
            "the branch choice leads to page " + std::to_string(c.page) + " of spread " + std::to_string(c.spread) +
                ", which has no such page (its pages: " + PagesOf(c.spread) + ")");
  // A game stands on a page of the book: one on a page that is not there is
  // never offered.
  for (const TiXmlElement* g = root->FirstChildElement("MiniGame"); g; g = g->NextSiblingElement("MiniGame")) {
    const std::string name = g->Attribute("Name") ? g->Attribute("Name") : "";
    int spread = 0, page = 0;
    if (!TitleXml::WholeNumber(g->Attribute("SpreadId"), spread) || !mSpreadIds.count(spread)) {
      Error(file, g->Row(),
            "the game entry " + name + " stands on spread \"" +
                (g->Attribute("SpreadId") ? g->Attribute("SpreadId") : "") +
                "\", which the book does not list: the game is never offered");
    } else if (!TitleXml::WholeNumber(g->Attribute("PageId"), page) ||
               !mPages.count(std::to_string(spread) + "_" + std::to_string(page))) {
      Error(file, g->Row(),
            "the game entry " + name + " stands on page \"" + (g->Attribute("PageId") ? g->Attribute("PageId") : "") +
                "\" of spread " + std::to_string(spread) + ", which has no such page (its pages: " + PagesOf(spread) +
                "): the game is never offered");
    }
  }
}

std::string TitleCheck::PagesOf(int spread) const {
  std::string pages;
  const std::string prefix = std::to_string(spread) + "_";
  for (const std::string& p : mPages)
    if (p.compare(0, prefix.size(), prefix) == 0) pages += (pages.empty() ? "" : ", ") + p.substr(prefix.size());
  return pages.empty() ? std::string("none") : pages;
}

void TitleCheck::CheckGameSpread(const std::string& book, const TiXmlElement* entry) {
  const char* named = entry->Attribute("FilePath");
  if (!named || !*named) {
    Error(book, entry->Row(), "the game entry names no intro and outro spread (\"FilePath\")");
    return;
  }
  const std::string path = Resolved("Data/" + mBook + "/" + TitleXml::Slashed(named), book, entry->Row());
  if (path.empty()) return;
  if (!Exists(path)) {
    Error(book, entry->Row(), Missing("the game's intro and outro spread", path));
    return;
  }
  TiXmlDocument document;
  if (!(XmlNesting::AdmitFile(path) && document.LoadFile(path.c_str())) || !document.RootElement()) {
    Error(path, TitleXml::ErrorLine(document, path), std::string("does not read: ") + document.ErrorDesc());
    return;
  }
  const std::string folder = Folder(path);
  for (const char* scene : {"XuiSkinFile", "XuiFile"}) {
    const TiXmlElement* e = document.RootElement()->FirstChildElement(scene);
    if (!e || !*TitleXml::TextOf(e))
      Error(path, 0, std::string("names no ") + (scene[3] == 'S' ? "skin" : "scene") + " (" + scene + ")");
    else
      CheckScene(folder + TitleXml::Slashed(TitleXml::TextOf(e)), path, e->Row(), nullptr);
  }
}

// ---- spreads ----

void TitleCheck::CheckSpread(int id, const std::string& path, int line) {
  const std::string book = "Data/" + mBook + "/BookConfig.xml";
  if (path.empty() || !Exists(path)) {
    Error(book, line, Missing("the description of spread " + std::to_string(id), path));
    return;
  }
  IStage::ISSpreadMonitor monitor;
  monitor.loadBookConfig(mBook);
  monitor.getSpreadXmlPath(id);
  monitor.m_nSpreadId = id;
  TiXmlDocument document;
  if (!(XmlNesting::AdmitFile(path) && document.LoadFile(path.c_str())) || !document.RootElement() ||
      !monitor.readSpreadXml(path)) {
    Error(path, TitleXml::ErrorLine(document, path),
          std::string("the spread description does not read: ") +
              (document.Error() ? document.ErrorDesc() : "the spread reader refuses it"));
    return;
  }
  const IStage::SpreadResourceData& r = monitor.m_nSpreadResource;
  const TiXmlElement* root = document.RootElement();
  const auto row = [&](const char* name) {
    const TiXmlElement* e = root->FirstChildElement(name);
    return e ? e->Row() : 0;
  };
  std::set<std::string> ids;
  if (r.m_sXuiSkinFile.empty()) {
    Error(path, 0, "names no skin (XuiSkinFile)");
  } else {
    CheckScene(r.m_sPath0 + r.m_sXuiSkinFile, path, row("XuiSkinFile"), nullptr);
  }
  if (r.m_sXuiFile.empty()) {
    Error(path, 0, "names no scene (XuiFile)");
  } else if (!CheckScene(r.m_sPath0 + r.m_sXuiFile, path, row("XuiFile"), &ids)) {
    ids.clear();
  }
  // The player reads the compiled twin when there is one: a twin that no
  // longer matches its description plays what the author changed back.
  const std::string twin = IStage::SpreadData::convFName(path);
  if (Exists(twin)) {
    IStage::SpreadData compiled, written;
    monitor.postLoad();
    monitor.exportSpreadData(written);
    if (!compiled.load(twin) || !compiled.isComplete() || !compiled.fitsItsLists()) {
      Warning(twin, 0, "the compiled twin does not read; the player reads " + path + " instead");
    } else if (!SameRecords(compiled, written)) {
      Warning(twin, 0,
              "the compiled twin differs from " + path +
                  ", and the player reads the twin: make it again with storyloom-tool spread convert");
    }
  }
  CheckPageIds(path, root);
  for (const TiXmlElement* page = root->FirstChildElement("Page"); page; page = page->NextSiblingElement("Page")) {
    CheckPage(path, id, page);
    int pageId = 0;
    TitleXml::WholeNumber(page->Attribute("Id"), pageId);
    if (id == 0 && pageId > 1)
      Warning(path, page->Row(),
              "spread 0 is the book's title page, of which the player shows page 1 only: page " +
                  std::to_string(pageId) + " never shows");
    const std::string item = std::to_string(id) + "_" + std::to_string(pageId);
    mPages.insert(item);
    CheckGlossaryWords(path, page);
    for (const TiXmlElement* events = page->FirstChildElement(); events; events = events->NextSiblingElement()) {
      const std::string type = events->Attribute("Type") ? events->Attribute("Type") : "";
      if (type == "eET_ShowVDPage") ++mGlossaryPages;
      if (type == "eET_Activity") {
        Activity activity{-1, -1, {}};
        TitleXml::WholeNumber(events->Attribute("Level"), activity.level);
        TitleXml::WholeNumber(events->Attribute("Id"), activity.id);
        for (const TiXmlElement* q = events->FirstChildElement("Question"); q; q = q->NextSiblingElement("Question")) {
          int question = -1;
          if (TitleXml::WholeNumber(q->Attribute("Id"), question)) activity.questions.insert(question);
        }
        mActivities.push_back(activity);
        mActivityPages.insert(item);
      }
      CheckControls(path, events, ids, false, r.m_sAudioFolderPath);
      for (const TiXmlElement* q = events->FirstChildElement("Question"); q; q = q->NextSiblingElement("Question"))
        CheckControls(path, q, ids, true, r.m_sAudioFolderPath);
    }
  }
}

void TitleCheck::CheckPageIds(const std::string& file, const TiXmlElement* spread) {
  // The player turns through pages 1 to the page count and finds each by its
  // id: a page listed twice hides the other, and a missing number shows the
  // page before it again without its words.
  std::map<int, int> lines;  // id, line
  int count = 0;
  for (const TiXmlElement* page = spread->FirstChildElement("Page"); page; page = page->NextSiblingElement("Page")) {
    ++count;
    int id = 0;
    if (!TitleXml::WholeNumber(page->Attribute("Id"), id)) {
      Error(file, page->Row(),
            std::string("a page without a whole-number \"Id\" (") +
                (page->Attribute("Id") ? "\"" + std::string(page->Attribute("Id")) + "\"" : "none") + ")");
      continue;
    }
    const auto first = lines.find(id);
    if (first != lines.end()) {
      Error(file, page->Row(),
            "page " + std::to_string(id) + " is listed twice (first at line " + std::to_string(first->second) +
                "): one of them never shows");
      continue;
    }
    lines[id] = page->Row();
  }
  for (const auto& page : lines)
    if (page.first < 1 || page.first > count) {
      std::string missing;
      for (int n = 1; n <= count; ++n)
        if (!lines.count(n)) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
      Error(file, page.second,
            "page id " + std::to_string(page.first) + " is outside the spread's numbering 1-" + std::to_string(count) +
                (missing.empty() ? std::string() : ", which lacks page " + missing) +
                ": the pages are numbered from 1 without gaps");
    }
}

void TitleCheck::CheckDrawable(const std::string& file, int line, const char* what, const char* text) {
  if (!text) return;
  const std::string undrawn = Undrawable(text);
  if (!undrawn.empty())
    Error(file, line,
          std::string(what) + " \"" + text +
              "\" holds what the title's fonts cannot draw (they hold codes "
              "31 to 128): " +
              undrawn + " will not show");
}

void TitleCheck::CheckPage(const std::string& file, int spread, const TiXmlElement* page) {
  for (const char* text : {"PromptText", "ChoiceText"}) CheckDrawable(file, page->Row(), text, page->Attribute(text));
  const char* typeText = page->Attribute("Type");
  int type = 0;
  if (typeText && (!TitleXml::WholeNumber(typeText, type) || !OneOf(type, kPageTypes))) {
    Error(file, page->Row(), std::string("page type \"") + typeText + "\" is none of 0-4");
    return;
  }
  if (type != 1) return;
  // The lists' entries are separated by a comma and a space: without the
  // space the next entry loses its first character.
  for (const char* list : {"ChoiceText", "ChoicePicture", "ChoiceAudioFile", "ChoicePageId"}) {
    const char* value = page->Attribute(list);
    if (!value) continue;
    std::vector<std::string> meant;
    std::stringstream parts(value);
    for (std::string part; std::getline(parts, part, ',');) meant.push_back(Trimmed(part));
    const std::vector<std::string> read = AsTheReaderSplits(value);
    // A page number the reader does not find counts as page 1.
    const bool pages = std::string(list) == "ChoicePageId";
    bool same = pages || meant.size() == read.size();
    for (std::size_t i = 0; same && i < meant.size(); ++i) {
      const std::string got = i < read.size() ? Trimmed(read[i]) : std::string();
      same = got == meant[i] || (pages && got.empty() && meant[i] == "1");
    }
    if (same) continue;
    std::string shown;
    for (const std::string& entry : read) shown += (shown.empty() ? "\"" : ", \"") + entry + "\"";
    Error(
        file, page->Row(),
        std::string(list) + " \"" + value + "\" reads as " + shown + ": separate its entries with a comma and a space");
  }
  const std::string sounds = "Data/" + mBook + "/Sounds/";
  if (const char* prompt = page->Attribute("PromptAudioFile")) CheckSound(sounds + prompt, file, page->Row());
  std::vector<std::string> parts;
  IStage::SplitStringByFilter(page->Attribute("ChoiceAudioFile") ? page->Attribute("ChoiceAudioFile") : "", parts,
                              ",|");
  for (std::string& sound : parts) {
    sound.erase(0, sound.find_first_not_of(' '));
    if (!sound.empty()) CheckSound(sounds + sound, file, page->Row());
  }
  parts.clear();
  IStage::SplitStringByFilter(page->Attribute("ChoicePicture") ? page->Attribute("ChoicePicture") : "", parts, ",");
  for (std::string& picture : parts) {
    picture.erase(0, picture.find_first_not_of(' '));
    if (!picture.empty()) CheckPicture(picture, file, page->Row());
  }
  const std::vector<std::string> pageIds =
      AsTheReaderSplits(page->Attribute("ChoicePageId") ? page->Attribute("ChoicePageId") : "");
  parts.clear();
  IStage::SplitStringByFilter(page->Attribute("ChoiceSpreadId") ? page->Attribute("ChoiceSpreadId") : "", parts, ",");
  for (const std::string& choice : parts) {
    int id = 0;
    const std::size_t index = &choice - parts.data();
    if (!TitleXml::WholeNumber(choice.c_str(), id) || !mSpreadIds.count(id)) {
      Error(file, page->Row(), "the branch choice leads to spread " + choice + ", which the book does not list");
      continue;
    }
    // A page number the reader does not find counts as page 1.
    int target = 1;
    if (index < pageIds.size()) TitleXml::WholeNumber(Trimmed(pageIds[index]).c_str(), target);
    mChoices.push_back({file, page->Row(), id, target});
    if (id == spread)
      Warning(file, page->Row(),
              "a branch choice leads into its own spread " + std::to_string(spread) +
                  ": once it is chosen the way on from spread " + std::to_string(spread) +
                  " leads back into it, and the spreads after it are not reached");
  }
}

void TitleCheck::CheckGlossaryWords(const std::string& file, const TiXmlElement* page) {
  // The story texts of the page by level and element name.
  std::map<std::pair<std::string, std::string>, std::string> stories;
  for (const TiXmlElement* events = page->FirstChildElement(); events; events = events->NextSiblingElement()) {
    const char* level = events->Attribute("Level");
    const TiXmlElement* texts = events->FirstChildElement("Texts");
    for (const TiXmlElement* t = texts ? texts->FirstChildElement("Text") : nullptr; t;
         t = t->NextSiblingElement("Text")) {
      const char* type = t->Attribute("Type");
      if ((!type || std::string(type) == "0") && t->Attribute("SourceName") && t->Attribute("Content"))
        stories[{level ? level : "", t->Attribute("SourceName")}] = t->Attribute("Content");
    }
  }
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  for (const TiXmlElement* events = page->FirstChildElement(); events; events = events->NextSiblingElement()) {
    if (std::string(events->Attribute("Type") ? events->Attribute("Type") : "") != "eET_ShowVDPage") continue;
    const char* level = events->Attribute("Level");
    const TiXmlElement* texts = events->FirstChildElement("Texts");
    for (const TiXmlElement* t = texts ? texts->FirstChildElement("Text") : nullptr; t;
         t = t->NextSiblingElement("Text")) {
      const char* sub = t->Attribute("SubId");
      const char* word = t->Attribute("Content");
      const char* source = t->Attribute("SourceName");
      int number = 0;
      if (!sub || !word || !source ||
          !TitleXml::WholeNumber(Trimmed(std::string(sub).substr(0, std::string(sub).find(','))).c_str(), number))
        continue;
      const auto story = stories.find({level ? level : "", source});
      if (story == stories.end()) continue;
      std::vector<IStage::StoryText::ActiveInfo> pieces;
      IStage::StoryText::Split(IStage::StoryText::MarkClosingQuotes(story->second), {}, nullptr, pieces);
      std::vector<std::string> words;
      for (const auto& p : pieces)
        if (!p.m_nIsSeparator) words.push_back(p.m_sText);
      const std::string at = number >= 1 && number <= static_cast<int>(words.size())
                                 ? "\"" + words[number - 1] + "\""
                                 : "nothing (the text has " + std::to_string(words.size()) + " words)";
      if (number < 1 || number > static_cast<int>(words.size()) || lower(words[number - 1]) != lower(word)) {
        std::string place;
        for (std::size_t i = 0; i < words.size(); ++i)
          if (lower(words[i]) == lower(word)) place = ": it is word " + std::to_string(i + 1);
        Error(file, t->Row(),
              "the glossary word \"" + std::string(word) + "\" has SubId " + std::to_string(number) + ", but word " +
                  std::to_string(number) + " of " + source + " at level " + (level ? level : "") + " is " + at + place);
      }
    }
  }
}

void TitleCheck::CheckControls(const std::string& file, const TiXmlElement* group, const std::set<std::string>& ids,
                               bool inQuestion, const std::string& audioFolder) {
  // The reader takes a group's lists by their place, whatever their names:
  // animations, sounds, texts, reward pages, glossary boxes, then in a
  // question one unused list and the containers.
  static const char* const kLists[] = {"Animation", "Audio", "Text", "RewardPage", "VDPage", "", "Container"};
  int place = 0;
  for (const TiXmlElement* list = group->FirstChildElement(); list; list = list->NextSiblingElement(), ++place) {
    for (const TiXmlElement* c = list->FirstChildElement(); c; c = c->NextSiblingElement()) {
      const std::string kind = c->Value();
      const bool read = place < (inQuestion ? 7 : 5) && kind == kLists[place];
      if (!read && (kind == "Animation" || kind == "Audio" || kind == "Text" || kind == "VDPage" ||
                    kind == "RewardPage" || kind == "Container")) {
        Error(file, list->Row(),
              "this " + kind + " is never read: the list " + std::to_string(place + 1) + " of a group holds " +
                  (place < 7 && *kLists[place] ? kLists[place] : "nothing") +
                  "s (the lists are Animations, Audios, Texts, RewardPages, VDPages, in that order, "
                  "each written even when empty)");
        continue;
      }
      if (kind != "Animation" && kind != "Audio" && kind != "Text" && kind != "VDPage" && kind != "RewardPage" &&
          kind != "Container")
        continue;
      int value = 0;
      const char* trigger = c->Attribute("TriggerType");
      if (trigger && (!TitleXml::WholeNumber(trigger, value) || !OneOf(value, kTriggerTypes)))
        Error(file, c->Row(),
              std::string("TriggerType \"") + trigger +
                  "\" is none of 0 (at once), 1 (on a press), "
                  "2 (after its PreTrigger)");
      const char* control = c->Attribute("ControlType");
      if (control && (!TitleXml::WholeNumber(control, value) || !OneOf(value, kControlTypes)))
        Error(file, c->Row(), std::string("ControlType \"") + control + "\" is none of 0-6");
      int sub = 0;
      const char* subText = c->Attribute("Type");
      if (subText && !TitleXml::WholeNumber(subText, sub))
        Error(file, c->Row(), std::string("Type \"") + subText + "\" is not a number");
      if (kind == "Audio") {
        if (const char* sound = c->Attribute("FilePath")) CheckSound(audioFolder + sound, file, c->Row());
      }
      if (kind == "Text") CheckDrawable(file, c->Row(), "Content", c->Attribute("Content"));
      if (kind == "Text" && sub == 0) {
        const char* content = c->Attribute("Content");
        const char* times = c->Attribute("TimeParam");
        if (content && Trimmed(content).empty())
          Error(file, c->Row(), "the story text is empty: the page shows no words");
        if (times) CheckWordTimes(file, c->Row(), times);
        if (content && times) {
          std::vector<IStage::StoryText::ActiveInfo> pieces;
          IStage::StoryText::Split(IStage::StoryText::MarkClosingQuotes(content), {}, nullptr, pieces);
          const auto words = std::count_if(pieces.begin(), pieces.end(),
                                           [](const IStage::StoryText::ActiveInfo& p) { return !p.m_nIsSeparator; });
          std::vector<std::int32_t> list;
          IStage::StoryText::ParseTimeList(times, list);
          if (static_cast<long>(list.size()) != words)
            Error(file, c->Row(),
                  std::to_string(list.size()) + " TimeParam value" + (list.size() == 1 ? "" : "s") + " for " +
                      std::to_string(words) + " words: each word needs the time its narration reaches it");
        }
      }
      // Names looked up in the page's scene: the story animations and the
      // story texts. The answers of a question and the glossary pictures
      // name looks of the boxes, not elements.
      const char* source = c->Attribute("SourceName");
      const bool looked = !inQuestion && source && *source &&
                          ((kind == "Animation" && sub != 4 && sub != 5) || (kind == "Text" && sub == 0));
      if (looked && !ids.empty()) {
        std::string name = TitleXml::Slashed(source);
        name = name.substr(name.rfind('/') + 1);
        if (!ids.count(name))
          Error(file, c->Row(), std::string("SourceName \"") + source + "\" names no element of the page's scene");
      }
    }
  }
}

void TitleCheck::CheckWordTimes(const std::string& file, int line, const char* times) {
  std::vector<std::string> tokens;
  IStage::SplitStringByFilter(times, tokens, " ,\"");
  double last = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const double value = std::atof(tokens[i].c_str());
    const std::string word = "the time of word " + std::to_string(i + 1) + ", " + tokens[i] + ",";
    if (value < 0) {
      Warning(file, line, word + " is negative: the player takes it as 0, the start of the narration");
    } else if (value < last) {
      Error(file, line, word + " comes before the word before it: the highlight skips the words between");
    }
    last = std::max(last, value);
  }
}

// ---- files ----

bool TitleCheck::CheckScene(const std::string& named, const std::string& from, int line, std::set<std::string>* ids) {
  const std::string path = Resolved(TitleXml::Slashed(named), from, line);
  if (path.empty()) return false;
  if (!Exists(path)) {
    Error(from, line, Missing("the scene or skin", path));
    return false;
  }
  TiXmlDocument document;
  if (!(XmlNesting::AdmitFile(path) && document.LoadFile(path.c_str())) || !document.RootElement()) {
    Error(path, TitleXml::ErrorLine(document, path), std::string("does not read: ") + document.ErrorDesc());
    return false;
  }
  XUIObjectData* tree = nullptr;
  const std::int32_t status = XuiLoadObjectDataFromText(path.c_str(), &tree);
  if (tree) {
    XUIObjectData_Destruct(tree);
    XuiFree(tree);
  }
  if (status < 0) {
    Error(path, 0, "the scene framework does not read it");
    return false;
  }
  if (ids) {
    TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
      if (std::string(e->Value()) == "Id" && e->Parent() && std::string(e->Parent()->Value()) == "Properties")
        ids->insert(TitleXml::TextOf(e));
    });
  }
  // A scene is walked once; what the walk found goes again to everything
  // else that names it.
  if (!mChecked.insert(path).second) {
    const auto faults = mSceneFaults.find(path);
    if (faults != mSceneFaults.end()) mErrors.insert(mErrors.end(), faults->second.begin(), faults->second.end());
    return true;
  }
  const std::size_t before = mErrors.size();
  const std::string folder = Folder(path);
  std::vector<std::pair<std::string, int>> pressed;  // the scenes its buttons open
  TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
    const std::string name = e->Value();
    const std::string text = TitleXml::TextOf(e);
    if (name == "ImagePath" && !text.empty()) {
      CheckPicture(folder + TitleXml::Slashed(text), path, e->Row());
    } else if (name == "PressPath" && !text.empty()) {
      pressed.push_back({folder + TitleXml::Slashed(text), e->Row()});
    } else if (name == "Text" && !text.empty() && e->Parent() && std::string(e->Parent()->Value()) == "Properties") {
      CheckDrawable(path, e->Row(), "the label", text.c_str());
    } else if (name == "Font" && !text.empty()) {
      CheckFont(text, path, e->Row());
    } else if (name == "Interpolation") {
      int value = 0;
      if (!TitleXml::WholeNumber(text.c_str(), value) || !OneOf(value, kInterpolations))
        Error(path, e->Row(), "interpolation \"" + text + "\" is none of 0 (none), 1 (linear), 2 (eased)");
    } else if (name == "XuiVisual") {
      if (const TiXmlElement* p = e->FirstChildElement("Properties"))
        if (const TiXmlElement* id = p->FirstChildElement("Id")) mVisuals.insert(TitleXml::TextOf(id));
    } else if (name == "Visual" && !text.empty() && e->Parent() && std::string(e->Parent()->Value()) == "Properties") {
      mVisualUses.push_back({path, e->Row(), text});
    }
  });
  if (mErrors.size() > before) mSceneFaults[path].assign(mErrors.begin() + before, mErrors.end());
  // A button that opens a scene (the overlay's menu arrow) names it.
  for (const auto& scene : pressed) CheckScene(scene.first, path, scene.second, nullptr);
  // A page's pictures are drawn at their own size from the element's corner:
  // one of another size leaves the page showing at its edges or is cut.
  if (ids) {
    TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
      if (std::string(e->Value()) != "XuiImage") return;
      const TiXmlElement* p = e->FirstChildElement("Properties");
      const TiXmlElement* image = p ? p->FirstChildElement("ImagePath") : nullptr;
      int width = 0, height = 0;
      if (!image || !TitleXml::WholeNumber(TitleXml::TextOf(p->FirstChildElement("Width")), width) ||
          !TitleXml::WholeNumber(TitleXml::TextOf(p->FirstChildElement("Height")), height))
        return;
      std::string picture;
      if (!TitlePath::Resolve(folder + TitleXml::Slashed(TitleXml::TextOf(image)), picture)) return;
      const auto size = mPictureSizes.find(picture);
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
  if (!Exists(path)) {
    Error(from, line, "the font \"" + name + "\" is not in Data/Fonts (" + name + ".ttf)");
    return;
  }
  // A font file that does not load leaves every text drawn in it blank: it
  // is told once, where it is first named.
  if (!mFonts.insert(path).second) return;
  Morvanta::Zuli::CFontKio fonts;
  const Morvanta::Zuli::tFontHndl font = fonts.LoadFont(path, 16);
  if (font == Morvanta::Zuli::kInvalidFontHndl)
    Error(from, line, "the font " + Quoted(path) + " does not load as a font (TrueType or OpenType)");
  else
    fonts.UnloadFont(font);
}

std::string TitleCheck::Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string TitleCheck::Missing(const std::string& what, const std::string& path, const std::string& of) {
  std::string spaced;
  std::stringstream parts(path);
  for (std::string part; std::getline(parts, part, '/');)
    if (!part.empty() && (part.front() == ' ' || part.back() == ' ')) spaced = part;
  if (spaced.empty()) return what + " " + path + of + " is missing";
  return what + " " + Quoted(path) + of + " is missing: the name " + Quoted(spaced) + " has a space at its " +
         (spaced.front() == ' ' ? "start" : "end") + ", which the player looks for too";
}

void TitleCheck::CheckPicture(const std::string& named, const std::string& from, int line) {
  const std::string path = Resolved(TitleXml::Slashed(named), from, line);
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
  mChecked.insert(path);
  mPictureSizes[path] = {static_cast<int>(image.width), static_cast<int>(image.height)};
}

void TitleCheck::CheckSound(const std::string& named, const std::string& from, int line) {
  const std::string path = Resolved(TitleXml::Slashed(named), from, line);
  if (path.empty() || mChecked.count(path)) return;
  if (!Exists(path)) {
    Error(from, line, Missing("the sound", path));
    return;
  }
  // The player plays a file as the kind it finds, or refuses it.
  const SoundFileKind::eKind kind = SoundFileKind::Of(path);
  if (kind == SoundFileKind::eUnknown) {
    Error(from, line,
          "the sound " + Quoted(path) +
              " is no kind the player plays: neither its first bytes nor its extension say WAV, OGG or MIDI");
    return;
  }
  ZuliHost::AudioMixer& mixer = ZuliHost::AudioMixer::Get();
  const unsigned long id = mixer.Start(path, 0, 0, 0, nullptr, 0, 0);
  if (id == Morvanta::Zuli::kInvalidAudioId) {
    const std::string midi = kind == SoundFileKind::eMidi ? MidiRefusal(path) : std::string();
    Error(from, line,
          "the sound " + Quoted(path) +
              (midi.empty() ? std::string(" does not decode (WAV or OGG Vorbis)") : " is not a MIDI file: " + midi));
    return;
  }
  mixer.Stop(id);
  mChecked.insert(path);
}

// ---- what the reader can reach ----

namespace {

// The kind each badge id is reported as: 1 counter, 2 collection, 3 run.
int KindOf(int id) {
  if (id <= 8) return 2;
  if (id == 11) return 3;
  return 1;
}

const char* KindName(int kind) { return kind == 1 ? "counter" : kind == 2 ? "collection" : "run"; }

}  // namespace

void TitleCheck::CheckAchievements() {
  const std::string file = "Data/config.xml";
  const std::string base = "Book." + mBook + ".Achievements.";
  std::set<int> questions;
  for (const Activity& a : mActivities) questions.insert(a.questions.begin(), a.questions.end());
  for (const auto& node : mNodeLines) {
    if (node.first.compare(0, base.size(), base) != 0) continue;
    const std::string name = node.first.substr(base.size());
    if (name.find('.') != std::string::npos) continue;
    const std::string key = base + name + ".";
    const Setting* typeKey = Find(key + "type");
    const Setting* goalKey = Find(key + "goal");
    const int line = node.second;
    int id = 0, type = 0, goal = 0;
    if (!TitleXml::WholeNumber(name.c_str(), id) || id < 1 || id > 20) {
      Error(file, line, "badge \"" + name + "\" is never read: badges are numbered 1 to 20");
      continue;
    }
    const std::string badge = "badge " + name;
    if (id >= 17) {
      Warning(file, line,
              badge +
                  " is always the level change's own counter with goal 1; its type and goal here "
                  "are not used");
      continue;
    }
    if (!typeKey || !goalKey || !TitleXml::WholeNumber(typeKey->value.c_str(), type) ||
        !TitleXml::WholeNumber(goalKey->value.c_str(), goal) || type < 1 || type > 3 || goal <= 0) {
      Error(file, line,
            badge +
                " declares nothing: it needs a \"type\" of 1 (counter), 2 (collection) or 3 (run) "
                "and a \"goal\" above 0");
      continue;
    }
    if (type != KindOf(id)) {
      Error(file, typeKey->line,
            badge + " is declared a " + std::string(KindName(type)) + ", but the book reports it as a " +
                KindName(KindOf(id)) + ": it is never earned");
      continue;
    }
    const std::string never = badge + " (goal " + std::to_string(goal) + ") is never earned: ";
    if (id == 1) {
      const Setting* mapping = Find(key + "bEnablePageMapping");
      if (mapping && mapping->value != "0") continue;
      std::set<std::string> pages = mPages;
      int excluded = -1;
      if (const Setting* count = Find(key + "excludeCount")) TitleXml::WholeNumber(count->value.c_str(), excluded);
      for (int k = 1; k <= excluded; ++k)
        if (const Setting* e = Find(key + "exclude" + std::to_string(k))) pages.erase(e->value);
      if (static_cast<int>(pages.size()) < goal)
        Error(file, goalKey->line,
              never + "the book has " + std::to_string(pages.size()) + " page" + (pages.size() == 1 ? "" : "s") +
                  " that count for it");
    } else if (id == 2) {
      if (mGlossaryPages == 0) Error(file, goalKey->line, never + "the book shows no glossary word page");
    } else if (id >= 4 && id <= 8) {
      if (static_cast<int>(mActivityPages.size()) < goal)
        Error(file, goalKey->line,
              never + "right answers count once per activity page, and the book has " +
                  std::to_string(mActivityPages.size()));
    } else if (id >= 14 && id <= 16) {
      // The player counts it when the game named "MiniGameN" is won.
      const std::string game = "MiniGame" + std::to_string(id - 13);
      if (!mMiniGames.count(game))
        Error(file, goalKey->line, never + "it counts the game \"" + game + "\", which the book does not list");
    } else if (id != 3 && questions.empty()) {
      Error(file, goalKey->line, never + "it counts answers or level rises, and the book asks no question");
    }
  }
}

void TitleCheck::CheckLevelling() {
  if (mActivities.empty()) return;
  const std::string file = "Data/config.xml";
  const std::string book = "Book." + mBook + ".";
  const Setting* assessKey = Find(book + "LvAssessment");
  const Setting* upKey = Find(book + "LvUpThreshold");
  int assess = 0;
  if (assessKey) TitleXml::WholeNumber(assessKey->value.c_str(), assess);
  const float up = upKey ? std::strtof(upKey->value.c_str(), nullptr) : 0.0f;
  if (up <= 0.0f)
    Warning(file, upKey ? upKey->line : 0,
            "\"" + book + "LvUpThreshold\" is " + (upKey ? "0" : "missing (0)") +
                ": every assessment raises the level, a wrong answer too");
  else if (up > 1.0f)
    Warning(file, upKey->line, "\"LvUpThreshold\" " + upKey->value + " is above 1: no level ever rises");
  // Each question counts once until an assessment, which needs LvAssessment
  // answers: a level that asks fewer never changes.
  const Setting* visitKey = Find("AutoLeveling.bAccessEachActivity");
  const Setting* countKey = Find("AutoLeveling.NumActivity");
  int count = 0;
  if (countKey) TitleXml::WholeNumber(countKey->value.c_str(), count);
  const bool visitEach = visitKey && (visitKey->value == "true" || visitKey->value == "1");
  for (int level = 1; level <= 3; ++level) {
    std::set<int> questions, ids;
    for (const Activity& a : mActivities)
      if (a.level == level) {
        questions.insert(a.questions.begin(), a.questions.end());
        ids.insert(a.id);
      }
    if (ids.empty()) continue;
    const std::string at = "at level " + std::to_string(level);
    if (static_cast<int>(questions.size()) < assess)
      Warning(file, assessKey->line,
              at + " the book asks " + std::to_string(questions.size()) + " different question" +
                  (questions.size() == 1 ? "" : "s") + ", fewer than \"LvAssessment\" " + assessKey->value +
                  ": the level never changes there");
    if (!visitEach || level == 3) continue;
    // The checked activities are cleared on every level change, and a level
    // offers only its own activities.
    for (int n = 1; n <= count; ++n)
      if (!ids.count(n)) {
        std::string offered;
        for (int id : ids) offered += (offered.empty() ? "" : ", ") + std::to_string(id);
        Warning(file, visitKey->line,
                at + " no activity has the Id " + std::to_string(n) +
                    " that \"bAccessEachActivity\" with \"NumActivity\" " + countKey->value +
                    " needs checked (its activities: " + offered + "): the level cannot rise from " +
                    std::to_string(level));
        break;
      }
  }
}
