#include "CatchDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "ConfigSystem/ConfigDataNode.h"
#include "ConfigSystem/ConfigDefine.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/CatchDescriptions.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Gantrix/GantrixVehicle.h"
#include "ConfigKeys.h"

namespace {

typedef CatchObjectParamReader Reader;

// Where the dump goes: standard output for "catch dump", nowhere for the
// title check, which wants its warnings only.
std::FILE* sOut = stdout;

// What the item factories read of an item type, an effect or a tree item
// while a game runs, whichever kind it makes of it.
const char* const kItemSuffixes[] = {".AccelerateX",   ".AccelerateXDelta",
                                     ".AccelerateY",   ".AccelerateYDelta",
                                     ".FlashTime",     ".Height",
                                     ".HotPointDelta", ".HotPointX",
                                     ".HotPointY",     ".ItemType",
                                     ".PreNameInXUI",  ".Radio",
                                     ".Score",         ".Sound",
                                     ".Speed",         ".SpeedDelta",
                                     ".SpeedEx",       ".SpeedFall",
                                     ".StartPosX",     ".StartPosXDelta",
                                     ".StartPosY",     ".StartPosYDelta",
                                     ".TimeBonus",     ".Visual",
                                     ".Width",         ".MinOnTree",
                                     ".RestoreCount",  ".TargetPoint"};

// What a catch game cannot do without: it reads 0 for them.
const char* const kNeeded[] = {"CatchObject.Game.Goal", "CatchObject.Game.TotalTime", "CatchObject.ItemType.Count"};

// The keys the games read as floats: a node of another type reads as 0.
const char* const kFloatKeys[] = {"CatchObject.Game.CreateIntervalMin",
                                  "CatchObject.Game.CreateIntervalMax",
                                  "CatchObject.Game.CreateIntervalMinEx",
                                  "CatchObject.Game.CreateIntervalMaxEx",
                                  "CatchObject.Game.CreateCount2Rate",
                                  "CatchObject.Game.CreateCountMinEx",
                                  "CatchObject.Game.CreateCountMaxEx",
                                  "CatchObject.Game.TotalTime",
                                  "CatchObject.Game.FirstHalfTime",
                                  "CatchObject.Game.RollingSpeed",
                                  "CatchObject.Game.RollingSpeedEx",
                                  "CatchObject.Game.RollingLoop",
                                  "CatchObject.Game.DisappearLine",
                                  "CatchObject.Game.MidLine",
                                  "CatchObject.Game.AppearLine",
                                  "CatchObject.Vehicle.Speed",
                                  "CatchObject.Vehicle.SpeedEx",
                                  "CatchObject.Vehicle.StunTime",
                                  "CatchObject.Vehicle.SpeedUpTime",
                                  "CatchObject.Vehicle.Border",
                                  "CatchObject.ItemBaseType.Normal.SpeedEx",
                                  "CatchObject.ItemBaseType.GXItem.ObstacleStunTime",
                                  "CatchObject.ItemBaseType.GXItem.EnterRadio"};
const char* const kTypeFloatSuffixes[] = {".Frequency",   ".TimeBonus",        ".AccelerateX",
                                          ".AccelerateY", ".AccelerateXDelta", ".AccelerateYDelta"};
const char* const kTreeFloatSuffixes[] = {".Width", ".Height", ".FlashTime"};
const char* const kEffects[] = {"ScoreEffect",         "AddScoreEffect2",    "CatchBerryEffect", "CatchWormEffect",
                                "MinusScoreEffect",    "MinusScoreEffect2",  "CatchEffect",      "ScoreMinusEffect",
                                "CatchObstacleEffect", "MissEffect",         "MissEffect1",      "OutEffect",
                                "CatchWordEffect1",    "CatchWordEffect2",   "CatchStarEffect",  "SpeedUpEffect",
                                "AddTimeEffect",       "CatchPenguinEffect", "AddScoreEffect"};

struct Dump {
  ConfigFile const& file;
  // Told after the records, one a line, each at the line of the key it is
  // about ("" for the file's start).
  struct Warning {
    std::string key, text;
  };
  std::vector<Warning> warnings;

  void Warn(std::string const& key, std::string const& text) { warnings.push_back({key, text}); }
  ConfigDefine::ConfigDataNode const* Node(std::string const& key) const {
    return file.findPropertyNodeFrom(key.c_str());
  }
  bool Has(std::string const& key) const { return Node(key) != nullptr; }
  // The keys CheckFloat looked at, which the type check of every key read
  // leaves to it.
  std::set<std::string> floatChecked;
  void CheckFloat(std::string const& key) {
    floatChecked.insert(key);
    ConfigDefine::ConfigDataNode const* node = Node(key);
    if (node && node->type != ConfigDefine::eDT_FLOAT)
      Warn(key, key + " is written as " +
                    (ConfigDefine::typeName(node->type) ? ConfigDefine::typeName(node->type) : "?") +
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

// Where along the straight path from h to e (0 at h, 1 at e) a point first
// comes within r of g; -1 when it never does.
float FirstWithin(CatchVec3 const& h, CatchVec3 const& e, CatchVec3 const& g, float r) {
  float const dx = e.x - h.x, dy = e.y - h.y, fx = h.x - g.x, fy = h.y - g.y;
  float const a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - r * r;
  if (c < 0) return 0;
  if (a == 0) return -1;
  float const disc = b * b - 4 * a * c;
  if (disc <= 0) return -1;
  float const t = (-b - std::sqrt(disc)) / (2 * a);
  return t >= 0 && t <= 1 ? t : -1;
}

// The turnstile game's tracks: each track item's angle, sector, track and
// the gate it meets on its way to the entry.
void DumpTracks(Dump& d, Reader const& reader) {
  CatchObjectParamGame const& g = reader.mGame;
  std::vector<std::size_t> types;
  for (std::size_t i = 0; i < g.mItemTypes.size(); ++i)
    if (g.mItemTypes[i].baseType == "GXItem") types.push_back(i);
  if (types.empty()) return;
  tMath::generateFloatTrigonometricFunctionTable();
  std::fprintf(sOut, "turnstile: pivot %g,%g, lines", g.mRadioPoint.x, g.mRadioPoint.y);
  for (float line : g.mRadio) std::fprintf(sOut, " %g", line);
  std::fprintf(sOut, "; entry %g,%g within %g; gates", reader.mGXEnterPoint.x, reader.mGXEnterPoint.y,
               reader.mGXEnterRadio);
  for (CatchVec3 const& gate : reader.mGXGatePoints) std::fprintf(sOut, " %g,%g", gate.x, gate.y);
  std::fprintf(sOut, "\n");
  for (std::size_t n = 1; n <= g.mRadio.size(); ++n) d.CheckFloat("CatchObject.Vehicle.Radio" + std::to_string(n));
  int firstTrack = 0;
  bool oneTrack = true;
  for (std::size_t i : types) {
    std::string const key = "CatchObject.ItemType.Type" + std::to_string(i + 1);
    CatchVec3 const h(static_cast<float>(Reader::ReadInt(reader, (key + ".HotPointX").c_str())),
                      static_cast<float>(Reader::ReadInt(reader, (key + ".HotPointY").c_str())), 0);
    d.CheckFloat(key + ".Radio");
    float const radius = d.Float(key + ".Radio");
    float angle = 0;
    bool const hasAngle = GantrixVehicle::AngleOf(g, h.x, h.y, angle);
    int const sector = GantrixVehicle::SectorOf(g, h.x, h.y);
    std::fprintf(sOut, "  Type%zu: %s, hot point %g,%g, radius %g, ", i + 1, d.Text(key + ".ItemType").c_str(), h.x,
                 h.y, radius);
    if (hasAngle) {
      std::fprintf(sOut, "angle %.1f, ", angle);
    } else {
      std::fprintf(sOut, "no angle, ");
    }
    if (sector < 0) {
      std::fprintf(sOut, "no sector\n");
      d.Warn(key + ".HotPointX", key + "'s hot point lies in no sector: it is never made");
      continue;
    }
    int const track = sector + 1;
    if (firstTrack == 0) firstTrack = track;
    if (track != firstTrack) oneTrack = false;
    int gate = -1;
    float soonest = 2;
    for (std::size_t k = 0; k < reader.mGXGatePoints.size(); ++k) {
      float const t = FirstWithin(h, reader.mGXEnterPoint, reader.mGXGatePoints[k], radius);
      if (t >= 0 && t < soonest) {
        soonest = t;
        gate = static_cast<int>(k);
      }
    }
    std::fprintf(sOut, "sector %d, track %d, ", sector, track);
    if (gate >= 0) {
      std::fprintf(sOut, "gate %d (position %d)\n", gate + 1, gate + 8);
    } else {
      std::fprintf(sOut, "no gate: it reaches the entry undecided\n");
    }
  }
  if (firstTrack != 0 && oneTrack)
    d.Warn("CatchObject.ItemType.Count", "every track item lies on track " + std::to_string(firstTrack) +
                                             ": items must come on another track than the one before, so only "
                                             "the first is made");
}

// The conveyor game's belt.
void DumpBelt(Dump& d, Reader const& reader) {
  CatchObjectParamGame const& g = reader.mGame;
  bool letters = false;
  for (CatchObjectParamGame::ItemType const& type : g.mItemTypes) letters = letters || type.baseType == "Letter";
  if (!letters) return;
  CrateloftLetterParam const& l = reader.mLetter;
  std::fprintf(sOut,
               "belt: crates \"%s\" from %d,%d (y spread %d) at %g,%g, dropping "
               "at %g,%g (spread %g,%g); fully on "
               "past x %d, lost below %d; bonus items turn at %d and %d; "
               "graphic %g px/s (x%g sped up), loop %g\n",
               l.mVisual.c_str(), l.mStartPosX, l.mStartPosY, l.mStartPosYDelta, l.mSpeed.x, l.mSpeed.y, l.mSpeedFall.x,
               l.mSpeedFall.y, l.mSpeedFallDelta.x, l.mSpeedFallDelta.y, l.mCompleteAppearLine, l.mDisappearLine,
               reader.mNormalReverseLineLeft, reader.mNormalReverseLineRight, g.mRollingSpeed, g.mRollingSpeedEx,
               g.mRollingLoop);
  for (std::size_t n = 0; n < reader.mNormalAutoActions.size(); ++n) {
    AutoActionChange::AutoActionData const& box = reader.mNormalAutoActions[n];
    std::fprintf(sOut, "  box %zu: \"%s\" %g,%g..%g,%g at rate %g\n", n + 1, box.mAction.c_str(), box.mMin.x,
                 box.mMin.y, box.mMax.x, box.mMax.y, box.rate);
  }
  bool bonus = false;
  for (CatchObjectParamGame::ItemType const& type : g.mItemTypes) bonus = bonus || type.baseType == "Normal";
  if (bonus && std::min(reader.mNormalReverseLineLeft, reader.mNormalReverseLineRight) < l.mCompleteAppearLine)
    d.Warn("CatchObject.ItemBaseType.Normal.ReverseLineLeft",
           "a bonus reverse line lies left of "
           "CatchObject.ItemBaseType.Letter.CompleteAppearLine: a bonus item "
           "turning there keeps the belt busy and no item is made after it");
}

void PrintGame(CatchObjectParamGame const& g) {
  std::fprintf(sOut, "game: time %g, first half %g, goal %d, best at least %d\n", g.mTotalTime, g.mFirstHalfTime,
               g.mGoal, g.mHighScoreMin);
  std::fprintf(sOut, "  creation every %g..%g s (%g..%g s sped up), second at %g, %d..%d more sped up\n",
               g.mCreateIntervalMin, g.mCreateIntervalMax, g.mCreateIntervalMinEx, g.mCreateIntervalMaxEx,
               g.mCreateCount2Rate, g.mCreateCountMinEx, g.mCreateCountMaxEx);
  std::fprintf(sOut, "  lines: disappear %g, mid %g, appear %g; band %d..%d, clean border %d; borders %d..%d\n",
               g.mDisappearLine, g.mMidLine, g.mAppearLine, g.mScreenBottom, g.mScreenTop, g.mCleanBorder,
               g.mBorderLeft, g.mBorderRight);
  std::fprintf(sOut, "vehicle: start %d,%d, speed %g (%g sped up), judge %dx%d, stun %g, border %g\n", g.mStartPosX,
               g.mStartPosY, g.mVehicleSpeed, g.mVehicleSpeedEx, g.mJudgeWidth, g.mJudgeHeight, g.mStunTime, g.mBorder);
  std::fprintf(sOut, "  get in %g,%g..%g,%g; caught %g,%g..%g,%g; no catch %g,%g..%g,%g\n", g.mCheckGetInAA.x,
               g.mCheckGetInAA.y, g.mCheckGetInBB.x, g.mCheckGetInBB.y, g.mCheckGetCatchedAA.x, g.mCheckGetCatchedAA.y,
               g.mCheckGetCatchedBB.x, g.mCheckGetCatchedBB.y, g.mCheckNoCatchAA.x, g.mCheckNoCatchAA.y,
               g.mCheckNoCatchBB.x, g.mCheckNoCatchBB.y);
  std::fprintf(sOut, "sounds: 321Go \"%s\"", g.mSound321Go.c_str());
  for (int n = 0; n < 7; ++n) std::fprintf(sOut, ", Sound%d \"%s\"", n + 1, g.mSound[n].c_str());
  std::fprintf(sOut, "\n");
}

}  // namespace

int CatchDump::Write(const std::string& path, std::FILE* out, std::vector<std::string>* warnings) {
  Reader reader;
  if (!reader.load(path.c_str())) return 1;
  sOut = out;
  // Every key the games' readers ask for, from the load and from the walk of
  // the items and effects below.
  std::set<std::string> read;
  std::map<std::string, int> types;
  ConfigFile::RecordKeys(&read);
  ConfigFile::RecordTypes(&types);
  reader.Load(nullptr);
  Dump d{reader, {}, {}};
  CatchObjectParamGame const& g = reader.mGame;
  PrintGame(g);
  for (char const* key : kFloatKeys) d.CheckFloat(key);

  // Item types: what a draw of each makes, and whether any draw makes anything.
  long long total = 0;
  bool creates = false;
  std::fprintf(sOut, "item types: %d\n", g.mItemTypeCount);
  for (std::size_t i = 0; i < g.mItemTypes.size(); ++i) {
    std::string const key = "CatchObject.ItemType.Type" + std::to_string(i + 1);
    CatchObjectParamGame::ItemType const& type = g.mItemTypes[i];
    if (!d.Has(key + ".BaseType"))
      d.Warn("CatchObject.ItemType.Count", key + " is missing: the numbered list has a gap");
    for (char const* suffix : kTypeFloatSuffixes) d.CheckFloat(key + suffix);
    int const weight = CatchObjectItemFactory::Weight(type.frequency);
    int const kind = CatchObjectItemFactory::KindOfBaseType(type.baseType);
    std::fprintf(sOut, "  Type%zu: %s (kind %d), weight %d", i + 1, type.baseType.c_str(),
                 type.baseType == "Clickable" ? BerryCatchItemFactory::kTreeItem : kind, weight);
    if (type.baseType == "Clickable") {
      std::string const tree = d.Text(key + ".PreNameInXUI");
      std::fprintf(sOut, ", shakes \"%s\"", tree.c_str());
      if (BerryCatchItemFactory::GetItemIdFromString(tree) < 0)
        d.Warn(key + ".PreNameInXUI",
               key + ".PreNameInXUI \"" + tree + "\" is neither \"Berry\" nor \"Worm\": its draws make nothing fall");
    } else if (kind >= 0) {
      std::fprintf(sOut, ", visual \"%s\", score %d, speed %s, start %d,%d", d.Text(key + ".Visual").c_str(),
                   Reader::ReadInt(reader, (key + ".Score").c_str()), d.Pair(key + ".Speed").c_str(),
                   Reader::ReadInt(reader, (key + ".StartPosX").c_str()),
                   Reader::ReadInt(reader, (key + ".StartPosY").c_str()));
    } else {
      d.Warn(key + ".BaseType", key + ".BaseType \"" + type.baseType + "\" is no item kind: its draws are drawn again");
    }
    std::fprintf(sOut, "\n");
    total += weight;
    if (weight > 0 && (kind >= 0 || type.baseType == "Clickable")) creates = true;
  }
  if (d.Has("CatchObject.ItemType.Type" + std::to_string(g.mItemTypes.size() + 1) + ".BaseType"))
    d.Warn("CatchObject.ItemType.Type" + std::to_string(g.mItemTypes.size() + 1) + ".BaseType",
           "CatchObject.ItemType.Type" + std::to_string(g.mItemTypes.size() + 1) +
               " lies beyond CatchObject.ItemType.Count and is never drawn");
  if (!g.mItemTypes.empty() && (total < 0 || !creates))
    d.Warn("CatchObject.ItemType.Count", "no draw can create anything: no item type of positive weight makes an item");

  DumpBelt(d, reader);
  DumpTracks(d, reader);
  std::fprintf(sOut, "effects:\n");
  for (char const* effect : kEffects) {
    std::string const key = std::string("CatchObject.ItemType.") + effect;
    if (!d.Has(key + ".Visual")) continue;
    std::fprintf(sOut, "  %s: visual \"%s\", delta %s\n", effect, d.Text(key + ".Visual").c_str(),
                 d.Pair(key + ".HotPointDelta").c_str());
  }
  std::fprintf(sOut, "tree:\n");
  for (char const* tree : {"Berry", "Worm"}) {
    std::string const key = std::string("CatchObject.ItemType.") + tree;
    for (char const* suffix : kTreeFloatSuffixes) d.CheckFloat(key + suffix);
    std::fprintf(sOut, "  %s: score %d, fall %s, delta %s, %gx%g, flash %g, min on tree %d, restore %d\n", tree,
                 Reader::ReadInt(reader, (key + ".Score").c_str()), d.Pair(key + ".SpeedFall").c_str(),
                 d.Pair(key + ".HotPointDelta").c_str(), d.Float(key + ".Width"), d.Float(key + ".Height"),
                 d.Float(key + ".FlashTime"), Reader::ReadInt(reader, (key + ".MinOnTree").c_str()),
                 Reader::ReadInt(reader, (key + ".RestoreCount").c_str()));
  }
  ConfigFile::RecordKeys(nullptr);
  ConfigFile::RecordTypes(nullptr);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, ConfigKeys::Setting> properties;
  ConfigKeys::Read(text.str(), &properties, nullptr);
  // The items' keys are read as the game makes them: of every item type of
  // the list, every effect and both tree items.
  const std::string items = "CatchObject.ItemType.";
  for (const auto& p : properties) {
    if (p.first.compare(0, items.size(), items) != 0) continue;
    const std::string rest = p.first.substr(items.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos || rest.find('.', dot + 1) != std::string::npos) continue;
    const std::string item = rest.substr(0, dot), suffix = rest.substr(dot);
    int number = 0;
    const bool listed = item.compare(0, 4, "Type") == 0 && std::sscanf(item.c_str() + 4, "%d", &number) == 1 &&
                        number >= 1 && number <= g.mItemTypeCount;
    const bool named = item == "Berry" || item == "Worm" ||
                       std::find(std::begin(kEffects), std::end(kEffects), item) != std::end(kEffects);
    if ((listed || named) &&
        std::find(std::begin(kItemSuffixes), std::end(kItemSuffixes), suffix) != std::end(kItemSuffixes))
      read.insert(p.first);
  }
  warnings->clear();
  for (Dump::Warning const& w : d.warnings) {
    auto const at = properties.find(w.key);
    warnings->push_back(path + ":" + std::to_string(at == properties.end() ? 0 : at->second.line) +
                        ": warning: " + w.text);
  }
  // Every other key the reading asks for as another type than written; the
  // values a round needs are refused by the game itself.
  std::set<std::string> skipped = d.floatChecked;
  for (GameParameters::Value const& v : SteeredCatchValues()) skipped.insert(v.key);
  for (std::string const& mistyped : ConfigKeys::Mistyped(path, reader, properties, types, skipped))
    warnings->push_back(mistyped);
  for (std::string const& unread : ConfigKeys::Unread(path, properties, "CatchObject.", read,
                                                      std::vector<std::string>(std::begin(kNeeded), std::end(kNeeded))))
    warnings->push_back(unread);
  for (std::string const& warning : *warnings) std::fprintf(out, "%s\n", warning.c_str());
  std::fprintf(out, "%zu warning%s\n", warnings->size(), warnings->size() == 1 ? "" : "s");
  sOut = stdout;
  return 0;
}
