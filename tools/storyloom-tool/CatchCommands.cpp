// "catch dump": a catch game's configuration file as the catch games read it,
// with the mistakes that would make a game behave oddly pointed out.
#include <cstdio>
#include <string>
#include <vector>

#include "ConfigSystem/ConfigDataNode.h"
#include "ConfigSystem/ConfigDefine.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "ToolCommand.h"

namespace {

typedef CatchObjectParamReader Reader;

const char kUsage[] = "FILE.xml   the \"CatchObject.\" records of a catch game's configuration";

// The keys the games read as floats: a node of another type reads as 0.
const char* const kFloatKeys[] = {
    "CatchObject.Game.CreateIntervalMin", "CatchObject.Game.CreateIntervalMax",
    "CatchObject.Game.CreateIntervalMinEx", "CatchObject.Game.CreateIntervalMaxEx",
    "CatchObject.Game.CreateCount2Rate", "CatchObject.Game.CreateCountMinEx", "CatchObject.Game.CreateCountMaxEx",
    "CatchObject.Game.TotalTime", "CatchObject.Game.FirstHalfTime", "CatchObject.Game.RollingSpeed",
    "CatchObject.Game.RollingSpeedEx", "CatchObject.Game.RollingLoop", "CatchObject.Game.DisappearLine",
    "CatchObject.Game.MidLine", "CatchObject.Game.AppearLine", "CatchObject.Vehicle.Speed",
    "CatchObject.Vehicle.SpeedEx", "CatchObject.Vehicle.StunTime", "CatchObject.Vehicle.SpeedUpTime",
    "CatchObject.Vehicle.Border", "CatchObject.ItemBaseType.Normal.SpeedEx",
    "CatchObject.ItemBaseType.GXItem.ObstacleStunTime", "CatchObject.ItemBaseType.GXItem.EnterRadio"};
const char* const kTypeFloatSuffixes[] = {".Frequency",        ".TimeBonus",        ".AccelerateX", ".AccelerateY",
                                          ".AccelerateXDelta", ".AccelerateYDelta"};
const char* const kTreeFloatSuffixes[] = {".Width", ".Height", ".FlashTime"};
const char* const kEffects[] = {
    "ScoreEffect",    "AddScoreEffect2",   "CatchBerryEffect",   "CatchWormEffect",     "MinusScoreEffect",
    "MinusScoreEffect2", "CatchEffect",    "ScoreMinusEffect",   "CatchObstacleEffect", "MissEffect",
    "MissEffect1",    "OutEffect"};

struct Dump {
  ConfigFile const& file;
  // Told after the records, one a line.
  std::vector<std::string> warnings;

  void Warn(std::string const& text) { warnings.push_back(text); }
  ConfigDefine::ConfigDataNode const* Node(std::string const& key) const {
    return file.findPropertyNodeFrom(key.c_str());
  }
  bool Has(std::string const& key) const { return Node(key) != nullptr; }
  void CheckFloat(std::string const& key) {
    ConfigDefine::ConfigDataNode const* node = Node(key);
    if (node && node->type != ConfigDefine::eDT_FLOAT)
      Warn(key + " is written as " + (ConfigDefine::typeName(node->type) ? ConfigDefine::typeName(node->type) : "?") +
           ", not float: it reads as 0");
  }
  std::string Text(std::string const& key) const { return Reader::ReadText(file, key.c_str()); }
  std::string Pair(std::string const& key) const {
    CatchVec3 const v = Reader::ReadPair(file, key.c_str());
    char text[64];
    std::snprintf(text, sizeof(text), "%g,%g", v.x, v.y);
    return text;
  }
  float Float(std::string const& key) const {
    float value = 0;
    Reader::ReadFloat(file, key.c_str(), value);
    return value;
  }
};

void PrintGame(CatchObjectParamGame const& g) {
  std::printf("game: time %g, first half %g, goal %d, best at least %d\n", g.mTotalTime, g.mFirstHalfTime, g.mGoal,
              g.mHighScoreMin);
  std::printf("  creation every %g..%g s (%g..%g s sped up), second at %g, %d..%d more sped up\n",
              g.mCreateIntervalMin, g.mCreateIntervalMax, g.mCreateIntervalMinEx, g.mCreateIntervalMaxEx,
              g.mCreateCount2Rate, g.mCreateCountMinEx, g.mCreateCountMaxEx);
  std::printf("  lines: disappear %g, mid %g, appear %g; band %d..%d, clean border %d; borders %d..%d\n",
              g.mDisappearLine, g.mMidLine, g.mAppearLine, g.mScreenBottom, g.mScreenTop, g.mCleanBorder,
              g.mBorderLeft, g.mBorderRight);
  std::printf("vehicle: start %d,%d, speed %g (%g sped up), judge %dx%d, stun %g, border %g\n", g.mStartPosX,
              g.mStartPosY, g.mVehicleSpeed, g.mVehicleSpeedEx, g.mJudgeWidth, g.mJudgeHeight, g.mStunTime, g.mBorder);
  std::printf("  get in %g,%g..%g,%g; caught %g,%g..%g,%g; no catch %g,%g..%g,%g\n", g.mCheckGetInAA.x,
              g.mCheckGetInAA.y, g.mCheckGetInBB.x, g.mCheckGetInBB.y, g.mCheckGetCatchedAA.x, g.mCheckGetCatchedAA.y,
              g.mCheckGetCatchedBB.x, g.mCheckGetCatchedBB.y, g.mCheckNoCatchAA.x, g.mCheckNoCatchAA.y,
              g.mCheckNoCatchBB.x, g.mCheckNoCatchBB.y);
  std::printf("sounds: 321Go \"%s\"", g.mSound321Go.c_str());
  for (int n = 0; n < 7; ++n) std::printf(", Sound%d \"%s\"", n + 1, g.mSound[n].c_str());
  std::printf("\n");
}

int runDump(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: storyloom-tool catch dump %s\n", kUsage);
    return 2;
  }
  Reader reader;
  if (!reader.load(args[0].c_str())) {
    std::fprintf(stderr, "storyloom-tool: %s does not load as a configuration file\n", args[0].c_str());
    return 1;
  }
  reader.Load(nullptr);
  Dump d{reader, {}};
  CatchObjectParamGame const& g = reader.mGame;
  PrintGame(g);
  for (char const* key : kFloatKeys) d.CheckFloat(key);

  // Item types: what a draw of each makes, and whether any draw makes anything.
  int total = 0;
  bool creates = false;
  std::printf("item types: %d\n", g.mItemTypeCount);
  for (std::size_t i = 0; i < g.mItemTypes.size(); ++i) {
    std::string const key = "CatchObject.ItemType.Type" + std::to_string(i + 1);
    CatchObjectParamGame::ItemType const& type = g.mItemTypes[i];
    if (!d.Has(key + ".BaseType")) d.Warn(key + " is missing: the numbered list has a gap");
    for (char const* suffix : kTypeFloatSuffixes) d.CheckFloat(key + suffix);
    int const weight = static_cast<int>(type.frequency);
    int const kind = CatchObjectItemFactory::KindOfBaseType(type.baseType);
    std::printf("  Type%zu: %s (kind %d), weight %d", i + 1, type.baseType.c_str(),
                type.baseType == "Clickable" ? BerryCatchItemFactory::kTreeItem : kind, weight);
    if (type.baseType == "Clickable") {
      std::string const tree = d.Text(key + ".PreNameInXUI");
      std::printf(", shakes \"%s\"", tree.c_str());
      if (BerryCatchItemFactory::GetItemIdFromString(tree) < 0)
        d.Warn(key + ".PreNameInXUI \"" + tree + "\" is neither \"Berry\" nor \"Worm\": its draws make nothing fall");
    } else if (kind >= 0) {
      std::printf(", visual \"%s\", score %d, speed %s, start %d,%d", d.Text(key + ".Visual").c_str(),
                  Reader::ReadInt(reader, (key + ".Score").c_str()), d.Pair(key + ".Speed").c_str(),
                  Reader::ReadInt(reader, (key + ".StartPosX").c_str()),
                  Reader::ReadInt(reader, (key + ".StartPosY").c_str()));
    } else {
      d.Warn(key + ".BaseType \"" + type.baseType + "\" is no item kind: its draws are drawn again");
    }
    std::printf("\n");
    total += weight;
    if (weight > 0 && (kind >= 0 || type.baseType == "Clickable")) creates = true;
  }
  if (d.Has("CatchObject.ItemType.Type" + std::to_string(g.mItemTypes.size() + 1) + ".BaseType"))
    d.Warn("CatchObject.ItemType.Type" + std::to_string(g.mItemTypes.size() + 1) +
           " lies beyond CatchObject.ItemType.Count and is never drawn");
  if (!g.mItemTypes.empty() && (total < 0 || !creates))
    d.Warn("no draw can create anything: no item type of positive weight makes an item");

  std::printf("effects:\n");
  for (char const* effect : kEffects) {
    std::string const key = std::string("CatchObject.ItemType.") + effect;
    if (!d.Has(key + ".Visual")) continue;
    std::printf("  %s: visual \"%s\", delta %s\n", effect, d.Text(key + ".Visual").c_str(),
                d.Pair(key + ".HotPointDelta").c_str());
  }
  std::printf("tree:\n");
  for (char const* tree : {"Berry", "Worm"}) {
    std::string const key = std::string("CatchObject.ItemType.") + tree;
    for (char const* suffix : kTreeFloatSuffixes) d.CheckFloat(key + suffix);
    std::printf("  %s: score %d, fall %s, delta %s, %gx%g, flash %g, min on tree %d, restore %d\n", tree,
                Reader::ReadInt(reader, (key + ".Score").c_str()), d.Pair(key + ".SpeedFall").c_str(),
                d.Pair(key + ".HotPointDelta").c_str(), d.Float(key + ".Width"), d.Float(key + ".Height"),
                d.Float(key + ".FlashTime"), Reader::ReadInt(reader, (key + ".MinOnTree").c_str()),
                Reader::ReadInt(reader, (key + ".RestoreCount").c_str()));
  }
  for (std::string const& warning : d.warnings) std::printf("warning: %s\n", warning.c_str());
  std::printf("%zu warning%s\n", d.warnings.size(), d.warnings.size() == 1 ? "" : "s");
  return 0;
}

const ToolCommand kDump("catch", "dump", kUsage, runDump, 1);

}  // namespace
