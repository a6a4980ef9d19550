/*
 * Runs a tappable picture as a small state machine over its visual's timeline. In eIdle a timer
 * counts down to a random animation, whose end leads back to the "Normal" loop; PlayAnimation
 * enters ePress, whose start and end are bubbled to the page as notifications. m_nPlayMode decides
 * what a timeline message means, so it has to change in step with what is played. A touch only
 * reports a press; the animation itself is started from outside through the functions at the end.
 */
#include "IStage/Elements/ISTouchAnimation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "Base/Math/float/tMath.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Elements/ISElementSupport.h"
#include "IStage/Elements/ISMonitorBinding.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "IStage/Elements/ISTimelineStateChanged.h"
#include "RenderSystem/GLPort.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements; the
// helper families reach its operations through their row.
Xui::XuiBuiltInClass Glue() {
  // Runs as the initialiser of kClass, so the four operations are in place before the class is
  // registered.
  GApiElementOps.touchAnimation.PlayAnimation = &ISTouchAnimation_PlayAnimation;
  GApiElementOps.touchAnimation.Idle = &ISTouchAnimation_Idle;
  GApiElementOps.touchAnimation.GetPlayMode = &ISTouchAnimation_GetPlayMode;
  GApiElementOps.touchAnimation.SetControlId = &ISTouchAnimation_SetControlId;
  return ISTouchAnimation::BuiltInClass("ISTouchAnimation", "XuiButton");
}
ISClassRegistration const kClass(Glue());

// Idle times are in milliseconds; these two are the starting values handed to the range getters.
constexpr std::int32_t kDefaultIdleBegin = 2000;
constexpr std::int32_t kDefaultIdleEnd = 5000;
// One frame at 60 frames a second: 1000 / 60 ms.
constexpr float kFrameMs = 16.666668f;
constexpr std::uint32_t kNamedFrameStop = 1;

XUITimeline* TimelineOf(_XUIOBJ* h) {
  XUITimeline* timeline = nullptr;
  if (!h || XuiElementGetTimeline(h, &timeline) < 0) return nullptr;
  return timeline;
}

// Gives -1 for a null or unknown name. Callers refuse a start of -1 but pass an end of -1 on to
// the play call.
std::int32_t FrameOf(XUITimeline* timeline, char const* name) {
  XUINamedFrame const* frame = name ? XUITimeline_FindNamedFrame(timeline, name) : nullptr;
  return frame ? static_cast<std::int32_t>(frame->mTime) : -1;
}

}  // namespace

std::int32_t ISTouchAnimation::s_randomOrder[5] = {0, 1, 2, 3, 4};

XUIElementPropDef const* ISTouchAnimation::_GetPropDef(unsigned long* count) {
  typedef ISTouchAnimation S;
  static XUIElementPropDef rows[3] = {
      XuiPropRow<S>("EnableOverClick", kXUIPropValTypeBool, Xui::XuiPropOffset(&S::EnableOverClick),
                    XuiDefault_False()),
      XuiPropRow<S>("RandomIntervalBegin", kXUIPropValTypeInt, Xui::XuiPropOffset(&S::RandomIntervalBegin),
                    XuiDefault_IntegerZero()),
      XuiPropRow<S>("RandomIntervalEnd", kXUIPropValTypeInt, Xui::XuiPropOffset(&S::RandomIntervalEnd),
                    XuiDefault_IntegerZero()),
  };
  static bool const sorted = (Xui::XuiSortPropDefTable(rows, 3), true);
  (void)sorted;
  if (count) *count = 3;
  return rows;
}

std::int32_t ISTouchAnimation::OnCreate() {
  // Drawn as a control draws its visual: the colour stack, the clip and the
  // visual's own callbacks, so the pictures around it may share its draws.
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISTouchAnimation, &ISTouchAnimation::OnRender>(this).QuadsOnly();
  XuiSetRenderDelegate(m_hObj, &d);
  m_nPlayMode = eIdle;
  EnableOverClick = 0;
  int begin = kDefaultIdleBegin, end = kDefaultIdleEnd;
  ISAnim_GetDefaultAmbientIdleTimeRange(&begin, &end);
  // The element's range starts equal to the defaults; ResetIdleTime recognises an untouched range
  // by that equality, so this has to come before it.
  RandomIntervalBegin = begin;
  RandomIntervalEnd = end;
  ResetIdleTime();
  return XUI_S_OK;
}

// Draws the next idle time. A range still equal to the defaults gives way to the ambient range,
// while one set on the element is kept. For 5000 to 2000 the ends are swapped and the span is
// 3001, so a draw of 3000 gives 5000 and a draw of 3001 wraps to 2000.
void ISTouchAnimation::ResetIdleTime() {
  int defaultBegin = kDefaultIdleBegin, defaultEnd = kDefaultIdleEnd;
  ISAnim_GetDefaultAmbientIdleTimeRange(&defaultBegin, &defaultEnd);
  std::int64_t begin = RandomIntervalBegin, end = RandomIntervalEnd;
  if (RandomIntervalBegin == defaultBegin && RandomIntervalEnd == defaultEnd) {
    int bookBegin = defaultBegin, bookEnd = defaultEnd;
    ISAnim_GetAmbientIdleTimeRange(&bookBegin, &bookEnd);
    begin = bookBegin;
    end = bookEnd;
  }
  // A range given the wrong way round is the same range.
  if (end < begin) std::swap(begin, end);
  // The + 1 makes the end itself reachable and keeps the span at 1 or more, so the modulo never
  // divides by zero. 64 bits keep the difference of two extreme 32-bit ends from overflowing.
  std::int64_t const span = end - begin + 1;
  m_nIdleRemaining = static_cast<std::int32_t>(begin + tMath::iRandom() % span);
}

// Asked for anew on each use and not cached, so callers have to handle null every time.
_XUIOBJ* ISTouchAnimation::Visual() const {
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(m_hObj, &visual) < 0) return nullptr;
  return visual;
}

std::int32_t ISTouchAnimation::PlayAnimation(char const* start, char const* end) {
  XUITimeline* timeline = TimelineOf(Visual());
  if (!timeline) return 0;
  std::int32_t const first = FrameOf(timeline, start);
  if (first < 0) return 0;
  if (XuiElementPlayTimeline(Visual(), first, first, FrameOf(timeline, end), 0, 1) < 0) return 0;
  // Set only once the play call has succeeded; on each failure above, the old mode stays and its
  // animation is still treated as what it was.
  m_nPlayMode = ePress;
  return 1;
}

// A new idle time is drawn even if the play fails, but the mode changes only when the loop really
// started.
void ISTouchAnimation::Idle() {
  ResetIdleTime();
  if (XuiControlPlayVisualRange(m_hObj, "Normal", "Normal", "EndNormal") >= 0) {
    m_nPlayMode = eIdle;
  } else {
    Xui::XuiTrace("[ISTouchAnimation] Idle failed");
  }
}

std::int32_t ISTouchAnimation::BindMonitorControl() {
  // Unmatched, it stays unbound without a trace.
  return ISBindToAnimation(m_hObj, m_binding, nullptr);
}

// Bubbles the press up as an XM_NOTIFY carrying the user index, 0 if there is no press data. The
// notification and the index live on this stack frame, so a receiver must copy what it wants to
// keep.
std::int32_t ISTouchAnimation::OnPress(XUIMessagePress* press, std::int32_t& handled) {
  handled = 1;
  std::uint8_t user = press ? press->UserIndex : 0;
  XUIMessage message;
  XuiMessage(&message, XM_NOTIFY);
  XUINotify notify{XUI_NOTIFY_PRESS, m_hObj, 1, &user};
  message.pvData = &notify;
  message.cbData = 16;
  return XuiBubbleMessage(m_hObj, &message);
}

std::int32_t ISTouchAnimation::OnMouseDown(XUIMessageMouse*, std::int32_t& handled) {
  handled = 1;
  // With EnableOverClick set, a touch during a press animation is swallowed; with it at zero the
  // touch goes through as another press.
  if (EnableOverClick && m_nPlayMode == ePress) return XUI_S_OK;
  if (!XuiControlIsEnabled(m_hObj)) return XUI_S_OK;
  XUIMessage message;
  XUIMessagePress press;
  XuiMessagePress(&message, &press, XM_PRESS, XuiGetMouseUser());
  // Sent to the outermost object, so a class built on this one sees the press first.
  return XuiSendMessage(XuiGetOuter(m_hObj), &message);
}

void ISTouchAnimation::NotifyTimelineState(std::int32_t state) {
  ISTimelineStateChanged change{m_hObj, state};
  XUIMessage message;
  XuiMessage(&message, XM_NOTIFY);
  XUINotify notify{XUI_NOTIFY_TIMELINE_STATE_CHANGED, m_hObj, kISTimelineStateChangedSize, &change};
  message.pvData = &notify;
  message.cbData = 16;
  if (XuiBubbleMessage(m_hObj, &message) < 0) Xui::XuiTrace("[ISTouchAnimation] bubble notify failed");
}

// Only press animations are announced; the starts of idle and random ones pass silently.
std::int32_t ISTouchAnimation::OnTimelineStart(std::int32_t& handled) {
  if (m_nPlayMode == ePress) NotifyTimelineState(kISTimelineStarted);
  handled = 1;
  return XUI_S_OK;
}

// Tells by the mode what has ended. An idle end needs nothing, a random one returns to the
// "Normal" loop, and a press is reported to the page.
std::int32_t ISTouchAnimation::OnTimelineEnd(std::int32_t& handled) {
  handled = 1;
  if (m_nPlayMode == eIdle) return XUI_S_OK;
  std::int32_t const ended = m_nPlayMode;
  // Reset before the notification goes out: a receiver may start the next animation at once, and a
  // later reset would overwrite its ePress.
  m_nPlayMode = eIdle;
  ResetIdleTime();
  if (ended == ePress) {
    // It rests on the last frame until the engine calls Idle().
    NotifyTimelineState(kISTimelineFinished);
  } else if (XuiControlPlayVisualRange(m_hObj, "Normal", "Normal", "EndNormal") < 0) {
    Xui::XuiTrace("[ISTouchAnimation] XuiControlPlayVisualRange : normal failed");
  }
  return XUI_S_OK;
}

// Counts the idle time down and, once it is spent, tries to start a random animation. While the
// parent's timeline is paused, the picture is hidden or something else plays, the count stands
// still and goes on later from the same value.
std::int32_t ISTouchAnimation::OnTimer(std::int32_t& handled) {
  handled = 1;
  _XUIOBJ* parent = nullptr;
  XuiElementGetParent(m_hObj, &parent);
  XUITimeline* parentTimeline = TimelineOf(parent);
  if (parentTimeline && XUITimeline_IsPaused(parentTimeline)) return XUI_S_OK;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!e || !e->Show || !e->m_bShowState || m_nPlayMode != eIdle) return XUI_S_OK;
  // One frame's time per tick, not the timer's period.
  m_nIdleRemaining -= ISCore_GetFrameDeltaTime();
  if (m_nIdleRemaining > 0) return XUI_S_OK;
  _XUIOBJ* visual = Visual();
  if (!visual) {
    // Waits five seconds before looking again instead of asking on every tick.
    m_nIdleRemaining = kNoVisualRetry;
    return XUI_S_OK;
  }
  XUITimeline* timeline = TimelineOf(visual);
  if (!timeline) return XUI_S_OK;
  // The idle loop reaches its stopping end frame first.
  XUINamedFrame const* endNormal = XUITimeline_FindNamedFrame(timeline, "EndNormal");
  // If the loop stops at "EndNormal", the random animation waits for that frame, to avoid cutting
  // the loop short. With the frame at 120 and the timeline at 1500 ms, 120 * 16.67 - 1500 leaves
  // 500 ms to wait. Without a stop there, the random animation may cut in anywhere.
  if (endNormal && endNormal->mCommand == kNamedFrameStop) {
    std::int32_t const wait =
        static_cast<std::int32_t>(static_cast<float>(endNormal->mTime) * kFrameMs) - timeline->mTime;
    if (wait > 0) {
      m_nIdleRemaining = wait;
      return XUI_S_OK;
    }
  }
  // Drawn before the attempt, so a visual without any random animation is tried again only after a
  // full interval, not on the next tick.
  ResetIdleTime();
  // A Fisher-Yates shuffle: position i swaps with one of 0 to i, itself included, so any order can
  // come up.
  for (int i = 1; i < 5; ++i) std::swap(s_randomOrder[i], s_randomOrder[std::rand() % (i + 1)]);
  for (std::int32_t n : s_randomOrder) {
    char start[16], end[20];
    std::snprintf(start, sizeof start, "Random%d", n);
    std::snprintf(end, sizeof end, "EndRandom%d", n);
    std::int32_t const first = FrameOf(timeline, start);
    // Missing numbers are passed over, so a visual that has only "Random2" plays it wherever the
    // shuffle put it.
    if (first < 0) continue;
    if (XuiElementPlayTimeline(visual, first, first, FrameOf(timeline, end), 0, 1) < 0) continue;
    // Lets OnTimelineEnd know that it must go back to the "Normal" loop.
    m_nPlayMode = eRandom;
    break;
  }
  return XUI_S_OK;
}

std::int32_t ISTouchAnimation::OnHittest(XUIMessageHittest* hit, std::int32_t& handled) {
  handled = 1;
  return ISHitTestBox(m_hObj, hit);
}

// Binds first, then lets the base level load, and only then starts the idle loop on the visual. A
// base failure is returned before anything plays; a failed play is only traced, and only if there
// is a visual, so it doesn't change the result.
std::int32_t ISTouchAnimation::OnInitResources(std::int32_t& handled) {
  handled = 1;
  BindMonitorControl();
  std::int32_t const status = ISSendToBaseLevel(m_hObj, XM_INIT_RESOURCES);
  if (status < 0) return status;
  if (XuiControlPlayVisualRangeEx(m_hObj, "Normal", "Normal", "EndNormal", 1) < 0 && Visual()) {
    char const* id = Xui::XuiObjectId(m_hObj);
    Xui::XuiTrace("[ISTouchAnimation : %s] : XuiControlPlayVisualRangeEx failed", id ? id : "");
  }
  return status;
}

// Relies on OnRender having checked that the element and its visual exist. The visual is drawn
// with this element's blend mode, not its own.
void ISTouchAnimation::DrawVisual(XUIMessageRender* render) {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  XUIMessage message;
  XUIMessageRender payload;
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, e->BlendMode);
  XuiInvokeRender(XuiGetOuter(Visual()), &message);
}

// Reads the visual's full matrix, so OnRender has to update that first.
void ISTouchAnimation::DrawVisualClipped(XUIMessageRender* render) {
  Xui::XuiElement* visual = Xui::XuiElementFromHandle(Visual());
  Xui::XuiDrawClipped(visual->Width, visual->Height, visual->m_matFullXForm.data(), render,
                      [this, render] { DrawVisual(render); });
}

std::int32_t ISTouchAnimation::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!e) return XUI_S_OK;
  // Done before the visibility checks, so the element's own matrix stays current even when nothing
  // is drawn.
  e->UpdateXForm();
  Xui::XuiElement* visual = Xui::XuiElementFromHandle(Visual());
  if (!visual || !e->Show || !e->m_bShowState) return XUI_S_OK;
  // Marks the parent part of the visual's transform as changed, so that the update below takes in
  // this element's current matrix.
  visual->SetTransfromInfoChangeBits(Xui::kTransformParent);
  visual->UpdateXForm(nullptr, &e->m_matFullXForm, true);
  // Covers both ways of drawing and is popped once after them; an early return in between would
  // leave the alpha stack unbalanced.
  GLPort::tglPushMulAlpha(e->Opacity);
  if (visual->ClipChildren) {
    DrawVisualClipped(render);
  } else {
    DrawVisual(render);
  }
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

std::int32_t ISTouchAnimation::DispatchMessage(ISTouchAnimation* self, XUIMessage* message) {
  void* data = message->pvData;
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_PRESS:
      return self->OnPress(static_cast<XUIMessagePress*>(data), handled);
    case XM_MOUSE_DOWN:
      return self->OnMouseDown(static_cast<XUIMessageMouse*>(data), handled);
    case XM_MOUSE_UP:
      handled = 1;  // the button base never turns a touch-up into a press release
      return XUI_S_OK;
    case XM_TIMELINE_START:
      return self->OnTimelineStart(handled);
    case XM_TIMELINE_END:
      return self->OnTimelineEnd(handled);
    case XM_PLAY_VISUAL:
      handled = 1;  // the button's state visuals never play
      return XUI_S_OK;
    case XM_TIMER:
      return self->OnTimer(handled);
    case XM_DESTROY:
      XuiKillTimer(self->m_hObj, kIdleTimer);
      return XUI_S_OK;
    // The timer started here drives OnTimer and runs until XM_DESTROY kills it under the same id.
    case XM_INIT:
      XuiSetTimer(self->m_hObj, kIdleTimer, kIdleTimerPeriod);
      return XUI_S_OK;
    case XM_HITTEST:
      return self->OnHittest(static_cast<XUIMessageHittest*>(data), handled);
    case XM_REBIND_MONITOR_OBJECT:
      handled = 1;
      return self->BindMonitorControl();
    case XM_INIT_RESOURCES:
      return self->OnInitResources(handled);
    default:
      return XUI_S_OK;
  }
}

std::int32_t ISTouchAnimation_PlayAnimation(_XUIOBJ* obj, char const* start, char const* end) {
  ISTouchAnimation* t = ISTouchAnimation::FromHandle(obj);
  return t ? t->PlayAnimation(start, end) : 0;
}

void ISTouchAnimation_Idle(_XUIOBJ* obj) {
  if (ISTouchAnimation* t = ISTouchAnimation::FromHandle(obj)) t->Idle();
}

// Gives 0 for a foreign object, which is also the value of eIdle, so a caller can't tell the two
// apart.
std::int32_t ISTouchAnimation_GetPlayMode(_XUIOBJ* obj) {
  ISTouchAnimation* t = ISTouchAnimation::FromHandle(obj);
  return t ? t->m_nPlayMode : 0;
}

void ISTouchAnimation_SetControlId(_XUIOBJ* obj, int id) {
  if (ISTouchAnimation* t = ISTouchAnimation::FromHandle(obj)) t->m_binding.mControlId = id;
}

}  // namespace IStage
