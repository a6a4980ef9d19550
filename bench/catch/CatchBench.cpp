// One running frame of the berry game (catch test, shakes and misses, the
// ride-along) and of the penguin game (the boat's boxes, misses, the
// ride-along) over 200 listed items, none of which is caught or missed, so
// every frame does the same work. The items have no visual, so their judge
// boxes are points at their hot points. The reference runs the same box tests in
// a hand-written loop over plain records; the ratio is what the item frames,
// their lookups and the games' bookkeeping cost on top.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <cstdio>
#include <vector>

#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchScene.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "MiniGames/CatchObject/PenguinCatch/PenguinCatchScene.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

const int kItems = 200;
typedef CatchObjectItemBase::Vec3 Vec3;

// Items spread over the upper screen, away from the basket and the boat.
Vec3 Place(int i) { return Vec3(static_cast<float>(20 + (i * 37) % 440), static_cast<float>(10 + (i * 13) % 120), 0); }

struct Record {
  float x, y, w, h, vx;
  int caught, kind;
};

std::vector<_XUIOBJ*> gFrames;
CatchObjectVehicle gVehicle;
BerryCatchScene* gBerry = nullptr;
PenguinCatchScene* gPenguin = nullptr;
std::vector<Record> gRecords;

template <class Item>
_XUIOBJ* MakeItem(int i, int kind) {
  _XUIOBJ* element = nullptr;
  if (XuiCreateObject("ISCatchObjectItemFrame", &element) < 0 || !element) return nullptr;
  CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(element);
  Item* item = new Item;
  frame->Attach(item);
  item->mObject = element;
  item->mItemKind = kind;
  item->mHotPoint = Place(i);
  return element;
}

bool Build() {
  CatchObjectParamReader& reader = CatchObjectParamReader::Get();
  reader.Load(nullptr);
  reader.mGame.mDisappearLine = 260;
  reader.mGame.mJudgeWidth = 40;
  reader.mGame.mJudgeHeight = 20;
  reader.mGame.mCheckGetInAA = Vec3(-20, -10, 0);
  reader.mGame.mCheckGetInBB = Vec3(20, 0, 0);
  reader.mGame.mCheckGetCatchedAA = Vec3(-20, 0, 0);
  reader.mGame.mCheckGetCatchedBB = Vec3(20, 10, 0);
  reader.mGame.mCheckNoCatchAA = Vec3(-60, 0, 0);
  reader.mGame.mCheckNoCatchBB = Vec3(-40, 30, 0);
  reader.mGame.mBorder = 4;
  gVehicle.mHotPoint = Vec3(240, 230, 0);
  gBerry = new BerryCatchScene;
  gBerry->mVehicle = &gVehicle;
  gPenguin = new PenguinCatchScene;
  gPenguin->mVehicle = &gVehicle;
  gPenguin->mAddOn.Initial(&gVehicle.mHotPoint);
  for (int i = 0; i < kItems; ++i) {
    _XUIOBJ* tree = MakeItem<CatchObjectClickableItem>(i, BerryCatchItemFactory::kTreeItem);
    _XUIOBJ* falling = MakeItem<CatchObjectPhysicalItem>(i, CatchObjectItemFactory::eItem_Physical);
    if (!tree || !falling) return false;
    gBerry->mItems.push_back(tree);
    gPenguin->mItems.push_back(falling);
    Vec3 const at = Place(i);
    gRecords.push_back(Record{at.x, at.y, 0, 0, 0, 0, i % 2});
  }
  return true;
}

void BM_BerryFrame(benchmark::State& state) {
  for (auto _ : state) {
    gBerry->CheckCatchObject();
    gBerry->CheckItemEx();
    gBerry->AttachObject();
  }
}
BENCHMARK(BM_BerryFrame);

void BM_PenguinFrame(benchmark::State& state) {
  for (auto _ : state) {
    gPenguin->CheckCatchObject();
    gPenguin->CheckItemEx();
    gPenguin->AttachObject();
  }
}
BENCHMARK(BM_PenguinFrame);

bool Apart(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
  return ax + aw < bx || bx + bw < ax || ay + ah < by || by + bh < ay;
}

// The berry frame's tests by hand: the basket's rectangle, the line.
void BM_BerryPlainLoop(benchmark::State& state) {
  float const hx = gVehicle.mHotPoint.x, hy = gVehicle.mHotPoint.y;
  for (auto _ : state) {
    int hits = 0;
    for (Record& r : gRecords) {
      if (r.caught) continue;
      if (!Apart(r.x, r.y, r.w, r.h, hx - 20, hy - 10, 40, 20)) ++hits;
      if (r.y + r.h > 260) ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_BerryPlainLoop);

// The penguin frame's tests by hand: opening, two walls and floor, no-catch
// zone and the line.
void BM_PenguinPlainLoop(benchmark::State& state) {
  float const hx = gVehicle.mHotPoint.x, hy = gVehicle.mHotPoint.y;
  for (auto _ : state) {
    int hits = 0;
    for (Record& r : gRecords) {
      if (r.caught) continue;
      hits += !Apart(r.x, r.y, r.w, r.h, hx - 20, hy - 10, 40, 10);
      hits += !Apart(r.x, r.y, r.w, r.h, hx - 24, hy, 4, 14);
      hits += !Apart(r.x, r.y, r.w, r.h, hx - 24, hy + 10, 48, 4);
      hits += !Apart(r.x, r.y, r.w, r.h, hx + 20, hy, 4, 14);
      hits += !Apart(r.x, r.y, r.w, r.h, hx - 60, hy, 20, 30);
      hits += r.y + r.h > 260;
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_PenguinPlainLoop);

}  // namespace

int main(int argc, char** argv) {
  Xui::XuiInstallElementLibrary();
  XUIClass const frame = CatchObjectItemFrame::ClassRecord("ISCatchObjectItemFrame", "XuiControl");
  if (XuiInit(nullptr) < 0 || XuiBuildInheritingTree() < 0 ||
      XuiRegisterClass(&frame, &CatchObjectItemFrame::s_hClass) < 0 || !Build()) {
    std::fprintf(stderr, "bench_catch: the items could not be made\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("berry frame / plain loop", "BM_BerryFrame", "BM_BerryPlainLoop");
  reporter.printRatio("penguin frame / plain loop", "BM_PenguinFrame", "BM_PenguinPlainLoop");
  for (_XUIOBJ* item : gBerry->mItems) XuiDestroyObject(item);
  for (_XUIOBJ* item : gPenguin->mItems) XuiDestroyObject(item);
  Xui::XuiDestroyObjectInQueue();
  gBerry->mItems.clear();
  gPenguin->mItems.clear();
  delete gBerry;
  delete gPenguin;
  CatchObjectParamReader::Destroy();
  XuiUninit();
  return 0;
}
