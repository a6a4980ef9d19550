#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;

namespace Xui {

// A scene whose tabs, numbered from 1, are stretches of its own timeline:
// a switch from tab a to tab b plays "aTob" to "aTobEnd". Keys 3 and 4 step
// back and forward without wrapping.
class XuiTabScene : public XuiObjectImplBase<XuiTabScene> {
 public:
  std::int32_t Wrap = 0;           // stored and answered
  std::int32_t UserInterrupt = 0;  // a switch may cut into a running switch
  std::int32_t VerticalTabs = 0;   // stored and answered
  std::int32_t NoAutoHide = 0;     // stored and answered
  std::uint32_t TabCount = 2;
  std::uint32_t DefaultTab = 1;  // stored and answered
  std::uint32_t m_nCurrentTab = 1;
  std::int32_t m_bTabbingEnabled = 1;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiTabScene* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t SwitchTab(std::uint32_t from, std::uint32_t to);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
};

XuiTabScene* XuiTabSceneFromHandle(_XUIOBJ* h);

}  // namespace Xui

std::int32_t XuiSwitchTab(_XUIOBJ* h, std::uint32_t from, std::uint32_t to);
std::int32_t XuiTabSceneGoto(_XUIOBJ* h, std::uint32_t tab);
std::int32_t XuiTabSceneGotoNext(_XUIOBJ* h);
std::int32_t XuiTabSceneGotoPrev(_XUIOBJ* h);
std::uint32_t XuiTabSceneGetCurrentTab(_XUIOBJ* h);
std::uint32_t XuiTabSceneGetCount(_XUIOBJ* h);
std::int32_t XuiTabSceneCanUserTab(_XUIOBJ* h);
std::int32_t XuiTabSceneEnableTabbing(_XUIOBJ* h, std::int32_t enable);
