#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageRender;
struct XUIMessageTransition;
struct XUIMessageMouse;
struct XUIMessageInput;
struct XUIMessagePress;

namespace IStage {

struct CollisionData;
struct ISSoundStateChanged;
struct ISMGetCollisionData;
struct ISMGetSpreadMonitor;
struct ISMSceneGoto;
struct ISTimelineStateChanged;

// A story page: it binds itself to its animation record, reports presses,
// finished press animations, finished sounds and its own finished timeline
// to the spread monitor, starts the page's entry controls on its first
// frame (sounds held until it is drawn), answers its elements' queries,
// loads and frees its skins, asks the resume question on the title page at
// start-up and puts the skip button on mini-game intro and outro pages.
class ISScene : public XuiObjectImplBase<ISScene> {
 public:
  std::int32_t m_nControlId = -1;
  std::int32_t m_nIndex = -1;
  std::int32_t m_nControlType = -1;
  std::string m_sSkin;
  std::string m_sSkin2;
  _XUIOBJ* m_hSkipButton = nullptr;
  std::vector<CollisionData*> m_CollisionData;
  std::int32_t m_nEntryCountdown = 0;

  ~ISScene();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISScene* self, XUIMessage* message);

  // 0, or 0x80004005 without a spread monitor.
  std::int32_t BindMonitorControl();

  std::int32_t OnInit(void const* initData, std::int32_t& handled);
  std::int32_t OnInitResources(XUIMessage* message, std::int32_t& handled);
  std::int32_t OnRender(XUIMessageRender* render, int& handled);
  std::int32_t OnSceneGoto(ISMSceneGoto const* go, std::int32_t& handled);
  std::int32_t OnDestroy();
  std::int32_t OnMouse(XUIMessage* message);
  std::int32_t OnTransitionStart(XUIMessageTransition const* transition, std::int32_t& handled);
  std::int32_t OnTransitionEnd(XUIMessageTransition const* transition, std::int32_t& handled);
  std::int32_t OnTimelineStart(std::int32_t& handled);
  std::int32_t OnTimelineEnd(XUIMessage* message, std::int32_t& handled);
  std::int32_t OnPress(XUIMessagePress const* press, std::int32_t& handled);
  std::int32_t OnNotifyPress(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled);
  std::int32_t OnNotifyTimelineStateChanged(ISTimelineStateChanged const* change, std::int32_t& handled);
  std::int32_t OnSoundStateChanged(ISSoundStateChanged const* change, std::int32_t& handled);
  std::int32_t OnGetCollisionData(ISMGetCollisionData* answer, std::int32_t& handled);
  std::int32_t OnGetSpreadMonitor(ISMGetSpreadMonitor* answer, std::int32_t& handled);
  std::int32_t OnKeyDown(XUIMessage* message, std::int32_t& handled);

  // The skip button of a mini-game's intro (page 1) or outro (page 2) in the
  // page's top-right corner, unless the book turns it off.
  void AddSkipButton(int page);

 private:
  void DestroyShapes();
  void AskForFirstVisit();
};

}  // namespace IStage

namespace Xui {

// Set once the first page scene has started coming in.
extern std::int32_t GIsNotFirstVisit;
// 1 while the title page's resume question is open.
extern std::int32_t GWaitForAnswerForFirstVisit;

// The resume question's close callback: 0 "Yes" resumes at the saved
// position, 1 "No" starts the title page's controls.
void AskForFirstVisitHandle(_XUIOBJ* box, std::int32_t button, void* userData, std::uint32_t reserved);
void AskForFirstVisitSoundPlayHandle(_XUIOBJ* box, std::int32_t button, _XUIOBJ* pressed);

}  // namespace Xui
