// The built-in games' descriptions against what they describe: the factory
// makes each named game from them and refuses it without what they say it
// needs, each scene game's class is one the engine registers, and every key
// the tool checks of a world game is one the game reads as it starts in the
// sample titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "ConfigSystem/ConfigFile.h"
#include "ConfigSystem/ConfigTreeNode.h"
#include "GE2D/XEntityInitParams.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/Base/MiniGameDescription.h"
#include "MiniGames/Factory/MiniGameFactory.h"
#include "WorldGameKeys.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

namespace fs = std::filesystem;

std::string Text(char const* text) { return text ? text : ""; }

TEST(MiniGameDescription, EachIsAFactoryGameOrASceneOfItsOwnAndNoneTwice) {
  std::set<std::string> names, scenes;
  for (MiniGameDescription const* d : MiniGameFactory::Descriptions()) {
    SCOPED_TRACE(Text(d->name) + "/" + Text(d->sceneClass));
    EXPECT_TRUE(d->name || d->sceneClass) << "a game no entry can launch";
    EXPECT_EQ(d->name != nullptr, d->make != nullptr) << "a factory name goes with its maker";
    if (d->name) EXPECT_TRUE(names.insert(d->name).second);
    if (d->sceneClass) {
      EXPECT_TRUE(scenes.insert(d->sceneClass).second);
      EXPECT_NE(nullptr, IStage::ISFindClassRow(d->sceneClass)) << "no class of the engine";
    }
    std::string const type = d->type;
    EXPECT_TRUE(type == "XUI" || type == "XUI2" || type == "GE2D") << type;
    EXPECT_EQ(type == "GE2D", d->isWorld()) << "a world game is launched as GE2D, and only one";
    for (char const* parameter : {d->commandTexts, d->catchParameters, d->valuesFile})
      if (parameter) EXPECT_NE(d->files.end(), std::find(d->files.begin(), d->files.end(), std::string(parameter)));
    EXPECT_TRUE(d->words.family || (d->words.tutorial < 0 && d->words.record < 0 && !d->words.recordByPlace))
        << "words of its own need its name for the messages";
  }
}

class MiniGameDescriptionFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    mTitle.write("Data/game.xml", "<config>\n<node name=\"G\" nodeType=\"childNode\"></node>\n</config>\n");
  }
  // The game's file with each value it needs at 1, each in the node its key
  // names ("HUD.TotalTime").
  void WriteValues(MiniGameDescription const& d) {
    std::map<std::string, std::string> nodes;
    for (GameParameters::Value const& v : d.values) {
      std::string const key = v.key;
      std::size_t const dot = key.rfind('.');
      bool const real = v.type == GameParameters::Value::kFloat;
      nodes[key.substr(0, dot)] +=
          "<p name=\"" + key.substr(dot + 1) + "\" type=\"" + (real ? "float" : "int") + "\" value=\"1\"/>";
    }
    std::string text = "<config>\n";
    for (auto const& node : nodes)
      text += "<node name=\"" + node.first + "\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">" +
              node.second + "</props></node>\n";
    mTitle.write("Data/game.xml", text + "</config>\n");
  }
  ScopedTempFolder mTitle{true};
};

// A game the factory makes by name starts with what its description names and
// is refused, saying which, without any one of them.
TEST_F(MiniGameDescriptionFactory, MakesEachNamedGameFromWhatItNeedsAndRefusesItWithoutAnyOne) {
  MiniGameFactory& factory = MiniGameFactory::getInstance();
  for (MiniGameDescription const* d : MiniGameFactory::Descriptions()) {
    if (!d->name) continue;
    SCOPED_TRACE(d->name);
    EXPECT_TRUE(factory.knows(d->name));
    EXPECT_EQ(d, MiniGameFactory::Describe(d->name));
    // Every key it names is a text the launch gives.
    MiniGameParams full;
    std::set<std::string> needs;
    for (auto keys : {std::make_pair(&d->required, "Book.B.MiniGame1."), std::make_pair(&d->files, "Data/game.xml")})
      for (char const* parameter : *keys.first) {
        std::string* text = full.text(parameter);
        ASSERT_NE(nullptr, text) << parameter << " is no parameter of a launch";
        *text = keys.second;
        needs.insert(parameter);
      }
    if (d->valuesFile) {
      ASSERT_NE(nullptr, full.text(d->valuesFile));
      WriteValues(*d);
    }
    for (char const* key : {d->commandTexts, d->catchParameters})
      if (key) EXPECT_NE(nullptr, full.text(key)) << key << " is no parameter of a launch";
    IMiniGameBase* game = factory.createMiniGame(d->name, full, nullptr);
    EXPECT_NE(nullptr, game);
    factory.destroyMiniGame(game);
    for (std::string const& parameter : needs) {
      MiniGameParams params(full);
      params.text(parameter)->clear();
      testing::internal::CaptureStdout();
      game = factory.createMiniGame(d->name, params, nullptr);
      std::string const said = testing::internal::GetCapturedStdout();
      EXPECT_EQ(nullptr, game) << parameter;
      EXPECT_NE(std::string::npos, said.find("\"" + parameter + "\"")) << said;
      factory.destroyMiniGame(game);
    }
  }
  for (MiniGameDescription const* d : MiniGameFactory::Descriptions())
    if (d->sceneClass) EXPECT_EQ(d, MiniGameFactory::DescribeScene(d->sceneClass));
  EXPECT_EQ(nullptr, MiniGameFactory::Describe("BerryCatch")) << "a scene game has no factory name";
}

// The world games' entries of the sample titles: each key the tool checks of
// the game (what a run needs, the sprites and pictures it loads by name) is
// one the game reads as a launch starts it, and every world game is met.
TEST(MiniGameDescription, EveryKeyTheToolChecksOfAWorldGameIsOneItReads) {
  // The games' starts keep their save files on a device of their own, not
  // in a device folder under the sample title they run in.
  ScopedTempFolder device;
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(device.path(), 1));
  std::set<std::string> met;
  std::string const previous = fs::current_path().string();
  for (fs::directory_entry const& title : fs::directory_iterator(SAMPLES_DIR)) {
    if (!fs::exists(title.path() / "Data/config.xml")) continue;
    fs::current_path(title.path());
    gConfigFile.release();
    ASSERT_TRUE(gConfigFile.load("Data/config.xml")) << title.path();
    ConfigTreeNode const* root = gConfigFile.getRoot();
    while (root && root->name != "Book") root = root->nextSibling;
    for (ConfigTreeNode const* book = root ? root->firstChild : nullptr; book; book = book->nextSibling)
      for (ConfigTreeNode const* entry = book->firstChild; entry; entry = entry->nextSibling) {
        std::string const prefix = "Book." + book->name + "." + entry->name + ".";
        std::string type, name, node;
        if (!gConfigFile.getProperty_String((prefix + "Type").c_str(), type) || type != "GE2D") continue;
        gConfigFile.getProperty_String((prefix + "Name").c_str(), name);
        gConfigFile.getProperty_String((prefix + "Path").c_str(), node);
        SCOPED_TRACE(title.path().filename().string() + " " + prefix + " " + name);
        MiniGameDescription const* described = MiniGameFactory::Describe(name);
        ASSERT_NE(nullptr, described);
        ASSERT_TRUE(described->isWorld());
        gConfigFile.setCurrentPath(node.c_str());
        XEntityInitParams player;
        ASSERT_TRUE(WorldGameKeys::ReadLevel(WorldGameKeys::LevelFile(gConfigFile), player));
        MiniGameDescription const& game = WorldGameKeys::MadeAs(*described, player);
        met.insert(game.name);
        EXPECT_TRUE(game.world.refusals(gConfigFile, WorldGameKeys::LevelFile(gConfigFile), true, &player).empty());
        std::set<std::string> checked;
        for (char const* key : game.world.needed) checked.insert(key);
        for (auto settings : {game.world.models, game.world.textures})
          if (settings)
            for (auto const& setting : settings(gConfigFile)) checked.insert(setting.first);
        gConfigFile.setCurrentPath("");
        std::set<std::string> const read = WorldGameKeys::KeysRead(game.name, node);
        for (std::string const& key : checked) {
          std::string const full = key.find('.') == std::string::npos ? node + "." + key : key;
          EXPECT_TRUE(read.count(full)) << full << " is checked but not read";
        }
        if (game.world.ownNode) {
          bool reads = false;
          for (std::string const& key : read) reads = reads || key.rfind(game.world.ownNode, 0) == 0;
          EXPECT_TRUE(reads) << "nothing of its own node " << game.world.ownNode << " is read";
        }
      }
  }
  gConfigFile.release();
  fs::current_path(previous);
  for (MiniGameDescription const* d : MiniGameFactory::Descriptions())
    if (d->isWorld()) EXPECT_TRUE(met.count(d->name)) << d->name << " is in no sample title";
}

}  // namespace
