/*
 * Checks the mini-game entries of a title's book by loading their scenes, levels, cue packages and
 * settings, and prints for each one "ok" or the first reason found against it. Run walks the
 * book's MiniGame elements and hands each to Entry, which fills a Launch, picks the check for the
 * entry's type and then goes on to cues, music and HUD. Checks that report through the shared
 * TitleCheck add to its error list, and Reason takes the first new error as the answer and removes
 * the new ones, so the error count must be noted before a check runs. Loaded cue names and the GL
 * setup are kept between entries.
 */
#include "GameCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "Base/Singleton.h"
#include "CatchDump.h"
#include "ConfigKeys.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/StepByStep/ISStepByStepMGMonitor.h"
#include "IStage/ISSequencer.h"
#include "MiniGames/Factory/MiniGameFactory.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "TitleCheck.h"
#include "TitlePath.h"
#include "TitleXml.h"
#include "XmlFile.h"
#include "ZebCheck.h"

namespace {

constexpr char kConfig[] = "Data/config.xml";

}  // namespace

// A GL pbuffer with the render system: the texture loaders upload what they
// read.
struct GameCheck::Render {
  // gl is a member, so it is constructed before this body runs and destroyed after the
  // destructor's body: the render system starts and ends while the GL object exists.
  Render() { RH_InitRenderSystem(); }
  ~Render() { RH_UninitRenderSystem(); }
  Render(const Render&) = delete;
  Render& operator=(const Render&) = delete;
  Morvanta::Zuli::ZuliOpenGLConfig gl{4, 12};
};

GameCheck::GameCheck(TitleCheck& title) : mTitle(title) {}

// Defaulted at a point where Render is a complete type, so that destroying mRender can run
// Render's destructor.
GameCheck::~GameCheck() = default;

// One entry as its launch meets it: its node's keys with their lines and the
// built-in game it launches.
struct GameCheck::Launch {
  std::string file;  // the book description and the entry's line there
  int line = 0;
  std::string name;  // "MiniGame2"
  std::string node;  // "Book.B.MiniGame2"
  std::string type;  // "XUI2"
  std::string game;  // the factory name
  // Null until the game is looked up, and null again for a scene game the factory knows by name
  // but has no fitting description for. The checks shared by all types test it before use.
  const MiniGameDescription* description = nullptr;
  // Borrowed, not owned; it must be set before Key, LineOf or NodeLine is called.
  TitleCheck* title = nullptr;

  // An absent key and an empty value both come back as empty text, so the checks treat them alike.
  std::string Key(const char* k) const {
    const TitleCheck::Setting* s = title->Find(node + "." + k);
    return s ? s->value : std::string();
  }
  int LineOf(const char* k) const {
    const TitleCheck::Setting* s = title->Find(node + "." + k);
    return s ? s->line : 0;
  }
  int NodeLine() const { return title->mNodeLines[node]; }
  // "Data/config.xml:LINE: " for the configuration's line.
  static std::string At(int line) { return std::string(kConfig) + ":" + std::to_string(line) + ": "; }
};

// `errors` is the length mErrors had before the checks ran. With 3 errors before and 5 now,
// Reason(3) returns mErrors[3] and cuts the list back to 3; with none added it returns empty text,
// which callers read as passed. A second call with the same count finds nothing, so the result has
// to be kept.
std::string GameCheck::Reason(std::size_t errors) {
  // What the checks added since: the first is the reason, the rest go (the
  // title check reports the reason once, against the entry).
  if (mTitle.mErrors.size() <= errors) return std::string();
  const std::string why = mTitle.mErrors[errors];
  mTitle.mErrors.resize(errors);
  return why;
}

// Returns empty text for an entry that passes, otherwise one reason. The steps build on each
// other: the slot, node, type and name are settled first, then the game itself, and only then the
// cues, music and HUD, which rely on the node and the description found before.
std::string GameCheck::Entry(const std::string& file, int line, const std::string& name, const std::string&,
                             std::string* about) {
  Launch launch;
  launch.file = file;
  launch.line = line;
  launch.name = name;
  launch.node = "Book." + mTitle.mBook + "." + name;
  launch.title = &mTitle;
  launch.type = launch.Key("Type");
  launch.game = launch.Key("Name");
  // The slot is the entry name's last digit.
  const char digit = name.empty() ? 0 : name.back();
  // Only the last character counts: "MiniGame2" and "MiniGame12" both give slot 2, while
  // "MiniGame4" and an empty name give none.
  const bool slot = digit >= '1' && digit <= '3';
  // Filled ahead of the first return, so an entry that is refused is still described. Type "XUI2"
  // without a "Name" in slot 2 reads "XUI2 ?, slot 2".
  if (about) {
    *about = (launch.type.empty() ? std::string("?") : launch.type) + " " +
             (launch.game.empty() ? std::string("?") : launch.game);
    if (slot) *about += ", slot " + std::string(1, digit);
  }
  if (!slot)
    return file + ":" + std::to_string(line) + ": the entry's name \"" + name +
           "\" does not end in a slot digit 1-3: the save file keeps its "
           "tutorial and record by that digit";
  if (!mTitle.mNodeLines.count(launch.node))
    return std::string(kConfig) + ":0: there is no node " + launch.node + " for the entry";
  if (launch.type != "XUI" && launch.type != "XUI2" && launch.type != "GE2D")
    return Launch::At(launch.LineOf("Type")) + "\"Type\" \"" + launch.type +
           "\" is none the player launches (XUI, XUI2, GE2D)";
  if (launch.game.empty()) return Launch::At(launch.NodeLine()) + launch.node + " has no \"Name\"";
  const std::size_t errors = mTitle.mErrors.size();
  std::string why;
  // This branch comes before the factory lookup because a scene game finds its own description,
  // where the scene's class goes before the name. For the other types the lookup in the next
  // condition sets the description, and the branches after it rely on its not being null.
  if (launch.type == "XUI2") {
    why = CheckSceneGame(launch, errors);
  } else if (!(launch.description = MiniGameFactory::Describe(launch.game))) {
    why = Launch::At(launch.LineOf("Name")) + "the mini-game factory knows no game \"" + launch.game + "\"";
  } else if (launch.type == "XUI") {
    why = CheckPageGame(launch, errors);
  } else if (launch.description->type != launch.type) {
    why = Launch::At(launch.LineOf("Type")) + "\"Type\" is " + launch.type + ", but " + launch.game +
          " is launched by \"Type\" " + launch.description->type + ": the player refuses to launch it";
  } else {
    why = CheckWorldGame(launch, errors);
  }
  if (!why.empty()) return why;
  if (launch.description && launch.description->gameCues) {
    CheckGameCues();
    if (!(why = Reason(errors)).empty()) return why;
  }
  // CheckPlayedCues returns its reason directly and adds nothing to the title's errors, so no call
  // to Reason follows it.
  if (launch.description && !(why = CheckPlayedCues(launch)).empty()) return why;
  why = CheckMusic(launch, errors);
  if (!why.empty()) return why;
  return CheckHud(launch, errors);
}

void GameCheck::CheckConfiguration(const Launch& launch, const char* k) {
  // A configuration file a game reads at its start, as the factory loads it.
  const std::string value = launch.Key(k);
  // A missing key has no line of its own, so this error points at the node; the later ones point
  // at the key.
  if (value.empty()) {
    mTitle.Error(kConfig, launch.NodeLine(),
                 launch.node + " has no \"" + k + "\": " + launch.game + " does not start without it");
    return;
  }
  const std::string path = mTitle.Resolved(value, kConfig, launch.LineOf(k));
  if (path.empty()) return;
  ConfigFile loaded;
  if (!mTitle.Exists(path))
    mTitle.Error(kConfig, launch.LineOf(k), TitleCheck::Missing("the file", path, " of \"" + std::string(k) + "\""));
  else if (!loaded.load(path.c_str()))
    mTitle.Error(kConfig, launch.LineOf(k), "the file " + path + " of \"" + k + "\" does not load");
}

std::string GameCheck::CheckSceneGame(Launch& launch, std::size_t errors) {
  if (launch.Key("XuiFile").empty()) return Launch::At(launch.NodeLine()) + launch.node + " has no \"XuiFile\"";
  const std::string path = GameScene(launch.name);
  std::string why;
  // Reason is called only when CheckScene returns false. An error left behind a true result stays
  // in the list until the next call to Reason with the same count.
  if (!mTitle.CheckScene(path, kConfig, launch.LineOf("XuiFile"), nullptr) && !(why = Reason(errors)).empty())
    return why;
  // A scene of a game's own class is the game itself; a plain mini-game
  // scene asks the factory for the game by its name.
  const std::string root = SceneClass(path);
  launch.description = MiniGameFactory::DescribeScene(root);
  if (!launch.description) launch.description = MiniGameFactory::Describe(launch.game);
  // A description of another type does not settle the matter yet. The entry is refused if the
  // factory does not know the name, or if the description under that name has another type. A
  // known game without a description goes on with null, which skips the checks that need one.
  if (!launch.description || launch.description->type != launch.type) {
    if (!MiniGameFactory::getInstance().knows(launch.game.c_str()))
      return Launch::At(launch.LineOf("Name")) + "the mini-game factory knows no game \"" + launch.game + "\"";
    const MiniGameDescription* named = MiniGameFactory::Describe(launch.game);
    if (named && named->type != launch.type)
      return Launch::At(launch.LineOf("Type")) + "\"Type\" is " + launch.type + ", but " + launch.game +
             " is launched by \"Type\" " + named->type + ": the player refuses to launch it";
    launch.description = nullptr;
  }
  // The result is not looked at: the Reason call that follows tells whether the skin, if one is
  // named, added an error.
  if (!launch.Key("XuiSkin").empty())
    mTitle.CheckScene(launch.Key("XuiSkin"), kConfig, launch.LineOf("XuiSkin"), nullptr);
  if (!(why = Reason(errors)).empty()) return why;
  if (!launch.description) return why;
  for (const char* k : launch.description->files) {
    CheckConfiguration(launch, k);
    if (!(why = Reason(errors)).empty()) return why;
  }
  // commandTexts, catchParameters and valuesFile each hold the name of a key in the entry's node,
  // not a path; launch.Key turns it into the file's name. Null means the game has no such file to
  // check.
  if (const char* texts = launch.description->commandTexts) CheckMoleTexts(launch.Key(texts));
  if (!(why = Reason(errors)).empty()) return why;
  // A catch game: the warnings of its file's dump, values read otherwise
  // than written and keys no catch game reads among them.
  const char* parameters = launch.description->catchParameters;
  if (parameters && mTitle.Exists(launch.Key(parameters))) {
    std::vector<std::string> warnings;
    // Only the warnings are wanted, so the dump itself goes to the null device. They are taken
    // over only when Write returns 0.
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    if (nowhere && CatchDump::Write(launch.Key(parameters), nowhere, &warnings) == 0)
      mTitle.mWarnings.insert(mTitle.mWarnings.end(), warnings.begin(), warnings.end());
    if (nowhere) std::fclose(nowhere);
  }
  const char* values = launch.description->valuesFile;
  if (values && mTitle.Exists(launch.Key(values))) {
    // The order decides which reason the entry gets: value errors are added before cue errors, so
    // a refused value is told ahead of an undefined cue. CheckFileKeys in between adds warnings
    // only.
    CheckFileValues(*launch.description, launch.Key(values));
    if (launch.description->readsFile) CheckFileKeys(*launch.description, launch.Key(values));
    CheckFileCues(*launch.description, launch.Key(values));
  }
  return Reason(errors);
}

void GameCheck::CheckFileKeys(const MiniGameDescription& game, const std::string& named) {
  const std::string file = TitleXml::Slashed(named);
  ConfigFile loaded;
  // Leaves before recording is switched on, so this path has nothing to switch off.
  if (!loaded.load(file.c_str())) return;
  std::set<std::string> read;
  std::map<std::string, int> types;
  // Recording is set on the class, not on one object, so it catches the keys and types asked for
  // by whatever ConfigFile the game's own reader opens in readsFile. Both recorders point at
  // locals of this function and have to be reset to null before those go out of scope.
  ConfigFile::RecordKeys(&read);
  ConfigFile::RecordTypes(&types);
  game.readsFile(file.c_str());
  ConfigFile::RecordKeys(nullptr);
  ConfigFile::RecordTypes(nullptr);
  // The file is read a second time as XML text because the warnings need lines; the types come
  // from `loaded`. If the text yields no keys, both lists of warnings below come out empty.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, ConfigKeys::Setting> keys;
  ConfigKeys::Read(text.str(), &keys, nullptr);
  // Values the round needs are already judged by CheckFileValues, so their keys are kept out of
  // the type warnings and are not told twice.
  std::set<std::string> refused;
  for (const GameParameters::Value& v : game.values) refused.insert(v.key);
  for (const std::vector<std::string>& warnings :
       {ConfigKeys::Unread(file, keys, "", read, {}), ConfigKeys::Mistyped(file, loaded, keys, types, refused)})
    mTitle.mWarnings.insert(mTitle.mWarnings.end(), warnings.begin(), warnings.end());
}

void GameCheck::CheckFileValues(const MiniGameDescription& game, const std::string& named) {
  // The values the round needs, as the game reads them.
  const std::string file = TitleXml::Slashed(named);
  ConfigFile loaded;
  // Set by Refusal to the key it refuses, which is then looked up for its line. A file that does
  // not load gives no refusal here.
  std::string key;
  const std::string refused =
      loaded.load(file.c_str()) ? GameParameters::Refusal(loaded, game.values, &key) : std::string();
  if (refused.empty()) return;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, TitleCheck::Setting> keys;
  ConfigKeys::Read(text.str(), &keys, nullptr);
  const auto at = keys.find(key);
  mTitle.Error(file, at == keys.end() ? 0 : at->second.line, refused);
}

std::string GameCheck::CheckPageGame(const Launch& launch, std::size_t errors) {
  // An entry of this type names the page its step-by-step game is on; the
  // player finds the game's description and scene from the book there.
  if (launch.description->type != launch.type) {
    // Collects the names that this type does launch, so that the message can list them as "A",
    // "B"; descriptions without a name are left out.
    std::string pageGames;
    for (const MiniGameDescription* d : MiniGameFactory::Descriptions())
      if (d->name && launch.type == d->type)
        pageGames += (pageGames.empty() ? "\"" : ", \"") + std::string(d->name) + "\"";
    return Launch::At(launch.LineOf("Type")) + "\"Type\" XUI launches only the step-by-step game (" + pageGames +
           "), not " + launch.game;
  }
  int spread = 0, page = 0;
  // Each key is paired with the address of its variable, so once the loop is through, spread and
  // page both hold parsed numbers for LoadGlobalConfig.
  for (const auto& index : {std::make_pair("SpreadIndex", &spread), std::make_pair("PageIndex", &page)})
    if (!TitleXml::WholeNumber(launch.Key(index.first).c_str(), *index.second))
      return Launch::At(launch.NodeLine()) + launch.node + " has no whole-number \"" + index.first +
             "\": the step-by-step game is found by its spread and page";
  const TitleCheck::Setting* base = mTitle.Find("Book." + mTitle.mBook + ".BasePath");
  IStage::ISStepbyStepMGMonitor::_ISMGSceneInitData scene;
  // The scene and skin checked below come from what this call fills in, not from keys of the
  // entry. Their errors are therefore placed at "SpreadIndex", the key that led there.
  if (!IStage::ISStepbyStepMGMonitor::LoadGlobalConfig(TitleXml::Slashed(base ? base->value : std::string()), spread,
                                                       page, scene))
    return Launch::At(launch.LineOf("SpreadIndex")) + "at SpreadIndex " + std::to_string(spread) + ", PageIndex " +
           std::to_string(page) + " " + launch.file +
           " has no MiniGame entry whose game description (\"FilePath\") and "
           "its \"GameInnerSpreadFile\" read, "
           "with a scene, skin and sound folder inside the title";
  mTitle.CheckScene(scene.m_sXuiFile, kConfig, launch.LineOf("SpreadIndex"), nullptr);
  std::string why = Reason(errors);
  if (!why.empty()) return why;
  mTitle.CheckScene(scene.m_sXuiSkinFile, kConfig, launch.LineOf("SpreadIndex"), nullptr);
  return Reason(errors);
}

std::string GameCheck::CheckWorldGame(const Launch& launch, std::size_t errors) {
  const std::string path = launch.Key("Path");
  if (path.empty()) return Launch::At(launch.NodeLine()) + launch.node + " has no \"Path\"";
  // "Path" is a full dotted path of its own, not one relative to the entry. The settings below are
  // looked up under it, and the indexing of mNodeLines[path] further down counts on its being
  // present.
  if (!mTitle.mNodeLines.count(path))
    return Launch::At(launch.LineOf("Path")) + "\"Path\" names " + path + ", which is no node of the configuration";
  // The level under the game's node, read as the world reads it.
  const auto setting = [&](const char* k) { return mTitle.Find(path + "." + k); };
  // Reset for each world, so that the size of an earlier entry's map does not carry over.
  mMapWidth = mMapHeight = 0;
  const TitleCheck::Setting* levels = setting("LevelPath");
  // The default applies only when "LevelPath" is absent. One that is present but empty stays empty
  // and gets no slash, so the file names then stand alone; "Data/Levels" with "a.xml" becomes
  // "Data/Levels/a.xml".
  std::string folder = TitleXml::Slashed(levels ? levels->value : std::string("Data/Levels"));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string level;
  if (const TitleCheck::Setting* entities = setting("EntityFile")) {
    level = mTitle.Resolved(folder + entities->value, kConfig, entities->line);
    TiXmlDocument document;
    // Existence is tested before parsing, so a missing level is told as missing at its key, and
    // only one that is there but does not parse is reported in the level file itself.
    if (!level.empty() && !mTitle.Exists(level))
      mTitle.Error(kConfig, entities->line, TitleCheck::Missing("the level", level, " of \"EntityFile\""));
    else if (!level.empty() && (!XmlFile::LoadOwnFile(document, level) || !document.RootElement()))
      mTitle.Error(level, TitleXml::ErrorLine(document, level),
                   std::string("the level does not read: ") + document.ErrorDesc());
  } else {
    mTitle.Error(kConfig, mTitle.mNodeLines[path], path + " has no \"EntityFile\": the world has no level to load");
  }
  std::string why = Reason(errors);
  if (!why.empty()) return why;
  // The textures, sprites and tracks load as the world loads them: into GL.
  if (!mRender) mRender.reset(new Render);
  if (!mRender->gl.IsValid()) return "no GL pbuffer: the world's textures cannot be loaded";
  const std::string textures = WorldFolder(path, "MapPath", "Data/MapTextures");
  // Unlike "EntityFile", an absent "MapFile" is no error: the world is then checked without a map.
  if (const TitleCheck::Setting* map = setting("MapFile")) {
    const std::string file = mTitle.Resolved(folder + map->value, kConfig, map->line);
    if (!file.empty() && !mTitle.Exists(file))
      mTitle.Error(kConfig, map->line, TitleCheck::Missing("the map", file, " of \"MapFile\""));
    else if (!file.empty())
      CheckMap(file, textures, kConfig, map->line);
  }
  if (!(why = Reason(errors)).empty()) return why;
  if (!level.empty()) CheckLevelFiles(path, level);
  if (!(why = Reason(errors)).empty()) return why;
  if (launch.description->isWorld()) CheckWorldKeys(*launch.description, path, level);
  return Reason(errors);
}

std::string GameCheck::CheckMusic(const Launch& launch, std::size_t errors) {
  // The game's music: a name of the book's sound list, whose sample the
  // sound system decodes.
  const TitleCheck::Setting* bgm = mTitle.Find(launch.node + ".BGM");
  // For this type the music belongs to the node that "Path" names, not to the entry's own node.
  // CheckWorldGame has already made sure that this node exists.
  if (launch.type == "GE2D") bgm = mTitle.Find(launch.Key("Path") + ".BGM");
  if (!bgm || bgm->value.empty()) return std::string();
  const TitleCheck::Setting* list = mTitle.Find("Book." + mTitle.mBook + ".SoundList");
  const TitleCheck::Setting* folder = mTitle.Find("Book." + mTitle.mBook + ".SoundPath");
  const std::string listPath =
      list ? mTitle.Resolved(TitleXml::Slashed(list->value), kConfig, list->line) : std::string();
  TiXmlDocument sounds;
  const TiXmlElement* sample = nullptr;
  // A list that is not named or does not load leaves sample null, and so the music is told as no
  // sound of the list. A node with the right name but no sample does not end the search; a later
  // node of the same name can still supply one.
  if (!listPath.empty() && XmlFile::LoadOwnFile(sounds, listPath) && sounds.RootElement())
    for (const TiXmlElement* e = sounds.RootElement()->FirstChildElement("SFXNode"); e && !sample;
         e = e->NextSiblingElement("SFXNode"))
      if (e->Attribute("SFXName") && bgm->value == e->Attribute("SFXName")) sample = e->FirstChildElement("SFXSample");
  if (!sample || !sample->Attribute("FileName"))
    return Launch::At(bgm->line) + "the music \"" + bgm->value + "\" is no sound of " +
           (listPath.empty() ? std::string("the book's sound list") : listPath);
  std::string base = folder ? TitleXml::Slashed(folder->value) : std::string();
  if (!base.empty() && base.back() != '/') base += '/';
  // Reported against the sample's row in the sound list, because the file name is written there
  // and not in the configuration.
  mTitle.CheckSound(base + sample->Attribute("FileName"), listPath, sample->Row());
  return Reason(errors);
}

std::string GameCheck::CheckHud(const Launch& launch, std::size_t errors) {
  // The HUD scene and its skins.
  const std::string hud = TitleXml::Slashed(launch.Key("HudPath"));
  for (const char* k : {"Hud", "HudSkin", "HudSkin2"})
    if (!launch.Key(k).empty()) {
      // The two parts are joined without adding a slash, so "HudPath" has to end in one:
      // "Data/Hud/" and "a.xui" give "Data/Hud/a.xui".
      mTitle.CheckScene(hud + launch.Key(k), kConfig, launch.LineOf(k), nullptr);
      const std::string why = Reason(errors);
      if (!why.empty()) return why;
    }
  if (!launch.description || !launch.description->countdownHud) return std::string();
  // A game that counts down on its HUD's own page refuses a HUD without it.
  const std::string scene = mTitle.Resolved(hud + launch.Key("Hud"), kConfig, launch.LineOf("Hud"));
  TiXmlDocument document;
  // Each flag, once set, stays set, so the frames and the element may come in any order. A HUD
  // that cannot be read leaves all three false and is refused for the missing page.
  bool start = false, end = false, countdown = false;
  if (!scene.empty() && XmlFile::LoadOwnFile(document, scene) && document.RootElement())
    TitleXml::Walk(document.RootElement(), [&](const TiXmlElement* e) {
      const std::string name = e->Value();
      if (name == "NamedFrame") {
        const std::string frame = TitleXml::TextOf(e->FirstChildElement("Name"));
        start = start || frame == "321GO";
        end = end || frame == "End321GO";
      } else if (name == "Properties" && std::string(TitleXml::TextOf(e->FirstChildElement("Id"))) == "321GO") {
        // The star takes the first character of the text, so an empty "Visual" counts as no look.
        countdown = countdown || *TitleXml::TextOf(e->FirstChildElement("Visual"));
      }
    });
  const char* family = launch.description->words.family;
  const std::string refuses = std::string(": ") + (family ? family : "the game") + " refuses to start without it";
  if (!start || !end) return scene + ":0: the HUD has no page \"321GO\" .. \"End321GO\"" + refuses;
  if (!countdown) return scene + ":0: the HUD has no element \"321GO\" with a look" + refuses;
  return std::string();
}

void GameCheck::CheckMoleTexts(const std::string& named) {
  const std::string path = TitleXml::Slashed(named);
  ConfigFile file;
  if (!file.load(path.c_str())) return;
  // A trace names the player's source first: the reason follows it.
  const auto reason = [](const std::string& traces) {
    std::istringstream lines(traces);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      // "a.cpp(12): bad word" becomes "bad word": the three characters of the mark are skipped as
      // well. A line without the mark is kept whole, and only the first line that is not empty is
      // used.
      const std::size_t source = line.find("): ");
      return source == std::string::npos ? line : line.substr(source + 3);
    }
    return std::string();
  };
  // The work goes in stages: all texts must prepare, then each must run without a trace, and only
  // then are cues looked up. The first trace ends the check with a single error, since the calls
  // recorded up to there would be incomplete.
  std::vector<ZebCheck::Text> texts;
  const std::string prepared = reason(ZebCheck::TracesOf([&] { texts = ZebCheck::Collect(file); }));
  if (!prepared.empty()) {
    mTitle.Error(path, 0, "the command texts do not prepare: " + prepared);
    return;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> ran;
  for (const ZebCheck::Text& text : texts) {
    std::vector<std::string> calls;
    const std::string traced = reason(ZebCheck::TracesOf([&] { calls = ZebCheck::Run(text); }));
    if (!traced.empty()) {
      // Going through c_str() ends the quoted text at its first NUL, so nothing behind one gets
      // into the message.
      mTitle.Error(path, 0, "the command text " + text.key + " (\"" + text.text.c_str() + "\"): " + traced);
      return;
    }
    ran.emplace_back(text.key, calls);
  }
  // The cues the texts play, each looked up in the package it names (0
  // where it names none), once each.
  std::ifstream in(path, std::ios::binary);
  std::stringstream xml;
  xml << in.rdbuf();
  std::map<std::string, ConfigKeys::Setting> keys;
  ConfigKeys::Read(xml.str(), &keys, nullptr);
  std::set<std::pair<std::string, int>> told;
  for (const auto& text : ran)
    for (const std::string& call : text.second) {
      // The first word of a call is read and dropped; the second is the command. "x play_sequence
      // Hit 2" gives the cue Hit of package 2, and "x play_sequence_randomized_in [ A B ] 2" gives
      // A and B. The brackets must be words of their own, and the package number is read from
      // whatever follows the cues.
      std::istringstream words(call);
      std::string said, command;
      words >> said >> command;
      std::vector<std::string> cues;
      if (command == "play_sequence" || command == "play_sequence_never_interrupt") {
        std::string cue;
        if (words >> cue) cues.push_back(cue);
      } else if (command == "play_sequence_randomized_in") {
        std::string word;
        if (words >> word && word == "[")
          while (words >> word && word != "]") cues.push_back(word);
      } else {
        continue;
      }
      int package = 0;
      words >> package;
      const PackageCues& defined = CuesOf(package);
      for (const std::string& cue : cues) {
        // The order of the tests matters: told.emplace comes last, so it only remembers cues that
        // are really undefined. A cue used by several texts is reported against the first of them,
        // and a package without a loaded file is not judged.
        if (defined.file.empty() || defined.names.count(cue) || !told.emplace(cue, package).second) continue;
        const auto at = keys.find(text.first);
        mTitle.Error(path, at == keys.end() ? 0 : at->second.line,
                     "the command text " + text.first + " plays the cue \"" + cue + "\" of package " +
                         std::to_string(package) + ", which " + defined.file + " does not define: it plays nothing");
      }
    }
}

void GameCheck::CheckGameCues() {
  const std::string config = "Data/config.xml";
  const std::string node = "Book." + mTitle.mBook + ".SequencePkg.Pkg_2";
  const TitleCheck::Setting* cues = mTitle.Find(node + ".CuesFileFullPath");
  if (!cues || cues->value.empty()) {
    const auto at = mTitle.mNodeLines.find(node);
    mTitle.Error(config, at == mTitle.mNodeLines.end() ? 0 : at->second,
                 node +
                     " has no \"CuesFileFullPath\": the game's cue package "
                     "2 does not load and its cues do not play");
    return;
  }
  const std::string path = mTitle.Resolved(TitleXml::Slashed(cues->value), config, cues->line);
  if (path.empty()) return;
  if (!mTitle.Exists(path)) {
    mTitle.Error(config, cues->line, TitleCheck::Missing("the cue package", path, " of \"CuesFileFullPath\""));
    return;
  }
  const TitleCheck::Setting* audio = mTitle.Find(node + ".AudioFilePath");
  const std::string folder = audio ? TitleXml::Slashed(audio->value) : std::string();
  // A local slot, so the package is loaded for this check without filling one of the sequencer's
  // own.
  IStage::ISSequencer::MapNameToCue slot;
  if (IStage::ISSequencer::Load(folder, path, 2, slot) != 0) {
    TiXmlDocument document;
    // Load gives only a result code, so the file is parsed once more to get the line and wording
    // of the XML error.
    XmlFile::LoadOwnFile(document, path);
    mTitle.Error(path, TitleXml::ErrorLine(document, path),
                 std::string("the cue package does not parse: ") + document.ErrorDesc());
    return;
  }
  // The sequencer joins the package's audio path and each node's file name
  // as they stand.
  for (const auto& cue : slot.cues)
    for (const IStage::ISSequencer::SoundNode* n = cue.second->firstNode; n; n = n->next)
      mTitle.CheckSound(folder + n->file, path, 0);
  // Has to come after the loop, which follows node pointers held by the slot.
  IStage::ISSequencer::Unload(slot);
}

const GameCheck::PackageCues& GameCheck::CuesOf(int package) {
  // A package that does not load is told by its own check.
  auto found = mPackages.find(package);
  // Each package is loaded at most once and its cue names kept. One that fails is kept as well,
  // with an empty file name, which callers take as a sign to leave its cues unjudged.
  if (found != mPackages.end()) return found->second;
  const std::string node = "Book." + mTitle.mBook + ".SequencePkg.Pkg_" + std::to_string(package);
  const TitleCheck::Setting* file = mTitle.Find(node + ".CuesFileFullPath");
  const std::string path = file ? TitleXml::Slashed(file->value) : std::string();
  IStage::ISSequencer::MapNameToCue slot;
  PackageCues cues;
  // Only the names are wanted, so the audio folder is left empty. cues.file is set last, after a
  // successful load, and so vouches for the names.
  if (!path.empty() && mTitle.Exists(path) && IStage::ISSequencer::Load("", path, package, slot) == 0) cues.file = path;
  // The names are copied out before Unload clears the slot.
  for (const auto& named : slot.cues) cues.names.insert(named.first);
  IStage::ISSequencer::Unload(slot);
  return mPackages.emplace(package, cues).first->second;
}

void GameCheck::CheckFileCues(const MiniGameDescription& game, const std::string& named) {
  const std::string file = TitleXml::Slashed(named);
  ConfigFile loaded;
  if (game.fileCues.empty() || !loaded.load(file.c_str())) return;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, ConfigKeys::Setting> keys;
  ConfigKeys::Read(text.str(), &keys, nullptr);
  // Here cue.name is a key in the game's file whose value names the cue; in CheckPlayedCues the
  // same field is the cue itself. A key that is absent or empty is passed over.
  for (const MiniGameDescription::Cue& cue : game.fileCues) {
    std::string name;
    if (!loaded.getProperty_String(cue.name, name) || name.empty()) continue;
    const PackageCues& cues = CuesOf(cue.package);
    if (cues.file.empty() || cues.names.count(name)) continue;
    const auto at = keys.find(cue.name);
    mTitle.Error(file, at == keys.end() ? 0 : at->second.line,
                 std::string("\"") + cue.name + "\" names the cue \"" + name + "\" of package " +
                     std::to_string(cue.package) + ", which " + cues.file + " does not define: it plays nothing");
  }
}

std::string GameCheck::CheckPlayedCues(const Launch& launch) {
  // The cues of each package the game plays from, as the sequencer names
  // them.
  std::string missing;
  // Stays -1 until the first cue is found missing, and a miss in a different package then ends the
  // loop. With A and B missing from package 2 and C from package 3, only "A", "B" are told. Cues
  // of one package must stand together in the list to be named together.
  int package = -1;
  for (const MiniGameDescription::Cue& cue : launch.description->cues) {
    const PackageCues& cues = CuesOf(cue.package);
    if (cues.file.empty() || cues.names.count(cue.name)) continue;
    // One line names every cue one package lacks.
    if (package >= 0 && package != cue.package) break;
    package = cue.package;
    missing += (missing.empty() ? "\"" : ", \"") + std::string(cue.name) + "\"";
  }
  if (missing.empty()) return std::string();
  // The joining comma tells one cue from several and so picks the wording.
  const bool one = missing.find(',') == std::string::npos;
  return launch.file + ":" + std::to_string(launch.line) + ": the game plays the cue" + (one ? " " : "s ") + missing +
         " from package " + std::to_string(package) + ", which " + CuesOf(package).file +
         " does not define: " + (one ? "it plays" : "they play") + " nothing";
}

std::string GameCheck::GameScene(const std::string& name) const {
  const std::string prefix = "Book." + mTitle.mBook + "." + name + ".";
  const TitleCheck::Setting* base = mTitle.Find(prefix + "BathPath");
  const TitleCheck::Setting* scene = mTitle.Find(prefix + "XuiFile");
  if (!scene || scene->value.empty()) return std::string();
  // A scene name with a slash of either kind is taken as a full path and returned as written.
  // Otherwise it is put behind "BathPath" with no slash added: "Data/G/" and "s.xui" give
  // "Data/G/s.xui".
  if (scene->value.find_first_of("/\\") != std::string::npos) return scene->value;
  return TitleXml::Slashed(base ? base->value : std::string()) + scene->value;
}

std::string GameCheck::SceneClass(const std::string& path) const {
  // The scene is the canvas's first element besides its properties.
  TiXmlDocument document;
  std::string inside;
  // An empty path, one that does not resolve and a file that does not load all give an empty class
  // without an error. CheckSceneGame has by then run CheckScene on the same path, which does the
  // reporting.
  if (path.empty() || !TitlePath::Resolve(TitleXml::Slashed(path), inside) || !XmlFile::LoadOwnFile(document, inside) ||
      !document.RootElement())
    return std::string();
  for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    if (std::string(e->Value()) != "Properties") return e->Value();
  return std::string();
}

std::vector<GameSaveWords::Entry> GameCheck::BookGames(const std::string& file, const TiXmlElement* book) const {
  std::vector<GameSaveWords::Entry> games;
  for (const TiXmlElement* e = book->FirstChildElement("MiniGame"); e; e = e->NextSiblingElement("MiniGame")) {
    GameSaveWords::Entry game;
    game.name = e->Attribute("Name") ? e->Attribute("Name") : "";
    // Taken before the push, so the place equals the entry's index in the returned list.
    game.place = static_cast<int>(games.size());
    const std::string prefix = "Book." + mTitle.mBook + "." + game.name + ".";
    if (const TitleCheck::Setting* type = mTitle.Find(prefix + "Type")) game.type = type->value;
    if (const TitleCheck::Setting* name = mTitle.Find(prefix + "Name")) game.game = name->value;
    // Only this type launches the scene named in its own node, so for the others the class stays
    // unset and no file is opened.
    if (game.type == "XUI2") game.sceneClass = SceneClass(GameScene(game.name));
    game.file = file;
    game.line = e->Row();
    games.push_back(game);
  }
  return games;
}

int GameCheck::Run() {
  return mTitle.WithConfig([this]() {
    const std::string file = "Data/" + mTitle.mBook + "/BookConfig.xml";
    TiXmlDocument document;
    if (!XmlFile::LoadOwnFile(document, file) || !document.RootElement()) {
      std::printf("%s:%d: the book description does not read: %s\n", file.c_str(), TitleXml::ErrorLine(document, file),
                  document.ErrorDesc());
      return 1;
    }
    // Becomes 1 as soon as one entry has a reason against it; warnings are counted and printed but
    // do not change it.
    int status = 0;
    const std::vector<GameSaveWords::Entry> games = BookGames(file, document.RootElement());
    // All entries are judged together before the loop, since a clash between two of them shows
    // only with both at hand. verdicts[i] belongs to games[i].
    const std::vector<GameSaveWords::Verdict> verdicts = GameSaveWords::Judge(games);
    std::size_t warnings = 0;
    const TiXmlElement* e = document.RootElement()->FirstChildElement("MiniGame");
    // e moves in step with i over the same "MiniGame" elements that BookGames walked, so it is not
    // null while i is in range.
    for (std::size_t i = 0; i < games.size(); ++i, e = e->NextSiblingElement("MiniGame")) {
      std::string about;
      // The warnings its checks give the title are the entry's.
      const std::size_t before = mTitle.mWarnings.size();
      std::string why =
          Entry(file, games[i].line, games[i].name, e->Attribute("FilePath") ? e->Attribute("FilePath") : "", &about);
      std::vector<std::string> entryWarnings;
      // Takes only the warnings added since `before`, dropping repeats but keeping their order.
      // The count printed at the end is therefore of the lines shown, not of everything in
      // mWarnings.
      for (std::size_t w = before; w < mTitle.mWarnings.size(); ++w)
        if (std::find(entryWarnings.begin(), entryWarnings.end(), mTitle.mWarnings[w]) == entryWarnings.end())
          entryWarnings.push_back(mTitle.mWarnings[w]);
      // The verdict on the save file counts only when the entry's own checks passed, so each entry
      // prints a single reason.
      if (why.empty()) why = verdicts[i].clobbers;
      const std::string words = GameSaveWords::Text(GameSaveWords::Of(games[i]));
      if (!words.empty()) about += " (" + words + ")";
      std::printf("%s (%s): %s\n", games[i].name.c_str(), about.c_str(), why.empty() ? "ok" : why.c_str());
      for (const std::string& warning : verdicts[i].warnings) std::printf("%s\n", warning.c_str());
      for (const std::string& warning : entryWarnings) std::printf("%s\n", warning.c_str());
      warnings += verdicts[i].warnings.size() + entryWarnings.size();
      if (!why.empty()) status = 1;
    }
    std::printf("%zu mini-game%s, %zu warning%s\n", games.size(), games.size() == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
    return status;
  });
}
