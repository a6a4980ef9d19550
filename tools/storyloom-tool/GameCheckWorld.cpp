/*
 * Checks what a world game reads before a run by putting it through the engine's own loaders and
 * reporting what fails. CheckMap and CheckLevelFiles take the map and the level, CheckWorldKeys
 * the settings of the game's node. The latter two hand sprites to SpriteFault, which returns its
 * text for the caller to place at a line and looks sounds up in the list BookSounds keeps. The
 * loaders take their folders from static state and the games read by the global configuration's
 * current path, so these are set before use. CheckMap has to run before CheckWorldKeys, which uses
 * the map size it leaves behind.
 */
#include "GameCheck.h"

#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/Map/TerrainManager.h"
#include "GE2D/Map/XMap.h"
#include "GE2D/Motion2DData.h"
#include "GE2D/Motion2DDataManager.h"
#include "GE2D/BaseObject/XRenderAbleController.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Factory/MiniGameFactory.h"
#include "RenderSystem/AnimatedSpriteData.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/GLTextureManager.h"
#include "TitleCheck.h"
#include "TitleXml.h"
#include "WorldGameKeys.h"
#include "XmlFile.h"

namespace {

constexpr char kConfig[] = "Data/config.xml";

}  // namespace

// ---- a world game's files ----

std::string GameCheck::WorldFolder(const std::string& node, const char* key, const char* fallback) const {
  const TitleCheck::Setting* s = mTitle.Find(node + "." + key);
  // An empty value stays an empty folder, as the fallback stands in for a missing key only. The
  // callers join names with their own "/", so trailing slashes must go.
  std::string folder = TitleXml::Slashed(s ? s->value : std::string(fallback));
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

void GameCheck::CheckMap(const std::string& file, const std::string& textures, const std::string& config, int line) {
  // loadMapFile takes no texture folder, so this static path has to be set before the load. A
  // folder longer than the buffer is cut off instead of running past it.
  std::snprintf(XMap::sTexturePath, sizeof XMap::sTexturePath, "%s", textures.c_str());
  XMap map;
  if (!map.loadMapFile(file.c_str())) {
    mTitle.Error(config, line, "the map " + file + " of \"MapFile\" does not load");
    return;
  }
  // The size is written only after a successful load; a map that fails leaves the members as they
  // were. CheckWorldKeys skips its map refusals while the width is 0.
  map.pixelSize(mMapWidth, mMapHeight);
  // The texture folder's number comes from layer 2, or is 0 when the map has no such layer. It is
  // padded to two digits, so 7 gives "/07/", and 16 bytes hold even a ten-digit number with its
  // slashes.
  const CompressedMap::XCompressedMapData* layer = map.mCompressedMap.getLayerData(2);
  char folder[16];
  std::snprintf(folder, sizeof folder, "/%02u/", layer ? static_cast<unsigned>(layer->mDesc.textureFolder) : 0u);
  const std::string list = textures + folder + "MapTextureNameList.mtext";
  std::vector<std::string> names;
  std::ifstream in(list, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that did not open leaves `bytes` empty, so reading it above does no harm. A map with
  // nothing beyond entry 0 of its textures ends here too, whatever its list holds.
  if (!in.is_open() || map.mTextures.size() <= 1 ||
      !XMap::readTextureNames(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), names)) {
    mTitle.Error(file, 0,
                 (in.is_open() ? "the map's texture list " + list + " does not read"
                               : TitleCheck::Missing("the map's texture list", list)) +
                     ": the map draws nothing");
    return;
  }
  // Entry 0 has no name in the list, so texture 1 goes with names[0] and texture i with names[i -
  // 1]. The second bound keeps that index inside a list shorter than the map's textures.
  for (std::size_t i = 1; i < map.mTextures.size() && i - 1 < names.size(); ++i)
    if (!map.mTextures[i].mTexture)
      mTitle.Error(list, 0, "the map texture " + textures + folder + names[i - 1] + ".udi (or .tga) does not load");
}

// A terrain fault ends the check at once, while sprite and track faults are collected entity by
// entity, each at its row in the level.
void GameCheck::CheckLevelFiles(const std::string& node, const std::string& level) {
  // The terrain is the level's name with "_Game.xml" for its extension.
  TerrainManager terrain;
  // Cuts four characters for the extension: "Data/a.xml" becomes "Data/a_Game.xml". For a shorter
  // name the unsigned subtraction would wrap around and keep the whole name, so the guard takes
  // nothing of it.
  const std::string ground = level.substr(0, level.size() < 4 ? 0 : level.size() - 4) + "_Game.xml";
  if (!mTitle.Exists(ground)) {
    mTitle.Error(level, 0,
                 TitleCheck::Missing("the level's terrain", ground) + ": nothing in the world has ground under it");
    return;
  }
  // The loader is given the level's name; `ground` serves the existence test and the messages,
  // which tell a missing terrain from an unreadable one.
  if (!terrain.loadFromXML(level.c_str())) {
    mTitle.Error(level, 0, "the level's terrain " + ground + " does not read");
    return;
  }

  const std::string sprites = WorldFolder(node, "AnimatedPath", anim2d::AnimatedSpriteDataManager::kDefaultPath);
  const std::string tracks = WorldFolder(node, "MotionPath", "Data/MotionTrack");
  anim2d::AnimatedSpriteDataManager::setPath(sprites.c_str());
  // The track loads below take only a name, so the motion folder must be set before the loop.
  Motion2DDataManager::setMotionFolder(tracks.c_str());
  TiXmlDocument document;
  // No error is added here for a level that does not read. CheckWorldKeys passes the outcome of
  // its own reading on to the game's refusals.
  if (!XmlFile::LoadOwnFile(document, level) || !document.RootElement()) return;
  const TiXmlElement* entities = document.RootElement()->FirstChildElement("Entities");
  unsigned count = 0;
  for (const TiXmlElement* e = entities ? entities->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
    XEntityInitParams record;
    // An element that does not read as an entity is neither checked nor counted towards the limit
    // below.
    if (!record.read(*e)) continue;
    ++count;
    // An entity whose sprite does not load is left out of the level.
    const std::string fault = SpriteFault(sprites, record.spriteName);
    if (!fault.empty()) mTitle.Error(level, e->Row(), fault);
    // A track that does not load leaves the entity standing.
    if (record.motionName[0]) {
      Motion2DData track(record.motionName);
      const std::string file = tracks + "/" + record.motionName + ".xml";
      if (!track.load(record.motionName))
        mTitle.Error(level, e->Row(),
                     (mTitle.Exists(file) ? "the motion track " + file + " does not read"
                                          : TitleCheck::Missing("the motion track", file)) +
                         ": the entity does not move");
    }
  }
  // The world's collections hold this many of those in view each frame.
  const unsigned drawn = decltype(XRenderAbleController::mItems)::capacity();
  // A count above zero means the loop ran, so `entities` is not null here. The limit is taken from
  // the container's type and follows its declaration.
  if (count > drawn) {
    mTitle.Warning(level, entities->Row(),
                   std::to_string(count) + " entities, more than the " + std::to_string(drawn) +
                       " a world draws and updates at once: where more stand in view, the rest stand still unseen");
  }
}

// Returns at the first fault, in the order name, actions, atlas and pages of each layer, sounds. A
// sprite that loads whole still has a fault when one of its keys names an unknown sound.
std::string GameCheck::SpriteFault(const std::string& folder, const std::string& sprite) {
  if (!anim2d::AnimatedSpriteData::isPlainName(sprite.c_str()))
    return "the sprite name \"" + sprite + "\" is no plain name of a folder of " + folder;
  anim2d::AnimatedSpriteDataManager::setPath(folder.c_str());
  // The name serves as folder and as file: "hero" in "Data/Anim" gives "Data/Anim/hero/hero", to
  // which ".anim" or "_" and a layer's name are added.
  const std::string base = folder + "/" + sprite + "/" + sprite;
  anim2d::AnimatedSpriteData data(sprite.c_str());
  if (!data.Load(sprite.c_str()))
    return mTitle.Exists(base + ".anim") ? "the sprite " + base + ".anim does not read"
                                         : TitleCheck::Missing("the sprite", base + ".anim");
  const anim2d::AnimationSet& set = *data.GetAnimationSet();
  for (unsigned slot = 0; slot <= anim2d::eImageLayerLastReachable; ++slot) {
    // Slot 0 is checked even when its name is empty; the other slots count as unused then. The
    // loop's bound is inclusive, as the last reachable layer is itself a slot.
    if (slot != 0 && set.mLayerNames[slot][0] == 0) continue;
    const std::string layer = base + "_" + set.mLayerNames[slot];
    if (data.GetPageCount(slot) == 0)
      return mTitle.Exists(layer + ".tal") ? "the sprite's atlas " + layer + ".tal does not read"
                                           : TitleCheck::Missing("the sprite's atlas", layer + ".tal");
    for (unsigned page = 0; page < data.GetPageCount(slot); ++page)
      if (!data.GetLayerTexture(static_cast<anim2d::eImageLayerDefine>(slot), static_cast<int>(page)))
        return "the sprite page " + layer + "_page" + std::to_string(page) +
               " does not load: no picture of that name decodes";
  }
  // Its keys' sounds are sounds of the book's sound list, found by name.
  const SoundList& list = BookSounds();
  // If the sound list did not read, its names are empty, so the first sound named here is already
  // a fault.
  for (const std::string& sound : set.mSoundNames)
    if (!sound.empty() && !list.names.count(sound))
      return "the sprite " + base + ".anim plays the sound \"" + sound + "\", which is no sound of " +
             (list.file.empty() ? std::string("the book's sound list") : list.file) + ": it plays nothing";
  return std::string();
}

const GameCheck::SoundList& GameCheck::BookSounds() {
  if (mSoundList) return *mSoundList;
  // The empty list is stored before anything is read, so a missing or unreadable one is tried once
  // and not again for each sprite. Its empty `file` tells the callers.
  mSoundList.reset(new SoundList);
  const TitleCheck::Setting* list = mTitle.Find("Book." + mTitle.mBook + ".SoundList");
  const std::string path = list ? mTitle.Resolved(TitleXml::Slashed(list->value), kConfig, list->line) : std::string();
  TiXmlDocument sounds;
  if (!path.empty() && XmlFile::LoadOwnFile(sounds, path) && sounds.RootElement()) {
    mSoundList->file = path;
    for (const TiXmlElement* e = sounds.RootElement()->FirstChildElement("SFXNode"); e;
         e = e->NextSiblingElement("SFXNode"))
      if (e->Attribute("SFXName")) mSoundList->names.insert(e->Attribute("SFXName"));
  }
  return *mSoundList;
}

void GameCheck::CheckWorldKeys(const MiniGameDescription& game, const std::string& node, const std::string& level) {
  const int line = mTitle.mNodeLines[node];
  // The games read their node as the configuration's current path.
  const std::string previous = gConfigFile.getCurrentPath();
  // The path belongs to the shared configuration object, so no return may come between here and
  // the call that restores it. The refusals, models, pictures and warnings below are all read
  // relative to this node.
  gConfigFile.setCurrentPath(node.c_str());
  XEntityInitParams player;
  std::vector<XEntityInitParams> entities;
  const bool read = WorldGameKeys::ReadLevel(level, player, &entities);
  std::string valueKey;
  const std::string refused = GameParameters::Refusal(gConfigFile, game.values, &valueKey);
  // `read` goes along so that the game can judge an unread level itself. The map refusals are
  // asked for only when these are empty, the level was read and a map size is known.
  std::vector<std::string> refusals = game.world.refusals(gConfigFile, level, read, &player);
  // Where the level's player starts and where the run ends, against the map.
  if (refusals.empty() && read && game.world.mapRefusals && mMapWidth > 0)
    refusals = game.world.mapRefusals(gConfigFile, mMapWidth, mMapHeight, player.x, player.y);
  const MiniGameDescription::Settings models =
      game.world.models ? game.world.models(gConfigFile) : MiniGameDescription::Settings();
  const MiniGameDescription::Settings textures =
      game.world.textures ? game.world.textures(gConfigFile) : MiniGameDescription::Settings();
  const MiniGameDescription& made = WorldGameKeys::MadeAs(game, player);
  const std::vector<std::string> lost = made.world.winWarnings && read
                                            ? made.world.winWarnings(gConfigFile, entities, player)
                                            : std::vector<std::string>();
  // The results are held in local strings by now, so the path can go back before the returns
  // below.
  gConfigFile.setCurrentPath(previous.c_str());
  if (!refused.empty()) {
    const TitleCheck::Setting* s = mTitle.Find(node + "." + valueKey);
    mTitle.Error(kConfig, s ? s->line : line, node + ": " + refused);
    return;
  }
  // Only the first refusal is reported, and the warnings, sprites, pictures and cues are left
  // unchecked after it.
  if (!refusals.empty()) {
    mTitle.Error(kConfig, line, node + ": " + refusals.front());
    return;
  }
  for (const std::string& why : lost)
    mTitle.mWarnings.push_back(std::string(kConfig) + ":" + std::to_string(line) + ": warning: " + node + ": " + why);
  // The keys of its node that the game never reads, and those it lacks.
  const std::vector<std::string> unread = WorldGameKeys::UnreadKeys(kConfig, made, node);
  mTitle.mWarnings.insert(mTitle.mWarnings.end(), unread.begin(), unread.end());
  // A key with a dot is taken as a full path, one without as a key of this node. A key that is not
  // found gets the node's line.
  const auto keyLine = [&](const std::string& key) {
    const TitleCheck::Setting* s = mTitle.Find(key.find('.') == std::string::npos ? node + "." + key : key);
    return s ? s->line : line;
  };
  const std::string sprites = WorldFolder(node, "AnimatedPath", anim2d::AnimatedSpriteDataManager::kDefaultPath);
  for (const auto& model : models) {
    const std::string fault = SpriteFault(sprites, model.second);
    if (!fault.empty())
      mTitle.Error(kConfig, keyLine(model.first), "\"" + model.first + "\" " + model.second + ": " + fault);
  }
  GLTextureManager& manager = gxGetTextureManager();
  for (const auto& texture : textures) {
    const std::string path = mTitle.Resolved(TitleXml::Slashed(texture.second), kConfig, keyLine(texture.first));
    if (path.empty()) continue;
    // Only whether the picture loads matters, so a loaded one is released at once.
    GLTexture* loaded = manager.LoadTextureNoExpand(path.c_str(), nullptr, nullptr, false);
    if (loaded)
      manager.ReleaseTexture(loaded);
    else
      mTitle.Error(kConfig, keyLine(texture.first),
                   mTitle.Exists(path) ? "the picture " + path + " of \"" + texture.first + "\" does not load"
                                       : TitleCheck::Missing("the picture", path, " of \"" + texture.first + "\""));
  }
  // The cues its node names, each looked up in the package it plays from.
  for (const MiniGameDescription::Cue& cue : game.fileCues) {
    // `ownNode` is put before the name as it stands and has to bring its own dot, while `node`
    // gets one added.
    const std::string key = (game.world.ownNode ? std::string(game.world.ownNode) : node + ".") + cue.name;
    const TitleCheck::Setting* named = mTitle.Find(key);
    if (!named || named->value.empty()) continue;
    const PackageCues& cues = CuesOf(cue.package);
    // A package that did not load has no file and is passed over, since its empty names would make
    // every cue look missing.
    if (cues.file.empty() || cues.names.count(named->value)) continue;
    mTitle.Error(kConfig, named->line,
                 "\"" + key + "\" names the cue \"" + named->value + "\" of package " + std::to_string(cue.package) +
                     ", which " + cues.file + " does not define: it plays nothing");
  }
}
