// The game-world games' busiest frame: the sample title's level (its player,
// its items, its terrain) filled up to the entities the collectors hold at
// most (200) in the camera's cell, with the level's own item kinds and
// sprites in a grid over the upper screen, clear of the player, so none is
// met (blocks, which push each other apart, only as many as stand apart).
// The player holds still (a run speed of 0) and the camera stays, so every
// frame does the same work; the map is left out, as the reference would have
// to draw it too.
//
// Both sides do this work each frame: every sprite advanced; every item's box
// tested against the player's (its kind, its lane, the overlap), a pick-up
// also its flight's extra advance; every race block's swept box test against
// every other block; and every sprite's quads drawn. Ours is the world's
// frame (messages, the HUD, the cell index, the collectors, each entity's
// steps, the depth sort, the depth and colour passes); the reference works
// over plain records and draws all the quads in one Render2D batch.
// Before timing, one frame of each is drawn alone: the same number of sprites
// and the same lit pixels, and no item met on either side, or the benchmark
// stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreen.h"
#include "BenchTitle.h"
#include "BoxLoopSupport.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/GameObjects/XTrigger.h"
#include "MiniGames/Chase/SkelvaneWorld.h"
#include "MiniGames/Chase/VozOzerAderiWorld.h"
#include "MiniGames/Chase/VozOzerAderiWorldSaveRecord.h"
#include "MiniGames/DerUvad/DerUvadWorld.h"
#include "MiniGames/DerUvad/DoubleDog.h"
#include "RenderSystem/AnimatedModel2D.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "SpriteQuads.h"
#include "WorldFrameTiming.h"

namespace {

using boxloop::Box;

const int kCollected = 200;

// One kind of entity: its class, its sprite, and what its frame tests.
enum Kind { kPlayer, kFollower, kObstacle, kPickUp, kBlock };
struct EntityKind {
  const char* className;
  const char* sprite;
  Kind kind;
};

struct WorldGame {
  const char* title;
  const char* content;  // the folder of Levels, AnimatedSprites, MotionTrack
  const char* level;
  XBaseGameWorld* (*make)();
  std::vector<EntityKind> kinds;  // the level's own, player first
  // The grid of the added entities; a block must not overlap another.
  float pitchX = 22, pitchY = 12;
  int columns = 20;
  // Keys of the game's run beside the ones every run has.
  const char* keys = "";
};

template <class World>
XBaseGameWorld* makeWorld() {
  return new World;
}

// The level's trigger class is linked in, as the player links it.
const TypeInfo* volatile gLinked = nullptr;

const WorldGame kTow = {SAMPLES "/TheChase",
                        "Data/Chase/World",
                        "Tow.xml",
                        &makeWorld<VozOzerAderiWorld>,
                        {{"Ruxen", "ruxen", kPlayer},
                         {"BreakAbleObject", "crate", kObstacle},
                         {"CrossObject", "cross", kObstacle},
                         {"CrouchObject", "bar", kObstacle},
                         {"Invincible", "star", kPickUp}}};
const WorldGame kSkelvane = {SAMPLES "/TheChase",
                             "Data/Chase/World",
                             "Skelvane.xml",
                             &makeWorld<SkelvaneWorld>,
                             {{"Skelvane", "skelvane", kPlayer},
                              {"BreakAbleObject", "crate", kObstacle},
                              {"PomberlyLetter", "letter", kPickUp},
                              {"SpeedUp", "boost", kPickUp}}};
const WorldGame kDogRun = {SAMPLES "/TheChase",
                           "Data/Chase/World",
                           "Dog.xml",
                           &makeWorld<VozOzerAderiWorldSaveRecord>,
                           {{"Dog", "dog", kPlayer}, {"CrossObject", "cross", kObstacle}},
                           22,
                           12,
                           20,
                           R"(<p name="Gravity" type="float" value="600"/>
    <p name="JumpSpeedY" type="float" value="-360"/>
    <p name="FastSpeed" type="float" value="240"/>)"};
const WorldGame kRace = {SAMPLES "/TheRaceDay",
                         "Data",
                         "Race1.xml",
                         &makeWorld<DerUvadWorld>,
                         {{"Quernelle", "quernelle", kPlayer},
                          {"Pet", "pet", kFollower},
                          {"DerUvadBlockObject", "raceblock", kBlock},
                          {"AllLayerBlockObject", "allblock", kBlock},
                          {"DerUvadStar", "racestar", kPickUp},
                          {"DerUvadInvincible", "raceshield", kPickUp}}};
const WorldGame kDogRace = {SAMPLES "/TheRaceDay",
                            "Data",
                            "Race2.xml",
                            &makeWorld<DerUvadWorld>,
                            {{"DoubleDog", "doubledog", kPlayer}, {"DerUvadBlockObject", "racerock", kBlock}},
                            34,
                            34,
                            13};

// Where added entity i stands: a grid over the upper screen, clear of the
// player on the floor.
float xOf(const WorldGame& game, int i) { return 24.0f + static_cast<float>(i % game.columns) * game.pitchX; }
float yOf(const WorldGame& game, int i) { return 16.0f + static_cast<float>(i / game.columns) * game.pitchY; }

// The game's content folders and a run that never ends on its own.
void configure(const WorldGame& game) {
  gLinked = &XTrigger::mTypeInfo;
  openBenchTitle(game.title);
  const std::string content = game.content;
  std::ofstream("bench-run.xml") << R"(<?xml version="1.0"?><config><node name="Run" nodeType="childNode">
    <props nodeType="nodeProperty">
    <p name="LevelPath" type="string" value=")"
                                 << content << R"(/Levels"/>
    <p name="AnimatedPath" type="string" value=")"
                                 << content << R"(/AnimatedSprites"/>
    <p name="MotionPath" type="string" value=")"
                                 << content << R"(/MotionTrack"/>
    <p name="GameLength" type="int" value="100000"/>
    <p name="TotalTime" type="float" value="1000000"/>
    <p name="RunSpeed" type="float" value="0"/>
    <p name="SpeedUpModelName" type="string" value="speedup"/>
    <p name="InvincibleModelName" type="string" value="invincible"/>
    )" << game.keys << R"(
    </props></node></config>)";
  gConfigFile.release();
  gConfigFile.load("bench-run.xml");
  gConfigFile.setCurrentPath("Run");
  XBaseGameWorld::initPath();
}

// One entity of the frame as plain values.
struct Record {
  std::unique_ptr<anim2d::AnimatedModel2D> sprite;
  Kind kind;
  int lane;
  boxloop::Record box;  // what a block's swept test reads
  // A sprite the entity draws over its own (the dog's level badge), looping.
  std::unique_ptr<anim2d::AnimatedModel2D> badge;
  unsigned badgeAction = 0;

  void advance(float dt) {
    sprite->update(dt);
    if (!badge) return;
    badge->update(dt);
    if (!badge->isPlaying()) badge->startAnimation(badgeAction, 1, 0);
  }
};

struct Reference {
  std::vector<Record> records;
  const TypeInfo* playerKind = nullptr;
  const TypeInfo* wanted = nullptr;  // the kind an item's toucher looks for
  int playerLane = 0;
  int met = 0;
  size_t silent = 0;  // what the world lists that is no entity

  // One frame: advance, test, then every quad in one batch.
  void frame(float dt) {
    anim2d::AnimBox own;
    records.front().advance(dt);
    records.front().sprite->getCurrentCollisionBox(own);
    for (size_t i = 1; i < records.size(); ++i) {
      Record& r = records[i];
      r.advance(dt);
      if (r.kind == kFollower) continue;
      if (r.kind == kPickUp) r.sprite->update(dt);
      if (r.kind == kBlock) {
        Box moved = r.box.box;
        for (size_t j = 1; j < records.size(); ++j) {
          boxloop::Vec2 backOff;
          if (j != i && records[j].kind == kBlock &&
              boxloop::pushOut(moved, r.box.motion, records[j].box, dt, &backOff))
            ++met;
        }
      }
      anim2d::AnimBox box;
      r.sprite->getCurrentCollisionBox(box);
      const bool near =
          box.mMaxY >= own.mMinY && box.mMinY <= own.mMaxY && box.mMaxX >= own.mMinX && box.mMinX <= own.mMaxX;
      if (playerKind->isKindOf(wanted) && playerLane == r.lane && near) ++met;
    }
    draw();
  }
  // Blended as the world draws its colour pass.
  void draw() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
    batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
    for (Record& r : records) {
      writeCells(batcher, *r.sprite);
      if (r.badge) writeCells(batcher, *r.badge);
    }
    batcher.end();
    glDisable(GL_BLEND);
  }
};

// The world's entities as records with sprites of their own, in the state the
// world's last frame left them; false when an entity is of no kind the game
// lists.
bool recordsOf(const WorldGame& game, XBaseGameWorld& world, Reference& reference, std::string& error) {
  const XEntity* player = world.getPlayerID().getTypedObj2<XEntity>();
  if (!player) {
    error = "no player in the level";
    return false;
  }
  reference.playerKind = player->getTypeInfo();
  reference.wanted = &XEntity::mTypeInfo;
  reference.playerLane = player->getLayerIndex();
  std::vector<Record> others;
  auto& items = world.getRenderCollector().mItems;
  for (size_t i = 0; i < items.size(); ++i) {
    XEntity* entity = dynamic_cast<XEntity*>(items[i]);
    // A trigger is listed but draws nothing: the lit pixels tell if it did.
    if (!entity) {
      ++reference.silent;
      continue;
    }
    const EntityKind* kind = nullptr;
    for (const EntityKind& k : game.kinds)
      if (std::strcmp(entity->getTypeInfo()->getName().c_str(), k.className) == 0) kind = &k;
    if (!kind) {
      error = std::string("an entity of no listed kind: ") + entity->getTypeInfo()->getName().c_str();
      return false;
    }
    Record r{std::make_unique<anim2d::AnimatedModel2D>(),
             kind->kind,
             entity->getLayerIndex(),
             boxloop::Record{boxloop::boxOf(*entity), entity->getOffset()},
             nullptr,
             0};
    r.sprite->load(kind->sprite);
    r.sprite->startAnimation(entity->getModel().getCurrentAnimationID(), 1, 0);
    const anim2d::AnimatedModel2D& model = entity->getModel();
    r.sprite->mPosition = model.mPosition;
    r.sprite->mFlip = model.mFlip;
    r.sprite->mZOffsetOn = model.mZOffsetOn;
    r.sprite->mZOffsetRatio = model.mZOffsetRatio;
    r.sprite->update(0);
    const auto* dog = dynamic_cast<const DoubleDog*>(entity);
    if (dog && dog->getLevelModel()) {
      const anim2d::AnimatedModel2D& badge = *dog->getLevelModel();
      r.badge = std::make_unique<anim2d::AnimatedModel2D>();
      r.badge->loadFrom(badge);
      r.badgeAction = badge.getCurrentAnimationID();
      r.badge->startAnimation(r.badgeAction, 1, 0);
      r.badge->mPosition = badge.mPosition;
      r.badge->update(0);
    }
    (entity == player ? reference.records : others).push_back(std::move(r));
  }
  if (reference.records.empty()) {
    error = "the player is not drawn";
    return false;
  }
  for (Record& r : others) reference.records.push_back(std::move(r));
  return true;
}

void runWorldGame(benchmark::State& state, const WorldGame& game) {
  configure(game);
  std::unique_ptr<XBaseGameWorld> world(game.make());
  world->loadTerrainFromXML(game.level);
  world->loadEntityFromXML(game.level);
  world->getCameraPtr()->setStaticMode();
  world->getCameraPtr()->s_setCameraPosition(240, 136);
  world->buildLevel();
  // The collectors fill while the world draws.
  world->update(1.0f / 60);
  world->render();
  const int inLevel = static_cast<int>(world->getRenderCollector().mItems.size());
  // Blocks push each other apart: they stand on every fourth row and every
  // other column, 48 by 44 apart, the other items between them.
  std::vector<const EntityKind*> blocks, others;
  for (const EntityKind& k : game.kinds)
    if (k.kind == kBlock)
      blocks.push_back(&k);
    else if (k.kind != kPlayer && k.kind != kFollower)
      others.push_back(&k);
  for (int i = 0; i < kCollected - inLevel && yOf(game, i) < 130; ++i) {
    const int column = i % game.columns, row = i / game.columns;
    const bool blockSlot = !blocks.empty() && (others.empty() || (column % 2 == 0 && row % 4 == 0));
    const std::vector<const EntityKind*>& from = blockSlot ? blocks : others;
    const EntityKind& k = *from[static_cast<size_t>(blockSlot ? column / 2 + row : i) % from.size()];
    const float x = xOf(game, i), y = yOf(game, i);
    if (!world->createDynamicObject(Box(x, y, x + 1, y + 1), k.className, k.sprite, 4)) {
      state.SkipWithError(k.className);
      return;
    }
  }
  world->update(1.0f / 60);
  RH_ClearScreen();
  RH_Set2DMode(0, 0, 480, 272);
  world->render();
  Morvanta::Zuli::ZuliOpenGLConfig& gl = benchContext();
  const long litByWorld = litPixels(gl);
  const size_t drawn = world->getRenderCollector().mItems.size();

  Reference reference;
  std::string error;
  if (!recordsOf(game, *world, reference, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RH_ClearScreen();
  RH_Set2DMode(0, 0, 480, 272);
  reference.draw();
  const long litByHand = litPixels(gl);
  reference.frame(0);
  if (drawn != reference.records.size() + reference.silent || litByWorld != litByHand || reference.met != 0 ||
      litByHand == 0) {
    std::fprintf(stderr, "%s: the world drew %zu sprites, %ld lit pixels; the reference %zu, %ld, %d met\n", game.level,
                 drawn, litByWorld, reference.records.size(), litByHand, reference.met);
    state.SkipWithError("the world and the reference do different work");
    return;
  }
  timeWorldAgainst(state, *world, [&reference](float dt) { reference.frame(dt); });
  state.counters["lit"] = static_cast<double>(litByWorld);
  if (reference.met != 0 || world->isPlayerArrive() || world->isTimeUp())
    state.SkipWithError("an item was met or the run ended: the frames did other work");
}

void BM_TowChase(benchmark::State& state) { runWorldGame(state, kTow); }
BENCHMARK(BM_TowChase)->Unit(benchmark::kMicrosecond);
void BM_LetterChase(benchmark::State& state) { runWorldGame(state, kSkelvane); }
BENCHMARK(BM_LetterChase)->Unit(benchmark::kMicrosecond);
void BM_DogRecordRun(benchmark::State& state) { runWorldGame(state, kDogRun); }
BENCHMARK(BM_DogRecordRun)->Unit(benchmark::kMicrosecond);
void BM_Race(benchmark::State& state) { runWorldGame(state, kRace); }
BENCHMARK(BM_Race)->Unit(benchmark::kMicrosecond);
void BM_DogRace(benchmark::State& state) { runWorldGame(state, kDogRace); }
BENCHMARK(BM_DogRace)->Unit(benchmark::kMicrosecond);

}  // namespace
