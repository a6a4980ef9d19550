// The cake game's busiest frame: the full cake, three tiers, the top one's
// cream and its three decorations, with the eight cups, the five decorations
// and the cake item on the table, the child resting between drops: every
// frame does the same work. The scene has the elements the game finds by id,
// laid out as the sample's, each picture a one-quad visual whose quad a
// reference can write; the cake is built by the game's own drops.
//
// Both sides do this work each frame: the game's clock (the idle time toward
// its prompt) and every shown picture's quad drawn in the scene's order.
// Ours is the game's update through its states and phases, the framework's
// timers and timelines, and the scene drawn through the framework; the
// reference writes the same quads, from plain records, into one Render2D
// batch. Before timing, each side draws one frame alone: identical pixels, or
// the benchmark stops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchTitle.h"
#include "MiniGameBenches.h"
#include "MiniGames/Base/MiniGameState.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "WorldFrameTiming.h"
#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "XuiBenchQuad.h"

namespace {

const int kFrameMs = 17;
const float kFrame = kFrameMs / 1000.0f;

std::string el(const char* cls, const std::string& id, float x, float y, float w, float h,
               const std::string& visual = "", const std::string& children = "", bool shown = true) {
  return std::string("<") + cls + "><Properties><Id>" + id + "</Id><Position>" + std::to_string(x) + "," +
         std::to_string(y) + ",0</Position><Width>" + std::to_string(w) + "</Width><Height>" + std::to_string(h) +
         "</Height>" + (shown ? "" : "<Show>false</Show>") + (visual.empty() ? "" : "<Visual>" + visual + "</Visual>") +
         "</Properties>" + children + "</" + cls + ">";
}

// The game's scene: the table's cups and decorations, the cake item, three
// dishes of a tier, a cream and six decoration slots each (hidden until the
// game shows them), the buttons and the input mask.
std::string cakeScene() {
  std::string items;
  for (int i = 1; i <= 8; ++i)
    items += el("XuiControl", "D_Cup_0" + std::to_string(i), 8 + 36.0f * i, 8, 28, 28, "BenchItem");
  const char* decorations[] = {"D_Strawberry", "D_Blueness", "D_Cherry", "D_Flower01", "D_Flower02"};
  for (int i = 0; i < 5; ++i) items += el("XuiControl", decorations[i], 420, 40 + 36.0f * i, 28, 28, "BenchItem");
  items += el("XuiGroup", "Shelf", 0, 0, 480, 272, "", el("XuiControl", "D_Cake", 20, 200, 40, 40, "BenchItem"));
  std::string dishes;
  for (int t = 1; t <= 3; ++t) {
    std::string slots;
    for (int k = 1; k <= 3; ++k)
      for (int j = 1; j <= k; ++j)
        slots += el("ISTouchAnimation", "Decorate" + std::to_string(k) + "_" + std::to_string(j),
                    10 + 30.0f * static_cast<float>(j - 1), 0, 16, 16, "", "", false);
    const float y = 200 - 40.0f * static_cast<float>(t - 1);
    dishes += el("XuiGroup", "DishCake" + std::to_string(t), 180, y, 120, 40, "",
                 el("ISTouchAnimation", "Cake" + std::to_string(t), 0, 10, 120, 30, "CakeBase", "", false) +
                     el("ISTouchAnimation", "Cream", 0, 4, 120, 8, "DishCake1_1", "", false) +
                     el("XuiGroup", "Decorates", 20, -12, 100, 16, "", slots));
  }
  const std::string buttons = el("XuiButton", "Undo", 10, 60, 40, 20) + el("XuiButton", "Clear", 10, 90, 40, 20) +
                              el("XuiButton", "OK", 10, 120, 40, 20) + el("XuiButton", "Quit", 10, 150, 40, 20) +
                              el("XuiElement", "InputMask", 0, 0, 0, 0) + el("XuiGroup", "Table", 0, 0, 480, 272);
  return "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>Cake</Id><Width>480</Width><Height>272"
         "</Height></Properties>" +
         items + el("XuiGroup", "Cakes", 0, 0, 480, 272, "", dishes) + buttons + "</XuiScene></XuiCanvas>";
}

// One shown picture as plain values.
struct Quad {
  float x, y, w, h;
};

struct CakeBench {
  _XUIOBJ* scene = nullptr;
  std::unique_ptr<MGStepByStep2> game;
  std::vector<Quad> quads;
  float idle = 0;

  void frame() {
    game->update(kFrame);
    runXuiFrame(kFrameMs, scene);
  }

  void reference(float dt) {
    idle += dt * 1000.0f;
    if (idle > 10000.0f) idle = 0;
    drawBenchQuads([this](auto put) {
      for (const Quad& q : quads) put(q.x, q.y, q.w, q.h);
    });
  }

  // The shown bench quads of the scene in drawing order, where the
  // framework's last drawing put them.
  void collect(_XUIOBJ* h, bool shown) {
    for (_XUIOBJ* c = nullptr; h && (c ? XuiElementGetNext(c, &c) : XuiElementGetFirstChild(h, &c)) >= 0 && c;) {
      Xui::XuiElement* e = Xui::XuiElementFromHandle(c);
      const bool visible = shown && e && e->Show && e->m_bShowState && e->Opacity > 0;
      if (visible && XuiDynamicCast(c, BenchQuad::s_hClass)) {
        const float* m = e->m_matFullXForm.data();
        quads.push_back(Quad{m[12], m[13], e->Width, e->Height});
      }
      _XUIOBJ* visual = nullptr;
      if (visible && Xui::XuiControlFromHandle(c) && XuiControlGetVisual(c, &visual) >= 0 && visual)
        collect(visual, true);
      collect(c, visible);
    }
  }

  ~CakeBench() {
    if (game) game->exit();
    game.reset();
    if (scene) XuiDestroyObject(scene);
    Xui::XuiDestroyObjectInQueue();
  }
};

void drop(CakeBench& b, const char* id) {
  _XUIOBJ* item = XuiGetOuter(Xui::XuiFindChildAll(b.scene, id, nullptr));
  XUIMessageDragDrop payload{0, 0, item, nullptr};
  std::int32_t handled = 0;
  b.game->onDragDrop(&payload, handled);
  for (int i = 0; i < 30; ++i) {
    b.game->update(kFrame);
    XuiTimersRun(kFrameMs);
    XuiAnimRun(kFrameMs);
  }
}

CakeBench* makeCake(std::string& error) {
  if (!startXui()) {
    error = "the framework does not start";
    return nullptr;
  }
  const std::string path = benchScratch() + "/bench-cake.xui";
  std::ofstream(path) << cakeScene();
  auto b = std::make_unique<CakeBench>();
  if (XuiSceneCreate("", path.c_str(), nullptr, &b->scene) != 0 || !b->scene) {
    error = "the cake scene does not load";
    return nullptr;
  }
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiBroadcastMessage(b->scene, &resources);
  MiniGameParams params;
  params.prefix = "Book.LanternFox.MiniGame1.";
  b->game.reset(new MGStepByStep2(params, b->scene));
  b->game->enter();
  b->game->update(0);
  b->game->swichState(MiniGameState::kId);
  for (const char* id : {"D_Cake", "D_Cake", "D_Cake", "D_Cup_03", "D_Strawberry", "D_Cherry", "D_Flower01"})
    drop(*b, id);
  // The transforms are the ones the last frame's drawing worked out.
  b->frame();
  b->collect(b->scene, true);
  return b.release();
}

void BM_Cake(benchmark::State& state) {
  const std::unique_ptr<CakeBench> made = madeOrStop(state, makeCake);
  if (!made) return;
  CakeBench& b = *made;
  const auto agree = [&b](const CheckFrame& check) {
    // The table's 14 pictures and the cake's 3 tiers, a cream and 3 decorations.
    if (b.quads.size() == 21 && check.samePicture && check.lit != 0) return true;
    std::fprintf(stderr, "cake: %zu pictures, %ld lit pixels, pictures %s\n", b.quads.size(), check.lit,
                 check.samePicture ? "equal" : "differ");
    return false;
  };
  if (!timeSidesThatAgree(
          state, kFrame, [&b](float) { b.frame(); }, [&b](float dt) { b.reference(dt); }, agree))
    return;
  state.counters["pictures"] = static_cast<double>(b.quads.size());
}
BENCHMARK(BM_Cake)->Unit(benchmark::kMicrosecond);

}  // namespace
