#pragma once
#include <cstdint>

#include "IStage/Elements/ISMonitorBinding.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageHittest;
struct XUIMessageMouse;
struct XUIMessagePress;

namespace IStage {

// The tappable animated picture of a page: it idles in "Normal".."EndNormal",
// now and then plays one of "Random0".."Random4", reports a press to its
// page, reports the start and end of the press animation the monitor plays,
// and can draw its visual clipped to the visual's own rectangle.
class ISTouchAnimation : public XuiObjectImplBase<ISTouchAnimation> {
 public:
  enum PlayMode : std::int32_t { eIdle = 0, eRandom = 1, ePress = 2 };
  static constexpr std::uint32_t kIdleTimer = 0;
  static constexpr std::uint32_t kIdleTimerPeriod = 50;
  static constexpr std::int32_t kNoVisualRetry = 5000;

  ISMonitorBindingWords m_binding;
  std::int32_t EnableOverClick = 0;
  std::int32_t RandomIntervalBegin = 0;
  std::int32_t RandomIntervalEnd = 0;
  std::int32_t m_nPlayMode = eIdle;
  std::int32_t m_nIdleRemaining = 0;

  // The order in which random idle animations are tried, shared by every
  // touch animation and shuffled before each attempt.
  static std::int32_t s_randomOrder[5];

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISTouchAnimation* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  // Plays the visual from start up to end (or the next stop): 1, or 0 when
  // the visual, its timeline or the start frame is missing.
  std::int32_t PlayAnimation(char const* start, char const* end);
  // Back to the idle loop with a new idle time.
  void Idle();
  std::int32_t BindMonitorControl();
  void ResetIdleTime();

  std::int32_t OnPress(XUIMessagePress* press, std::int32_t& handled);
  std::int32_t OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnTimelineStart(std::int32_t& handled);
  std::int32_t OnTimelineEnd(std::int32_t& handled);
  std::int32_t OnTimer(std::int32_t& handled);
  std::int32_t OnHittest(XUIMessageHittest* hit, std::int32_t& handled);
  std::int32_t OnInitResources(std::int32_t& handled);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);

 private:
  _XUIOBJ* Visual() const;
  void NotifyTimelineState(std::int32_t state);
  void DrawVisual(XUIMessageRender* render);
  void DrawVisualClipped(XUIMessageRender* render);
};

// The engine's entry points, over any level of a touch animation (or of a
// class built on it); 0 or nothing for other objects.
std::int32_t ISTouchAnimation_PlayAnimation(_XUIOBJ* obj, char const* start, char const* end);
void ISTouchAnimation_Idle(_XUIOBJ* obj);
std::int32_t ISTouchAnimation_GetPlayMode(_XUIOBJ* obj);
// The control id its notifications carry, as the monitor sets it before a play.
void ISTouchAnimation_SetControlId(_XUIOBJ* obj, int id);

}  // namespace IStage
