#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUINotify;

namespace IStage {

struct ISMBReward;

// One queued reward page. The owner is not kept: the page goes to the
// reward layer's scene as it stands when the page shows.
struct _rdparams_ {
  std::int32_t nKind = 2;
  std::int32_t nRewardKind = 0;
  std::int32_t nControlId = 0;
  std::string sVisual;
  std::string sTitle;
  std::string sMessage;
  std::int32_t nFailedShows = 0;
};

// Requests in arrival order; the front shows next.
extern std::deque<_rdparams_> GRewardPageStack;
// Reward pages alive now.
extern std::int32_t GActivedRewardPageCount;

// A badge or level-up page: a reward box that stays about a second after it
// has come in (taps shorten that), then closes and hands on to the next
// queued page, or tells the monitor that the queue has run empty.
class ISRewardPage : public XuiObjectImplBase<ISRewardPage> {
 public:
  static constexpr std::int32_t kShowMs = 1000;
  static constexpr std::int32_t kTapMs = 800;
  static constexpr std::uint32_t kDisplayTimer = 1;
  static constexpr std::uint32_t kDisplayTick = 16;

  std::int32_t m_nElapsed = 0;
  // Set once the closing transition's end has moved the queue on.
  bool m_bHandedOn = false;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISRewardPage* self, XUIMessage* message);

  std::int32_t OnTimelineEnd();
  std::int32_t OnTimer();
  std::int32_t OnNotifyPress(std::int32_t& handled);
  std::int32_t OnDestroy();
};

// Appends a request and starts UI timer 2; always 0. The owner is not kept.
std::int32_t ISQueueRewardPage(char const* visual, _XUIOBJ* owner, std::int32_t id, ISMBReward const* record);
// Shows one request now on the reward layer; the status of the show.
std::int32_t _ISShowRewardPage(_rdparams_ const& request);
}  // namespace IStage

// On a due tick of UI timer 2: the front request when no page is live. A
// request that fails to show three times is dropped.
void ISUI_CheckRewardPagePopupEvent();
// 1 while a page is live or a request waits.
std::int32_t ISUI_IsShowingBadgePopUp();
