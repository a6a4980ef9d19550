/*
 * Checks a title folder: its configuration, the files that names and the menu's pictures and
 * buttons. Open makes the title the working folder, so paths from then on are relative to it.
 * CheckConfig comes next and must succeed, because it fills mConfig and mBook, through which the
 * other checks find their settings. Findings gather in mErrors and mWarnings as lines with file
 * and line number, and Run prints them at the end and turns them into the exit status. WithConfig
 * offers the same set-up to another piece of work.
 */
#include "TitleCheck.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "Base/Math/float/tMath.h"
#include "Base/Trace.h"
#include "IStage/Core/IStageContext.h"
#include "ConfigSystem/ConfigFile.h"
#include "ConfigSystem/ConfigXmlReader.h"
#include "ConfigKeys.h"
#include "QVR/CMetaInfo.h"
#include "StarterIds.h"
#include "TitlePath.h"
#include "TitleXml.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/XuiElementFunctions.h"
#include "ZuliHost/AudioMixer.h"
#include "XmlNesting.h"

namespace {

// The framework with its element library, for reading scene files.
class Framework {
 public:
  // Ties the framework to a scope, so XuiUninit runs however that scope is left. The element
  // library is installed before the inheritance tree is built.
  Framework() {
    tMath::generateFloatTrigonometricFunctionTable();
    Xui::XuiInstallElementLibrary();
    XuiInit(nullptr);
    XuiBuildInheritingTree();
  }
  ~Framework() { XuiUninit(); }
  // A copy would call XuiUninit a second time when it is destroyed.
  Framework(const Framework&) = delete;
  Framework& operator=(const Framework&) = delete;
};

}  // namespace

TitleCheck::~TitleCheck() = default;

TitleCheck::TitleCheck(const std::string& titleFolder) : mTitle(titleFolder) {}

// Only records the line; Run or WithConfig prints it. Callers pass 0 when no one line is to blame,
// which gives "Data/config.xml:0: ...".
void TitleCheck::Error(const std::string& file, int line, const std::string& what) {
  mErrors.push_back(file + ":" + std::to_string(line) + ": " + what);
}

// Warnings are kept apart from errors because they do not change the exit status.
void TitleCheck::Warning(const std::string& file, int line, const std::string& what) {
  mWarnings.push_back(file + ":" + std::to_string(line) + ": warning: " + what);
}

// The error code form does not throw. A folder, a missing path and a path that cannot be examined
// all give false.
bool TitleCheck::Exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// An empty result means the path was refused and the error is already recorded, so a caller just
// stops there without a message of its own.
std::string TitleCheck::Resolved(const std::string& path, const std::string& from, int line) {
  std::string out;
  if (!TitlePath::Resolve(path, out)) {
    Error(from, line, "\"" + path + "\" is not a path inside the title folder");
    return std::string();
  }
  return out;
}

// The pointer leads into mConfig and is good only while that entry stays there. Null means the key
// is not in the configuration, which callers have to test.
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
  // This moves the whole process. A relative mTitle is meant from the folder the tool was started
  // in, so calling Open again would look for it inside the title.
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

// Runs body with the framework, the audio mixer and the configuration ready, and returns its
// result. If the configuration fails, body is not called, the errors are printed and the result is
// 1. Errors that body records are not printed here.
int TitleCheck::WithConfig(const std::function<int()>& body) {
  if (!Open()) return 1;
  Framework framework;
  std::string opened;
  ZuliHost::AudioMixer::Get().Open("", opened);
  // The mixer's answer is not looked at, so the work goes on whether or not it opened.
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
    // Lives only in this inner block: the framework is gone before the looks are compared, which
    // needs nothing but the collected names.
    Framework framework;
    std::string why;
    ZuliHost::AudioMixer::Get().Open("", why);
    // A failed configuration skips every check in the block, yet its error still reaches the
    // shared printing and the status below.
    if (CheckConfig()) {
      CheckConfigFiles();
      // Has to stay ahead of CheckMenuPictures, which takes the number of game entries from
      // mMiniGames.
      CheckBook();
      CheckMenuPictures();
      CheckAchievements();
      CheckLevelling();
      CheckIds();
      MeasureTexts();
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
  // A title with warnings alone still gives 0.
  return mErrors.empty() ? 0 : 1;
}

void TitleCheck::CheckIds() {
  std::error_code ec;
  // "." has no useful name of its own; the canonical path ends in the folder's real name, which
  // the next line compares.
  const std::filesystem::path here = std::filesystem::canonical(".", ec);
  // The starter itself is left out by its folder name. A missing MetaInfo.json, or below one that
  // is not valid, ends this check without a word.
  if (ec || here.filename() == StarterIds::kFolderName || !std::filesystem::exists("MetaInfo.json", ec)) return;
  const QVR::CMetaInfo meta(here.string());
  if (!meta.IsValid()) return;
  if (meta.GetProductId() == StarterIds::kProductId)
    Warning("MetaInfo.json", 0,
            "productId is the starter's, " + std::to_string(StarterIds::kProductId) +
                ": a title of one's own takes its own (storyloom-tool title new gives one)");
  if (meta.GetPartNumber() == StarterIds::kPartNumber)
    Warning("MetaInfo.json", 0,
            std::string("partNumber is the starter's, ") + StarterIds::kPartNumber +
                ": a title of one's own takes its own (storyloom-tool title new gives one)");
}

// ---- the configuration ----

bool TitleCheck::CheckConfig() {
  // Works in steps: the text must parse, then it is loaded into gConfigFile and indexed by key,
  // then the start book must have both a node and a BookConfig.xml. Each failure records one error
  // and returns false, so later checks can rely on mBook.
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
  // Only the verdict and its reason are wanted from this parse, so the nodes are freed at once,
  // failed or not. The next pointer is taken before its node is deleted.
  for (ConfigTreeNode* node = root; node;) {
    ConfigTreeNode* next = node->nextSibling;
    delete node;
    node = next;
  }
  // Asked only after the parse has failed, to replace the parser's message with one that says what
  // to do.
  if (!read && TitleXml::Utf16(text.str())) {
    Error(file, 1, "the configuration does not read: UTF-16: save it as UTF-8");
    return false;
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
  // The closing dot is part of the comparison. For the book "Tale" the prefix "Book.Tale." has 5 +
  // 4 + 1 characters, so a key under "Book.Tales." does not count as its node.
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
      // Each book is listed once, since insert reports false for a name already seen: Book.A.x,
      // Book.A.y and Book.B.z give "A, B". A key with nothing after the book's name is passed
      // over.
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
  // Names are appended to this directly, so it has to end in a slash as the default does.
  const std::string ui = base ? TitleXml::Slashed(base->value) : std::string("Data/Xui/");
  // Skins first: the scenes' looks are found in them.
  if (const Setting* skin = Find("Root.XuiDefaultSkin")) CheckScene(ui + skin->value, file, skin->line, nullptr);
  for (const auto& entry : mConfig) {
    const std::string& key = entry.first;
    const Setting& s = entry.second;
    // The part after the last dot. For a key without a dot, rfind gives npos, and adding 1 wraps
    // to 0, which keeps the whole key.
    const std::string name = key.substr(key.rfind('.') + 1);
    // Only the start book's own keys count; entries of other books in the configuration are not
    // checked here.
    const bool bookKey = key.compare(0, 6 + mBook.size(), "Book." + mBook + ".") == 0;
    if (key.compare(0, 9, "Root.Logo") == 0) {
      CheckPicture(s.value, file, s.line);
    } else if (key == "Root.XuiSkin2" && !IStage::IStageContext::NamesASecondSkin(s.value)) {
      // Must come before the next branch, which would take the same key and check its value as a
      // scene file.
      continue;
    } else if (key == "Root.XuiSkin2" || (bookKey && (name == "VDSkin" || name.compare(0, 7, "HUDSkin") == 0))) {
      // These values are passed as they stand, while the default skin and the HUD scenes get the
      // interface folder in front.
      CheckScene(s.value, file, s.line, nullptr);
    } else if (bookKey && name == "CuesFileFullPath") {
      const std::string path = Resolved(s.value, file, s.line);
      TiXmlDocument cues;
      if (path.empty()) continue;
      if (!Exists(path)) Error(file, s.line, Missing("the cue package", path));
      std::string why;
      int at = 0;
      // Asking again whether the file exists keeps a missing package from being reported a second
      // time as unreadable.
      if (Exists(path) && !TitleXml::Load(cues, path, why, at))
        Error(path, at, "the cue package does not read: " + why);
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
    // Reset for each key, so a missing, malformed or negative count adds nothing. Counts of 12 and
    // 3 make 15 pages.
    int count = 0;
    if (const Setting* s = Find("Book." + mBook + "." + key))
      if (TitleXml::WholeNumber(s->value.c_str(), count) && count > 0) pages += count;
  }
  CheckMenuButtons(ui, pages);
  CheckMenuScreen(ui, pages);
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
    // The pattern needs %s for the book and, after it, %d for the number. One without both in that
    // order is passed over.
    if (book == std::string::npos || number == std::string::npos || number < book) continue;
    for (int n = 1; n <= menu.count; ++n) {
      // The two marks are cut out by position. "Preview/%s_%d.png" has them at 8 and 11, so the
      // middle piece is 11 - 8 - 2 = 1 character, and book "Tale" with number 3 gives
      // "Preview/Tale_3.png".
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

std::string TitleCheck::Quoted(const std::string& path) { return "\"" + path + "\""; }

// Builds the message only; recording it is the caller's part. It tries the more telling causes
// first: a folder of that name, a stray space, a difference in capitals, and last the plain
// statement.
std::string TitleCheck::Missing(const std::string& what, const std::string& path, const std::string& of) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return what + " " + path + of + " is a folder, not a file";
  std::string spaced;
  std::stringstream parts(path);
  // Each part between slashes is looked at, so a space in a folder's name is found too: "Data/
  // Tale/a.xml" gives " Tale". If several parts have one, the last is named.
  for (std::string part; std::getline(parts, part, '/');)
    if (!part.empty() && (part.front() == ' ' || part.back() == ' ')) spaced = part;
  if (!spaced.empty())
    return what + " " + Quoted(path) + of + " is missing: the name " + Quoted(spaced) + " has a space at its " +
           (spaced.front() == ' ' ? "start" : "end") + ", which the player looks for too";
  // The device's file system tells capitals apart: a name that differs only
  // in case is another name.
  const std::filesystem::path wanted(path);
  const auto lower = [](std::string text) {
    // tolower is defined only for unsigned char values and EOF, so a char that may be negative is
    // converted first.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
  };
  // A bare name has no parent, so the working folder is searched. If the folder cannot be opened,
  // ec ends the loop below before its first step and the plain message is used.
  const std::filesystem::path folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (lower(it->path().filename().string()) == lower(wanted.filename().string()))
      return what + " " + path + of + " is missing: did you mean " + it->path().filename().string() + "?";
  return what + " " + path + of + " is missing";
}

void TitleCheck::CheckMenuButtons(const std::string& ui, int pages) {
  // A page or game without its button in the menu cannot be opened from it.
  const std::string menu = MenuScene(ui);
  TiXmlDocument scene;
  std::string why;
  int at = 0;
  // Without a menu scene that loads there is nothing to compare, and this check adds no error of
  // its own.
  if (menu.empty() || !TitleXml::Load(scene, menu, why, at)) return;
  std::set<int> contents, games;
  TitleXml::Walk(scene.RootElement(), [&](const TiXmlElement* e) {
    if (std::string(e->Value()) != "Id") return;
    const std::string id = TitleXml::TextOf(e);
    int n = 0;
    // The rest of the id after the prefix must be a whole number: "PreviewButton7" puts 7 into
    // contents, while "PreviewButtonBack" is ignored.
    for (const auto& kind : {std::make_pair("PreviewButton", &contents), std::make_pair("MiniGameButton", &games)})
      if (id.compare(0, std::strlen(kind.first), kind.first) == 0 &&
          TitleXml::WholeNumber(id.c_str() + std::strlen(kind.first), n))
        kind.second->insert(n);
  });
  const struct {
    int needed;
    const std::set<int>& has;
    const char* button;
    std::string of;
    const Setting* key;
  } kinds[] = {
      {pages, contents, "PreviewButton", "pages on its contents tab", Find("Book." + mBook + ".SpreadPageCount")},
      {static_cast<int>(mMiniGames.size()), games, "MiniGameButton", "game entries in the book", nullptr}};
  for (const auto& k : kinds)
    for (int n = 1; n <= k.needed; ++n)
      if (!k.has.count(n)) {
        Error(k.key ? "Data/config.xml" : menu, k.key ? k.key->line : 0,
              "the menu " + menu + " has no button " + k.button + std::to_string(n) + " for the " +
                  std::to_string(k.needed) + " " + k.of + ": number " + std::to_string(n) +
                  " cannot be opened from the menu");
        // Only the first gap of each kind is reported: with 5 needed and buttons 1, 2 and 4
        // present, the error names 3 and stops. Buttons beyond the number needed are not
        // mentioned.
        break;
      }
}
