// The cake game's presentation: the scene follows the cake model.
#include <cstdio>

#include "MiniGames/StepByStep/StepByStepDescriptions.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/ISSnd.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// The visual shown for each decoration index: the two flowers are crossed.
constexpr char const* decorate_visual_ids[MGStepByStep2::kDecorateCount] = {"Strawberry", "blueness", "Cherry",
                                                                            "Flower02", "Flower01"};
// The first slot of the layout for one, two and three decorations.
constexpr int decorateVisualOffsets[MGStepByStep2::kMaxDecorates] = {0, 1, 3};

void Show(_XUIOBJ* h, bool show) { IStage::ISSendShowState(h, show ? 1 : 0); }

}  // namespace

void MGStepByStep2::enableInput(bool enable) {
  // The mask shown over the scene takes every touch.
  if (m_pInputMask) IStage::ISSendShowState(m_pInputMask, enable ? 0 : 1);
}

void MGStepByStep2::updateUI() {
  m_OpInfo.mIdleTime = 0;
  if (m_OpInfo.mCakeCount >= kMaxCakes) {
    m_nDropMask &= ~kDropCake;
    // Hidden only on the change to disabled; later updates with three tiers do not replay it.
    if (m_UI.cakeItem && XuiControlIsEnabled(m_UI.cakeItem)) {
      IStage::ISSendEnableState(m_UI.cakeItem, 0);
      XuiControlPlayVisualRangeEx(m_UI.cakeItem, "Hide", "Hide", "EndHide", 1);
    }
  } else {
    // The item blinks only when it becomes available again, as when an undo goes from three tiers
    // to two. The mask starts as -1, with every bit set, so the first tier of a new cake causes no
    // blink.
    bool const wasClear = (m_nDropMask & kDropCake) == 0;
    m_nDropMask |= kDropCake;
    IStage::ISSendEnableState(m_UI.cakeItem, 1);
    if (wasClear) XuiControlPlayVisualRangeEx(m_UI.cakeItem, "Blink", "Blink", "BlinkLoop", 0);
  }
  bool const anyOp = !m_OpInfo.mHistory.empty();
  IStage::ISSendEnableState(m_UI.undo, anyOp);
  IStage::ISSendEnableState(m_UI.clear, anyOp);
  IStage::ISSendEnableState(m_UI.ok, hasCakeBase());
}

// Called after the model has changed. Adding the first tier gives t = 1 and shows cakes[0];
// removing the third gives t = 2 and hides cakes[2].
void MGStepByStep2::anim_cake(bool show) {
  int const t = m_OpInfo.mCakeCount;
  if (show) {
    if (t < 1 || t > kMaxCakes) return;
    Show(m_UI.cakes[t - 1], true);
    ISAnim_Play(m_UI.cakes[t - 1], "<CakeBase>Show", nullptr);
    if (t == 2) ISSnd_PlaySequence(CakeCues::kPlacementLayer2, 0, 2, 2, 0, nullptr, 0);
  } else {
    // t is the index of the tier just removed.
    if (t < 0 || t >= kMaxCakes) return;
    ISAnim_Play(m_UI.cakes[t], "<CakeBase>Hide", nullptr);
  }
}

void MGStepByStep2::anim_cream(bool show) {
  int const t = m_OpInfo.mCakeCount;
  if (t < 1 || t > kMaxCakes) return;
  _XUIOBJ* const cream = m_UI.creams[t - 1];
  if (show) {
    if (m_OpInfo.mCurrentCream < 0) return;
    char action[32];
    // Cream values start at 0 and action names at 1, so cup 0 plays <DishCake1_1>Show. The
    // DishCake1 part is the same for all tiers.
    std::snprintf(action, sizeof action, "<DishCake1_%d>Show", m_OpInfo.mCurrentCream + 1);
    Show(cream, true);
    ISAnim_Play(cream, action, nullptr);
    add_vfx("EffectStar2", "Show", cream, 0);
  } else {
    Show(m_UI.cakes[t - 1], true);
    ISAnim_Play(cream, "Hide", nullptr);
  }
}

void MGStepByStep2::anim_flush_cream() {
  int const t = m_OpInfo.mCakeCount;
  if (t < 1 || t > kMaxCakes) return;
  add_vfx("EffectStar2", "Show", m_UI.creams[t - 1], 0);
}

// Each count has its own layout: slot 0 for one decoration, 1 and 2 for two, 3 to 5 for three. A
// change of count therefore hides the whole old layout and shows the new one.
void MGStepByStep2::anim_decorate(std::deque<std::int32_t> const& before, std::deque<std::int32_t> const& after) {
  int const t = m_OpInfo.mCakeCount;
  if (t < 1 || t > kMaxCakes) return;
  _XUIOBJ* const* slots = m_UI.decorateSlots[t - 1];
  std::size_t const oldCount = before.size();
  // With equal counts the layout stays and its slots just get new actions, as when a fourth
  // decoration pushes out the oldest.
  if (oldCount != after.size() && oldCount > 0 && oldCount <= static_cast<std::size_t>(kMaxDecorates)) {
    int const first = decorateVisualOffsets[oldCount - 1];
    for (std::size_t k = 0; k < oldCount; ++k) ISAnim_Play(slots[first + k], "Hide", nullptr);
  }
  std::size_t const n = after.size();
  // Undoing the last decoration ends here, with the old layout hidden and nothing to show.
  if (n == 0 || n > static_cast<std::size_t>(kMaxDecorates)) return;
  // For decorations 0 and then 4, first is 1: the newer 4 goes to slot 1 and 0 to slot 2.
  int const first = decorateVisualOffsets[n - 1];
  char action[32];
  for (std::size_t k = 0; k < n; ++k) {
    // The newest decoration takes the layout's first slot.
    std::int32_t const d = after[n - 1 - k];
    if (d < 0 || d >= kDecorateCount) continue;
    std::snprintf(action, sizeof action, "<%s>Show", decorate_visual_ids[d]);
    Show(slots[first + k], true);
    ISAnim_Play(slots[first + k], action, nullptr);
  }
}

void MGStepByStep2::anim_clear() {
  // Goes through all tiers, because MC_Clear has already set the count to 0.
  for (int t = 0; t < kMaxCakes; ++t) {
    Show(m_UI.cakes[t], false);
    Show(m_UI.creams[t], false);
    for (_XUIOBJ* slot : m_UI.decorateSlots[t]) Show(slot, false);
  }
}

void MGStepByStep2::play_cake_vsf() {
  int i = 0;
  // Tier entries stand in the history from the bottom up, so the first one belongs to cakes[0].
  for (OpInfo::OpType const& op : m_OpInfo.mHistory) {
    if (op.kind != OpInfo::eCake) continue;
    if (i >= kMaxCakes) break;
    add_vfx("EffectStar3", "Show", m_UI.cakes[i], 0);
    ++i;
  }
}

bool MGStepByStep2::move_cream(int cup) {
  if (cup < 0 || cup >= kCupCount) return false;
  char action[32];
  std::snprintf(action, sizeof action, "<Cup_%d>Use", cup + 1);
  // False tells onDragDrop that no end of a pour will come, and it then runs the cream command at
  // once.
  return ISAnim_Play(m_UI.pourAnim, action, nullptr) > 0;
}

// Plays an effect at the centre of the anchor. If the shared element has a visual loaded, that one
// is used and visual and layer are ignored. Otherwise a one-time element is made, which
// onNotifyTimelineStateChanged removes when its animation finishes.
void MGStepByStep2::add_vfx(char const* visual, char const* frame, _XUIOBJ* anchor, int layer) {
  // Used as it is when there is no anchor or its bounds or transform cannot be read.
  float position[3] = {m_DefaultVfxPos[0], m_DefaultVfxPos[1], 0.0f};
  if (anchor) {
    float width = 0.0f, height = 0.0f;
    float m[16];
    if (XuiElementGetBounds(anchor, &width, &height) >= 0 && XuiElementGetFullXForm(anchor, m) >= 0) {
      float const x = width * 0.5f, y = height * 0.5f;
      // Takes the anchor's centre through its full transform, with the translation in m[12] and
      // m[13]. An anchor of 100 by 60 moved to 20, 30 without scale or rotation gives 70, 60.
      position[0] = x * m[0] + y * m[4] + m[12];
      position[1] = x * m[1] + y * m[5] + m[13];
    }
  }
  _XUIOBJ* shown = nullptr;
  if (m_UI.sharedVfx && XuiControlGetVisual(m_UI.sharedVfx, &shown) >= 0 && shown) {
    XUITimeline* timeline = nullptr;
    // A shared effect that is still running is not cut short; the new request is dropped.
    if (XuiElementGetTimeline(shown, &timeline) >= 0 && (!timeline || XUITimeline_IsStopped(timeline))) {
      ISAnim_Play(m_UI.sharedVfx, frame, nullptr);
      XuiElementSetPosition(m_UI.sharedVfx, position);
    }
    return;
  }
  _XUIOBJ* effect = makeElement("ISTouchAnimation", layer == 0 ? m_UI.vfxGroup : m_UI.tableVfxGroup, 10.0f, 10.0f);
  if (!effect) return;
  XuiElementSetPosition(effect, position);
  _XUIOBJ* loaded = nullptr;
  if (Xui::XuiControlSetVisual(effect, visual) < 0 || XuiControlGetVisual(effect, &loaded) < 0 || !loaded) {
    Xui::XuiTrace("[MGStepByStep2View] add_vfx: load visual[%s] failed", visual ? visual : "");
    XuiElementUnlink(effect);
    XuiDestroyObject(effect);
    return;
  }
  // An effect that does not start would send no finish notification and stay in its group, so it
  // is destroyed here.
  if (ISAnim_Play(effect, frame, nullptr) <= 0) {
    XuiElementUnlink(effect);
    XuiDestroyObject(effect);
  }
}
