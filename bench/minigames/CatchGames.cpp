// The catch games' busiest running frame: 200 listed items, none of which
// is caught, missed or cleaned away, so every frame does the same work. Each
// item wears a 24 x 24 one-quad visual (a crate's letter one inside the
// crate's), which is its judge box at its hot point; a turnstile item is its
// hot point and radius.
//
// Both sides make these tests each frame over every item and then draw
// every item's quad in the list's order. Berry: the
// basket's rectangle, the disappear line. Penguin: the boat's opening, two
// walls and floor, the no-catch zone, the line. Crateloft: the vehicle's
// judge box, the crate's disappear and complete-appear lines or the bonus's
// two reverse lines and disappear line, the clean-up band. Gantrix: every
// gate's circle and the entry's, the flying items' appear line, the
// clean-up band. Ours is the scenes' own frame (item frames, their lookups,
// the games' bookkeeping) and the item layer drawn through the framework; the
// reference runs the tests over plain records and writes the quads into one
// Render2D batch. After one frame of each, both must have met no item, every
// item must still be listed and both must draw the same picture, or the
// benchmark stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "BenchTitle.h"
#include "MiniGameBenches.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchScene.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftLetter.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftScene.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItem.h"
#include "MiniGames/CatchObject/Gantrix/GantrixScene.h"
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "MiniGames/CatchObject/PenguinCatch/PenguinCatchScene.h"
#include "WorldFrameTiming.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "XuiBenchQuad.h"

namespace {

const int kItems = 200;
const float kItem = 24;
typedef CatchObjectItemBase::Vec3 Vec3;
typedef CatchObjectItemFactory F;

// Items spread over the upper screen, away from the basket, the boat and the
// turnstile's gates.
Vec3 Place(int i) { return Vec3(static_cast<float>(20 + (i * 37) % 440), static_cast<float>(10 + (i * 13) % 120), 0); }

// What an item's tests read: its judge box (or point), the hot point the
// clean-up reads and where its quad is drawn, and its kind.
struct Record {
  float x, y, w, h;
  float hotX, hotY;
  int caught, kind;
};

// The scenes, their items and the records, made once for the run.
struct CatchGames {
  bool ready = false;
  CatchObjectVehicle vehicle;
  // Made once the framework runs, gone before it stops.
  std::unique_ptr<BerryCatchScene> berry;
  std::unique_ptr<PenguinCatchScene> penguin;
  std::unique_ptr<CrateloftScene> crateloft;
  std::unique_ptr<GantrixScene> gantrix;
  std::vector<Record> catches, crates, turnstile;
  // Each game's item layer, holding its items in the list's order.
  _XUIOBJ* layers[4] = {};
  ~CatchGames() {
    if (!ready) return;
    for (CatchObjectSceneBase* scene :
         std::vector<CatchObjectSceneBase*>{berry.get(), penguin.get(), crateloft.get(), gantrix.get()})
      scene->mItems.clear();
    for (_XUIOBJ* layer : layers)
      if (layer) XuiDestroyObject(layer);
    Xui::XuiDestroyObjectInQueue();
    berry.reset();
    penguin.reset();
    crateloft.reset();
    gantrix.reset();
    CatchObjectParamReader::Destroy();
  }
};
CatchGames* gGames = nullptr;

// The item frame in the layer, at its hot point, in the visual.
template <class Item>
_XUIOBJ* MakeItem(_XUIOBJ* layer, int i, int kind, const char* visual) {
  _XUIOBJ* element = nullptr;
  if (XuiCreateObject("ISCatchObjectItemFrame", &element) < 0 || !element) return nullptr;
  XuiElementAddChild(layer, element);
  CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
  Item* item = new Item;
  frame->Attach(item);
  item->mObject = element;
  item->mItemKind = kind;
  item->mHotPoint = Place(i);
  const float at[3] = {item->mHotPoint.x, item->mHotPoint.y, 0};
  XuiElementSetPosition(element, at);
  XuiElementSetBounds(element, kItem, kItem);
  Xui::XuiControlSetVisual(element, visual);
  return element;
}

// The configuration the frames read: judge boxes, lines and the clean-up
// band that keep every item in play.
void Configure(CatchObjectParamReader& reader) {
  reader.Load(nullptr);
  CatchObjectParamGame& game = reader.mGame;
  game.mDisappearLine = 260;
  game.mJudgeWidth = 40;
  game.mJudgeHeight = 20;
  game.mCheckGetInAA = Vec3(-20, -10, 0);
  game.mCheckGetInBB = Vec3(20, 0, 0);
  game.mCheckGetCatchedAA = Vec3(-20, 0, 0);
  game.mCheckGetCatchedBB = Vec3(20, 10, 0);
  game.mCheckNoCatchAA = Vec3(-60, 0, 0);
  game.mCheckNoCatchBB = Vec3(-40, 30, 0);
  game.mBorder = 4;
  game.mAppearLine = -50;
  game.mScreenTop = 0;
  game.mScreenBottom = 480;
  game.mCleanBorder = 0;
  reader.mLetter.mDisappearLine = 260;
  reader.mLetter.mCompleteAppearLine = 600;
  reader.mNormalReverseLineLeft = -40;
  reader.mNormalReverseLineRight = 520;
  reader.mGXEnterPoint = Vec3(240, 240, 0);
  reader.mGXEnterRadio = 10;
  reader.mGXGatePoints = {Vec3(200, 200, 0), Vec3(240, 190, 0), Vec3(280, 200, 0)};
}

bool Build(CatchGames& g) {
  if (!startXui()) return false;
  g.ready = true;
  g.berry.reset(new BerryCatchScene);
  g.penguin.reset(new PenguinCatchScene);
  g.crateloft.reset(new CrateloftScene);
  g.gantrix.reset(new GantrixScene);
  Configure(CatchObjectParamReader::Get());
  g.vehicle.mHotPoint = Vec3(240, 230, 0);
  g.berry->mVehicle = &g.vehicle;
  g.penguin->mVehicle = &g.vehicle;
  g.penguin->mAddOn.Initial(&g.vehicle.mHotPoint);
  g.crateloft->mVehicle = &g.vehicle;
  for (_XUIOBJ*& layer : g.layers) {
    if (XuiCreateObject("XuiGroup", &layer) < 0 || !layer) return false;
    XuiElementSetBounds(layer, 480, 272);
  }
  for (int i = 0; i < kItems; ++i) {
    const bool crate = i % 2 == 0;
    _XUIOBJ* made[] = {
        MakeItem<CatchObjectClickableItem>(g.layers[0], i, BerryCatchItemFactory::kTreeItem, "BenchCatch"),
        MakeItem<CatchObjectPhysicalItem>(g.layers[1], i, F::eItem_Physical, "BenchCatch"),
        crate ? MakeItem<CrateloftLetter>(g.layers[2], i, F::eItem_Letter, "BenchCrate")
              : MakeItem<CatchObjectNormal>(g.layers[2], i, F::eItem_Normal, "BenchCatch"),
        i % 4 == 3 ? MakeItem<CatchObjectPhysicalItem>(g.layers[3], i, F::eItem_Physical, "BenchCatch")
                   : MakeItem<GantrixItem>(g.layers[3], i, F::eItem_GXItem, "BenchCatch")};
    for (_XUIOBJ* item : made)
      if (!item) return false;
    g.berry->mItems.push_back(made[0]);
    g.penguin->mItems.push_back(made[1]);
    g.crateloft->mItems.push_back(made[2]);
    g.gantrix->mItems.push_back(made[3]);
    if (GantrixItem* turnstile = dynamic_cast<GantrixItem*>(CatchObjectItemFrame::FromHandle(made[3])->mItem))
      turnstile->mRadio = 8;
    Vec3 const at = Place(i);
    g.catches.push_back(Record{at.x, at.y, kItem, kItem, at.x, at.y, 0, i % 2});
    g.crates.push_back(Record{at.x, at.y, kItem, kItem, at.x, at.y, 0, crate ? F::eItem_Letter : F::eItem_Normal});
    g.turnstile.push_back(i % 4 == 3 ? Record{at.x, at.y, kItem, kItem, at.x, at.y, 0, F::eItem_Physical}
                                     : Record{at.x, at.y, 0, 0, at.x, at.y, 0, F::eItem_GXItem});
  }
  // The crates' letters take their visual with their resources.
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiBroadcastMessage(g.layers[2], &resources);
  return true;
}

CatchGames* Games() {
  if (!gGames) {
    gGames = new CatchGames;
    if (!Build(*gGames)) {
      delete gGames;
      gGames = nullptr;
    }
  }
  return gGames;
}

bool Apart(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
  return ax + aw < bx || bx + bw < ax || ay + ah < by || by + bh < ay;
}
bool Within(float x, float y, const Vec3& centre, float reach) {
  return (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) < reach * reach;
}
// The clean-up's band: an item beyond both of its ends goes.
bool Cleaned(float x) { return (x - 480) * (x - 0) > 0; }

// Items still listed and none caught: every frame did the same work.
bool Untouched(const CatchObjectSceneBase& scene) {
  if (scene.mItems.size() != static_cast<size_t>(kItems)) return false;
  for (_XUIOBJ* element : scene.mItems) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
    if (!frame || !frame->mItem || frame->mItem->mCatched != 0) return false;
  }
  return true;
}

// Null, the benchmark stopped, when the items could not be made.
CatchGames* GamesOrStop(benchmark::State& state) {
  CatchGames* g = Games();
  if (!g) state.SkipWithError("the items could not be made");
  return g;
}

// Every record's quad at its hot point, in the list's order, in one batch.
void DrawQuads(const std::vector<Record>& records) {
  drawBenchQuads([&records](auto put) {
    for (const Record& r : records) put(r.hotX, r.hotY, kItem, kItem);
  });
}

void RunCatchGame(benchmark::State& state, const CatchObjectSceneBase& scene, _XUIOBJ* layer,
                  const std::vector<Record>& records, const std::function<void()>& frame,
                  const std::function<int()>& reference) {
  // Items met, on the frame drawn alone and then while timing.
  int hits = 0;
  const auto agree = [&](const CheckFrame& check) {
    if (Untouched(scene) && hits == 0 && check.samePicture) return true;
    std::fprintf(stderr, "catch: %d met, pictures %s\n", hits, check.samePicture ? "equal" : "differ");
    return false;
  };
  const bool timed = timeSidesThatAgree(
      state, 0,
      [&](float) {
        frame();
        drawXuiElement(layer);
      },
      [&](float) {
        hits += reference();
        DrawQuads(records);
      },
      agree);
  if (timed && (!Untouched(scene) || hits != 0)) state.SkipWithError("an item was met while timing");
}

void BM_BerryCatch(benchmark::State& state) {
  CatchGames* g = GamesOrStop(state);
  if (!g) return;
  RunCatchGame(
      state, *g->berry, g->layers[0], g->catches,
      [g] {
        g->berry->CheckCatchObject();
        g->berry->CheckItemEx();
        g->berry->AttachObject();
      },
      [g] {
        float const hx = g->vehicle.mHotPoint.x, hy = g->vehicle.mHotPoint.y;
        int hits = 0;
        for (const Record& r : g->catches) {
          if (r.caught) continue;
          if (!Apart(r.x, r.y, r.w, r.h, hx - 20, hy - 10, 40, 20)) ++hits;
          if (r.y + r.h > 260) ++hits;
        }
        return hits;
      });
}
BENCHMARK(BM_BerryCatch)->Unit(benchmark::kMicrosecond);

void BM_PenguinCatch(benchmark::State& state) {
  CatchGames* g = GamesOrStop(state);
  if (!g) return;
  RunCatchGame(
      state, *g->penguin, g->layers[1], g->catches,
      [g] {
        g->penguin->CheckCatchObject();
        g->penguin->CheckItemEx();
        g->penguin->AttachObject();
      },
      [g] {
        float const hx = g->vehicle.mHotPoint.x, hy = g->vehicle.mHotPoint.y;
        int hits = 0;
        for (const Record& r : g->catches) {
          if (r.caught) continue;
          hits += !Apart(r.x, r.y, r.w, r.h, hx - 20, hy - 10, 40, 10);
          hits += !Apart(r.x, r.y, r.w, r.h, hx - 24, hy, 4, 14);
          hits += !Apart(r.x, r.y, r.w, r.h, hx - 24, hy + 10, 48, 4);
          hits += !Apart(r.x, r.y, r.w, r.h, hx + 20, hy, 4, 14);
          hits += !Apart(r.x, r.y, r.w, r.h, hx - 60, hy, 20, 30);
          hits += r.y + r.h > 260;
        }
        return hits;
      });
}
BENCHMARK(BM_PenguinCatch)->Unit(benchmark::kMicrosecond);

void BM_Crateloft(benchmark::State& state) {
  CatchGames* g = GamesOrStop(state);
  if (!g) return;
  RunCatchGame(
      state, *g->crateloft, g->layers[2], g->crates,
      [g] {
        g->crateloft->CheckCatchObject();
        g->crateloft->CheckItemEx();
        g->crateloft->TatchObject();
        g->crateloft->CleanItem();
      },
      [g] {
        float const hx = g->vehicle.mHotPoint.x, hy = g->vehicle.mHotPoint.y;
        int hits = 0;
        for (const Record& r : g->crates) {
          if (r.caught) continue;
          hits += !(r.x + r.w < hx - 20 || r.x > hx + 20 || r.y + r.h < hy - 10 || r.y > hy + 10);
          if (r.kind == F::eItem_Letter) {
            hits += r.y + r.h > 260;
            hits += r.x > 600;
          } else {
            const float speed = 0;  // a bonus standing on the belt
            hits += (r.x > 520 && speed > 0) || (r.x < -40 && speed < 0);
            hits += r.x >= -40 && r.x <= 520 && r.y + r.h > 260;
          }
          hits += Cleaned(r.hotX);
        }
        return hits;
      });
}
BENCHMARK(BM_Crateloft)->Unit(benchmark::kMicrosecond);

void BM_Gantrix(benchmark::State& state) {
  CatchGames* g = GamesOrStop(state);
  if (!g) return;
  RunCatchGame(
      state, *g->gantrix, g->layers[3], g->turnstile,
      [g] {
        g->gantrix->CheckCatchObject();
        g->gantrix->CheckItemEx();
        g->gantrix->CleanItem();
      },
      [g] {
        const CatchObjectParamReader& reader = CatchObjectParamReader::Get();
        int hits = 0;
        for (const Record& r : g->turnstile) {
          if (r.caught) continue;
          if (r.kind == F::eItem_GXItem) {
            for (const Vec3& gate : reader.mGXGatePoints) hits += Within(r.x, r.y, gate, 8);
            hits += Within(r.x, r.y, reader.mGXEnterPoint, 8 + reader.mGXEnterRadio);
          } else {
            const float speed = 0, line = reader.mGame.mAppearLine;  // a flying item crossing it scores
            hits += r.x > line && r.x + speed < line;
          }
          hits += Cleaned(r.hotX);
        }
        return hits;
      });
}
BENCHMARK(BM_Gantrix)->Unit(benchmark::kMicrosecond);

}  // namespace

void releaseCatchGames() {
  delete gGames;
  gGames = nullptr;
}
